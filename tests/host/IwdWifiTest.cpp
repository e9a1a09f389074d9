/*
 * Drives the iwd-backed WifiManager against FakeIwd, a fake iwd reached at an address of its own
 * whose objects, answers and signals each test sets, and checks what the manager logs and which
 * calls reach iwd. The fixture opens the manager at the fake's address with a VirtualClock and a
 * CapturingSink; the objects must be set and the name owned before an unforced open, since opening
 * needs iwd's object list. Signals reach the manager only as it refreshes, so Until polls refresh,
 * while a join moves on only through advance_join, which Settled drives. The fake records each
 * call as "Method path", which Calls counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "FakeIwd.h"
#include "IwdSamples.h"
#include "machine/adapter/Identifiers.h"
#include "machine/host/IwdWifi.h"

namespace {

using namespace host_test;
using namespace std::chrono_literals;
using machine::StationSettings;
using machine::host::open_iwd_at;
using machine::host::WifiManager;

// A network that ConnectedText leaves out unless passed as `more`; the leading ", " lets it follow
// the Castle entry inside the same dictionary.
const std::string kFarawayPath = kStationPath + "/46617261776179_open";
const std::string kFarawayText = ", objectpath '" + kFarawayPath + "': {'net.connman.iwd.Network': {'Name': "
                                 "<'Faraway'>, 'Type': <'open'>, 'Device': <objectpath '" + kStationPath + "'>}}";

// Only the SSID and the WEP flag are set; every other field keeps StationSettings' defaults.
StationSettings Settings(std::string ssid, bool wep = false)
{
    StationSettings settings;
    settings.ssid = std::move(ssid);
    settings.wep_enabled = wep;
    return settings;
}

class IwdWifi : public testing::Test {
protected:
    // Forced, it returns a manager even while iwd or the station is missing: refresh then gives
    // false and the log says why. Unforced, those cases give nullptr.
    std::unique_ptr<WifiManager> Open(bool forced = false)
    {
        return open_iwd_at(iwd.address(), place, forced, clock, log);
    }
    // Looks until `done`, for about two seconds at most: the fake answers from its own thread.
    static bool Until(WifiManager& manager, const std::function<bool()>& done)
    {
        // 400 tries with 5 ms sleeps give the two seconds. refresh runs before `done` on each try,
        // so signals the fake has already sent are taken in before the check.
        for (int i = 0; i < 400; ++i) {
            manager.refresh();
            if (done())
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    // Lets a join run until iwd has answered its calls.
    static bool Settled(WifiManager& manager)
    {
        // At most 100 steps of 20 ms of virtual time, two virtual seconds, stopping once joining()
        // is false; false means the join was still running after all of them.
        for (int i = 0; i < 100 && manager.joining(); ++i)
            manager.advance_join(20ms);
        return !manager.joining();
    }
    std::size_t Calls(const std::string& call) const
    {
        // Counts exact matches only, so the path must be part of the text, e.g. "Connect " +
        // kCastlePath.
        const auto calls = iwd.calls();
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
    }
    // The order matters: the objects and the name must be in place before Open, or the unforced
    // open gives nullptr. The log is shown when the open fails.
    void Bound()
    {
        iwd.set_objects(ConnectedText());
        iwd.own_name();
        manager = Open();
        ASSERT_NE(manager, nullptr) << log.text();
    }
    // Sends the standard PropertiesChanged signal. `changed` is an a{sv} text, and `invalidated`
    // lists dropped names; "@as []" is an empty array with its type given so the tuple text
    // parses.
    void Emit(const std::string& path, const char* interface, const std::string& changed,
              const std::string& invalidated = "@as []")
    {
        iwd.emit(path, "org.freedesktop.DBus.Properties", "PropertiesChanged", "(sa{sv}as)",
                 "('" + std::string(interface) + "', " + changed + ", " + invalidated + ")");
    }

    FakeIwd iwd;
    machine::VirtualClock clock;
    machine::CapturingSink log;
    // wlan2 is the station's interface in the samples, and 500 ms is the deadline (place.deadline)
    // for iwd's object list; the other two fields are passed as they stand.
    machine::host::WifiManagerPlace place{"wlan2", 1000, "user", 500ms};
    std::unique_ptr<WifiManager> manager;
};

// Unforced, opening needs both iwd's name owned and a station on the named interface: with no
// name, and then with wlan3, it gives nullptr and logs nothing.
TEST_F(IwdWifi, IsOpenedOnlyWhileIwdRunsWithAStationForTheInterface)
{
    EXPECT_EQ(Open(), nullptr);
    iwd.set_objects(ConnectedText());
    iwd.own_name();
    place.interface = "wlan3";
    EXPECT_EQ(Open(), nullptr);
    place.interface = "wlan2";
    const auto opened = Open();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->kind(), machine::host::WifiManagerKind::Iwd);
    EXPECT_TRUE(opened->refresh());
    EXPECT_EQ(log.text(), "");
}

TEST_F(IwdWifi, ForcedItWaitsForIwdAndFollowsItStoppingAndComingBack)
{
    manager = Open(true);
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->refresh());
    EXPECT_EQ(log.text(), "zephra: iwd does not run; wlan2 is bound once it runs\n");

    iwd.set_objects(ConnectedText());
    iwd.own_name();
    // Each time the name comes back the objects are asked for again, so two returns give exactly
    // two GetManagedObjects calls and one log line each.
    EXPECT_TRUE(Until(*manager, [&] { return manager->refresh(); }));
    iwd.drop_name();
    EXPECT_TRUE(Until(*manager, [&] { return !manager->refresh(); }));
    iwd.own_name();
    EXPECT_TRUE(Until(*manager, [&] { return manager->refresh(); }));
    EXPECT_EQ(log.text(), "zephra: iwd does not run; wlan2 is bound once it runs\n"
                          "zephra: iwd manages wlan2 again\n"
                          "zephra: iwd does not run; wlan2 is bound once it runs\n"
                          "zephra: iwd manages wlan2 again\n");
    // The objects were asked for each time iwd came, and nothing else was asked.
    EXPECT_EQ(iwd.calls(), (std::vector<std::string>{"GetManagedObjects /", "GetManagedObjects /"}));
}

TEST_F(IwdWifi, FollowsTheStationGoingAndComingFromIwdsSignals)
{
    Bound();
    // Removing only the Station interface from the station's object is enough to unbind; adding it
    // back rebinds it with one line logged.
    iwd.emit("/", "org.freedesktop.DBus.ObjectManager", "InterfacesRemoved", "(oas)",
             "(objectpath '" + kStationPath + "', ['net.connman.iwd.Station'])");
    EXPECT_TRUE(Until(*manager, [&] { return !manager->refresh(); }));
    iwd.emit("/", "org.freedesktop.DBus.ObjectManager", "InterfacesAdded", "(oa{sa{sv}})",
             "(objectpath '" + kStationPath + "', {" + kStationText + "})");
    EXPECT_TRUE(Until(*manager, [&] { return manager->refresh(); }));
    EXPECT_EQ(log.text(), "zephra: iwd has no station wlan2; it is bound once iwd has one\n"
                          "zephra: iwd manages wlan2 again\n");
}

TEST_F(IwdWifi, AnIwdThatDoesNotListItsObjectsIsNotWaitedForBeyondTheDeadline)
{
    // hang keeps the fake from answering GetManagedObjects. With a 50 ms deadline the unforced
    // open gives up with nullptr; the forced one returns an unbound manager that logs the wait.
    iwd.hang();
    iwd.own_name();
    place.deadline = 50ms;
    EXPECT_EQ(Open(), nullptr);
    const auto forced = Open(true);
    ASSERT_NE(forced, nullptr);
    EXPECT_FALSE(forced->refresh());
    EXPECT_EQ(log.text(), "zephra: iwd has not answered yet; wlan2 is bound once it does\n");
}

TEST_F(IwdWifi, TheSecurityIsTheConnectedNetworksTypeAsIwdAnnouncesIt)
{
    Bound();
    const StationSettings settings;
    // Harbour is open, so encryption reads as WEP disabled. Castle is psk, giving authentication 4
    // and encryption 6. Invalidating ConnectedNetwork leaves no security. The single call shows
    // these come from signals, not from new questions to iwd.
    ASSERT_TRUE(manager->security(settings));
    EXPECT_EQ(manager->security(settings)->encryption, machine::oid::kWepDisabled);

    Emit(kStationPath, "net.connman.iwd.Station", "{'ConnectedNetwork': <objectpath '" + kCastlePath + "'>}");
    EXPECT_TRUE(Until(*manager, [&] { return manager->security(settings) && manager->security(settings)->authentication == 4; }));
    EXPECT_EQ(manager->security(settings)->encryption, 6u);
    Emit(kStationPath, "net.connman.iwd.Station", "{'State': <'disconnected'>}", "['ConnectedNetwork']");
    EXPECT_TRUE(Until(*manager, [&] { return !manager->security(settings); }));
    EXPECT_EQ(iwd.calls(), std::vector<std::string>{"GetManagedObjects /"});
}

TEST_F(IwdWifi, JoinsAKnownNetworkWithConnectAndLeavesOnlyTheNetworkItJoined)
{
    Bound();
    // Castle is among the station's networks, so one Connect goes to its path; joining() stays
    // true until advance_join sees iwd's answer.
    manager->join(Settings("Castle"));
    EXPECT_TRUE(manager->joining());
    ASSERT_TRUE(Settled(*manager));
    EXPECT_EQ(Calls("Connect " + kCastlePath), 1u);

    // Still on the user's Harbour: nothing of the program's to leave.
    manager->join(Settings(""));
    ASSERT_TRUE(Settled(*manager));
    EXPECT_EQ(Calls("Disconnect " + kStationPath), 0u);

    // Once ConnectedNetwork is Castle, the network the program joined, an empty join disconnects
    // the station once.
    Emit(kStationPath, "net.connman.iwd.Station", "{'ConnectedNetwork': <objectpath '" + kCastlePath + "'>}");
    EXPECT_TRUE(Until(*manager, [&] { return manager->security({}) && manager->security({})->authentication == 4; }));
    manager->join(Settings(""));
    ASSERT_TRUE(Settled(*manager));
    EXPECT_EQ(Calls("Disconnect " + kStationPath), 1u);
    EXPECT_EQ(log.text(), "");
}

// The error the fake answers Connect with, and the single log line expected for it.
struct RefusalRow {
    const char* error;
    std::string line;
};

class IwdWifiRefusal : public IwdWifi, public testing::WithParamInterface<RefusalRow> {};

TEST_P(IwdWifiRefusal, AJoinIwdRefusesIsToldOnceAndEnds)
{
    Bound();
    // Both joins are refused the same way and both reach Connect, yet the expected log has that
    // refusal once.
    iwd.answer("Connect", GetParam().error);
    for (int i = 0; i < 2; ++i) {
        manager->join(Settings("Harbour"));
        ASSERT_TRUE(Settled(*manager));
    }
    EXPECT_EQ(Calls("Connect " + kHarbourPath), 2u);
    EXPECT_EQ(log.text(), GetParam().line + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, IwdWifiRefusal,
    testing::Values(RefusalRow{"net.connman.iwd.Failed",
                               "zephra: iwd did not join Harbour: refused by the test (net.connman.iwd.Failed)"},
                    RefusalRow{"org.freedesktop.DBus.Error.AccessDenied",
                               "zephra: iwd did not join Harbour: refused by the test "
                               "(org.freedesktop.DBus.Error.AccessDenied)"}));

TEST_F(IwdWifi, WepAndAdHocAreRefusedWithoutAskingIwd)
{
    Bound();
    // WEP, and then ad hoc mode, are refused at once: joining() is already false, one line each is
    // logged, and only the first GetManagedObjects reaches iwd.
    manager->join(Settings("Lighthouse", true));
    EXPECT_FALSE(manager->joining());
    StationSettings ad_hoc = Settings("Harbour");
    ad_hoc.mode = machine::InfrastructureMode::AdHoc;
    manager->join(ad_hoc);
    EXPECT_FALSE(manager->joining());
    EXPECT_EQ(log.text(), "zephra: iwd does not support WEP; Lighthouse is not joined\n"
                          "zephra: iwd joins ad hoc networks only in a mode of its own for the whole interface, "
                          "which the program does not switch to; Harbour is not joined\n");
    EXPECT_EQ(iwd.calls(), std::vector<std::string>{"GetManagedObjects /"});
}

TEST_F(IwdWifi, ANetworkNotSeenIsScannedForAndJoinedWhenItAppears)
{
    Bound();
    manager->join(Settings("Faraway"));
    // Faraway is not among the station's networks, so the join asks the station for a scan and
    // keeps waiting; once the network is added and announced, the join goes on to one Connect.
    EXPECT_TRUE(Until(*manager, [&] { return Calls("Scan " + kStationPath) == 1; }));
    EXPECT_TRUE(manager->joining());
    iwd.set_objects(ConnectedText(kFarawayText));
    iwd.emit("/", "org.freedesktop.DBus.ObjectManager", "InterfacesAdded", "(oa{sa{sv}})",
             "(objectpath '" + kFarawayPath + "', {'net.connman.iwd.Network': {'Name': <'Faraway'>, 'Type': "
             "<'open'>, 'Device': <objectpath '" + kStationPath + "'>}})");
    ASSERT_TRUE(Settled(*manager));
    EXPECT_EQ(Calls("Connect " + kFarawayPath), 1u);
    EXPECT_EQ(log.text(), "");
}

TEST_F(IwdWifi, ANetworkStillNotSeenWhenTheScanEndsIsNotJoined)
{
    Bound();
    manager->join(Settings("Faraway"));
    EXPECT_TRUE(Until(*manager, [&] { return Calls("Scan " + kStationPath) == 1; }));
    // Scanning going true and then false ends the wait; since Faraway never appeared, the join
    // ends with one line logged and no Connect.
    Emit(kStationPath, "net.connman.iwd.Station", "{'Scanning': <true>}");
    Emit(kStationPath, "net.connman.iwd.Station", "{'Scanning': <false>}");
    ASSERT_TRUE(Settled(*manager));
    EXPECT_EQ(log.text(), "zephra: iwd sees no network of that name; Faraway is not joined\n");
}

TEST_F(IwdWifi, AScanIsAskedWithoutWaitingAndARefusalIsToldOnce)
{
    Bound();
    // request_scan returns true without waiting for iwd's answer. The Busy refusal is not logged,
    // and the two NotAvailable refusals give one line between them.
    iwd.answer("Scan", "net.connman.iwd.Busy");
    EXPECT_TRUE(manager->request_scan());
    iwd.answer("Scan", "net.connman.iwd.NotAvailable");
    EXPECT_TRUE(manager->request_scan());
    EXPECT_TRUE(manager->request_scan());
    // iwd answers in order: once this join's refusal is in, so are the scans'.
    iwd.answer("Connect", "net.connman.iwd.Failed");
    manager->join(Settings("Harbour"));
    ASSERT_TRUE(Settled(*manager));
    EXPECT_EQ(Calls("Scan " + kStationPath), 3u);
    EXPECT_EQ(log.text(), "zephra: iwd refused a scan: refused by the test (net.connman.iwd.NotAvailable)\n"
                          "zephra: iwd did not join Harbour: refused by the test (net.connman.iwd.Failed)\n");

    // Once iwd is gone and the manager is unbound, request_scan returns false.
    iwd.drop_name();
    EXPECT_TRUE(Until(*manager, [&] { return !manager->refresh(); }));
    EXPECT_FALSE(manager->request_scan());
}

}  // namespace
