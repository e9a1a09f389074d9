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
    std::string driver;           // the kernel driver's name; "" for a virtual interface
};

// What every look at the interfaces needs; the tray asks for them each second, so the rest
// is read only by whoever needs it.
std::optional<SysInterface> read_sys_interface(const HostFiles& files, const std::string& name);
// One of the rfkill switches of the interface's radio (soft or hard) is on. Switching one on
// makes the kernel's wireless core close the radio's interfaces, and it opens none while one
// is on: the closing and the next opening are announced, so the switches are read with them.
bool sys_radio_blocked(const HostFiles& files, const std::string& name);
// The interface's carrier, kept open: the kernel raises it when the interface associates (or
// joins an ad hoc cell) and drops it when the link is lost.
KeptFile sys_carrier(const HostFiles& files, const std::string& name);
// A kept flag (a carrier, a switch) reads "1"; a file that cannot be read is off.
bool sys_flag_on(const KeptFile& flag);
// The module that holds the interface's driver; "" when built in.
std::string sys_driver_module(const HostFiles& files, const std::string& name);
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
