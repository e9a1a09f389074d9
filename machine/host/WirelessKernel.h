#pragma once
// The seam to the kernel's wireless configuration (nl80211): what the host adapter asks the
// kernel directly, so that a tray tick wakes no other process.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "machine/host/Nl80211Attributes.h"

namespace machine::host {

class WirelessKernel {
public:
    virtual ~WirelessKernel() = default;
    // The access point the interface is associated with; nothing while it is not.
    virtual std::optional<LinkStation> link_station(std::uint32_t ifindex) = 0;
    // The networks of the kernel's last scans.
    virtual std::vector<ScannedBss> scan_results(std::uint32_t ifindex) = 0;
    virtual std::optional<WirelessInterface> interface_info(std::uint32_t ifindex) = 0;
    virtual std::optional<bool> power_save(std::uint32_t ifindex) = 0;
    // Each returns 0, or the negative error number the kernel refused with.
    virtual int set_power_save(std::uint32_t ifindex, bool on) = 0;
    // The 2.4 GHz legacy rates the interface may send at, in 500 kbit/s units; empty gives
    // the driver back its own choice.
    virtual int set_legacy_rates(std::uint32_t ifindex, const std::vector<std::uint8_t>& rates) = 0;
};

// nl80211 through libnl's generic netlink; null when the kernel has no nl80211.
std::unique_ptr<WirelessKernel> make_nl80211_kernel();

}  // namespace machine::host
