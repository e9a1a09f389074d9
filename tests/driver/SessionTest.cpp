/*
 * Drives CPrtUtil's session through OpenSession, RefreshBinding and CloseSession on each simulated
 * system. It checks the bind and unbind requests the machine logs, the driver service's state and
 * the virtual clock. Between calls, tests change the machine with drop_binding, remove_adapter or
 * insert_adapter. Other tests set scenario faults before the fixture exists, then watch how the
 * next OpenSession or RefreshBinding reacts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "driver/PrtIoctl.h"
#include "driver/PrtUtil.h"
#include "support/MachineFixture.h"

namespace {

using machine::ServiceState;
using zephra_test::MachineFixture;

// Counts the logged requests whose code equals code.
int CountOf(const machine::Machine& m, DWORD code)
{
    return static_cast<int>(std::count_if(m.request_log().begin(), m.request_log().end(),
                                          [code](const machine::LoggedRequest& r) { return r.code == code; }));
}

class SessionOnEachSystem : public testing::TestWithParam<const char*> {};

// Opening sends one BIND, and a refresh while still bound sends none. After drop_binding, one
// refresh binds again through the same handle and request record, so the log ends with two BINDs.
// Closing clears both flags and the record pointer.
TEST_P(SessionOnEachSystem, OpensBindsRebindsAfterAnUnbindEventAndCloses)
{
    MachineFixture f(machine::default_scenario(GetParam()));
    CPrtUtil prt;
    EXPECT_EQ(prt.OpenSession(), 1);
    ASSERT_EQ(prt.m_bDriverOpen, 1);
    ASSERT_EQ(prt.m_bBound, 1);
    EXPECT_TRUE(f.machine.bound());
    EXPECT_EQ(prt.RefreshBinding(), 1);
    EXPECT_EQ(prt.m_bBound, 1);

    HANDLE device = prt.m_hDriver;
    PRT_REQUEST* record = prt.m_pRequest;
    f.machine.drop_binding();
    EXPECT_EQ(prt.RefreshBinding(), 1);
    EXPECT_EQ(prt.m_bBound, 1);
    EXPECT_EQ(prt.m_hDriver, device);
    EXPECT_EQ(prt.m_pRequest, record);
    EXPECT_EQ(CountOf(f.machine, IOCTL_PRT_BIND), 2);

    EXPECT_EQ(prt.CloseSession(), 1);
    EXPECT_EQ(prt.m_bDriverOpen, 0);
    EXPECT_EQ(prt.m_bBound, 0);
    EXPECT_EQ(prt.m_pRequest, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Systems, SessionOnEachSystem, testing::Values("98", "me", "2000", "xp"));

// On 98 the bind carries 8 bytes of input, and the instance key read is "0001".
TEST(Session, NinetyEightBindsWithTheInstanceKeyInTheRecord)
{
    MachineFixture f(machine::default_scenario("98"));
    CPrtUtil prt;
    prt.OpenSession();
    EXPECT_STREQ(prt.m_szInstanceKey, "0001");
    const machine::LoggedRequest& bind = f.machine.request_log().front();
    EXPECT_EQ(bind.code, IOCTL_PRT_BIND);
    EXPECT_EQ(bind.input_size, 8u);
}

TEST(Session, XpBindsWithTheDevicePathAndKeepsTheServiceRunningAtClose)
{
    MachineFixture f;
    CPrtUtil prt;
    prt.OpenSession();
    const machine::LoggedRequest& bind = f.machine.request_log().front();
    // On XP the bind carries "\Device\" plus the adapter name. Its length field is the path's
    // size, and its input is 8 bytes longer.
    std::string path = std::string("\\Device\\") + prt.m_szAdapterName;
    EXPECT_EQ(bind.length, path.size());
    EXPECT_EQ(bind.input_size, path.size() + 8);
    EXPECT_EQ(std::string(bind.data.begin(), bind.data.end()), path);

    // Closing should take 3000 ms of virtual time, send one UNBIND and leave the service running.
    std::uint64_t before = f.clock.now_ms();
    prt.CloseSession();
    EXPECT_EQ(f.clock.now_ms() - before, 3000u);
    EXPECT_EQ(CountOf(f.machine, IOCTL_PRT_UNBIND), 1);
    EXPECT_EQ(f.machine.service_state(), ServiceState::Running);
}

// On 2000, a service already running is restarted before binding (m_nServiceState 1), and closing
// leaves it stopped, unlike on XP.
TEST(Session, TwoThousandWithTheServiceRunningRestartsItBeforeBinding)
{
    machine::Scenario s = machine::default_scenario("2000");
    s.protocol_driver.service_running_at_start = true;
    MachineFixture f(s);
    CPrtUtil prt;
    prt.OpenSession();
    EXPECT_EQ(prt.m_nServiceState, 1);
    EXPECT_EQ(prt.m_bBound, 1);
    prt.CloseSession();
    EXPECT_EQ(f.machine.service_state(), ServiceState::Stopped);
}

// On XP a running service is unbound first, and at least 3000 ms of virtual time pass during
// OpenSession.
TEST(Session, XpWithTheServiceRunningUnbindsWaitsAndReopens)
{
    machine::Scenario s = machine::default_scenario("xp");
    s.protocol_driver.service_running_at_start = true;
    MachineFixture f(s);
    CPrtUtil prt;
    prt.OpenSession();
    EXPECT_GE(f.clock.now_ms(), 3000u);
    EXPECT_EQ(CountOf(f.machine, IOCTL_PRT_UNBIND), 1);
    EXPECT_EQ(prt.m_bBound, 1);
}

// If that UNBIND is refused, no time passes and the driver stays open but unbound; the next
// RefreshBinding binds.
TEST(Session, XpWithTheServiceRunningAndTheUnbindRefusedBindsOnTheNextTick)
{
    machine::Scenario s = machine::default_scenario("xp");
    s.protocol_driver.service_running_at_start = true;
    s.faults.failing_codes = {IOCTL_PRT_UNBIND};
    MachineFixture f(s);
    CPrtUtil prt;
    prt.OpenSession();
    EXPECT_EQ(f.clock.now_ms(), 0u);
    EXPECT_EQ(prt.m_bDriverOpen, 1);
    EXPECT_EQ(prt.m_bBound, 0);
    EXPECT_EQ(prt.RefreshBinding(), 1);
    EXPECT_EQ(prt.m_bBound, 1);
}

// On XP, a removed adapter makes one refresh close the driver and stop the service. After
// reinsertion, one more refresh binds and rereads the IP address over the stale value.
TEST(Session, XpAdapterRemovedStopsTheServiceAndReturnsWithinOneTick)
{
    MachineFixture f;
    CPrtUtil prt;
    prt.OpenSession();
    f.machine.remove_adapter();
    EXPECT_EQ(prt.RefreshBinding(), 1);
    EXPECT_EQ(prt.m_bBound, 0);
    EXPECT_EQ(prt.m_bDriverOpen, 0);
    EXPECT_EQ(f.machine.service_state(), ServiceState::Stopped);

    f.machine.insert_adapter();
    prt.m_strIpAddress = "stale";
    EXPECT_EQ(prt.RefreshBinding(), 1);
    EXPECT_EQ(prt.m_bBound, 1);
    EXPECT_EQ(prt.m_strIpAddress, "192.168.1.23");
}

// On 98, removal only drops the binding: the driver stays open and binds again on the refresh
// after reinsertion.
TEST(Session, NinetyEightAdapterRemovedDropsToOpen)
{
    MachineFixture f(machine::default_scenario("98"));
    CPrtUtil prt;
    prt.OpenSession();
    f.machine.remove_adapter();
    EXPECT_EQ(prt.RefreshBinding(), 1);
    EXPECT_EQ(prt.m_bBound, 0);
    EXPECT_EQ(prt.m_bDriverOpen, 1);
    f.machine.insert_adapter();
    EXPECT_EQ(prt.RefreshBinding(), 1);
    EXPECT_EQ(prt.m_bBound, 1);
}

// On NT 4 (kind 3), open and close succeed with no request sent and no service change, and
// RefreshBinding returns 0.
TEST(Session, NtFourDoesNothing)
{
    MachineFixture f(machine::default_scenario("nt4"));
    CPrtUtil prt;
    EXPECT_EQ(prt.m_nOsKind, 3);
    EXPECT_EQ(prt.OpenSession(), 1);
    EXPECT_EQ(prt.RefreshBinding(), 0);
    EXPECT_EQ(prt.CloseSession(), 1);
    EXPECT_TRUE(f.machine.request_log().empty());
    EXPECT_EQ(f.machine.service_state(), ServiceState::Stopped);
}

TEST(Session, OsKindOfEachSystem)
{
    struct Row {
        const char* os;
        int kind;
    };
    // 98 and me map to 1, 2000 to 2, xp to 4, and both nt4 and nt5.2 to 3.
    for (Row row : {Row{"98", 1}, Row{"me", 1}, Row{"2000", 2}, Row{"xp", 4}, Row{"nt4", 3}, Row{"nt5.2", 3}}) {
        MachineFixture f(machine::default_scenario(row.os));
        EXPECT_EQ(CPrtUtil().m_nOsKind, row.kind) << row.os;
    }
}

TEST(Session, OpenFailuresLeaveItUnbound)
{
    struct Row {
        const char* os;
        void (*fault)(machine::Faults&);
    };
    // Each row breaks one step of opening. OpenSession still returns 1 but leaves the driver
    // closed and unbound.
    const Row rows[] = {
        {"98", [](machine::Faults& x) { x.device_open_leaves_183 = true; }},
        {"xp", [](machine::Faults& x) { x.device_open_leaves_183 = true; }},
        {"xp", [](machine::Faults& x) { x.device_open_fails = true; }},
        {"2000", [](machine::Faults& x) { x.service_missing = true; }},
        {"xp", [](machine::Faults& x) { x.service_start_fails = true; }},
        {"98", [](machine::Faults& x) { x.allocations_before_failure = 1; }},
    };
    for (const Row& row : rows) {
        machine::Scenario s = machine::default_scenario(row.os);
        row.fault(s.faults);
        MachineFixture f(s);
        CPrtUtil prt;
        EXPECT_EQ(prt.OpenSession(), 1);
        EXPECT_EQ(prt.m_bDriverOpen, 0) << row.os;
        EXPECT_EQ(prt.m_bBound, 0) << row.os;
        EXPECT_FALSE(f.machine.bound());
    }
}

TEST(Session, ServiceStartIsPolledEveryTwoSeconds)
{
    machine::Scenario s = machine::default_scenario("xp");
    // With the start pending for 5000 ms, the service is polled at 2000, 4000 and 6000 ms, so the
    // clock reads 6000 and the state is 1. Starting it again while it runs gives -1.
    s.protocol_driver.service_start_pending_ms = 5000;
    MachineFixture f(s);
    CPrtUtil prt;
    EXPECT_EQ(prt.StartDriverService(PRT_SERVICE_NAME), 1);
    EXPECT_EQ(f.clock.now_ms(), 6000u);
    EXPECT_EQ(prt.m_nServiceState, 1);
    EXPECT_EQ(prt.StartDriverService(PRT_SERVICE_NAME), 1);
    EXPECT_EQ(prt.m_nServiceState, -1);
}

TEST(Session, ServiceStuckInStartPendingIsGivenUp)
{
    machine::Scenario s = machine::default_scenario("xp");
    // A start stuck in pending is given up after 30000 ms with state 0, and a later OpenSession
    // does not open the driver.
    s.faults.service_stuck_start_pending = true;
    MachineFixture f(s);
    CPrtUtil prt;
    EXPECT_EQ(prt.StartDriverService(PRT_SERVICE_NAME), 1);
    EXPECT_EQ(f.clock.now_ms(), 30000u);
    EXPECT_EQ(prt.m_nServiceState, 0);
    prt.OpenSession();
    EXPECT_EQ(prt.m_bDriverOpen, 0);
}

TEST(Session, FailedDeviceLookupKeepsItUnboundUntilReopened)
{
    machine::Scenario s = machine::default_scenario("98");
    // A device absent at open leaves the session unbound. Making it present does not let
    // RefreshBinding bind (it returns -1); only a new session does.
    s.class_devices[1].present = false;
    MachineFixture f(s);
    CPrtUtil prt;
    prt.OpenSession();
    EXPECT_EQ(prt.m_bBound, 0);
    f.machine.set_device_present(s.class_devices[1].instance_id, true);
    EXPECT_EQ(prt.RefreshBinding(), -1);
    EXPECT_EQ(prt.m_bBound, 0);
    prt.CloseSession();
    prt.OpenSession();
    EXPECT_EQ(prt.m_bBound, 1);
}

TEST(Session, LongAdapterNameCannotBeBoundAndNothingIsSent)
{
    struct Row {
        std::size_t length;
        BYTE bound;
    };
    // The bind path is "\Device\" plus the name. 91 characters give a 99-character path that
    // binds; 92 or more (a path of 100 characters and up) bind nothing and send no BIND.
    for (Row row : {Row{91, 1}, Row{92, 0}, Row{144, 0}}) {
        machine::Scenario s = machine::default_scenario("xp");
        s.ip_adapters[1].name = std::string(row.length, 'A');
        MachineFixture f(s);
        CPrtUtil prt;
        prt.OpenSession();
        EXPECT_EQ(prt.m_bBound, row.bound) << row.length;
        EXPECT_EQ(CountOf(f.machine, IOCTL_PRT_BIND), row.bound) << row.length;
    }
}

// After a session is closed and 700 ms pass, RestartDevice succeeds and a new session binds again.
TEST(Session, RestartDeviceGoesThroughTheClassInstaller)
{
    MachineFixture f;
    CPrtUtil prt;
    prt.OpenSession();
    prt.CloseSession();
    f.clock.advance(700);
    EXPECT_TRUE(prt.RestartDevice());
    prt.OpenSession();
    EXPECT_EQ(prt.m_bBound, 1);
}

}  // namespace
