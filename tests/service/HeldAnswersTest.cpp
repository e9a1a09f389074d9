// A program answers a read itself while the machine's state is unchanged and the answer holds:
// the service need not be awake for it, yet every change of the machine (another program's
// request, a control command) is seen at the very next call, the requests so answered reach the
// driver's log in the order they were made, and a client or a service that is killed loses
// nothing and blocks no one.
#include "tests/service/ServiceHarness.h"

#include <cstring>
#include <sys/wait.h>

#include "machine/Machine.h"
#include "machine/ProtocolDriver.h"
#include "machine/adapter/Identifiers.h"
#include "machine/Scenario.h"
#include "machine/service/ControlOperations.h"
#include "machine/service/MachineService.h"
#include "machine/service/PortCodec.h"

namespace service_test {
namespace {

using machine::ioctl::kBind;
using machine::ioctl::kQuery;
using machine::ioctl::kUnbindEvent;

const std::vector<std::uint8_t> kPollMemory = {0, 0, 0, 0};
// A link-state query: identifier and length, then room for the answer.
const std::vector<std::uint8_t> kLinkQuery = {0xA6, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0, 0, 0, 0, 0};

machine::ControlResult Poll(machine::MachinePort& port, std::uint32_t device)
{
    return port.device_control(device, kUnbindEvent, kPollMemory, 0, 4);
}

machine::ControlResult LinkQuery(machine::MachinePort& port, std::uint32_t device)
{
    return port.device_control(device, kQuery, kLinkQuery, 8, 12);
}

// A query of `oid` with room for `answer_bytes` after the record header.
machine::ControlResult Query(machine::MachinePort& port, std::uint32_t device, std::uint32_t oid, std::uint32_t answer_bytes)
{
    std::vector<std::uint8_t> record(8 + answer_bytes);
    std::memcpy(record.data(), &oid, sizeof oid);
    std::memcpy(record.data() + 4, &answer_bytes, sizeof answer_bytes);
    return port.device_control(device, kQuery, record, 8, static_cast<std::uint32_t>(record.size()));
}

bool WirelessPresent(machine::MachinePort& port)
{
    for (const auto& device : port.present_class_devices())
        if (device.wireless)
            return true;
    return false;
}

// The service in a thread of the test, so that its machine's request log can be read.
class ServiceInThread : public ServiceHarness {
protected:
    void SetUp() override
    {
        ServiceHarness::SetUp();
        ASSERT_EQ(machine::service::prepare_runtime_folder(machine::service::runtime_folder()), "");
        std::string error;
        ASSERT_EQ(m_service->claim(m_endpoint, error), machine::service::MachineService::Claim::Claimed) << error;
        ASSERT_EQ(m_service->listen(), "");
        m_thread = std::thread([this] { m_service->run(m_machine, 60'000); });
    }

    // The service lets go of its lock before the harness looks for a service process to stop.
    void TearDown() override
    {
        Stop();
        m_service.reset();
        ServiceHarness::TearDown();
    }

    void Stop()
    {
        if (!m_thread.joinable())
            return;
        m_service->stop();
        m_thread.join();
    }

    std::vector<std::uint32_t> LoggedCodes() const
    {
        std::vector<std::uint32_t> codes;
        for (const auto& request : m_machine.request_log())
            codes.push_back(request.code);
        return codes;
    }

    machine::CapturingSink m_log;
    std::unique_ptr<machine::service::MachineService> m_service =
        std::make_unique<machine::service::MachineService>(m_log);
    machine::RealClock m_clock;
    machine::Machine m_machine{machine::with_recording_shell(machine::default_scenario()), m_clock};
    std::thread m_thread;
};

TEST_F(ServiceInThread, RequestsAnsweredByTheProgramsReachTheLogInTheOrderTheyWereMade)
{
    auto a = Client();
    auto b = Client();
    ASSERT_TRUE(a->connect());
    ASSERT_TRUE(b->connect());
    ASSERT_EQ(a->start_service(machine::kDriverServiceName), 0u);
    const std::uint32_t da = a->open_device(machine::kDeviceNt).device;
    const std::uint32_t db = b->open_device(machine::kDeviceNt).device;
    ASSERT_NE(da, 0u);
    ASSERT_NE(db, 0u);

    std::vector<std::uint32_t> expected;
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(Poll(*a, da).ok);
        expected.push_back(kUnbindEvent);
        // Not bound: the driver refuses the query, and says so the same way each time.
        EXPECT_FALSE(LinkQuery(*b, db).ok);
        expected.push_back(kQuery);
    }
    // A client that leaves without another word has its requests logged all the same.
    b.reset();
    EXPECT_TRUE(Poll(*a, da).ok);
    expected.push_back(kUnbindEvent);
    Stop();
    EXPECT_EQ(LoggedCodes(), expected);
    ASSERT_EQ(m_machine.request_log().size(), expected.size());
    EXPECT_EQ(m_machine.request_log()[1].oid, 0xFFFFFFA6u);
    EXPECT_EQ(m_machine.request_log()[1].input_size, 8u);
    EXPECT_FALSE(m_machine.request_log()[1].succeeded);
}

TEST_F(ServiceInThread, AKilledClientLosesNothingAndBlocksNoOne)
{
    auto a = Client();
    ASSERT_TRUE(a->connect());
    ASSERT_EQ(a->start_service(machine::kDriverServiceName), 0u);
    const std::uint32_t da = a->open_device(machine::kDeviceNt).device;
    ASSERT_TRUE(Poll(*a, da).ok);

    const pid_t child = fork();
    if (child == 0) {
        machine::service::RemoteMachine remote(m_endpoint.socket);
        const std::uint32_t device = remote.open_device(machine::kDeviceNt).device;
        bool ok = device != 0;
        for (int i = 0; i < 4; ++i)
            ok = Poll(remote, device).ok && ok;
        if (!ok)
            _exit(1);
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child failed before it was killed";

    // The other program goes on, and a new one finds a place beside it.
    EXPECT_TRUE(Poll(*a, da).ok);
    auto c = Client();
    ASSERT_TRUE(c->connect());
    EXPECT_TRUE(WirelessPresent(*c));
    Stop();
    // Two polls of the first program and the four of the killed one.
    EXPECT_EQ(LoggedCodes(), std::vector<std::uint32_t>(6, kUnbindEvent));
}

class HeldAnswers : public ServiceHarness {};

TEST_F(HeldAnswers, AReadThatHoldsIsAnsweredWhileTheServiceSleepsAndAChangeIsSeenAtTheNextCall)
{
    auto starter = Client();
    StartService(*starter);
    machine::service::RemoteMachine reader(m_endpoint.socket, 300);
    ASSERT_TRUE(reader.connect());
    ASSERT_EQ(reader.start_service(machine::kDriverServiceName), 0u);
    const std::uint32_t device = reader.open_device(machine::kDeviceNt).device;
    ASSERT_NE(device, 0u);
    ASSERT_TRUE(WirelessPresent(reader));
    ASSERT_TRUE(Poll(reader, device).ok);

    // Stopped, the service could answer nothing; the reads still hold and are answered here.
    const pid_t service = ServicePid();
    ASSERT_EQ(kill(service, SIGSTOP), 0);
    const bool present = WirelessPresent(reader);
    const bool polled = Poll(reader, device).ok;
    ASSERT_EQ(kill(service, SIGCONT), 0);
    EXPECT_TRUE(present);
    EXPECT_TRUE(polled);

    // Another program's change: the very next call sees it.
    const auto control = [&](const char* operation, nlohmann::json arguments) {
        ASSERT_TRUE(starter->call(operation, std::move(arguments)));
    };
    control(machine::service::control_op::kFault, nlohmann::json::array({"code:8000001C", true}));
    EXPECT_FALSE(Poll(reader, device).ok);
    control(machine::service::control_op::kFault, nlohmann::json::array({"code:8000001C", false}));
    EXPECT_TRUE(Poll(reader, device).ok);
    control(machine::service::control_op::kUnplug, nlohmann::json::array());
    EXPECT_FALSE(WirelessPresent(reader));
    control(machine::service::control_op::kPlug, nlohmann::json::array());
    EXPECT_TRUE(WirelessPresent(reader));

    // A killed service is gone at the next call, whatever was held.
    StopService(SIGKILL);
    EXPECT_FALSE(WirelessPresent(reader));
    EXPECT_FALSE(Poll(reader, device).ok);
}

// Requests that differ only in their identifier, their buffer or their call each keep the answer
// they got: answered again while the service sleeps, each is what the service answered it.
TEST_F(HeldAnswers, EachRequestIsAnsweredWithItsOwnKeptAnswer)
{
    auto reader = Client();
    StartService(*reader);
    ASSERT_EQ(reader->start_service(machine::kDriverServiceName), 0u);
    const std::uint32_t device = reader->open_device(machine::kDeviceNt).device;
    ASSERT_NE(device, 0u);
    std::string name;
    for (const auto& adapter : reader->ip_adapters().adapters)
        if (adapter.wireless)
            name = "\\Device\\" + adapter.name;
    ASSERT_FALSE(name.empty());
    std::vector<std::uint8_t> bind(8 + name.size());
    bind[4] = static_cast<std::uint8_t>(name.size());
    std::copy(name.begin(), name.end(), bind.begin() + 8);
    ASSERT_TRUE(reader->device_control(device, kBind, bind, static_cast<std::uint32_t>(bind.size()), 0).ok);

    namespace oid = machine::oid;
    const auto answers = [&] {
        std::vector<nlohmann::json> all;
        for (const auto& [id, bytes] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                 {oid::kLinkState, 4}, {oid::kLinkState, 40}, {oid::kChannel, 4}, {oid::kSsid, 36}, {oid::kBssid, 6}, {oid::kBssid, 2}})
            all.push_back(Query(*reader, device, id, bytes));
        all.push_back(Poll(*reader, device));
        all.push_back(reader->ip_adapters());
        all.push_back(reader->network_params());
        all.push_back(reader->present_class_devices());
        all.push_back(reader->permit_allocation());
        return all;
    };
    const std::vector<nlohmann::json> asked = answers();
    const pid_t service = ServicePid();
    ASSERT_EQ(kill(service, SIGSTOP), 0);
    const std::vector<nlohmann::json> kept = answers();
    ASSERT_EQ(kill(service, SIGCONT), 0);
    ASSERT_EQ(kept.size(), asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i)
        EXPECT_EQ(kept[i], asked[i]) << "answer " << i;
    // The answers differ where the requests do, so that one kept for another would show.
    EXPECT_NE(asked[0], asked[2]);
    EXPECT_NE(asked[4], asked[5]);
}

}  // namespace
}  // namespace service_test
