// The tray tick's requests (binding refreshed, link and signal asked) on this computer's
// machine, over a recorded computer, beside the same on the simulated default machine. The
// counters say what a tick asks of the kernel (nl80211) and of wpa_supplicant: the goal is
// no wpa_supplicant request, so that a tick wakes no other process; and how often it looks
// for announced changes and at wpa_supplicant's socket. On the real computer, through the
// kernel's own interfaces: the look for the adapter (the tick's two adapter-list calls) with
// its first interface as the chosen one, and the whole tick on its first wireless interface
// where it has one (the Wi-Fi test guest's station). Each tick comes a second after the last,
// as the tray's do.
#include <benchmark/benchmark.h>


#include "driver/PrtUtil.h"
#include "host/FakeHost.h"
#include "machine/Clock.h"
#include "machine/Machine.h"
#include "common/MessageSink.h"
#include "machine/Scenario.h"
#include "machine/host/HostFiles.h"
#include "machine/host/RealHostAccess.h"
#include "machine/host/SysNet.h"
#include "platform/MachineScope.h"

namespace {

constexpr std::uint64_t kTrayPeriodMs = 1000;

void TickRequests(CPrtUtil& prt)
{
    prt.RefreshBinding();
    prt.QueryLinkStatus();
    prt.QueryRssi();
    benchmark::DoNotOptimize(prt.m_nRssi);
}

void HostTrayTickRequests(benchmark::State& state)
{
    host_test::RecordedHost host;
    host.kernel->station = host_test::LinkStation{{2, 0, 0, 0, 0, 0}, -30, 0, 0};
    // An idle computer: the kernel announces no change of its interfaces while the tray ticks.
    host.queries->held = true;
    machine::VirtualClock clock;
    machine::CapturingSink log;
    machine::host::HostMachine machine(host.access(), {"wlan0", "/run/wpa_supplicant"}, clock, {}, log);
    platform::MachineScope scope(machine, clock);
    CPrtUtil prt;
    prt.OpenSession();
    if (prt.m_bBound != 1)
        state.SkipWithError("the recorded interface did not bind");
    const int kernel_before = host.kernel->requests;
    const std::size_t wpa_before = host.supplicant.commands.size();
    const int looks_before = host.queries->looks;
    const int socket_looks_before = host.connector->socket_looks;
    for (auto _ : state) {
        clock.advance(kTrayPeriodMs);
        TickRequests(prt);
    }
    const double ticks = static_cast<double>(state.iterations());
    state.counters["nl80211_per_tick"] = (host.kernel->requests - kernel_before) / ticks;
    state.counters["wpa_supplicant_per_tick"] = static_cast<double>(host.supplicant.commands.size() - wpa_before) / ticks;
    state.counters["announcement_looks_per_tick"] = (host.queries->looks - looks_before) / ticks;
    state.counters["socket_looks_per_tick"] = (host.connector->socket_looks - socket_looks_before) / ticks;
}
BENCHMARK(HostTrayTickRequests);

void SimulatedTrayTickRequests(benchmark::State& state)
{
    machine::VirtualClock clock;
    machine::Machine machine(machine::default_scenario(), clock);
    platform::MachineScope scope(machine);
    CPrtUtil prt;
    prt.OpenSession();
    for (auto _ : state)
        TickRequests(prt);
}
BENCHMARK(SimulatedTrayTickRequests);

void HostFindAdapterOnThisComputer(benchmark::State& state)
{
    const auto interfaces = machine::host::read_sys_interfaces(machine::host::HostFiles("/"));
    if (interfaces.empty()) {
        state.SkipWithError("this computer has no network interface but the loopback");
        return;
    }
    machine::VirtualClock clock;
    machine::CapturingSink log;
    machine::host::HostMachine machine(machine::host::real_host_access(), {interfaces.front().name, "/nonexistent"},
                                       clock, {}, log);
    platform::MachineScope scope(machine, clock);
    CPrtUtil prt;
    for (auto _ : state) {
        clock.advance(kTrayPeriodMs);
        benchmark::DoNotOptimize(prt.FindAdapter());
    }
}
BENCHMARK(HostFindAdapterOnThisComputer);

// The whole tick on this computer's first wireless interface, bound through its wpa_supplicant
// (as in the Wi-Fi test guest): every request the tick makes of the kernel, for real.
void HostTrayTickOnThisWirelessInterface(benchmark::State& state)
{
    const std::string interface = machine::host::first_wireless_interface(machine::host::HostFiles("/"));
    if (interface.empty()) {
        state.SkipWithError("this computer has no wireless interface");
        return;
    }
    machine::VirtualClock clock;
    machine::CapturingSink log;
    machine::host::HostMachine machine(machine::host::real_host_access(), {interface, "/run/wpa_supplicant"}, clock,
                                       {}, log);
    platform::MachineScope scope(machine, clock);
    CPrtUtil prt;
    prt.OpenSession();
    if (prt.m_bBound != 1) {
        std::string why = log.text();  // the one line on wpa_supplicant's socket, if any
        if (!why.empty() && why.back() == '\n')
            why.pop_back();
        state.SkipWithError(("the interface " + interface + " did not bind. " + why).c_str());
        return;
    }
    for (auto _ : state) {
        clock.advance(kTrayPeriodMs);
        TickRequests(prt);
    }
}
BENCHMARK(HostTrayTickOnThisWirelessInterface);

}  // namespace
