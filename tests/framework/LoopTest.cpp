/*
 * Tests the message loop on a test-controlled clock, and the expected times assume that clock
 * reads zero when each test starts. It covers timer periods, ticks dropped after a slow handler,
 * restarts, two timers due close together sharing one wake, timers removed with their window,
 * posted messages ordered before due timers, exact-title FindWindow, and ending the application
 * loop when the main frame closes.
 */
#include <functional>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "framework/WinUser.h"

namespace {

// A frame whose timer handler the test supplies.
class TimerFrame : public CFrameWnd {
public:
    // Frames live on the stack in most tests, so the framework must not delete them.
    TimerFrame() { m_bAutoDelete = FALSE; }
    std::function<void(TimerFrame&, UINT_PTR)> on_timer;
    std::vector<std::uint64_t> ticks;

protected:
    // The time is recorded before the handler runs, so a handler's Sleep delays the next tick, not
    // the one just recorded.
    void OnTimer(UINT_PTR id)
    {
        ticks.push_back(GetTickCount64());
        if (on_timer)
            on_timer(*this, id);
    }
    // Returns wParam plus one, so a sent 41 comes back as 42.
    LRESULT OnPing(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) + 1; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TimerFrame, CFrameWnd)
    ON_WM_TIMER()
    ON_MESSAGE(WM_USER + 7, OnPing)
END_MESSAGE_MAP()

using LoopTest = FrameworkFixture;

TEST_F(LoopTest, TimerTicksOncePerPeriod)
{
    TimerFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "T"));
    frame.SetTimer(1, 1000);
    // Ticks fall at 1000, 2000 and 3000; the next would be at 4000, after the 3500 run.
    run_for(3500);
    EXPECT_EQ(frame.ticks, (std::vector<std::uint64_t>{1000, 2000, 3000}));
}

TEST_F(LoopTest, SlowHandlerLeavesNoBacklog)
{
    TimerFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "T"));
    frame.on_timer = [](TimerFrame& f, UINT_PTR) {
        if (f.ticks.size() == 1)
            Sleep(3500);
    };
    frame.SetTimer(1, 1000);
    // Tick at 1000, the sleep ends at 4500, and the missed ticks become one at 4500; then 5500,
    // while 6500 is past 6000.
    run_for(6000);
    // The 3.5 s sleep swallows the ticks it covers: one tick right after it, then on period.
    EXPECT_EQ(frame.ticks, (std::vector<std::uint64_t>{1000, 4500, 5500}));
}

TEST_F(LoopTest, RestartAfterTickCountsFromTheEndOfTheHandler)
{
    TimerFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "T"));
    frame.on_timer = [](TimerFrame& f, UINT_PTR id) {
        f.KillTimer(id);
        Sleep(300);
        // Restarted at 1300, the timer is due at 2300, and again at 2300 + 300 + 1000 = 3600.
        f.SetTimer(id, 1000);
    };
    frame.SetTimer(1, 1000);
    run_for(4000);
    EXPECT_EQ(frame.ticks, (std::vector<std::uint64_t>{1000, 2300, 3600}));
}

TEST_F(LoopTest, TimersDueCloseTogetherTickInOneWake)
{
    // Started 15 ms apart, two one-second timers tick together, the first held back by no
    // more than a twentieth of its period; 100 ms apart they are not held.
    TimerFrame near_first, near_second, far;
    for (TimerFrame* frame : {&near_first, &near_second, &far})
        ASSERT_TRUE(frame->Create(nullptr, "T"));
    near_first.SetTimer(1, 1000);
    Sleep(15);
    near_second.SetTimer(1, 1000);
    Sleep(85);
    // Due times are 1000, 1015 and 1100. The first waits 15 ms, within 1000/20 = 50, to tick with
    // the second; far is 85 ms later, over 50, so it keeps its own times.
    far.SetTimer(1, 1000);
    run_for(3200);
    const std::vector<std::uint64_t> together = {1015, 2015, 3015};
    EXPECT_EQ(near_first.ticks, together);
    EXPECT_EQ(near_second.ticks, together);
    EXPECT_EQ(far.ticks, (std::vector<std::uint64_t>{1100, 2100, 3100}));
}

TEST_F(LoopTest, TimersDieWithTheirWindow)
{
    auto* frame = new TimerFrame;
    ASSERT_TRUE(frame->Create(nullptr, "T"));
    frame->SetTimer(1, 1000);
    HWND handle = frame->m_hWnd;
    delete frame;
    EXPECT_FALSE(IsWindow(handle));
    // Destroying the window removes its timer, so the loop has nothing left to wake for.
    EXPECT_FALSE(fw::MessageLoop::instance().timers().wake_time().has_value());
}

TEST_F(LoopTest, PostedMessagesComeBeforeDueTimers)
{
    TimerFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "T"));
    std::vector<UINT> order;
    frame.on_timer = [&](TimerFrame&, UINT_PTR) { order.push_back(WM_TIMER); };
    frame.SetTimer(1, 10);
    // After 50 ms the 10 ms timer is already due, yet the message posted later still comes out
    // first.
    Sleep(50);
    frame.PostMessage(WM_USER + 7, 1);
    MSG msg;
    ASSERT_TRUE(fw::MessageLoop::instance().peek(msg, true));
    EXPECT_EQ(msg.message, WM_USER + 7);
    ASSERT_TRUE(fw::MessageLoop::instance().peek(msg, true));
    EXPECT_EQ(msg.message, WM_TIMER);
    // SendMessage goes straight to OnPing without waiting in the queue.
    EXPECT_EQ(frame.SendMessage(WM_USER + 7, 41), 42);
}

TEST_F(LoopTest, FindWindowMatchesExactTitleOfHiddenWindows)
{
    TimerFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Norvel Utility", WS_OVERLAPPED));
    frame.ShowWindow(SW_HIDE);
    // Hidden windows are found, but only by the whole title with matching case; a trailing space,
    // other case or a prefix finds nothing.
    EXPECT_EQ(CWnd::FindWindow(nullptr, "Norvel Utility"), &frame);
    EXPECT_EQ(CWnd::FindWindow(nullptr, "Norvel Utility "), nullptr);
    EXPECT_EQ(CWnd::FindWindow(nullptr, "norvel utility"), nullptr);
    EXPECT_EQ(CWnd::FindWindow(nullptr, "Norvel"), nullptr);
}

class ClosingApp : public CWinApp {
public:
    ClosingApp() : CWinApp("Closing") {}
    BOOL InitInstance() override
    {
        auto* frame = new CFrameWnd;
        frame->Create(nullptr, "Main");
        m_pMainWnd = frame;
        // Posted before the loop starts, so the loop's first message closes the main frame.
        frame->PostMessage(WM_CLOSE);
        return TRUE;
    }
};

TEST_F(LoopTest, ClosingTheMainFrameEndsTheLoop)
{
    ClosingApp app;
    EXPECT_EQ(fw::RunApplication(app), 0);
    // RunApplication returns 0, the main window pointer is cleared, and no window with the title
    // remains.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(::FindWindow(nullptr, "Main"), nullptr);
}

}  // namespace
