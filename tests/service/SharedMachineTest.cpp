// Two clients of one machine service: one adapter, one registry; the service killed and
// started again; its stops, idle and by signal, keep what was written.
#include "tests/service/ServiceHarness.h"

#include <sys/wait.h>

#include "machine/Machine.h"
#include "machine/ProtocolDriver.h"
#include "machine/service/ControlOperations.h"
#include "platform/IpHelper.h"
#include "platform/MachineScope.h"
#include "platform/Registry.h"

namespace service_test {
namespace {

using machine::RegistryRoot;
constexpr const char* kKey = "Software\\Norvel\\Shared";

// True when any present class device is wireless. An unplugged card or a killed service makes it
// false.
bool WirelessPresent(machine::MachinePort& port)
{
    for (const auto& device : port.present_class_devices())
        if (device.wireless)
            return true;
    return false;
}

// The string's bytes plus a terminating zero, the same bytes the child writes with strlen + 1. For
// example, "child" gives 6 bytes.
std::vector<std::uint8_t> Text(const std::string& text)
{
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// Another process writes a value through the platform's registry calls, on the service's machine.
int WriteValueInChild(const fs::path& socket, const char* value)
{
    const pid_t child = fork();
    if (child == 0) {
        // The child has its own connection to the service. The MachineScope sends the platform's
        // Reg* calls through that connection.
        machine::service::RemoteMachine remote(socket);
        machine::RealClock clock;
        platform::MachineScope scope(remote, clock);
        HKEY key = nullptr;
        DWORD disposition = 0;
        // Each step runs only if the one before succeeded, so the exit status is 0 only when all
        // three succeed.
        bool ok = RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, &disposition) ==
                  ERROR_SUCCESS;
        ok = ok && RegSetValueExA(key, "Owner", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                  static_cast<DWORD>(std::strlen(value) + 1)) == ERROR_SUCCESS;
        ok = ok && RegCloseKey(key) == ERROR_SUCCESS;
        _exit(ok ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    // A child that did not exit normally, such as one killed by a signal, gives -1, which the
    // caller's check rejects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SharedMachine : public ServiceHarness {};

TEST_F(SharedMachine, TwoClientsSeeOneAdapterAndOneRegistry)
{
    auto first = Client();
    StartService(*first);
    auto second = Client();
    ASSERT_TRUE(second->connect());

    // The driver service started by one is running for the other.
    ASSERT_EQ(first->start_service(machine::kDriverServiceName), 0u);
    // The query runs on the second client's connection, so it sees the state the first client set.
    EXPECT_EQ(second->query_service(machine::kDriverServiceName).state, machine::ServiceState::Running);
    // The card pulled out through the control part is gone for both.
    ASSERT_TRUE(first->call(machine::service::control_op::kUnplug, nlohmann::json::array()));
    EXPECT_FALSE(WirelessPresent(*first));
    EXPECT_FALSE(WirelessPresent(*second));
    ASSERT_TRUE(second->call(machine::service::control_op::kPlug, nlohmann::json::array()));
    EXPECT_TRUE(WirelessPresent(*first));

    // A value written by another process is read by both.
    ASSERT_EQ(WriteValueInChild(m_endpoint.socket, "child"), 0);
    // Both clients must read the same bytes that the other process wrote.
    for (auto* client : {first.get(), second.get()}) {
        const machine::RegistryData data = client->registry_query_value(RegistryRoot::LocalMachine, kKey, "Owner");
        EXPECT_EQ(data.error, machine::kRegistryOk);
        EXPECT_EQ(data.bytes, Text("child"));
    }
}

// Two programs' driver sessions on the service's one protocol driver: whichever unbinds,
// the other's unbind-event poll answers 1 from then on, until it binds again itself.
TEST_F(SharedMachine, ABindingDroppedByOneProgramIsReportedByTheOthersPoll)
{
    auto first = Client();
    StartService(*first);
    auto second = Client();
    ASSERT_TRUE(second->connect());
    ASSERT_EQ(first->start_service(machine::kDriverServiceName), 0u);

    std::string adapter;
    for (const auto& a : first->ip_adapters().adapters)
        if (a.wireless)
            adapter = a.name;
    const std::string name = "\\Device\\" + adapter;
    // The bind record holds the name's length in byte 4 and the name from byte 8, followed by a
    // zero byte. For "\Device\X" (9 characters) the buffer is 18 bytes.
    std::vector<std::uint8_t> bind(8 + name.size() + 1, 0);
    bind[4] = static_cast<std::uint8_t>(name.size());
    std::copy(name.begin(), name.end(), bind.begin() + 8);
    // The size passed to the driver leaves out the trailing zero: 17 in the example above.
    const auto size = static_cast<std::uint32_t>(8 + name.size());
    const std::vector<std::uint8_t> unbind(8, 0);
    // The binding counts as lost when the poll succeeds and its first byte of output is 1.
    const auto lost = [](machine::MachinePort& port, std::uint32_t device) {
        const machine::ControlResult r =
            port.device_control(device, machine::ioctl::kUnbindEvent, std::vector<std::uint8_t>(4, 0), 4, 4);
        return r.ok && r.output.size() == 4 && r.output[0] == 1;
    };

    machine::MachinePort* ports[] = {first.get(), second.get()};
    std::uint32_t devices[2] = {};
    for (int i = 0; i < 2; ++i) {
        devices[i] = ports[i]->open_device(machine::kDeviceNt).device;
        ASSERT_NE(devices[i], 0u);
    }
    // Each program takes one turn as the dropper, and the other program is the one that watches.
    for (int dropper = 0; dropper < 2; ++dropper) {
        SCOPED_TRACE(dropper);
        const int other = 1 - dropper;
        // Both programs bind at the start of each round, so every round begins from the same
        // state.
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(ports[i]->device_control(devices[i], machine::ioctl::kBind, bind, size, size).ok);
        EXPECT_FALSE(lost(*ports[other], devices[other]));
        ASSERT_TRUE(ports[dropper]->device_control(devices[dropper], machine::ioctl::kUnbind, unbind, 8, 8).ok);
        EXPECT_TRUE(lost(*ports[other], devices[other]));
        // The poll is read twice because the report holds from then on and is not cleared by
        // reading it.
        EXPECT_TRUE(lost(*ports[other], devices[other]));
        // The dropper's own poll does not report the unbind it made itself.
        EXPECT_FALSE(lost(*ports[dropper], devices[dropper]));
        // Binding again clears the report for the other program.
        ASSERT_TRUE(ports[other]->device_control(devices[other], machine::ioctl::kBind, bind, size, size).ok);
        EXPECT_FALSE(lost(*ports[other], devices[other]));
        // The other program unbinds as well, so neither is bound when the next round starts.
        ASSERT_TRUE(ports[other]->device_control(devices[other], machine::ioctl::kUnbind, unbind, 8, 8).ok);
    }
}

TEST_F(SharedMachine, AnIpHelperCallGetsTheServicesDataAndFaultsInOneAnswer)
{
    auto client = Client();
    StartService(*client);
    machine::RealClock clock;
    // The scope routes the IP helper calls below to this client's connection.
    platform::MachineScope scope(*client, clock);
    const auto fault = [&](const char* name, bool on) {
        ASSERT_TRUE(client->call(machine::service::control_op::kFault, nlohmann::json::array({name, on})));
    };

    ULONG size = 0;
    // A null buffer asks only for the size. The call answers with ERROR_BUFFER_OVERFLOW and sets
    // size.
    ASSERT_EQ(GetAdaptersInfo(nullptr, &size), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
    std::vector<std::uint8_t> buffer(size);
    auto* info = reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data());
    ASSERT_EQ(GetAdaptersInfo(info, &size), static_cast<DWORD>(ERROR_SUCCESS));
    // At least two adapters come back, and the second one has a description.
    ASSERT_NE(info->Next, nullptr);
    EXPECT_STRNE(info->Next->Description, "");

    // Each fault reaches only the call it names: the size query or the call that fills.
    fault("adapters-info-sizing-fails", true);
    // The sizing fault breaks only the null-buffer query. The fill still succeeds with the size
    // already known.
    EXPECT_NE(GetAdaptersInfo(nullptr, &size), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
    EXPECT_EQ(GetAdaptersInfo(info, &size), static_cast<DWORD>(ERROR_SUCCESS));
    fault("adapters-info-sizing-fails", false);
    fault("network-params-fails", true);
    ULONG params_size = 0;
    // The network-params fault leaves sizing alone and makes only the fill fail.
    EXPECT_EQ(GetNetworkParams(nullptr, &params_size), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
    std::vector<std::uint8_t> params(params_size);
    EXPECT_NE(GetNetworkParams(reinterpret_cast<PFIXED_INFO>(params.data()), &params_size),
              static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(SharedMachine, AKilledServiceLeavesTheAdapterAbsentUntilAServiceIsBack)
{
    auto first = Client();
    StartService(*first);
    auto second = Client();
    ASSERT_TRUE(second->connect());
    // The version is read before the kill so it can be compared with what the clients report
    // afterwards.
    const machine::OsVersion os = first->os_version();
    ASSERT_TRUE(WirelessPresent(*first));

    StopService(SIGKILL);
    for (auto* client : {first.get(), second.get()}) {
        EXPECT_FALSE(WirelessPresent(*client));
        EXPECT_EQ(client->open_device(machine::kDeviceNt).device, 0u);
        EXPECT_EQ(client->device_control(1, 0, {0, 0, 0, 0}, 4, 4).ok, false);
        EXPECT_EQ(client->query_service(machine::kDriverServiceName).error, 1060u);
        EXPECT_NE(client->registry_open_key(RegistryRoot::LocalMachine, "Software", false).error,
                  machine::kRegistryOk);
        // What a running system does not change stays as it was.
        EXPECT_EQ(client->os_version().build, os.build);
    }

    auto starter = Client();
    StartService(*starter);
    // These are the same clients, not new ones. Eventually gives them time to see the adapter once
    // a service is back.
    for (auto* client : {first.get(), second.get()})
        EXPECT_TRUE(Eventually([&] { return WirelessPresent(*client); })) << "a client did not come back";
}

TEST_F(SharedMachine, TheDriverServiceStopsWithTheLastProgram)
{
    auto program = Client();
    StartService(*program);
    auto other = Client();
    ASSERT_TRUE(other->connect());
    ASSERT_EQ(program->start_service(machine::kDriverServiceName), 0u);
    ASSERT_NE(program->open_device(machine::kDeviceNt).device, 0u);
    ASSERT_EQ(other->query_service(machine::kDriverServiceName).state, machine::ServiceState::Running);

    // While another program is on the machine, the service keeps running for it.
    program.reset();
    EXPECT_EQ(other->query_service(machine::kDriverServiceName).state, machine::ServiceState::Running);

    // With the last program gone, the next one finds it stopped, as after a boot, and need not
    // restart it.
    other.reset();
    auto next = Client();
    ASSERT_TRUE(next->connect());
    EXPECT_TRUE(Eventually([&] {
        return next->query_service(machine::kDriverServiceName).state == machine::ServiceState::Stopped;
    }));
}

TEST_F(SharedMachine, StopsKeepWhatWasWritten)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int signal;  // 0: the service goes idle
    };
    const Case cases[] = {
        {"SIGTERM", {}, SIGTERM},
        {"SIGINT", {}, SIGINT},
        {"idle", {"--idle-stop", "0.05"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = Client();
        StartService(*client, c.options);
        ASSERT_EQ(client->registry_create_key(RegistryRoot::LocalMachine, kKey, true).error, machine::kRegistryOk);
        // Set but not yet saved: no key has been closed.
        ASSERT_EQ(client->registry_set_value(RegistryRoot::LocalMachine, kKey, "Stop", machine::kRegSz, Text(c.name)),
                  machine::kRegistryOk);
        if (c.signal != 0) {
            StopService(c.signal);
        } else {
            // Resetting the client removes the last client, which lets the idle stop happen.
            client.reset();
            EXPECT_TRUE(Eventually([&] { return !Running(); })) << "the service did not stop when idle";
        }
        // The saved registry is read as text from the machine folder. The set value must appear
        // there in its sz form after every kind of stop.
        std::ifstream hive(fs::path(m_machine_dir) / "registry");
        const std::string text((std::istreambuf_iterator<char>(hive)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("\"Stop\"=sz:\"" + std::string(c.name) + "\""), std::string::npos) << text;
    }
}

TEST_F(SharedMachine, TheSocketAndItsFolderArePrivate)
{
    auto client = Client();
    StartService(*client);
    // Only the owner may read or write the socket, and only the owner may use its folder.
    EXPECT_EQ(fs::status(m_endpoint.socket).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(m_endpoint.socket.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    // A second service for the same machine finds the first and leaves it serving.
    auto again = Client();
    // A second start finds the first service and leaves it serving, so the first client still sees
    // the adapter.
    StartService(*again);
    EXPECT_TRUE(WirelessPresent(*client));
}

}  // namespace
}  // namespace service_test
