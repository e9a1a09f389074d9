#include "FakeHost.h"

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace host_test {

namespace fs = std::filesystem;

RecordedFiles::RecordedFiles()
{
    std::string pattern = (fs::temp_directory_path() / "zephra-host-XXXXXX").string();
    m_root = ::mkdtemp(pattern.data());
}

RecordedFiles::~RecordedFiles()
{
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

void RecordedFiles::write(const std::string& path, const std::string& text)
{
    const fs::path file = m_root / path.substr(1);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void RecordedFiles::link(const std::string& path, const std::string& target)
{
    const fs::path file = m_root / path.substr(1);
    fs::create_directories(file.parent_path());
    std::error_code ec;
    fs::remove(file, ec);
    fs::create_symlink(target, file);
}

void RecordedFiles::remove(const std::string& path)
{
    std::error_code ec;
    fs::remove_all(m_root / path.substr(1), ec);
}

void RecordedFiles::add_interface(const std::string& name, int ifindex, bool wireless, const std::string& driver)
{
    const std::string folder = "/sys/class/net/" + name;
    write(folder + "/ifindex", std::to_string(ifindex) + "\n");
    write(folder + "/flags", "0x1003\n");
    write(folder + "/address", wireless ? "02:00:00:00:01:00\n" : "52:54:00:12:34:56\n");
    for (const char* counter : {"tx_packets", "tx_bytes", "tx_errors", "rx_packets", "rx_bytes", "rx_errors"})
        write(folder + "/statistics/" + counter, "0\n");
    if (wireless) {
        write(folder + "/wireless/.keep", "");
        write(folder + "/carrier", "1\n");
        write(folder + "/phy80211/rfkill0/soft", "0\n");
        write(folder + "/phy80211/rfkill0/hard", "0\n");
    }
    write("/sys/module/" + driver + "/.keep", "");
    link("/sys/bus/drivers/" + driver + "/module", "../../../module/" + driver);
    link(folder + "/device/driver", "../../../../bus/drivers/" + driver);
}

int FakeSupplicant::add_user_network(const std::string& quoted_ssid, int priority)
{
    const int id = next_id++;
    networks[id] = {{"ssid", quoted_ssid}, {"priority", std::to_string(priority)}, {"key_mgmt", "WPA-PSK"}};
    return id;
}

int FakeSupplicant::count(const std::string& prefix) const
{
    int n = 0;
    for (const std::string& c : commands)
        n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

std::string FakeSupplicant::handle(const std::string& command)
{
    commands.push_back(command);
    if (!refuse_prefix.empty() && command.rfind(refuse_prefix, 0) == 0)
        return "FAIL\n";
    std::istringstream in(command);
    std::string verb;
    in >> verb;
    if (verb == "STATUS") {
        std::string reply;
        for (const auto& [key, value] : status)
            reply += key + "=" + value + "\n";
        return reply;
    }
    if (verb == "LIST_NETWORKS") {
        std::string reply = "network id / ssid / bssid / flags\n";
        for (const auto& [id, fields] : networks)
            reply += std::to_string(id) + "\t" + fields.at("ssid") + "\tany\t\n";
        return reply;
    }
    if (verb == "ADD_NETWORK") {
        networks[next_id] = {{"ssid", ""}};
        return std::to_string(next_id++) + "\n";
    }
    int id = -1;
    in >> id;
    const auto network = networks.find(id);
    if (verb == "SCAN" || verb == "REASSOCIATE" || verb == "SET")
        return "OK\n";
    if (network == networks.end())
        return "FAIL\n";
    if (verb == "GET_NETWORK") {
        std::string field;
        in >> field;
        const auto it = network->second.find(field);
        return it == network->second.end() ? "FAIL\n" : it->second;
    }
    if (verb == "SET_NETWORK") {
        std::string field, value;
        in >> field;
        std::getline(in >> std::ws, value);
        network->second[field] = value;
        return "OK\n";
    }
    if (verb == "REMOVE_NETWORK") {
        networks.erase(network);
        return "OK\n";
    }
    if (verb == "ENABLE_NETWORK")
        return "OK\n";
    return "UNKNOWN COMMAND\n";
}

namespace {
struct FakeChannel final : machine::host::WpaChannel {
    FakeChannel(FakeSupplicant& supplicant, int opened) : daemon(supplicant), generation(opened) {}
    std::optional<std::string> request(std::string_view command) override
    {
        if (!daemon.there || daemon.generation != generation)
            return std::nullopt;
        return daemon.handle(std::string(command));
    }
    FakeSupplicant& daemon;
    int generation;
};
}  // namespace

machine::host::WpaOpening FakeConnector::open(const std::string& socket_path)
{
    opened_paths.push_back(socket_path);
    if (!daemon.there)
        return {nullptr, daemon.problem};
    opened_generation = daemon.generation;
    return {std::make_unique<FakeChannel>(daemon, daemon.generation), ""};
}

RecordedHost::RecordedHost() : m_kernel(std::make_unique<FakeKernel>()), m_queries(std::make_unique<FakeQueries>())
{
    kernel = m_kernel.get();
    queries = m_queries.get();
    files.add_interface("eth0", 2, false, "virtio_net");
    files.add_interface("wlan0", 3, true, "mac80211_hwsim");
    files.write("/proc/net/route",
                "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
                "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
                "wlan0\t0001A8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0\n");
    files.write("/etc/resolv.conf", "# by the network\nnameserver 192.168.1.1\nnameserver 10.0.0.53\n");
    files.write("/proc/sys/kernel/osrelease", "6.1.0-18-amd64\n");
    files.write("/lib/modules/6.1.0-18-amd64/modules.dep",
                "kernel/net/mac80211/mac80211.ko.xz: kernel/net/wireless/cfg80211.ko.xz\n"
                "kernel/drivers/net/wireless/virtual/mac80211_hwsim.ko.xz: kernel/net/mac80211/mac80211.ko.xz\n");
    files.write("/lib/modules/6.1.0-18-amd64/kernel/drivers/net/wireless/virtual/mac80211_hwsim.ko.xz", "module");
    queries->addresses = {{"eth0", "10.0.2.15", "255.255.255.0"}, {"wlan0", "192.168.1.23", "255.255.255.0"}};
    queries->info = machine::host::DriverInfo{"mac80211_hwsim", "6.1.0-18-amd64", "N/A", ""};
}

machine::host::HostAccess RecordedHost::access()
{
    auto made = std::make_unique<FakeConnector>(supplicant);
    connector = made.get();
    return {machine::host::HostFiles(files.root()), std::move(m_kernel), std::move(made), std::move(m_queries)};
}

}  // namespace host_test
