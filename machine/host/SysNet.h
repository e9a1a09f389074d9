#pragma once
// The network interfaces as /sys/class/net shows them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/host/HostFiles.h"

namespace machine::host {

struct SysInterface {
    std::string name;
    std::uint32_t ifindex = 0;
    bool wireless = false;
    bool up = false;              // administratively up
    bool radio_blocked = false;   // a soft or hard rfkill switch is on
    std::string driver;           // the kernel driver's name; "" for a virtual interface
    std::string module;           // the module that holds the driver; "" when built in
};

std::optional<SysInterface> read_sys_interface(const HostFiles& files, const std::string& name);
// Every interface but the loopback, in the order of their names.
std::vector<SysInterface> read_sys_interfaces(const HostFiles& files);
// The first wireless interface; "" when there is none.
std::string first_wireless_interface(const HostFiles& files);

struct SysCounters {
    std::uint64_t tx_packets = 0, tx_bytes = 0, tx_errors = 0;
    std::uint64_t rx_packets = 0, rx_bytes = 0, rx_errors = 0;
};
SysCounters read_sys_counters(const HostFiles& files, const std::string& name);

}  // namespace machine::host
