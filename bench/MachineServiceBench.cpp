// One adapter query, and the IP helper's adapter list, through the machine service's socket
// (answered by the program itself while the answer holds) beside the same calls in-process,
// and the on-demand start of the service up to its first answer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include "machine/Clock.h"
#include "machine/Machine.h"
#include "machine/ProtocolDriver.h"
#include "machine/Scenario.h"
#include "machine/adapter/Identifiers.h"
#include "machine/service/RemoteMachine.h"

#include "ServiceSandbox.h"

namespace {

constexpr std::uint32_t kRecordHeader = 8;
constexpr std::uint32_t kSignalBytes = 4;

// Opens the protocol driver's device and binds it to the wireless adapter, as the program does.
std::uint32_t BoundDevice(machine::MachinePort& port)
{
    port.start_service(machine::kDriverServiceName);
    const std::uint32_t device = port.open_device(machine::kDeviceNt).device;
    std::string name;
    for (const auto& adapter : port.ip_adapters().adapters)
        if (adapter.wireless)
            name = "\\Device\\" + adapter.name;
    std::vector<std::uint8_t> record(kRecordHeader + name.size());
    record[4] = static_cast<std::uint8_t>(name.size());
    std::copy(name.begin(), name.end(), record.begin() + kRecordHeader);
    const auto size = static_cast<std::uint32_t>(record.size());
    return port.device_control(device, machine::ioctl::kBind, record, size, 0).ok ? device : 0;
}

void QuerySignal(benchmark::State& state, machine::MachinePort& port)
{
    const std::uint32_t device = BoundDevice(port);
    if (device == 0) {
        state.SkipWithError("the adapter could not be bound");
        return;
    }
    std::vector<std::uint8_t> record(kRecordHeader + kSignalBytes);
    const std::uint32_t oid = machine::oid::kRssi;
    std::memcpy(record.data(), &oid, sizeof oid);
    record[4] = kSignalBytes;
    for (auto _ : state) {
        machine::ControlResult result =
            port.device_control(device, machine::ioctl::kQuery, record, kRecordHeader, kRecordHeader + kSignalBytes);
        if (!result.ok) {
            state.SkipWithError("the query failed");
            return;
        }
        benchmark::DoNotOptimize(result);
    }
}

void ListAdapters(benchmark::State& state, machine::MachinePort& port)
{
    for (auto _ : state) {
        machine::IpAdaptersAnswer answer = port.ip_adapters();
        if (answer.adapters.empty()) {
            state.SkipWithError("no adapters");
            return;
        }
        benchmark::DoNotOptimize(answer);
    }
}

using PortBody = void (*)(benchmark::State&, machine::MachinePort&);

// The body on a machine of the program's own.
void InProcess(benchmark::State& state, PortBody body)
{
    machine::RealClock clock;
    machine::Machine computer(machine::default_scenario(), clock);
    body(state, computer);
}

// The same body on the machine behind a service of its own.
void ThroughService(benchmark::State& state, PortBody body)
{
    bench::ServiceSandbox sandbox;
    machine::service::RemoteMachine remote(sandbox.socket());
    if (const std::string error = sandbox.Start(remote); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    body(state, remote);
}

// Each call both ways, side by side.
const bool kPortBenchmarks = [] {
    const std::pair<const char*, PortBody> bodies[] = {{"SignalQuery", QuerySignal}, {"AdapterList", ListAdapters}};
    for (const auto& [name, body] : bodies) {
        benchmark::RegisterBenchmark((std::string(name) + "InProcess").c_str(), InProcess, body);
        benchmark::RegisterBenchmark((std::string(name) + "ThroughService").c_str(), ThroughService, body);
    }
    return true;
}();

// From a program's finding no service to the first answer of the one it started.
void StartOnDemandToFirstAnswer(benchmark::State& state)
{
    bench::ServiceSandbox sandbox;
    for (auto _ : state) {
        machine::service::RemoteMachine remote(sandbox.socket());
        if (const std::string error = sandbox.Start(remote); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(remote.computer_name());
        state.PauseTiming();
        sandbox.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(StartOnDemandToFirstAnswer)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
