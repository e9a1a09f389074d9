#pragma once
// iwd's objects as its object manager lists them (GVariant's text format, as `gdbus call`
// prints them): a station wlan2 connected to the open network Harbour and seeing Castle, a WPA
// network iwd knows.

#include <string>

namespace host_test {

inline const std::string kStationPath = "/net/connman/iwd/0/4";
inline const std::string kHarbourPath = kStationPath + "/486172626f7572_open";
inline const std::string kCastlePath = kStationPath + "/436173746c65_psk";

inline const std::string kDeviceText =
    "'net.connman.iwd.Device': {'Name': <'wlan2'>, 'Mode': <'station'>, 'Powered': <true>}";
inline const std::string kStationText = "'net.connman.iwd.Station': {'State': <'connected'>, 'ConnectedNetwork': "
                                        "<objectpath '" + kHarbourPath + "'>, 'Scanning': <false>}";
inline const std::string kHarbourText = "objectpath '" + kHarbourPath + "': {'net.connman.iwd.Network': {'Name': "
                                        "<'Harbour'>, 'Type': <'open'>, 'Device': <objectpath '" + kStationPath +
                                        "'>, 'Connected': <true>}}";
inline const std::string kCastleText = "objectpath '" + kCastlePath + "': {'net.connman.iwd.Network': {'Name': "
                                       "<'Castle'>, 'Type': <'psk'>, 'Device': <objectpath '" + kStationPath +
                                       "'>, 'Connected': <false>, 'KnownNetwork': <objectpath "
                                       "'/net/connman/iwd/436173746c65_psk'>}}";
// The station and the networks it sees, `more` among them (", objectpath ...: {...}").
inline std::string ConnectedText(const std::string& more = "")
{
    return "{objectpath '" + kStationPath + "': {" + kDeviceText + ", " + kStationText + "}, " + kHarbourText + ", " +
           kCastleText + more + "}";
}

}  // namespace host_test
