#pragma once
// The seam to what the kernel says of network interfaces beyond nl80211: whether they,
// their addresses or the routes changed (routing netlink), their IPv4 addresses (getifaddrs)
// and their driver's details (ethtool).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/adapter/WirelessTypes.h"

namespace machine::host {

struct InterfaceAddress {
    std::string interface;
    std::string address;
    std::string mask;

    bool operator==(const InterfaceAddress&) const = default;
};

// The texts of ethtool's driver information.
struct DriverInfo {
    std::string driver;
    std::string version;
    std::string firmware;
    std::string expansion_rom;
};

class InterfaceQueries {
public:
    virtual ~InterfaceQueries() = default;
    // A number that moves on whenever the kernel has announced a change of the interfaces
    // (their names, flags, coming and going), their IPv4 addresses or the IPv4 routes since the
    // last call. What was read of them stays right while it stands still: the kernel announces
    // a change before the call that made it returns.
    virtual std::uint64_t network_generation() = 0;
    virtual std::vector<InterfaceAddress> ipv4_addresses() = 0;
    virtual std::optional<DriverInfo> driver_info(const std::string& interface) = 0;
    virtual std::optional<MacAddress> permanent_address(const std::string& interface) = 0;
};

std::unique_ptr<InterfaceQueries> make_interface_queries();

}  // namespace machine::host
