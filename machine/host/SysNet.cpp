/*
 * Reads interface facts from the files under /sys/class/net through HostFiles. A name from the
 * caller that could lead out of that folder is refused. Numbers must be parsed whole. A file that
 * is missing or malformed gives nothing, off or zero, never an error.
 */
#include "machine/host/SysNet.h"

#include <charconv>

namespace machine::host {

namespace {

constexpr std::uint64_t kInterfaceUp = 0x1;
constexpr const char* kNetFolder = "/sys/class/net/";

std::optional<std::uint64_t> number_in(const HostFiles& files, const std::string& path, int base)
{
    auto line = files.read_line(path);
    if (!line)
        return std::nullopt;
    std::string_view text = *line;
    // from_chars takes no 0x prefix, so it is dropped first; for example, "0x1003" parses to 4099.
    if (base == 16 && text.starts_with("0x"))
        text.remove_prefix(2);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be digits, so an empty line or "12x" gives nothing rather than a partial
    // number.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool usable_name(const std::string& name)
{
    // A slash, "." or ".." would lead the path out of the interface's own folder, as "../x" would.
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

}  // namespace

std::optional<SysInterface> read_sys_interface(const HostFiles& files, const std::string& name)
{
    const std::string folder = kNetFolder + name;
    // The ifindex decides existence: a name whose ifindex cannot be read is no interface at all.
    const auto ifindex = usable_name(name) ? number_in(files, folder + "/ifindex", 10) : std::nullopt;
    if (!ifindex)
        return std::nullopt;
    SysInterface result;
    result.name = name;
    result.ifindex = static_cast<std::uint32_t>(*ifindex);
    result.wireless = files.exists(folder + "/wireless") || files.exists(folder + "/phy80211");
    // An unreadable flags file counts as down. Only the kInterfaceUp bit is tested, so "0x1003"
    // reads as up.
    result.up = (number_in(files, folder + "/flags", 16).value_or(0) & kInterfaceUp) != 0;
    result.driver = files.link_name(folder + "/device/driver");
    return result;
}

bool sys_radio_blocked(const HostFiles& files, const std::string& name)
{
    if (!usable_name(name))
        return false;
    const std::string phy = kNetFolder + name + "/phy80211/";
    // Any soft or hard file of any rfkill entry that reads "1" blocks the radio, and the search
    // stops at the first one.
    for (const std::string& entry : files.list(phy))
        if (entry.starts_with("rfkill"))
            for (const char* state : {"/soft", "/hard"})
                if (files.read_line(phy + entry + state) == "1")
                    return true;
    return false;
}

// A missing line defaults to "0", so an unreadable flag is off; any text other than exactly "1" is
// off too.
bool sys_flag_on(const KeptFile& flag) { return flag.first_line().value_or("0") == "1"; }

KeptFile sys_carrier(const HostFiles& files, const std::string& name)
{
    return usable_name(name) ? files.keep_open(kNetFolder + name + "/carrier") : KeptFile();
}

std::string sys_driver_module(const HostFiles& files, const std::string& name)
{
    return usable_name(name) ? files.link_name(kNetFolder + name + "/device/driver/module") : "";
}

std::vector<SysInterface> read_sys_interfaces(const HostFiles& files)
{
    std::vector<SysInterface> result;
    // The loopback is skipped, and an entry without a readable ifindex is dropped.
    for (const std::string& name : files.list(kNetFolder))
        if (name != "lo")
            if (auto found = read_sys_interface(files, name))
                result.push_back(std::move(*found));
    return result;
}

std::string first_wireless_interface(const HostFiles& files)
{
    for (const SysInterface& found : read_sys_interfaces(files))
        if (found.wireless)
            return found.name;
    return "";
}

SysCounters read_sys_counters(const HostFiles& files, const std::string& name)
{
    // A counter that cannot be read counts as 0, so an interface that has gone reads as all zeros.
    const std::string folder = kNetFolder + name + "/statistics/";
    const auto count = [&](const char* file) { return number_in(files, folder + file, 10).value_or(0); };
    return {count("tx_packets"), count("tx_bytes"), count("tx_errors"),
            count("rx_packets"), count("rx_bytes"), count("rx_errors")};
}

}  // namespace machine::host
