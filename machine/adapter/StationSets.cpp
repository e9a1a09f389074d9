/*
 * Decodes each station set record and checks its size and range. It writes into StationSettings
 * only when every check passes. Any identifier that is not a setting comes back as NotASetting and
 * leaves the settings untouched, so the adapter can handle it itself.
 */
#include "machine/adapter/StationSets.h"

#include <optional>

#include "machine/adapter/ByteFields.h"
#include "machine/adapter/Identifiers.h"

namespace machine {

namespace {

constexpr std::size_t kSsidRecordSize = 36;
constexpr std::size_t kMaxSsidLength = 32;
constexpr std::size_t kWepRecordHeader = 12;
constexpr std::size_t kWepKeyMaterialSize = 30;

bool fits(std::span<const std::uint8_t> data, std::size_t needed) { return data.size() >= needed; }

SetOutcome changed_if(bool accepted) { return accepted ? SetOutcome::Changed : SetOutcome::Refused; }

bool set_ssid(StationSettings& settings, std::span<const std::uint8_t> data)
{
    if (!fits(data, kSsidRecordSize))
        return false;
    // The length comes from the record, not the buffer. A 36-byte record with length 40 is
    // refused, and one with length 5 keeps the 5 bytes after the length field.
    const std::uint32_t length = get_u32(data, 0);
    if (length > kMaxSsidLength)
        return false;
    settings.ssid.assign(reinterpret_cast<const char*>(data.data() + 4), length);
    return true;
}

bool add_wep_key(StationSettings& settings, std::span<const std::uint8_t> data)
{
    if (!fits(data, kWepRecordHeader))
        return false;
    const std::uint32_t index = get_u32(data, 4);
    // Masking off the top bit gives the slot: 0x80000002 means slot 2, which then becomes the
    // transmit key.
    const std::uint32_t slot = index & ~oid::kTransmitKeyBit;
    const std::uint32_t length = get_u32(data, 8);
    // Only 5- or 13-byte keys are taken, and the buffer must hold the whole key after the 12-byte
    // header.
    if (slot > 3 || (length != 5 && length != 13) || length > kWepKeyMaterialSize ||
        !fits(data, kWepRecordHeader + length))
        return false;
    settings.keys[slot].assign(data.begin() + kWepRecordHeader, data.begin() + kWepRecordHeader + length);
    if (index & oid::kTransmitKeyBit)
        settings.transmit_key = static_cast<int>(slot);
    return true;
}

}  // namespace

SetOutcome set_station_setting(StationSettings& settings, std::uint32_t oid, std::span<const std::uint8_t> data)
{
    // A 32-bit value below `count`.
    const auto value_in = [&](std::uint32_t count) -> std::optional<std::uint32_t> {
        // A short record, or a value at or above count, is refused. For example, value_in(3)
        // accepts only 0, 1 or 2.
        if (!fits(data, 4) || get_u32(data, 0) >= count)
            return std::nullopt;
        return get_u32(data, 0);
    };
    switch (oid) {
    case oid::kSsid:
        return changed_if(set_ssid(settings, data));
    case oid::kAddWep:
        return changed_if(add_wep_key(settings, data));
    case oid::kInfrastructureMode: {
        const auto mode = value_in(3);
        if (mode)
            settings.mode = static_cast<InfrastructureMode>(*mode);
        return changed_if(mode.has_value());
    }
    case oid::kWepStatus: {
        const auto status = value_in(2);
        if (status)
            settings.wep_enabled = *status == oid::kWepEnabled;
        return changed_if(status.has_value());
    }
    case oid::kAuthenticationMode: {
        const auto mode = value_in(kAuthenticationModeCount);
        if (mode)
            settings.authentication = *mode;
        return changed_if(mode.has_value());
    }
    case oid::kPowerMode: {
        const auto mode = value_in(kPowerModeCount);
        if (mode)
            settings.power_mode = *mode;
        return changed_if(mode.has_value());
    }
    case oid::kDesiredRates:
        // A rate mask of 0 would leave no rate, so it is refused, as is any value above kAllRates.
        // Only the first byte is read.
        if (!fits(data, 1) || data[0] == 0 || data[0] > kAllRates)
            return SetOutcome::Refused;
        settings.rate_mask = data[0];
        return SetOutcome::Changed;
    default:
        return SetOutcome::NotASetting;
    }
}

}  // namespace machine
