/*
 * Names the 32-bit identifiers that the adapter's query and set code switch on, and the values
 * some of them carry. The answer, set and scan code all share this one table.
 */
#pragma once
// The object identifiers the simulated adapter answers: the published 802.3 and 802.11
// ones, and the private ones of the adapter's miniport.

#include <cstdint>

namespace machine::oid {

inline constexpr std::uint32_t kPermanentAddress = 0x01010101;
inline constexpr std::uint32_t kCurrentAddress = 0x01010102;
inline constexpr std::uint32_t kBssid = 0x0D010101;
inline constexpr std::uint32_t kSsid = 0x0D010102;
inline constexpr std::uint32_t kInfrastructureMode = 0x0D010108;
inline constexpr std::uint32_t kAddWep = 0x0D010113;
inline constexpr std::uint32_t kAuthenticationMode = 0x0D010118;
inline constexpr std::uint32_t kBssidListScan = 0x0D01011A;
inline constexpr std::uint32_t kWepStatus = 0x0D01011B;
inline constexpr std::uint32_t kRssi = 0x0D010206;
inline constexpr std::uint32_t kDesiredRates = 0x0D010210;
inline constexpr std::uint32_t kPowerMode = 0x0D010216;
inline constexpr std::uint32_t kBssidList = 0x0D010217;
// The miniport's private identifiers sit near the top of the 32-bit range, well apart from the
// 0x01 and 0x0D blocks above.
inline constexpr std::uint32_t kChannel = 0xFFFFFFAE;
inline constexpr std::uint32_t kLinkState = 0xFFFFFFA6;
inline constexpr std::uint32_t kFirmwareVersion = 0xFFFFFF6D;
inline constexpr std::uint32_t kDriverVersion = 0xFFFFFF6F;
inline constexpr std::uint32_t kEepromVersion = 0xFFFFFF36;
inline constexpr std::uint32_t kTrafficCounters = 0xFFFFFF55;

// Values carried by the 802.11 identifiers.
inline constexpr std::uint32_t kWepEnabled = 0;
// set_station_setting accepts only 0 and 1 for WEP status. It stores only whether the value equals
// kWepEnabled.
inline constexpr std::uint32_t kWepDisabled = 1;
inline constexpr std::uint32_t kEncryptionTkip = 4;
inline constexpr std::uint32_t kEncryptionAes = 6;
inline constexpr std::uint32_t kAuthOpenSystem = 0;
inline constexpr std::uint32_t kAuthSharedKey = 1;
inline constexpr std::uint32_t kAuthWpa = 3;
inline constexpr std::uint32_t kAuthWpaPsk = 4;
inline constexpr std::uint32_t kAuthWpaNone = 5;
// When this bit is set on an add-WEP record's index, that slot becomes the transmit key. The
// remaining bits give the slot, 0 to 3.
inline constexpr std::uint32_t kTransmitKeyBit = 0x80000000;

}  // namespace machine::oid
