#pragma once
// Readers of nl80211's answers: the attribute stream of one generic-netlink message, checked
// by libnl against a policy of the lengths each attribute must have, so that no read goes
// past what the kernel (or anyone) sent.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "machine/adapter/WirelessTypes.h"

namespace machine::host {

// The access point a managed interface is associated with, from a station dump entry.
struct LinkStation {
    MacAddress bssid{};
    std::optional<int> signal_dbm;
    std::uint64_t tx_bytes = 0;
    std::uint64_t rx_bytes = 0;
};
std::optional<LinkStation> parse_station(std::span<const std::uint8_t> attributes);

enum class BssStatus { Seen, Authenticated, Associated, IbssJoined };

// One network of a scan dump.
struct ScannedBss {
    MacAddress bssid{};
    std::string ssid;  // from its information elements; empty when hidden or missing
    std::uint32_t frequency_mhz = 0;
    int signal_dbm = 0;
    bool privacy = false;
    bool ibss = false;
    BssStatus status = BssStatus::Seen;
};
std::optional<ScannedBss> parse_bss(std::span<const std::uint8_t> attributes);

// The SSID element (id 0) of an information-element list; "" when there is none.
std::string ssid_from_elements(std::span<const std::uint8_t> elements);

struct WirelessInterface {
    std::uint32_t ifindex = 0;
    std::uint32_t iftype = 0;  // the nl80211 interface type (2: station, 1: IBSS)
    std::uint32_t wiphy = 0;
    MacAddress address{};
};
std::optional<WirelessInterface> parse_interface(std::span<const std::uint8_t> attributes);

// The power-save state of a GET_POWER_SAVE answer.
std::optional<bool> parse_power_save(std::span<const std::uint8_t> attributes);

// The channel of a frequency (2.4 GHz, 5 GHz and 6 GHz bands); 0 for none.
int channel_of_frequency(std::uint32_t frequency_mhz);

}  // namespace machine::host
