// The routing netlink announcements, getifaddrs and the ethtool requests (driver information,
// permanent address), which the kernel answers to any user.
#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "machine/host/InterfaceQueries.h"
#include "machine/host/RouteAnnouncements.h"

namespace machine::host {

namespace {

std::string address_text(const sockaddr* address)
{
    char text[INET_ADDRSTRLEN] = {};
    if (address == nullptr || address->sa_family != AF_INET)
        return "0.0.0.0";
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address);
    return inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text) ? text : "0.0.0.0";
}

std::string field(const char* text, std::size_t size)
{
    // The kernel's fixed-size fields need not end in a null: strnlen stops at `size`, so a field
    // filled to its end gives all its characters and nothing past it.
    return std::string(text, strnlen(text, size));
}

// One ethtool request on `interface`; false when the name does not fit or the kernel refuses.
bool ethtool(const std::string& interface, void* request)
{
    ifreq ifr{};
    // The name must leave one byte for its terminator, which the zeroed ifreq already holds; an
    // empty name is refused before any socket is made.
    if (interface.empty() || interface.size() >= sizeof ifr.ifr_name)
        return false;
    std::memcpy(ifr.ifr_name, interface.c_str(), interface.size());
    ifr.ifr_data = static_cast<char*>(request);
    // The ioctl needs only some socket to reach the interface; this one lives for the one request
    // and is closed whether the request succeeded or not.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = ::ioctl(fd, SIOCETHTOOL, &ifr) == 0;
    ::close(fd);
    return ok;
}

class KernelInterfaceQueries final : public InterfaceQueries {
public:
    std::uint64_t network_generation() override { return m_announcements.generation(); }

    std::vector<InterfaceAddress> ipv4_addresses() override
    {
        std::vector<InterfaceAddress> result;
        ifaddrs* list = nullptr;
        if (::getifaddrs(&list) != 0)
            return result;
        // Only IPv4 entries with an address and a name are kept: an interface with two IPv4
        // addresses gives two results, and one without any gives none.
        for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
            if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET && entry->ifa_name != nullptr)
                result.push_back({entry->ifa_name, address_text(entry->ifa_addr), address_text(entry->ifa_netmask)});
        ::freeifaddrs(list);
        return result;
    }

    std::optional<DriverInfo> driver_info(const std::string& interface) override
    {
        ethtool_drvinfo info{};
        info.cmd = ETHTOOL_GDRVINFO;
        if (!ethtool(interface, &info))
            return std::nullopt;
        return DriverInfo{field(info.driver, sizeof info.driver), field(info.version, sizeof info.version),
                          field(info.fw_version, sizeof info.fw_version),
                          field(info.erom_version, sizeof info.erom_version)};
    }

    std::optional<MacAddress> permanent_address(const std::string& interface) override
    {
        constexpr std::uint32_t kRoom = 32;
        // The request is the header followed by kRoom bytes for the kernel to write the address
        // into. `size` goes in as that room and comes back as the address length, and only a
        // 6-byte address is taken, copied from just past the header.
        alignas(ethtool_perm_addr) std::uint8_t request[sizeof(ethtool_perm_addr) + kRoom] = {};
        auto* header = reinterpret_cast<ethtool_perm_addr*>(request);
        header->cmd = ETHTOOL_GPERMADDR;
        header->size = kRoom;
        if (!ethtool(interface, request) || header->size != 6)
            return std::nullopt;
        MacAddress address{};
        std::memcpy(address.data(), request + sizeof(ethtool_perm_addr), address.size());
        return address;
    }

private:
    RouteAnnouncements m_announcements;
};

}  // namespace

std::unique_ptr<InterfaceQueries> make_interface_queries()
{
    return std::make_unique<KernelInterfaceQueries>();
}

}  // namespace machine::host
