#pragma once
// A recorded computer for the host machine: a folder tree standing for /sys, /proc, /etc and
// /lib/modules, a kernel that answers from fields, and a wpa_supplicant that keeps networks
// and answers its control commands as the real one does for the commands the machine sends.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "machine/Clock.h"
#include "machine/host/HostMachine.h"

namespace host_test {

using machine::host::BssStatus;
using machine::host::LinkStation;
using machine::host::ScannedBss;

class RecordedFiles {
public:
    RecordedFiles();
    ~RecordedFiles();
    RecordedFiles(const RecordedFiles&) = delete;
    RecordedFiles& operator=(const RecordedFiles&) = delete;

    void write(const std::string& path, const std::string& text);
    void link(const std::string& path, const std::string& target);
    void remove(const std::string& path);
    const std::filesystem::path& root() const { return m_root; }

    // A wireless interface with its driver in a module, and an Ethernet one.
    void add_interface(const std::string& name, int ifindex, bool wireless, const std::string& driver);

private:
    std::filesystem::path m_root;
};

struct FakeKernel final : machine::host::WirelessKernel {
    std::optional<LinkStation> station;
    std::vector<ScannedBss> scan;
    std::optional<bool> power_save_on = false;
    std::uint32_t iftype = 2;
    int refusal = 0;  // the error every change is refused with (0: none)
    std::vector<bool> power_sets;
    std::vector<std::vector<std::uint8_t>> rate_sets;
    int requests = 0;

    std::optional<LinkStation> link_station(std::uint32_t) override { return ++requests, station; }
    std::vector<ScannedBss> scan_results(std::uint32_t) override { return ++requests, scan; }
    std::optional<machine::host::WirelessInterface> interface_info(std::uint32_t ifindex) override
    {
        ++requests;
        return machine::host::WirelessInterface{ifindex, iftype, 0, {}};
    }
    std::optional<bool> power_save(std::uint32_t) override { return ++requests, power_save_on; }
    int set_power_save(std::uint32_t, bool on) override
    {
        ++requests;
        if (refusal == 0)
            power_sets.push_back(on), power_save_on = on;
        return refusal;
    }
    int set_legacy_rates(std::uint32_t, const std::vector<std::uint8_t>& rates) override
    {
        ++requests;
        if (refusal == 0)
            rate_sets.push_back(rates);
        return refusal;
    }
};

// The daemon behind the control socket. It numbers networks as wpa_supplicant does (the
// highest id and one, so that ids are used again), cuts replies at 4 KiB after the last row
// that fits, and can answer late or never, and let other clients change its networks between
// the program's requests. Time passes on the test's clock: a channel's wait moves it on.
struct FakeSupplicant {
    bool there = true;               // the socket answers
    std::string problem = "missing"; // what opening it says while it does not
    int generation = 0;              // a new socket file after a restart
    std::map<int, std::map<std::string, std::string>> networks;
    std::map<std::string, std::string> status = {{"wpa_state", "DISCONNECTED"}};
    std::vector<std::string> commands;  // every command that reached the socket
    std::string refuse_prefix;       // commands starting with this get "FAIL"
    bool hung = false;               // commands reach the socket and are never read
    std::uint64_t reply_delay_ms = 0;  // how long after its command each reply comes
    machine::VirtualClock* clock = nullptr;
    std::chrono::milliseconds waited{0};  // how long the program waited on its channels

    // Another client's change, made once, just before the first command `when` matches is read.
    struct Meddling {
        std::function<bool(const std::string& command)> when;
        std::function<void(FakeSupplicant&)> change;
        bool done = false;
    };
    std::vector<Meddling> meddlings;
    // Networks the program added and still has; a change to any other is recorded.
    std::set<int> added;
    std::vector<std::string> foreign_changes;

    int add_user_network(const std::string& quoted_ssid, int priority,
                         const std::map<std::string, std::string>& more = {});
    // Another client puts a network of its own at `id`.
    void replace_by_other_client(int id, std::map<std::string, std::string> fields);
    // The reply to `command`, which the daemon reads now; nothing while it is hung.
    std::optional<std::string> take(const std::string& command);
    std::string handle(const std::string& command);
    int count(const std::string& prefix) const;
    // The networks whose id_str is `quoted_tag`.
    std::vector<int> tagged(const std::string& quoted_tag) const;

    // The reply buffer of wpa_supplicant's control interface.
    static constexpr std::size_t kReplySize = 4096;
};

// The network a command names ("GET_NETWORK 3 ssid" names 3); -1 for none.
int network_named(const std::string& command);

struct FakeConnector final : machine::host::WpaConnector {
    explicit FakeConnector(FakeSupplicant& supplicant) : daemon(supplicant) {}
    machine::host::WpaOpening open(const std::string& socket_path, const std::string& client_folder) override;
    std::unique_ptr<machine::host::WpaChannel> another_channel(const std::string& socket_path,
                                                               const std::string& client_folder) override;
    bool still_there(const std::string&) override
    {
        ++socket_looks;
        return daemon.there && daemon.generation == opened_generation;
    }

    FakeSupplicant& daemon;
    int opened_generation = -1;
    int socket_looks = 0;
    int channels = 0;  // every channel made, by open or as another
    std::vector<std::string> opened_paths;
    std::vector<std::string> client_folders;
};

struct FakeQueries final : machine::host::InterfaceQueries {
    // The recorded files may change under the machine at any time, so every look announces a
    // change, unless `held`: then only what the test announces by moving `generation` on.
    std::uint64_t generation = 1;
    bool held = false;
    int looks = 0;  // how often the announcements were asked for
    std::vector<machine::host::InterfaceAddress> addresses;
    std::optional<machine::host::DriverInfo> info;
    std::optional<machine::MacAddress> permanent;

    std::uint64_t network_generation() override { return ++looks, held ? generation : ++generation; }
    std::vector<machine::host::InterfaceAddress> ipv4_addresses() override { return addresses; }
    std::optional<machine::host::DriverInfo> driver_info(const std::string&) override { return info; }
    std::optional<machine::MacAddress> permanent_address(const std::string&) override { return permanent; }
};

// A desktop's Wi-Fi manager (NetworkManager or iwd) that does at once what it is asked and
// records it.
struct FakeWifiManager final : machine::host::WifiManager {
    machine::host::WifiManagerKind of = machine::host::WifiManagerKind::NetworkManager;
    bool manages = true;
    std::optional<machine::host::LinkSecurity> current;  // the connection's security
    bool accepts = true;             // scans, power saving and joins
    int slices_to_join = 1;          // advances a join takes
    int security_asks = 0;
    int scans = 0;
    std::vector<bool> power_sets;
    std::vector<std::string> joins;  // the network names joined, in order
    int slices_left = 0;

    machine::host::WifiManagerKind kind() const override { return of; }
    bool refresh() override { return manages; }
    std::optional<machine::host::LinkSecurity> security(const machine::StationSettings&) override
    {
        return ++security_asks, current;
    }
    bool request_scan() override { return ++scans, accepts; }
    bool set_power_save(bool on, const machine::StationSettings&) override
    {
        if (accepts)
            power_sets.push_back(on);
        return accepts;
    }
    void join(const machine::StationSettings& settings) override
    {
        joins.push_back(settings.ssid);
        slices_left = slices_to_join;
    }
    void advance_join(std::chrono::milliseconds) override { slices_left = std::max(0, slices_left - 1); }
    bool joining() const override { return slices_left > 0; }
};

// The desktop's managers on the system bus: `running` those that run and manage the interface.
struct FakeWifiManagers final : machine::host::WifiManagers {
    std::set<machine::host::WifiManagerKind> running;
    std::vector<machine::host::WifiManagerKind> asked;
    FakeWifiManager* opened = nullptr;  // the one the machine took

    std::unique_ptr<machine::host::WifiManager> open(machine::host::WifiManagerKind kind,
                                                     const machine::host::WifiManagerPlace&, bool forced,
                                                     machine::Clock&, machine::MessageSink&) override
    {
        asked.push_back(kind);
        if (!forced && !running.contains(kind))
            return nullptr;
        auto manager = std::make_unique<FakeWifiManager>();
        manager->of = kind;
        manager->manages = running.contains(kind);
        opened = manager.get();
        return manager;
    }
};

// What the machine says on choosing wpa_supplicant on its own for wlan0.
inline constexpr char kWpaSupplicantChosen[] =
    "zephra: wlan0: managed through wpa_supplicant's control socket /run/wpa_supplicant/wlan0 (neither "
    "NetworkManager nor iwd manages it)\n";

// The pieces of a recorded computer, kept by the test while the machine uses them.
struct RecordedHost {
    RecordedHost();
    // The access for a machine: the kernel, connector and queries are these fields' own.
    machine::host::HostAccess access();

    RecordedFiles files;
    FakeSupplicant supplicant;
    FakeKernel* kernel = nullptr;
    FakeQueries* queries = nullptr;
    FakeConnector* connector = nullptr;
    FakeWifiManagers* managers = nullptr;  // none running unless a test says so

private:
    std::unique_ptr<FakeWifiManagers> m_managers;
    std::unique_ptr<FakeKernel> m_kernel;
    std::unique_ptr<FakeQueries> m_queries;
};

}  // namespace host_test
