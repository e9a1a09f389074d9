/*
 * Tests HostMachine by driving it through CPrtUtil, the way the tray and the setting pages do,
 * against a RecordedHost whose fakes play the kernel, wpa_supplicant, the sysfs files, the
 * control-socket connector, the system queries and the desktop network managers. Each test
 * arranges the fakes, calls Start to build the machine and its MachineScope on a virtual clock,
 * opens the session, then advances time with Tick. Checks read CPrtUtil's fields, the fakes'
 * records of commands and waits, and the captured log. Parameterised suites run one scenario over
 * several ways the host can fail or be set up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <sys/stat.h>

#include "FakeHost.h"
#include "driver/PrtUtil.h"
#include "machine/Clock.h"
#include "machine/host/HostScenario.h"
#include "machine/host/OwnNetwork.h"
#include "platform/MachineScope.h"

namespace {

using host_test::RecordedHost;
using machine::host::HostChoice;
using machine::host::HostMachine;
using host_test::BssStatus;
using host_test::LinkStation;
using host_test::ScannedBss;

// Reads four bytes at any offset, aligned or not, in the machine's own byte order, as the records
// are laid out.
std::uint32_t U32(const BYTE* bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes + offset, 4);
    return value;
}

// The tray's timer ticks each second.
constexpr std::uint64_t kTrayPeriodMs = 1000;
// The user the program runs as, and the tag of the networks it makes for that user.
constexpr unsigned kUser = 1000;
// Quoted as wpa_supplicant's id_str values are stored; the number in it is kUser.
constexpr char kOwnTag[] = "\"zephra-1000\"";
// A deadline for replies short enough for tests; a connect waits a fifth of it at a time.
constexpr std::chrono::milliseconds kDeadline{50};
// 50 ms / 5 = 10 ms, the longest any one call may wait during a connect.
constexpr std::chrono::milliseconds kSlice = kDeadline / 5;

// The same address Bss gives a last byte of 0, so the kernel's station matches the associated scan
// entry.
const machine::MacAddress kAccessPoint = {0x02, 0x00, 0x00, 0x00, 0x00, 0x00};

LinkStation Station(int signal)
{
    LinkStation station;
    station.bssid = kAccessPoint;
    station.signal_dbm = signal;
    return station;
}

// Only the address's last byte differs between entries; status defaults to merely seen.
ScannedBss Bss(const std::string& ssid, std::uint8_t last, std::uint32_t mhz, int dbm, bool privacy,
               BssStatus status = BssStatus::Seen)
{
    ScannedBss bss;
    bss.bssid = {0x02, 0, 0, 0, 0, last};
    bss.ssid = ssid;
    bss.frequency_mhz = mhz;
    bss.signal_dbm = dbm;
    bss.privacy = privacy;
    bss.status = status;
    return bss;
}

// This computer as the program sees it, the system's own code driving it.
class HostFixture : public testing::Test {
protected:
    // The daemon fake counts its reply delays and waits on the same virtual clock the machine is
    // given in Start.
    HostFixture()
    {
        host.kernel_station_default();
        host.supplicant.clock = &clock;
    }

    // Tests arrange the fakes before calling this, since the machine already looks at the host
    // while it is built; the manager choice, for one, is logged here.
    void Start(const std::string& state_directory = "",
               machine::host::WifiManagerKind manager = machine::host::WifiManagerKind::Automatic)
    {
        HostChoice choice;
        choice.interface = "wlan0";
        choice.manager = manager;
        choice.user = kUser;
        choice.reply_deadline = kDeadline;
        machine = std::make_unique<HostMachine>(host.access(), choice, clock,
                                                machine::MachineStorage{state_directory, false}, log);
        scope = std::make_unique<platform::MachineScope>(*machine, clock);
    }
    // WEP key 0, 40 bits (11 22 33 44 55), as the transmit key.
    void AddTransmitKey()
    {
        // The 17 bytes are copied into a zeroed 42-byte record, and its first byte is then set to
        // the record's size, 42.
        const BYTE key[] = {0, 0, 0, 0, 0x00, 0x00, 0x00, 0x80, 5, 0, 0, 0, 0x11, 0x22, 0x33, 0x44, 0x55};
        BYTE record[12 + 30] = {};
        std::memcpy(record, key, sizeof key);
        record[0] = sizeof record;
        prt.AddWepKey(record);
    }
    // One tick of the tray, a period after the last: the binding refreshed, the link and the
    // signal asked.
    void Tick()
    {
        // Time moves first, so looks and re-asks whose interval has run out are due within this
        // tick's calls.
        clock.advance(kTrayPeriodMs);
        prt.RefreshBinding();
        // Link and signal are asked only while bound.
        if (prt.m_bBound == 1) {
            prt.QueryLinkStatus();
            prt.QueryRssi();
        }
    }

    struct Host : RecordedHost {
        void kernel_station_default()
        {
            // Signal -30 dBm at kAccessPoint, which is the Lakeside entry below, associated at
            // 2437 MHz.
            kernel->station = Station(-30);
            kernel->scan = {Bss("Lakeside", 0, 2437, -30, false, BssStatus::Associated),
                            Bss("Harbour", 1, 2462, -45, true)};
            // An associated wpa_supplicant with no cipher and no key management, on network 0.
            supplicant.status = {{"wpa_state", "COMPLETED"}, {"pairwise_cipher", "NONE"}, {"key_mgmt", "NONE"},
                                 {"id", "0"}};
        }
    } host;
    machine::VirtualClock clock;
    machine::CapturingSink log;
    std::unique_ptr<HostMachine> machine;
    // Declared after machine, so the scope is destroyed before the machine it was built from.
    std::unique_ptr<platform::MachineScope> scope;
    CPrtUtil prt;
};

TEST_F(HostFixture, TheSystemBindsTheWirelessInterfaceAndATickAsksOnlyTheKernel)
{
    Start();
    prt.OpenSession();
    ASSERT_EQ(prt.m_bBound, 1);
    EXPECT_NE(std::string(prt.m_strAdapterDesc).find("wlan0"), std::string::npos);
    // The control socket is opened at wpa_supplicant's per-interface path.
    EXPECT_EQ(host.connector->opened_paths.front(), "/run/wpa_supplicant/wlan0");

    const std::size_t commands = host.supplicant.commands.size();
    const int kernel_requests = host.kernel->requests;
    Tick();
    EXPECT_STREQ(prt.m_strLinkStatus, " Connected ");
    EXPECT_EQ(prt.m_nRssi, -30);
    // wpa_supplicant is not woken by a tick: the link is the interface's carrier and the
    // signal the kernel's station.
    EXPECT_EQ(host.supplicant.commands.size(), commands);
    // One kernel request serves both the link and the signal of a tick.
    EXPECT_EQ(host.kernel->requests - kernel_requests, 1);

    host.kernel->station.reset();
    // With no station and the carrier file at 0 the link reads as disconnected.
    host.files.write("/sys/class/net/wlan0/carrier", "0\n");
    Tick();
    EXPECT_STREQ(prt.m_strLinkStatus, " Disconnected ");
}

struct Absence {
    const char* name;
    const char* file;  // written with `text`; none: the interface's folder goes
    const char* text;
};

class InterfaceAbsence : public HostFixture, public testing::WithParamInterface<Absence> {};

TEST_P(InterfaceAbsence, UnbindsWhileTheInterfaceIsUnusableAndBindsWhenItReturns)
{
    Start();
    prt.OpenSession();
    ASSERT_EQ(prt.m_bBound, 1);
    const std::string folder = "/sys/class/net/wlan0";
    // A null file removes the interface's whole folder.
    if (GetParam().file == nullptr)
        host.files.remove(folder);
    else
        host.files.write(folder + GetParam().file, GetParam().text);
    Tick();
    EXPECT_EQ(prt.m_bBound, 0);

    // The first tick after the interface returns rebinds; the next reports the link.
    host.files.add_interface("wlan0", 7, true, "mac80211_hwsim");
    Tick();
    EXPECT_EQ(prt.m_bBound, 1);
    Tick();
    EXPECT_STREQ(prt.m_strLinkStatus, " Connected ");
}

// Four ways out: the folder gone, the flags without the up bit, or either rfkill switch set.
INSTANTIATE_TEST_SUITE_P(Ways, InterfaceAbsence,
                         testing::Values(Absence{"Removed", nullptr, nullptr}, Absence{"Down", "/flags", "0x1002\n"},
                                         Absence{"SoftBlocked", "/phy80211/rfkill0/soft", "1\n"},
                                         Absence{"HardBlocked", "/phy80211/rfkill0/hard", "1\n"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(HostFixture, InterfacesAndTheRadioSwitchesAreReadAgainOnlyAfterTheKernelAnnouncesAChange)
{
    // Held queries keep their answer until generation changes, which stands for the kernel's
    // announcement.
    host.queries->held = true;
    Start();
    prt.OpenSession();
    ASSERT_EQ(prt.m_bBound, 1);
    const std::string folder = "/sys/class/net/wlan0";
    // The kernel closes the interface of a radio switched off, and announces that.
    host.files.write(folder + "/phy80211/rfkill0/soft", "1\n");
    Tick();
    // The switch is off but nothing was announced, so the cached answer still binds.
    EXPECT_EQ(prt.m_bBound, 1);
    ++host.queries->generation;
    Tick();
    EXPECT_EQ(prt.m_bBound, 0);
    host.files.write(folder + "/phy80211/rfkill0/soft", "0\n");
    ++host.queries->generation;
    Tick();
    EXPECT_EQ(prt.m_bBound, 1);

    host.files.write(folder + "/flags", "0x1002\n");
    Tick();
    EXPECT_EQ(prt.m_bBound, 1);
    ++host.queries->generation;
    Tick();
    EXPECT_EQ(prt.m_bBound, 0);
}

TEST_F(HostFixture, OneLookAtTheComputerServesATicksCallsAndTheNextTickLooksAgain)
{
    // Looks are counted so the test can see that a tick's calls share one look.
    host.queries->held = true;
    Start();
    prt.OpenSession();
    ASSERT_EQ(prt.m_bBound, 1);
    const int looks = host.queries->looks;
    const int socket_looks = host.connector->socket_looks;
    Tick();
    // One look of the host and one of the socket per tick, however many calls the tick makes.
    EXPECT_EQ(host.queries->looks - looks, 1);
    EXPECT_EQ(host.connector->socket_looks - socket_looks, 1);

    // A change just after a look is seen by the calls after the next tick's look.
    host.supplicant.there = false;
    // One millisecond short of the look interval, no new look happens, so the daemon's absence is
    // not seen yet.
    clock.advance(HostMachine::kLookIntervalMs - 1);
    prt.RefreshBinding();
    EXPECT_EQ(prt.m_bBound, 1);
    // The tick's full second passes the interval, so its look finds the socket gone.
    Tick();
    EXPECT_EQ(prt.m_bBound, 0);
    EXPECT_EQ(machine->query_service("ZMUX1W2K").state, machine::ServiceState::Stopped);
}

TEST_F(HostFixture, WithoutWpaSupplicantTheServiceStopsAndTheProblemIsToldOnce)
{
    host.supplicant.there = false;
    host.supplicant.problem = "permission denied: the user is not in its group netdev";
    Start();
    prt.OpenSession();
    EXPECT_EQ(prt.m_bBound, 0);
    Tick();
    Tick();
    // Two ticks, one line: the problem is logged once, after the line naming the chosen manager.
    EXPECT_EQ(log.text(), std::string(host_test::kWpaSupplicantChosen) +
                              "zephra: wpa_supplicant control socket /run/wpa_supplicant/wlan0: permission denied: "
                              "the user is not in its group netdev\n");
    EXPECT_EQ(machine->query_service("ZMUX1W2K").state, machine::ServiceState::Stopped);

    host.supplicant.there = true;
    // Rebinding takes two ticks once the socket is back.
    Tick();
    Tick();
    EXPECT_EQ(prt.m_bBound, 1);
    EXPECT_EQ(machine->query_service("ZMUX1W2K").state, machine::ServiceState::Running);

    // A restarted daemon makes a new socket: the old channel is dropped, the new one opened.
    host.supplicant.there = false;
    Tick();
    EXPECT_EQ(prt.m_bBound, 0);
    host.supplicant.there = true;
    // A new generation means a new socket, which must be reached over a new channel.
    ++host.supplicant.generation;
    Tick();
    Tick();
    EXPECT_EQ(prt.m_bBound, 1);
}

TEST_F(HostFixture, ConnectionStatusComesFromTheCurrentNetworkAndTheIpStack)
{
    // The system's resolv.conf names only a local stub; the servers are expected from
    // systemd-resolved's own file instead.
    host.files.write("/etc/resolv.conf", "nameserver 127.0.0.53\nsearch lan\n");
    host.files.write("/run/systemd/resolve/resolv.conf", "nameserver 192.168.1.1\nnameserver 10.0.0.53\n");
    Start();
    prt.OpenSession();
    prt.QueryIpConfig();
    prt.QuerySsid();
    prt.QueryBssid();
    prt.QueryChannel();
    prt.QueryNetworkMode();
    // The SSID, address and channel 6 come from the associated scan entry at 2437 MHz.
    EXPECT_STREQ(prt.m_strSsid, " Lakeside");
    EXPECT_STREQ(prt.m_strBssid, "02:00:00:00:00:00");
    EXPECT_STREQ(prt.m_strChannel, " 6 ");
    EXPECT_STREQ(prt.m_strNetworkMode, " Infrastructure ");
    EXPECT_STREQ(prt.m_strIpAddress, "192.168.1.23");
    EXPECT_STREQ(prt.m_strSubnetMask, "255.255.255.0");
    EXPECT_STREQ(prt.m_strGateway, "192.168.1.1");
    EXPECT_STREQ(prt.m_strDns[0], "192.168.1.1");
    EXPECT_STREQ(prt.m_strDns[1], "10.0.0.53");
}

TEST_F(HostFixture, AWepConnectAddsOneNetworkOfOursAboveTheUsersAndReplacesOnlyOurs)
{
    // The user's network gets priority 5; ours must end one above it, at 6.
    const int users = host.supplicant.add_user_network("\"Home\"", 5);
    const auto before = host.supplicant.networks.at(users);
    Start();
    prt.OpenSession();
    prt.SetAuthMode(1);
    prt.SetWepStatus(1);
    AddTransmitKey();
    prt.SetSsid("Harbour");

    ASSERT_EQ(host.supplicant.networks.size(), 2u);
    // The network with the highest id is the one just added.
    const auto& ours = host.supplicant.networks.rbegin()->second;
    // The SSID is written as hex digits, not as quoted text.
    EXPECT_EQ(ours.at("ssid"), "486172626f7572");
    EXPECT_EQ(ours.at("key_mgmt"), "NONE");
    EXPECT_EQ(ours.at("wep_key0"), "1122334455");
    EXPECT_EQ(ours.at("wep_tx_keyidx"), "0");
    // SHARED follows from SetAuthMode(1).
    EXPECT_EQ(ours.at("auth_alg"), "SHARED");
    EXPECT_EQ(ours.at("priority"), "6");
    EXPECT_EQ(ours.at("id_str"), kOwnTag);
    EXPECT_EQ(host.supplicant.count("REASSOCIATE"), 1);

    // A second connect replaces our network instead of adding one: still two networks, the user's
    // unchanged.
    prt.SetWepStatus(0);
    prt.SetSsid("Lakeside");
    ASSERT_EQ(host.supplicant.networks.size(), 2u);
    EXPECT_EQ(host.supplicant.networks.rbegin()->second.at("ssid"), "4c616b6573696465");
    EXPECT_EQ(host.supplicant.networks.rbegin()->second.count("wep_key0"), 0u);
    EXPECT_EQ(host.supplicant.networks.at(users), before);
    // No command names the user's network, and none selects or disables networks, which would
    // touch every other network.
    for (const std::string& command : host.supplicant.commands)
        EXPECT_FALSE(command.starts_with("SET_NETWORK " + std::to_string(users)) ||
                     command.starts_with("REMOVE_NETWORK " + std::to_string(users)) ||
                     command.starts_with("SELECT_NETWORK") || command.starts_with("DISABLE_NETWORK"))
            << command;
}

TEST_F(HostFixture, ARefusedStepRemovesTheHalfMadeNetwork)
{
    Start();
    prt.OpenSession();
    // Each command starting with ENABLE_NETWORK is refused.
    host.supplicant.refuse_prefix = "ENABLE_NETWORK";
    prt.SetSsid("Harbour");
    // The network added before the refused step is removed again.
    EXPECT_TRUE(host.supplicant.networks.empty());
}

// A daemon whose socket is there and takes commands, but that answers late or never.
struct Silence {
    const char* name;
    bool hung;
    std::uint64_t reply_delay_ms;
};

class UnansweringDaemon : public HostFixture, public testing::WithParamInterface<Silence> {
protected:
    void Misbehave()
    {
        host.supplicant.hung = GetParam().hung;
        host.supplicant.reply_delay_ms = GetParam().reply_delay_ms;
    }
    void Recover()
    {
        host.supplicant.hung = false;
        host.supplicant.reply_delay_ms = 0;
    }
    const std::string said = "zephra: wpa_supplicant control socket /run/wpa_supplicant/wlan0: ";
    const std::string not_answering = std::string(host_test::kWpaSupplicantChosen) + said +
                                      "not answering (no reply within 50 ms); asked again every 5 s\n";
};

TEST_P(UnansweringDaemon, IsToldOnceAskedAgainEveryFewSecondsAndHoldsNothingMeanwhile)
{
    // Set so the reply after recovery (WEP) differs from the fallback while silent (Disabled).
    host.supplicant.status["pairwise_cipher"] = "WEP-104";
    Start();
    prt.OpenSession();
    ASSERT_EQ(prt.m_bBound, 1);
    Misbehave();

    // The first question waits its deadline; the setting stands in for the answer.
    prt.QueryEncryption();
    EXPECT_STREQ(prt.m_strEncryption, " Disabled ");
    // The first question waits exactly the 50 ms deadline, no longer.
    EXPECT_EQ(host.supplicant.waited, kDeadline);
    EXPECT_EQ(log.text(), not_answering);

    // Until it is asked again nothing reaches it and nothing waits for it: the pages fall back
    // at once, a connect fails at once as a failed join, the tray follows the kernel.
    const std::size_t commands = host.supplicant.commands.size();
    // Ticks at 1 to 4 s: none of them may reach the daemon.
    for (int second = 1; second < 5; ++second) {
        Tick();
        prt.QueryEncryption();
        prt.SetSsid("Harbour");
    }
    EXPECT_EQ(host.supplicant.commands.size(), commands);
    EXPECT_TRUE(host.supplicant.networks.empty());
    EXPECT_EQ(prt.m_bBound, 1);
    EXPECT_STREQ(prt.m_strLinkStatus, " Connected ");

    // It is asked again every 5 s, and no tick waits for its answer.
    for (int second = 5; second <= 10; ++second)
        Tick();
    EXPECT_EQ(host.supplicant.count("PING"), 2);
    EXPECT_EQ(host.supplicant.commands.size(), commands + 2);
    EXPECT_EQ(host.supplicant.waited, kDeadline);
    EXPECT_EQ(log.text(), not_answering);

    // Once it answers in time that is told once, and the replies are again its own.
    Recover();
    // Six ticks reach the next re-ask, which now gets its reply in time.
    for (int second = 0; second < 6; ++second)
        Tick();
    prt.QueryEncryption();
    EXPECT_STREQ(prt.m_strEncryption, " WEP ");
    Tick();
    // The recovery line follows the single silence line, each told once.
    EXPECT_EQ(log.text(), not_answering + said + "answering again\n");
}

// One daemon never replies; the other replies after 80 ms, past the 50 ms deadline.
INSTANTIATE_TEST_SUITE_P(Ways, UnansweringDaemon,
                         testing::Values(Silence{"NeverAnswers", true, 0}, Silence{"AnswersAfterTheDeadline", false, 80}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(HostFixture, AConnectToASlowDaemonGoesOnOverTheTicksAndHoldsNoCallLongerThanASlice)
{
    host.supplicant.add_user_network("\"Home\"", 5);
    Start();
    prt.OpenSession();
    // In time, but slower than a slice: one request a tick.
    host.supplicant.reply_delay_ms = 40;
    const auto before = host.supplicant.waited;
    prt.SetSsid("Harbour");
    // Starting the connect waits no more than one slice, and the join is not finished yet.
    EXPECT_LE(host.supplicant.waited - before, kSlice);
    EXPECT_EQ(host.supplicant.count("REASSOCIATE"), 0);
    // At most 60 ticks, stopping as soon as the join is done.
    for (int second = 0; second < 60 && machine->manager().joining(); ++second) {
        const auto waited = host.supplicant.waited;
        Tick();
        EXPECT_LE(host.supplicant.waited - waited, kSlice);
    }
    EXPECT_FALSE(machine->manager().joining());
    EXPECT_EQ(host.supplicant.count("REASSOCIATE"), 1);
    const auto ours = host.supplicant.tagged(kOwnTag);
    ASSERT_EQ(ours.size(), 1u);
    EXPECT_EQ(host.supplicant.networks.at(ours[0]).at("ssid"), "486172626f7572");
    // Only the chosen-manager line: slow but timely replies never count as not answering.
    EXPECT_EQ(log.text(), host_test::kWpaSupplicantChosen);
}

// The daemon stops reading just before the command that starts with `at`.
struct CutShort {
    const char* name;
    const char* at;
};

class ConnectCutShort : public HostFixture, public testing::WithParamInterface<CutShort> {};

TEST_P(ConnectCutShort, RemovesItsHalfMadeNetworkOnAFreshChannelOnceTheDaemonAnswersAgain)
{
    Start();
    prt.OpenSession();
    prt.SetWepStatus(1);
    AddTransmitKey();
    // The hook runs on the first command starting with `at`, and from then on the daemon no longer
    // replies.
    host.supplicant.meddlings.push_back(
        {[at = std::string(GetParam().at)](const std::string& command) { return command.starts_with(at); },
         [](host_test::FakeSupplicant& daemon) { daemon.hung = true; }});
    prt.SetSsid("Harbour");
    Tick();
    // While the daemon is silent the half-made network stays.
    ASSERT_EQ(host.supplicant.networks.size(), 1u);
    EXPECT_NE(log.text().find("not answering"), std::string::npos);

    host.supplicant.hung = false;
    const int channels = host.connector->channels;
    // Seven ticks cover the 5 s re-ask and the removal that follows.
    for (int second = 0; second < 7; ++second)
        Tick();
    EXPECT_TRUE(host.supplicant.networks.empty());
    EXPECT_FALSE(machine->manager().joining());
    // The removal goes over a channel opened after the silence.
    EXPECT_GT(host.connector->channels, channels);
}

INSTANTIATE_TEST_SUITE_P(Ways, ConnectCutShort,
                         testing::Values(CutShort{"AtItsName", "SET_NETWORK 0 ssid"},
                                         CutShort{"AtItsKey", "SET_NETWORK 0 wep_key0"},
                                         CutShort{"AtItsEnabling", "ENABLE_NETWORK"}),
                         [](const auto& row) { return std::string(row.param.name); });

// The daemon's networks as other clients and users left them, and what they do meanwhile.
struct Neighbourhood {
    const char* name;
    std::function<void(host_test::FakeSupplicant&)> arrange;
    std::size_t own_after;     // networks with the user's tag after the connect
    const char* own_priority;  // ours, when there is one
};

class OwnNetworkAmongOthers : public HostFixture, public testing::WithParamInterface<Neighbourhood> {};

TEST_P(OwnNetworkAmongOthers, OnlyNetworksWithTheUsersTagAreChangedAndOursEndsAboveTheOthers)
{
    // The daemon is arranged before Start, so the machine finds these networks from its first
    // look.
    GetParam().arrange(host.supplicant);
    Start();
    prt.OpenSession();
    prt.SetSsid("Harbour");
    for (int second = 0; second < 3 && machine->manager().joining(); ++second)
        Tick();
    EXPECT_FALSE(machine->manager().joining());
    // No network lacking the user's tag was changed by the program.
    EXPECT_EQ(host.supplicant.foreign_changes, std::vector<std::string>{});
    const auto ours = host.supplicant.tagged(kOwnTag);
    ASSERT_EQ(ours.size(), GetParam().own_after);
    if (!ours.empty()) {
        EXPECT_EQ(host.supplicant.networks.at(ours[0]).at("priority"), GetParam().own_priority);
    }
    // The daemon's configuration is never saved to disk.
    EXPECT_EQ(host.supplicant.count("SAVE_CONFIG"), 0);
}

// A network of the user's from an earlier connect, with its key.
void AddEarlierOwn(host_test::FakeSupplicant& daemon)
{
    // Marked as added, with priority 1, the user's tag and a key.
    daemon.added.insert(daemon.add_user_network("4861", 1, {{"id_str", kOwnTag}, {"wep_key0", "1122334455"}}));
}

// Another client's network, with priority 3 and a tag of its own.
const std::map<std::string, std::string> kTheirs = {{"ssid", "\"Theirs\""}, {"id_str", "\"theirs\""}, {"priority", "3"}};

INSTANTIATE_TEST_SUITE_P(
    Ways, OwnNetworkAmongOthers,
    testing::Values(
        Neighbourhood{"OtherUsersAndTheOldPlainTag",
                      [](host_test::FakeSupplicant& daemon) {
                          daemon.add_user_network("\"Home\"", 5);
                          // Another user's tag and the plain tag are not ours; ours ends above the
                          // highest, 7 + 1 = 8.
                          daemon.add_user_network("\"Work\"", 7, {{"id_str", "\"zephra-1001\""}});
                          daemon.add_user_network("\"Cafe\"", 2, {{"id_str", "\"zephra\""}});
                          AddEarlierOwn(daemon);
                      },
                      1, "8"},
        Neighbourhood{"AListLongerThanOneReply",
                      [](host_test::FakeSupplicant& daemon) {
                          // Forty networks with 100-letter SSIDs; the last gets priority 90, so
                          // ours ends at 91, and the two earlier ones of ours become one.
                          for (int i = 0; i < 40; ++i)
                              daemon.add_user_network("\"" + std::string(100, static_cast<char>('a' + i % 26)) + "\"", i == 39 ? 90 : i);
                          AddEarlierOwn(daemon);
                          AddEarlierOwn(daemon);
                      },
                      1, "91"},
        Neighbourhood{"APriorityAtTheTop",
                      [](host_test::FakeSupplicant& daemon) { daemon.add_user_network("\"Home\"", 2147483647); },
                      1, "2147483647"},
        Neighbourhood{"OursRemovedAndItsIdTakenBeforeItsRemoval",
                      [](host_test::FakeSupplicant& daemon) {
                          daemon.add_user_network("\"Home\"", 5);
                          AddEarlierOwn(daemon);
                          daemon.meddlings.push_back(
                              {[n = 0](const std::string& command) mutable {
                                   // The second command naming network 1 swaps it for another
                                   // client's network; ours still ends above Home, at 5 + 1 = 6.
                                   return host_test::network_named(command) == 1 && ++n == 2;
                               },
                               [](host_test::FakeSupplicant& d) { d.replace_by_other_client(1, kTheirs); }});
                      },
                      1, "6"},
        Neighbourhood{"OursTakenByAnotherClientBeforeItsTagIsSet",
                      [](host_test::FakeSupplicant& daemon) {
                          daemon.add_user_network("\"Home\"", 5);
                          daemon.meddlings.push_back(
                              {[](const std::string& command) { return host_test::network_named(command) == 1; },
                               [](host_test::FakeSupplicant& d) { d.replace_by_other_client(1, kTheirs); }});
                      },
                      0, ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(HostFixture, PowerSavingGoesToTheKernelElseThroughWpaSupplicant)
{
    Start();
    prt.OpenSession();
    prt.SetPowerMode(1);
    // The kernel takes the setting, so wpa_supplicant is not asked.
    EXPECT_EQ(host.kernel->power_sets, std::vector<bool>{true});
    prt.QueryPowerMode();
    EXPECT_STREQ(prt.m_strPowerMode, " Maximum Power Saving ");

    host.kernel->refusal = -1;  // the user lacks the network administrator's right
    prt.SetPowerMode(0);
    // With the kernel refusing, the same setting goes to wpa_supplicant as SET ps.
    EXPECT_EQ(host.supplicant.count("SET ps 0"), 1);
}

TEST_F(HostFixture, TheDriverKeyTakesEffectOnARestartOnly)
{
    Start();
    const auto devices = machine->present_class_devices();
    ASSERT_FALSE(devices.empty());
    const machine::ClassDevice& wireless = devices.front();
    ASSERT_TRUE(wireless.wireless);
    const std::string key = "System\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\0000";
    const auto text = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end() + 1); };
    for (const auto& [name, value] : std::map<std::string, std::string>{
             {"PSMode", "1"}, {"TransmitRate", "3"}, {"ESSID", "Harbour"}, {"WepReq", "3"},
             {"DefaultKeys", "1122334455000000000000000000000000000000"}, {"AuthenticationType", "0"}})
        ASSERT_EQ(machine->registry_set_value(machine::RegistryRoot::LocalMachine, key, name, 1, text(value)), 0u);
    EXPECT_TRUE(host.kernel->power_sets.empty());
    EXPECT_TRUE(host.supplicant.networks.empty());

    // On restart the stored values are applied: power saving, rates and a network built from ESSID
    // and the key in DefaultKeys.
    ASSERT_EQ(machine->restart_device(wireless.instance_id), 0u);
    EXPECT_EQ(host.kernel->power_sets, std::vector<bool>{true});
    EXPECT_EQ(host.kernel->rate_sets, (std::vector<std::vector<std::uint8_t>>{{2, 4}}));
    ASSERT_EQ(host.supplicant.networks.size(), 1u);
    EXPECT_EQ(host.supplicant.networks.begin()->second.at("wep_key0"), "1122334455");
    EXPECT_EQ(host.supplicant.networks.begin()->second.at("auth_alg"), "OPEN");
}

TEST_F(HostFixture, RatesTheDriverRefusesAreLoggedOnceAndLeftAlone)
{
    Start();
    // Every rate set is refused by the kernel from here on.
    host.kernel->refusal = -95;
    const std::string key = "System\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\0000";
    machine->registry_set_value(machine::RegistryRoot::LocalMachine, key, "TransmitRate", 1, {'1', 0});
    const std::string id = machine->present_class_devices().front().instance_id;
    machine->restart_device(id);
    machine->restart_device(id);
    EXPECT_TRUE(host.kernel->rate_sets.empty());
    const std::string said = log.text();
    // First and last occurrence coincide, so the refusal is logged at most once over two restarts;
    // the next check makes sure it is logged.
    EXPECT_EQ(said.find("refused the transmit rates"), said.rfind("refused the transmit rates"));
    EXPECT_NE(said.find("zephra: wlan0: the driver refused the transmit rates"), std::string::npos);
}

TEST_F(HostFixture, TheScanListIsStrongestFirstWithItsFrequencyAndPrivacy)
{
    host.kernel->scan = {Bss("Far", 1, 5180, -80, false), Bss("Near", 2, 2412, -40, true),
                         Bss("Mid", 3, 2462, -60, false)};
    Start();
    prt.OpenSession();
    prt.QueryBssidList();
    const BYTE* list = prt.m_pBssidList;
    ASSERT_NE(list, nullptr);
    // A 4-byte count, then entries of 104 bytes each.
    ASSERT_EQ(U32(list, 0), 3u);
    const std::tuple<const char*, std::uint32_t, std::int32_t, std::uint32_t> rows[] = {
        {"Near", 1, -40, 2412000}, {"Mid", 0, -60, 2462000}, {"Far", 0, -80, 5180000}};
    for (std::size_t i = 0; i < 3; ++i) {
        const BYTE* entry = list + 4 + 104 * i;
        const auto& [ssid, privacy, rssi, khz] = rows[i];
        // The SSID's length sits at offset 12 and its bytes from offset 16.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry + 16), U32(entry, 12)), ssid);
        EXPECT_EQ(U32(entry, 48), privacy);
        EXPECT_EQ(static_cast<std::int32_t>(U32(entry, 52)), rssi);
        EXPECT_EQ(U32(entry, 72), khz);
    }
}

TEST_F(HostFixture, AScanListBeyondTheRecordsRoomKeepsTheStrongest)
{
    host.kernel->scan.clear();
    for (int i = 0; i < 40; ++i)
        host.kernel->scan.push_back(Bss("n" + std::to_string(i), static_cast<std::uint8_t>(i), 2412, -90 + i, false));
    Start();
    prt.OpenSession();
    prt.QueryBssidList();
    // Only 28 entries fit; the weakest twelve, -90 to -79 dBm, are dropped.
    ASSERT_EQ(U32(prt.m_pBssidList, 0), 28u);
    // The first kept entry is the strongest, -90 + 39 = -51.
    EXPECT_EQ(static_cast<std::int32_t>(U32(prt.m_pBssidList + 4, 52)), -51);
}

struct CipherRow {
    const char* cipher;
    const char* text;
};
class Encryption : public HostFixture, public testing::WithParamInterface<CipherRow> {};

TEST_P(Encryption, TheCurrentPairwiseCipherReadsAsTheDesignsEncryptionText)
{
    // Each row sets the pairwise cipher before Start and expects the matching text.
    host.supplicant.status["pairwise_cipher"] = GetParam().cipher;
    Start();
    prt.OpenSession();
    prt.QueryEncryption();
    EXPECT_STREQ(prt.m_strEncryption, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Ciphers, Encryption,
                         testing::Values(CipherRow{"WEP-40", " WEP "}, CipherRow{"WEP-104", " WEP "},
                                         CipherRow{"NONE", " Disabled "}, CipherRow{"TKIP", " WEP / TKIP "},
                                         CipherRow{"CCMP", " WEP / TKIP / AES "},
                                         CipherRow{"GCMP-256", " WEP / TKIP / AES "}));

TEST_F(HostFixture, VersionsCountersAndTheDriverFileComeFromTheInterfacesDriver)
{
    host.queries->info = machine::host::DriverInfo{"iwlwifi", "6.1.0-18-amd64", "36.ca7b901d.0 cc-a0-72.ucode", ""};
    // 4294967400 − 4294967296 = 104 after wrapping at 32 bits.
    host.files.write("/sys/class/net/wlan0/statistics/tx_bytes", "4294967400\n");
    host.files.write("/sys/class/net/wlan0/statistics/rx_bytes", "1000\n");
    Start();
    prt.OpenSession();
    prt.QueryDriverVersion();
    prt.QueryFirmwareVersion();
    prt.QueryEepromVersion();
    EXPECT_STREQ(prt.m_strDriverVersion, "6.10");
    EXPECT_STREQ(prt.m_strFirmwareVersion, "36.00");
    EXPECT_STREQ(prt.m_strEepromVersion, "0.00");
    prt.QueryStatistics();
    EXPECT_EQ(U32(prt.m_pStatistics, 4), 104u);  // wrapped at 32 bits
    EXPECT_EQ(U32(prt.m_pStatistics, 16), 1000u);

    // Where the machine shows the Windows drivers folder on the host.
    const std::string driver = machine->host_path("C:\\WINDOWS\\system32\\drivers");
    struct stat real {}, shown {};
    ASSERT_EQ(::stat((host.files.root() /
                      "lib/modules/6.1.0-18-amd64/kernel/drivers/net/wireless/virtual/mac80211_hwsim.ko.xz")
                         .c_str(),
                     &real),
              0);
    ASSERT_EQ(::stat((driver + "/qtnd23.sys").c_str(), &shown), 0);
    // The shown driver file takes its time from the kernel module under the release named in
    // DriverInfo.
    EXPECT_EQ(shown.st_mtime, real.st_mtime);
}

TEST_F(HostFixture, TheStationAddressIsThePermanentOneElseTheCurrentOne)
{
    host.queries->permanent = machine::MacAddress{0x00, 0x1b, 0x21, 0x0a, 0x0b, 0x0c};
    Start();
    prt.OpenSession();
    prt.QueryMacAddress();
    EXPECT_STREQ(prt.m_strMacAddress, "00:1B:21:0A:0B:0C");
    // An all-zero permanent address counts as none, so the current address is shown.
    host.queries->permanent = machine::MacAddress{};
    prt.QueryMacAddress();
    EXPECT_STREQ(prt.m_strMacAddress, "02:00:00:00:01:00");
}

TEST_F(HostFixture, TheHiveIsKeptInTheStateDirectoryForTheUserAlone)
{
    const std::filesystem::path state = host.files.root() / "state";
    Start(state.string());
    const std::string key = "System\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\0000";
    machine->registry_set_value(machine::RegistryRoot::LocalMachine, key, "DefaultKeys", 1, {'a', 0});
    machine->registry_changed_key_closed();
    struct stat hive {};
    ASSERT_EQ(::stat((state / "registry").c_str(), &hive), 0);
    // Only the owner may read and write the hive.
    EXPECT_EQ(hive.st_mode & 0777, 0600u);
}

TEST(HostScenario, TheUsersLocalePicksTheLanguage)
{
    const std::pair<const char*, std::uint16_t> rows[] = {
        {"ja_JP.UTF-8", 1041}, {"de_DE.UTF-8", 1031}, {"fr_CA", 1036}, {"ko_KR.eucKR", 1042}, {"zh_TW.UTF-8", 2052},
        {"en_GB.UTF-8", 1033}, {"C", 1033},           {"", 1033},      {"pt_BR", 1033},       {"de@euro", 1031}};
    // Territory and encoding are ignored, as de@euro shows; unlisted languages, C and the empty
    // locale all give 1033.
    for (const auto& [locale, language] : rows)
        EXPECT_EQ(machine::host::language_of_locale(locale), language) << locale;
}

}  // namespace

namespace {

using machine::host::WifiManagerKind;

struct ChoiceRow {
    const char* name;
    std::set<WifiManagerKind> running;
    WifiManagerKind asked_for;
    WifiManagerKind chosen;
    const char* line;
};

class ManagerChoice : public HostFixture, public testing::WithParamInterface<ChoiceRow> {};

}  // namespace

TEST_P(ManagerChoice, TheManagerThatOwnsTheInterfaceIsUsedAndNamedInOneLine)
{
    host.managers->running = GetParam().running;
    Start("", GetParam().asked_for);
    EXPECT_EQ(machine->manager().kind(), GetParam().chosen);
    // Exactly one line, naming the chosen manager.
    EXPECT_EQ(log.text(), GetParam().line);
    // Under a desktop's manager wpa_supplicant's socket is never opened.
    EXPECT_EQ(host.connector->opened_paths.empty(), GetParam().chosen != WifiManagerKind::WpaSupplicant);
}

INSTANTIATE_TEST_SUITE_P(
    Managers, ManagerChoice,
    testing::Values(
        ChoiceRow{"NoneRuns", {}, WifiManagerKind::Automatic, WifiManagerKind::WpaSupplicant,
                  host_test::kWpaSupplicantChosen},
        ChoiceRow{"NetworkManager", {WifiManagerKind::NetworkManager}, WifiManagerKind::Automatic,
                  WifiManagerKind::NetworkManager,
                  "zephra: wlan0: managed by NetworkManager; joins and scans go through it\n"},
        ChoiceRow{"Iwd", {WifiManagerKind::Iwd}, WifiManagerKind::Automatic, WifiManagerKind::Iwd,
                  "zephra: wlan0: managed by iwd; joins and scans go through it\n"},
        ChoiceRow{"NetworkManagerBeforeIwd", {WifiManagerKind::NetworkManager, WifiManagerKind::Iwd},
                  WifiManagerKind::Automatic, WifiManagerKind::NetworkManager,
                  "zephra: wlan0: managed by NetworkManager; joins and scans go through it\n"},
        ChoiceRow{"IwdAskedForThoughNotRunning", {WifiManagerKind::NetworkManager}, WifiManagerKind::Iwd,
                  WifiManagerKind::Iwd,
                  "zephra: wlan0: managed by iwd (as --wifi-manager asks); joins and scans go through it\n"},
        ChoiceRow{"WpaSupplicantAskedFor", {WifiManagerKind::NetworkManager}, WifiManagerKind::WpaSupplicant,
                  WifiManagerKind::WpaSupplicant,
                  "zephra: wlan0: managed through wpa_supplicant's control socket /run/wpa_supplicant/wlan0 (as "
                  "--wifi-manager asks)\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(HostFixture, UnderADesktopManagerTheAdapterIsBoundWhileItManagesTheInterface)
{
    host.managers->running = {WifiManagerKind::Iwd};
    Start();
    auto& manager = *host.managers->opened;
    prt.OpenSession();
    EXPECT_EQ(prt.m_bBound, 1);
    // The manager no longer manages the interface, as when iwd stops.
    manager.manages = false;  // iwd stopped
    Tick();
    EXPECT_EQ(prt.m_bBound, 0);
    EXPECT_EQ(machine->query_service("ZMUX1W2K").state, machine::ServiceState::Stopped);
    manager.manages = true;
    Tick();
    // Rebinding takes two ticks once it manages again.
    Tick();
    EXPECT_EQ(prt.m_bBound, 1);
}

TEST_F(HostFixture, UnderADesktopManagerSecurityScansPowerSavingAndJoinsGoThroughIt)
{
    host.managers->running = {WifiManagerKind::NetworkManager};
    Start();
    auto& manager = *host.managers->opened;
    prt.OpenSession();

    // The security is asked once a look, whatever the pages read of it.
    manager.current = machine::host::LinkSecurity{6, 4};
    Tick();
    const int asks = manager.security_asks;
    prt.QueryEncryption();
    prt.QueryAuthMode();
    // Two queries after one tick cost one security ask, made at that tick's look.
    EXPECT_EQ(manager.security_asks, asks + 1);
    EXPECT_STREQ(prt.m_strEncryption, " WEP / TKIP / AES ");
    // With no current connection the pages fall back to the settings, here Disabled.
    manager.current.reset();  // no connection: the settings stand
    Tick();
    prt.QueryEncryption();
    EXPECT_STREQ(prt.m_strEncryption, " Disabled ");

    prt.StartScan();
    EXPECT_EQ(manager.scans, 1);

    // The kernel refuses, so power saving goes to the manager.
    host.kernel->refusal = -1;  // the user lacks the network administrator's right
    prt.SetPowerMode(1);
    EXPECT_EQ(manager.power_sets, std::vector<bool>{true});
    // Both now refuse; two attempts still give one log line.
    manager.accepts = false;
    prt.SetPowerMode(0);
    prt.SetPowerMode(1);
    EXPECT_EQ(log.text(), "zephra: wlan0: managed by NetworkManager; joins and scans go through it\n"
                          "zephra: wlan0: power saving could not be changed (refused by the kernel and by "
                          "NetworkManager)\n");

    // The manager finishes a join only after three slices, so it goes on over the ticks.
    manager.slices_to_join = 3;
    prt.SetSsid("Castle");
    EXPECT_EQ(manager.joins, std::vector<std::string>{"Castle"});
    for (int second = 0; second < 5 && manager.joining(); ++second)
        Tick();
    EXPECT_FALSE(manager.joining());
    // The join went through the manager only; wpa_supplicant got no network.
    EXPECT_EQ(host.supplicant.count("ADD_NETWORK"), 0);
}
