#pragma once
// The short texts the adapter's answers are read from: wpa_supplicant's STATUS values for the
// current network's cipher and key management, and an interface's address as /sys shows it.

#include <cstdint>
#include <optional>
#include <string>

#include "machine/adapter/WirelessTypes.h"

namespace machine::host {

// The encryption value of a pairwise cipher (WEP-40/104, NONE, TKIP, CCMP or GCMP); one that
// is none of those reads as the WEP setting says.
std::uint32_t encryption_of(const std::string& cipher, bool wep_setting);

// The authentication mode of a key management (WPA with a passphrase or SAE, WPA with
// 802.1X, WPA-NONE); nothing for another one.
std::optional<std::uint32_t> authentication_of(const std::string& key_management);

// An address as /sys shows it: six pairs of hex digits between colons ("02:00:00:00:00:1f"),
// and nothing else; nothing for any other text.
std::optional<MacAddress> mac_text(const std::string& text);

}  // namespace machine::host
