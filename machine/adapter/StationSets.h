#pragma once
// The sets that tell the station what to do (network name, WEP keys and status, mode,
// authentication, power mode, rates), decoded and checked once: every adapter reads the same
// records, whatever it then does with the settings.

#include <cstdint>
#include <span>

#include "machine/adapter/StationSettings.h"

namespace machine {

enum class SetOutcome { NotASetting, Refused, Changed };

// Applies a set of `oid` to `settings` when it is one of the station's settings; a record that is
// short or out of range is refused and changes nothing.
SetOutcome set_station_setting(StationSettings& settings, std::uint32_t oid, std::span<const std::uint8_t> data);

}  // namespace machine
