/*
 * Builds the recorded computer that host machine tests run against: a temporary folder tree
 * standing for system files, a fake wpa_supplicant that keeps networks and answers control
 * commands, and channels that time its replies on the test's clock. RecordedHost's constructor
 * fills the tree and makes the fake parts. access() then moves them to the machine while the test
 * keeps raw pointers to them, and adds a connector bound to the same supplicant. A command goes
 * from FakeChannel::send through FakeSupplicant::take, which first applies any due meddling, and
 * on to handle, which records and answers it.
 */
#include "FakeHost.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace host_test {

namespace fs = std::filesystem;

RecordedFiles::RecordedFiles()
{
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer.
    std::string pattern = (fs::temp_directory_path() / "zephra-host-XXXXXX").string();
    m_root = ::mkdtemp(pattern.data());
}

RecordedFiles::~RecordedFiles()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(m_root, ec);
}

void RecordedFiles::write(const std::string& path, const std::string& text)
{
    // Paths come absolute, such as "/sys/class/net/eth0/ifindex". Joining an absolute path would
    // replace m_root, so the leading slash is dropped to keep the file inside the tree.
    const fs::path file = m_root / path.substr(1);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void RecordedFiles::link(const std::string& path, const std::string& target)
{
    const fs::path file = m_root / path.substr(1);
    fs::create_directories(file.parent_path());
    std::error_code ec;
    // create_symlink fails when the name exists, so any old file or link is removed first. A
    // missing one only sets ec.
    fs::remove(file, ec);
    fs::create_symlink(target, file);
}

void RecordedFiles::remove(const std::string& path)
{
    std::error_code ec;
    // remove_all takes a single file or a whole folder, and a missing path is not an error.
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
        // write only creates folders on the way to a file, so an empty .keep file is what makes
        // the wireless folder exist.
        write(folder + "/wireless/.keep", "");
        write(folder + "/carrier", "1\n");
        write(folder + "/phy80211/rfkill0/soft", "0\n");
        write(folder + "/phy80211/rfkill0/hard", "0\n");
    }
    write("/sys/module/" + driver + "/.keep", "");
    // The targets are relative so they resolve inside the tree. From /sys/bus/drivers/<driver>,
    // three levels up and then module/<driver> gives /sys/module/<driver>. The link on the next
    // line climbs four levels from /sys/class/net/<name>/device to reach
    // /sys/bus/drivers/<driver>.
    link("/sys/bus/drivers/" + driver + "/module", "../../../module/" + driver);
    link(folder + "/device/driver", "../../../../bus/drivers/" + driver);
}

namespace {

// The id wpa_supplicant gives a network it adds: the highest and one.
int next_network_id(const std::map<int, std::map<std::string, std::string>>& networks)
{
    // For ids {0, 1, 5} this gives 6, and for none it gives 0. Once 5 is removed it gives 2, so
    // the highest id is used again.
    return networks.empty() ? 0 : networks.rbegin()->first + 1;
}

}  // namespace

int network_named(const std::string& command)
{
    std::istringstream in(command);
    std::string verb;
    int id = -1;
    in >> verb;
    if (verb != "GET_NETWORK" && verb != "SET_NETWORK" && verb != "REMOVE_NETWORK" && verb != "ENABLE_NETWORK")
        return -1;
    // "SET_NETWORK 3 ssid x" gives 3. "GET_NETWORK abc" fails the extraction and gives -1, as does
    // any other verb.
    return in >> id ? id : -1;
}

int FakeSupplicant::add_user_network(const std::string& quoted_ssid, int priority,
                                     const std::map<std::string, std::string>& more)
{
    const int id = next_network_id(networks);
    networks[id] = {{"ssid", quoted_ssid}, {"priority", std::to_string(priority)}, {"key_mgmt", "WPA-PSK"}};
    // insert keeps existing keys, so `more` can add fields but never replaces ssid, priority or
    // key_mgmt. The id is not put in `added`, so the program's changes to it count as foreign.
    networks[id].insert(more.begin(), more.end());
    return id;
}

void FakeSupplicant::replace_by_other_client(int id, std::map<std::string, std::string> fields)
{
    networks[id] = std::move(fields);
    // The id leaves `added`, so any later change the program makes to it is recorded in
    // foreign_changes.
    added.erase(id);
}

int FakeSupplicant::count(const std::string& prefix) const
{
    int n = 0;
    for (const std::string& c : commands)
        n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

std::vector<int> FakeSupplicant::tagged(const std::string& quoted_tag) const
{
    std::vector<int> ids;
    for (const auto& [id, fields] : networks)
        if (const auto tag = fields.find("id_str"); tag != fields.end() && tag->second == quoted_tag)
            ids.push_back(id);
    return ids;
}

std::optional<std::string> FakeSupplicant::take(const std::string& command)
{
    // Meddlings run before the command is answered, so its reply already sees their change. Each
    // fires at most once, and they fire even while the daemon is hung.
    for (Meddling& meddling : meddlings)
        if (!meddling.done && meddling.when(command)) {
            meddling.done = true;
            meddling.change(*this);
        }
    if (hung) {
        commands.push_back(command);
        return std::nullopt;
    }
    return handle(command);
}

std::string FakeSupplicant::handle(const std::string& command)
{
    commands.push_back(command);
    // The command is recorded before the refusal check, so refused commands still appear in
    // commands. An empty prefix refuses nothing.
    if (!refuse_prefix.empty() && command.rfind(refuse_prefix, 0) == 0)
        return "FAIL\n";
    std::istringstream in(command);
    std::string verb;
    in >> verb;
    if (verb == "PING")
        return "PONG\n";
    if (verb == "STATUS") {
        std::string reply;
        for (const auto& [key, value] : status)
            reply += key + "=" + value + "\n";
        return reply;
    }
    if (verb == "LIST_NETWORKS") {
        // A page goes on after the network LAST_ID names, else from the first one.
        std::string argument;
        in >> argument;
        auto from = networks.begin();
        // With networks {0, 2, 7}, "LAST_ID=2" starts the page at 7. A LAST_ID that names no
        // network starts it from the first.
        if (argument.rfind("LAST_ID=", 0) == 0)
            if (const auto last = networks.find(std::stoi(argument.substr(8))); last != networks.end())
                from = std::next(last);
        std::string reply = "network id / ssid / bssid / flags\n";
        for (auto it = from; it != networks.end(); ++it) {
            const std::string row = std::to_string(it->first) + "\t" + it->second.at("ssid") + "\tany\t\n";
            // Rows stop before the reply reaches kReplySize, so a reply is at most 4095 bytes and
            // ends after a whole row.
            if (reply.size() + row.size() >= kReplySize)
                break;
            reply += row;
        }
        return reply;
    }
    if (verb == "ADD_NETWORK") {
        const int id = next_network_id(networks);
        // A new network has an empty ssid so that LIST_NETWORKS can read its ssid at once.
        networks[id] = {{"ssid", ""}};
        added.insert(id);
        return std::to_string(id) + "\n";
    }
    int id = -1;
    in >> id;
    const auto network = networks.find(id);
    // These verbs take no network id, so they answer OK before the FAIL for an unknown network.
    if (verb == "SCAN" || verb == "REASSOCIATE" || verb == "SET")
        return "OK\n";
    if (network == networks.end())
        return "FAIL\n";
    if (verb == "GET_NETWORK") {
        std::string field;
        in >> field;
        const auto it = network->second.find(field);
        // The field's value is returned as stored, without a trailing newline.
        return it == network->second.end() ? "FAIL\n" : it->second;
    }
    if (verb == "SET_NETWORK" || verb == "REMOVE_NETWORK" || verb == "ENABLE_NETWORK")
        if (added.count(id) == 0)
            foreign_changes.push_back(command);
    if (verb == "SET_NETWORK") {
        std::string field, value;
        in >> field;
        // The rest of the line is taken, so a value with spaces, such as a quoted ssid, stays
        // whole.
        std::getline(in >> std::ws, value);
        network->second[field] = value;
        return "OK\n";
    }
    if (verb == "REMOVE_NETWORK") {
        networks.erase(network);
        added.erase(id);
        return "OK\n";
    }
    if (verb == "ENABLE_NETWORK")
        return "OK\n";
    return "UNKNOWN COMMAND\n";
}

namespace {

using machine::host::WpaReceipt;

// One client socket: a command's reply comes reply_delay_ms after it on the test's clock, and
// a wait for it moves the clock on. Like the real one, it judges a reply by when it came.
struct FakeChannel final : machine::host::WpaChannel {
    FakeChannel(FakeSupplicant& supplicant, int opened) : daemon(supplicant), generation(opened) {}

    void send(std::string_view command, std::chrono::milliseconds deadline) override
    {
        // A send while a reply is pending, or after the channel broke or timed out, does nothing.
        if (state != WpaReceipt::State::Reply)
            return;
        if (!daemon.there || daemon.generation != generation) {
            state = WpaReceipt::State::Broken;
            return;
        }
        const std::uint64_t now = daemon.clock != nullptr ? daemon.clock->now_ms() : 0;
        due = now + static_cast<std::uint64_t>(deadline.count());
        arrival = now + daemon.reply_delay_ms;
        // The daemon reads the command now, on send, even when its reply arrives later.
        reply = daemon.take(std::string(command));
        state = WpaReceipt::State::Pending;
    }

    WpaReceipt receive(std::chrono::milliseconds wait) override
    {
        // Calling receive with no command pending breaks a free channel. Broken and TimedOut stay
        // as they are.
        if (state != WpaReceipt::State::Pending)
            return {state == WpaReceipt::State::Reply ? WpaReceipt::State::Broken : state, "", {}};
        if (!daemon.there || daemon.generation != generation)
            return {state = WpaReceipt::State::Broken, "", {}};
        const std::uint64_t now = daemon.clock != nullptr ? daemon.clock->now_ms() : 0;
        // A reply that comes after its deadline is no answer, whenever it is looked for.
        const bool in_time = reply && arrival <= due;
        // Example: now=100 and due=150, with arrival=130 from a 30 ms delay. wait=10 gives limit
        // 110, and the clock moves to 110 with the command still Pending. A later wait=100 gives
        // limit 150, arrival comes first, and the clock moves 20 to 130 for the Reply.
        const std::uint64_t limit = std::max(now, std::min(now + static_cast<std::uint64_t>(wait.count()), due));
        const std::uint64_t until = in_time && arrival <= limit ? std::max(now, arrival) : limit;
        const std::chrono::milliseconds waited(until - now);
        daemon.waited += waited;
        if (daemon.clock != nullptr)
            daemon.clock->advance(until - now);
        if (in_time && arrival <= until)
            return {state = WpaReceipt::State::Reply, *reply, waited};
        // A hung daemon leaves reply empty, so the clock runs to due and the channel reports
        // TimedOut.
        return {state = until >= due ? WpaReceipt::State::TimedOut : WpaReceipt::State::Pending, "", waited};
    }

    FakeSupplicant& daemon;
    int generation;
    WpaReceipt::State state = WpaReceipt::State::Reply;  // Reply: free for a command
    std::optional<std::string> reply;
    std::uint64_t due = 0;
    std::uint64_t arrival = 0;
};

}  // namespace

machine::host::WpaOpening FakeConnector::open(const std::string& socket_path, const std::string& client_folder)
{
    // Paths are recorded even when opening fails.
    opened_paths.push_back(socket_path);
    client_folders.push_back(client_folder);
    if (!daemon.there)
        return {nullptr, daemon.problem};
    // still_there compares the daemon's generation with this one, so a restart after opening
    // reports the socket gone.
    opened_generation = daemon.generation;
    ++channels;
    return {std::make_unique<FakeChannel>(daemon, daemon.generation), ""};
}

std::unique_ptr<machine::host::WpaChannel> FakeConnector::another_channel(const std::string&, const std::string&)
{
    if (!daemon.there)
        return nullptr;
    ++channels;
    // Extra channels do not move opened_generation, so still_there goes by the last open only.
    return std::make_unique<FakeChannel>(daemon, daemon.generation);
}

RecordedHost::RecordedHost() : m_kernel(std::make_unique<FakeKernel>()), m_queries(std::make_unique<FakeQueries>())
{
    kernel = m_kernel.get();
    queries = m_queries.get();
    m_managers = std::make_unique<FakeWifiManagers>();
    managers = m_managers.get();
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
    // The fakes move into the returned access, and the test's raw pointers keep reaching them
    // while the machine owns them.
    return {machine::host::HostFiles(files.root()), std::move(m_kernel), std::move(made), std::move(m_queries),
            std::move(m_managers)};
}

}  // namespace host_test
