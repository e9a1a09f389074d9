// The interfaces as /sys/class/net shows them: a wireless interface's index, flags, carrier,
// traffic counters, its radio's rfkill switches, its driver's link and its address, and an
// Ethernet interface beside it.
//
// The input is the files' texts in that order, separated by NUL bytes (which /sys files never
// hold): ifindex, flags, carrier, tx_packets, tx_bytes, tx_errors, rx_packets, rx_bytes,
// rx_errors, soft, hard, the driver link's target, address. They are written to a folder tree
// made once in a temporary folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "machine/host/HostFiles.h"
#include "machine/host/StatusText.h"
#include "machine/host/SysNet.h"

namespace {

namespace fs = std::filesystem;
using namespace machine::host;

const char* const kFiles[] = {"ifindex",
                              "flags",
                              "carrier",
                              "statistics/tx_packets",
                              "statistics/tx_bytes",
                              "statistics/tx_errors",
                              "statistics/rx_packets",
                              "statistics/rx_bytes",
                              "statistics/rx_errors",
                              "phy80211/rfkill0/soft",
                              "phy80211/rfkill0/hard"};
constexpr std::size_t kDriverLink = std::size(kFiles);
constexpr std::size_t kAddress = kDriverLink + 1;

struct Tree {
    Tree()
    {
        // In memory where it can be: a disk's file system writes a file emptied and written
        // again out at once, some 30 inputs a second instead of thousands.
        std::error_code ec;
        const fs::path folder = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (folder / "zephra-fuzz-sysnet-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root = pattern;
        wlan = root / "sys/class/net/wlan0";
        fs::create_directories(wlan / "statistics");
        fs::create_directories(wlan / "phy80211/rfkill0");
        fs::create_directories(wlan / "device");
        const fs::path eth = root / "sys/class/net/eth1";
        fs::create_directories(eth);
        std::ofstream(eth / "ifindex") << "2\n";
        std::ofstream(eth / "flags") << "0x1003\n";
    }
    ~Tree()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    fs::path wlan;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Tree tree;
    std::vector<std::string_view> parts;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0; at <= input.size() && parts.size() <= kAddress;) {
        const std::size_t end = std::min(input.find('\0', at), input.size());
        parts.push_back(input.substr(at, end - at));
        at = end + 1;
    }
    parts.resize(kAddress + 1);
    for (std::size_t i = 0; i < std::size(kFiles); ++i)
        std::ofstream(tree.wlan / kFiles[i], std::ios::binary | std::ios::trunc) << parts[i];
    std::ofstream(tree.wlan / "address", std::ios::binary | std::ios::trunc) << parts[kAddress];
    std::error_code ec;
    fs::remove(tree.wlan / "device/driver", ec);
    if (!parts[kDriverLink].empty())
        fs::create_symlink(std::string(parts[kDriverLink]), tree.wlan / "device/driver", ec);

    const HostFiles files(tree.root);
    for (const SysInterface& found : read_sys_interfaces(files))
        if (found.name != "wlan0" && found.name != "eth1")
            __builtin_trap();
    (void)first_wireless_interface(files);
    (void)sys_radio_blocked(files, "wlan0");
    (void)sys_flag_on(sys_carrier(files, "wlan0"));
    (void)read_sys_counters(files, "wlan0");
    (void)sys_driver_module(files, "wlan0");
    (void)mac_text(files.read_line("/sys/class/net/wlan0/address").value_or(""));
    return 0;
}
