#pragma once
// What the program makes of iwd's objects: the security of the network a station is connected
// to, and what joining the page's network takes (iwd's own calls, or a refusal in one line).

#include <optional>
#include <string>
#include <string_view>

#include "machine/adapter/StationSettings.h"
#include "machine/host/IwdObjects.h"
#include "machine/host/WifiManager.h"

namespace machine::host {

// A network's Type in the adapter's terms; nothing for a type iwd did not have when written.
// iwd does not tell the pairwise cipher: a WPA network reads as AES, which iwd prefers and
// every WPA2 network offers.
std::optional<LinkSecurity> iwd_security(std::string_view type);

enum class IwdJoinAction {
    Connect,     // Network.Connect on `network`
    Disconnect,  // Station.Disconnect: the program's own connection is left
    Nothing,     // nothing to join, nothing of the program's to leave
    Scan,        // the station does not see the network (yet)
    Refuse,      // `refusal` says why, in one line
};

struct IwdJoinPlan {
    IwdJoinAction action = IwdJoinAction::Nothing;
    std::string network;  // Connect: the network's path
    std::string refusal;  // Refuse: the line to say

    bool operator==(const IwdJoinPlan&) const = default;
};

// The way to the settings' network from `station`, whose networks are those `objects` lists
// with it as their device. A network iwd knows is joined with its saved settings, whatever its
// security; a new one only when it is open. `own_network` is the network the program joined
// (empty: none): an empty SSID leaves only that one.
IwdJoinPlan plan_iwd_join(const IwdObjects& objects, const IwdDevice& station, const StationSettings& settings,
                          std::string_view own_network);

// The line for a network the station still does not see after a scan.
std::string iwd_not_seen(std::string_view ssid);

}  // namespace machine::host
