#pragma once
// The program's own network in wpa_supplicant: the station settings written as one network
// that carries our tag, replacing only an earlier one of ours. The user's networks are
// read (for their priorities) and never changed.

#include <string>

#include "machine/adapter/StationSettings.h"
#include "machine/host/WpaLink.h"

namespace machine::host {

// The tag (id_str) our networks carry; wpa_supplicant reports it in STATUS as "id_str".
inline constexpr const char* kOwnNetworkTag = "zephra";

// Removes our earlier network, adds one for `settings` above every other network's priority,
// and lets wpa_supplicant pick it. False when wpa_supplicant refused a step; a network half
// made is removed again.
bool connect_own_network(WpaLink& wpa, const StationSettings& settings);

// The command that sets one field of network `id` (for tests of what is sent).
std::string set_network_command(int id, const std::string& field, const std::string& value);

}  // namespace machine::host
