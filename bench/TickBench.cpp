// The work of one poll on the default machine, in virtual time and without a display: the tray
// frame's tick (adapter bound and connected) beside the three requests it makes, and the
// Connection Status page's tick while the page is open. Each reports what it allocates a tick:
// after a second of idle every allocation is memory the caches have forgotten.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "framework/SilentPresenter.h"
#include "framework/CWinApp.h"
#include "framework/MessageLoop.h"
#include "framework/ResourceModule.h"
#include "framework/WinUser.h"
#include "machine/Clock.h"
#include "machine/Machine.h"
#include "machine/Scenario.h"
#include "machine/service/RemoteMachine.h"
#include "platform/MachineScope.h"
#include "platform/Time.h"
#include "resources/ProgramResources.h"
#include "resources/ResourceIds.h"
#include "shell/HideMainFrame.h"
#include "shell/PropSheet.h"
#include "shell/Zephra.h"

#include "ServiceSandbox.h"

namespace {

constexpr UINT_PTR kTrayTimerId = 1;
constexpr UINT_PTR kPageTimerId = 2;

// Shows nothing; while a modal loop is idle it runs the work it was given once, then lets
// virtual time pass to the loop's next timer.
class IdlePresenter final : public SilentPresenter {
public:
    std::function<void()> when_idle;

    void wait_for_events(std::uint64_t deadline_ms) override
    {
        if (when_idle) {
            std::function<void()> work = std::move(when_idle);
            when_idle = nullptr;
            work();
            return;
        }
        platform::WaitUntil(deadline_ms);
    }
};

// The program's frame on the default machine, in this process or behind `service` as the
// program runs it, its session open, after its first tick.
struct Program {
    explicit Program(machine::MachinePort* service = nullptr) : machine(machine::default_scenario(), clock)
    {
        if (service != nullptr)
            scope.emplace(*service, clock);
        else
            scope.emplace(machine);
        fw::MessageLoop::instance().reset();
        fw::SetProgramModule(&zephra::ProgramResources());
        previous = fw::SetPresenter(&presenter);
        frame = new CHideMainFrame;
        ::SendMessage(frame->m_hWnd, WM_TIMER, kTrayTimerId, 0);
    }
    ~Program()
    {
        frame->SendMessage(WM_CLOSE);
        delete frame;
        fw::SetPresenter(previous);
        fw::SetProgramModule(nullptr);
        fw::MessageLoop::instance().reset();
    }
    CPrtUtil& prt() { return frame->m_pSheet->m_prtUtil; }
    bool Connected() { return prt().m_bBound == 1 && prt().m_strLinkStatus == " Connected "; }

    machine::VirtualClock clock;
    machine::Machine machine;
    std::optional<platform::MachineScope> scope;
    IdlePresenter presenter;
    fw::Presenter* previous = nullptr;
    CZephraApp app;
    CHideMainFrame* frame = nullptr;
};

void CountAllocations(benchmark::State& state, std::size_t before)
{
    state.counters["allocations_per_tick"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}

void TrayTick(benchmark::State& state)
{
    Program program;
    if (!program.Connected())
        state.SkipWithError("the default machine's adapter is not connected");
    const std::size_t before = AllocationCount();
    for (auto _ : state)
        ::SendMessage(program.frame->m_hWnd, WM_TIMER, kTrayTimerId, 0);
    CountAllocations(state, before);
}
BENCHMARK(TrayTick);

// What a tick costs after a second of sleep, when other programs have taken the caches: before
// each tick the caches are filled with 64 MB of other memory. Its time is what the code and data
// the tick touches cost, more than its instructions. The program's machine is the service, as
// the tray runs.
void TrayTickColdCaches(benchmark::State& state)
{
    bench::ServiceSandbox sandbox;
    machine::service::RemoteMachine remote(sandbox.socket());
    if (const std::string error = sandbox.Start(remote); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Program program(&remote);
    if (!program.Connected())
        state.SkipWithError("the default machine's adapter is not connected");
    std::vector<std::uint64_t> other(std::size_t{64} << 20 >> 3, 1);
    std::uint64_t sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < other.size(); i += 8)
            sum += other[i]++;
        state.ResumeTiming();
        ::SendMessage(program.frame->m_hWnd, WM_TIMER, kTrayTimerId, 0);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(TrayTickColdCaches)->Iterations(300);

void TrayTickRequestsAlone(benchmark::State& state)
{
    Program program;
    CPrtUtil& prt = program.prt();
    const std::size_t before = AllocationCount();
    for (auto _ : state) {
        prt.RefreshBinding();
        prt.QueryLinkStatus();
        prt.QueryRssi();
        benchmark::DoNotOptimize(prt.m_nRssi);
    }
    CountAllocations(state, before);
}
BENCHMARK(TrayTickRequestsAlone);

void ConnectionStatusPageTick(benchmark::State& state)
{
    Program program;
    CPropSheet& sheet = *program.frame->m_pSheet;
    // Runs inside the sheet's modal loop, the page open, then closes the sheet.
    program.presenter.when_idle = [&] {
        HWND page = sheet.m_pageConnection.m_hWnd;
        if (page == nullptr)
            state.SkipWithError("the Connection Status page did not open");
        const std::size_t before = AllocationCount();
        for (auto _ : state)
            ::SendMessage(page, WM_TIMER, kPageTimerId, 0);
        CountAllocations(state, before);
        sheet.EndDialog(IDCANCEL);
    };
    ::SendMessage(program.frame->m_hWnd, WM_COMMAND, zephra::res::ID_TRAY_SHOW, 0);
}
BENCHMARK(ConnectionStatusPageTick);

}  // namespace
