/*
 * Tests the shell's tray frame through ShellFixture, which drives a simulated machine and its
 * message loop. Most tests call Start(), then change the link with SetLink and apply the change
 * with Tick. After that they check the tray icon's resource id and tip, how the property sheet
 * opens and closes, and how the program shuts down. Tests that need a different scenario build
 * their own ShellFixture instead of using the TEST_F fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "framework/WinUser.h"
#include "resources/ResourceIds.h"

namespace {

using namespace shell_test;
namespace res = zephra::res;

// Mixing the gtest base with ShellFixture lets each TEST_F body reach ui, frame(), Start(),
// SetLink and Tick directly.
class TrayFrameTest : public ::testing::Test, protected ShellFixture {};

TEST_F(TrayFrameTest, StartsWithTheTitleTipThenFollowsEverySignalBand)
{
    // Before any Tick the icon is IDI_SIGNAL_0 and the tip is the program's title; band icons and
    // dBm tips only appear after a Tick.
    Start();
    EXPECT_EQ(ui.tray_icon_resource_id(), res::IDI_SIGNAL_0);
    EXPECT_EQ(ui.tray_tip(), kZephraTitle);
    EXPECT_EQ(ui.tray_icon()->id, kTrayIconId);
    EXPECT_EQ(ui.tray_icon()->callback_message, WM_TRAY_NOTIFY);

    // The rows pin both ends of each band: -10 and -49 give 255, -50 gives 254, -65 gives 253, -80
    // gives 252, and -100 and -199 give 251. The values -9, -200 and 0 lie outside every band and
    // give 250.
    const struct {
        int rssi;
        int icon;
    } rows[] = {{-10, 255}, {-9, 250}, {-49, 255}, {-50, 254}, {-65, 253}, {-80, 252},
                {-100, 251}, {-199, 251}, {-200, 250}, {0, 250}};
    for (const auto& row : rows) {
        SetLink(kLinkUp, row.rssi);
        Tick();
        EXPECT_EQ(ui.tray_icon_resource_id(), row.icon) << row.rssi;
        // The tip is the raw value plus " [dBm]" even outside the bands, so 0 gives "0 [dBm]".
        EXPECT_EQ(ui.tray_tip(), std::to_string(row.rssi) + " [dBm]") << row.rssi;
    }
}

TEST_F(TrayFrameTest, BoundButDisconnectedShowsTheCrossedIcon)
{
    // The link is set down before Start, so the first Tick sees an adapter that is bound but
    // disconnected; the -55 is not shown anywhere.
    SetLink(kLinkDown, -55);
    Start();
    Tick();
    EXPECT_EQ(ui.tray_icon_resource_id(), res::IDI_NOT_CONNECTED);
    EXPECT_EQ(ui.tray_tip(), " Disconnected ");
}

TEST(TrayFrameNotBound, ShowsNotBoundAndTellsThePages)
{
    machine::Scenario scenario = machine::default_scenario();
    // With the protocol driver not installed the program cannot bind, so the icon stays at
    // IDI_SIGNAL_0. The sheet object's link-status string gets the same spaced text.
    scenario.protocol_driver.installed = false;
    ShellFixture f(scenario);
    f.Start();
    f.Tick();
    EXPECT_EQ(f.ui.tray_icon_resource_id(), res::IDI_SIGNAL_0);
    EXPECT_EQ(f.ui.tray_tip(), " Not Bound ");
    EXPECT_EQ(f.frame().m_pSheet->m_prtUtil.m_strLinkStatus, " Not Bound ");
}

TEST_F(TrayFrameTest, OnlyALeftDoubleClickOpensTheSheet)
{
    Start();
    // None of these single mouse messages opens the sheet, and neither does a right double-click.
    for (UINT mouse : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_MOUSEMOVE}) {
        ui.tray_mouse(mouse);
        EXPECT_EQ(ui.open_sheet(), nullptr) << mouse;
    }
    // A right-click opens the menu instead of the sheet; choose(0) leaves the menu before the left
    // double-click that does open it.
    ui.right_click_tray();
    EXPECT_EQ(ui.open_sheet(), nullptr);
    EXPECT_TRUE(ui.menu_open());
    ui.choose(0);
    ui.double_click_tray();
    EXPECT_NE(ui.open_sheet(), nullptr);
}

TEST_F(TrayFrameTest, OpenSheetKeepsTheIconCurrentAndIsNeverOpenedTwice)
{
    Start();
    ui.double_click_tray();
    HWND sheet = ui.open_sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(frame().m_bSheetShown);
    // While the sheet is shown, the frame window is disabled.
    EXPECT_FALSE(ui.enabled(frame().m_hWnd));

    // Ticks still update the icon while the sheet is open: -70 gives 253, the same icon as -65.
    SetLink(kLinkUp, -70);
    Tick();
    EXPECT_EQ(ui.tray_icon_resource_id(), 253);
    SetLink(kLinkDown, -70);
    Tick();
    EXPECT_EQ(ui.tray_icon_resource_id(), res::IDI_NOT_CONNECTED);

    // A second double-click and an ID_TRAY_SHOW command both leave the existing sheet in front
    // instead of making another one.
    ui.double_click_tray();
    ui.post(frame().m_hWnd, WM_COMMAND, res::ID_TRAY_SHOW);
    EXPECT_EQ(ui.open_sheet(), sheet);

    // The close box closes the sheet only; the same sheet object opens again.
    CPropSheet* object = frame().m_pSheet;
    // Closing the sheet clears m_bSheetShown and m_bInModal, but the frame, the icon and the
    // CPropSheet object stay and are reused when the sheet reopens.
    ui.close(sheet);
    EXPECT_FALSE(ui.exists(sheet));
    EXPECT_FALSE(frame().m_bSheetShown);
    EXPECT_EQ(object->m_bInModal, 0);
    EXPECT_TRUE(ui.exists(frame().m_hWnd));
    EXPECT_NE(ui.tray_icon(), nullptr);
    ui.double_click_tray();
    EXPECT_NE(ui.open_sheet(), nullptr);
    EXPECT_EQ(frame().m_pSheet, object);
}

TEST_F(TrayFrameTest, TrayMenuEnablesShowOrHideByWhetherTheSheetIsOpen)
{
    Start();
    // Right-clicks the tray and folds each menu entry into "text+ " when it is enabled or "text- "
    // when it is not, so a single string compares the whole menu.
    auto menuState = [&] {
        ui.right_click_tray();
        std::string state;
        for (const fw::MenuEntry& entry : ui.menu().entries)
            state += entry.text + (entry.enabled ? "+ " : "- ");
        return state;
    };
    EXPECT_EQ(menuState(), "Show+ Hide- Exit+ ");
    ui.choose(res::ID_TRAY_SHOW);
    ASSERT_NE(ui.open_sheet(), nullptr);
    EXPECT_EQ(menuState(), "Show- Hide+ Exit+ ");
    // Hide closes the sheet, which also clears m_bSheetShown.
    ui.choose(res::ID_TRAY_HIDE);
    EXPECT_EQ(ui.open_sheet(), nullptr);
    EXPECT_FALSE(frame().m_bSheetShown);
}

TEST_F(TrayFrameTest, DelayedShowOpensTheSheetAfterOneSecond)
{
    Start();
    // ui.now() is the virtual clock, so the one-second delay is measured without real waiting.
    const std::uint64_t before = ui.now();
    ui.post(frame().m_hWnd, WM_DELAYED_SHOW);
    EXPECT_NE(ui.open_sheet(), nullptr);
    EXPECT_GE(ui.now() - before, 1000U);
}

// A scenario that names only its system gives a machine of that system: on 98 and Me too,
// the program finds its adapter's device and binds to it.
TEST(TrayFrameSystems, AScenarioNamingOnlyItsSystemGivesAMachineTheProgramBindsTo)
{
    for (const char* os : {"98", "me", "2000", "xp"}) {
        SCOPED_TRACE(os);
        // The JSON names only "os", so everything else comes from that system's defaults,
        // including a link that reads -55 dBm.
        const machine::ScenarioLoad loaded = machine::parse_scenario(std::string(R"({"os": ")") + os + R"("})");
        ASSERT_TRUE(loaded.scenario.has_value()) << loaded.error;
        ShellFixture f(*loaded.scenario);
        f.Start();
        f.Tick();
        EXPECT_TRUE(f.ui.machine().bound());
        EXPECT_EQ(f.ui.tray_tip(), "-55 [dBm]");
        // Closing the frame ends this machine's program before the next system's fixture is built.
        f.ui.close(f.FrameWindow());
    }
}

// Every way the program ends: the icon goes, the session is closed, the code is 0. A close
// that arrives while the sheet's modal loop runs ends that loop first.
TEST(TrayFrameClose, EndsCleanlyWithOrWithoutTheSheetOpen)
{
    enum class Way { ExitMenu, ExitMenuWithSheet, CloseWithSheet, CloseInsideSheetDialog };
    for (Way way : {Way::ExitMenu, Way::ExitMenuWithSheet, Way::CloseWithSheet, Way::CloseInsideSheetDialog}) {
        SCOPED_TRACE(static_cast<int>(way));
        ShellFixture f;
        f.Start();
        HWND frame = f.frame().m_hWnd;
        ASSERT_TRUE(f.ui.machine().bound());
        if (way != Way::ExitMenu) {
            f.ui.double_click_tray();
            ASSERT_NE(f.ui.open_sheet(), nullptr);
        }
        if (way == Way::ExitMenu || way == Way::ExitMenuWithSheet) {
            f.ui.right_click_tray();
            f.ui.choose(zephra::res::ID_TRAY_EXIT);
        } else if (way == Way::CloseWithSheet) {
            f.ui.post(frame, WM_CLOSE);
        } else {
            // run() executes the lambda inside the running loop, so this WM_CLOSE is sent
            // synchronously while the sheet's modal loop is active.
            f.ui.run([frame] { SendMessage(frame, WM_CLOSE, 0, 0); });
        }
        // Each way ends in the same state: finished with exit code 0, the icon removed, the frame
        // destroyed and the machine unbound.
        EXPECT_TRUE(f.ui.finished());
        EXPECT_EQ(f.ui.exit_code(), 0);
        EXPECT_EQ(f.ui.tray_icon(), nullptr);
        EXPECT_FALSE(f.ui.exists(frame));
        EXPECT_FALSE(f.ui.machine().bound());
    }
}

// An IP-configuration error box runs its loop inside a frame handler that is using the
// sheet's driver-access object (the start, or a tick that binds again). A close from that
// loop, the tray's Exit or a stop signal's close, waits for the handler, then ends cleanly.
TEST(TrayFrameClose, ACloseWhileAnIpErrorBoxOfTheFrameIsOpenWaitsForItsHandler)
{
    enum class When { AtStart, OnATickThatBindsAgain };
    enum class Way { ExitMenu, CloseMessage };
    for (When when : {When::AtStart, When::OnATickThatBindsAgain}) {
        for (Way way : {Way::ExitMenu, Way::CloseMessage}) {
            // The trace number is the When times 10 plus the Way, so 11 means a rebinding tick
            // closed with WM_CLOSE.
            SCOPED_TRACE(static_cast<int>(when) * 10 + static_cast<int>(way));
            ShellFixture f;
            if (when == When::AtStart)
                f.ui.machine().faults().network_params_error = 31;
            f.Start();
            if (when == When::OnATickThatBindsAgain) {
                ASSERT_FALSE(f.ui.message_box_open());
                // Removing the adapter and ticking unbinds; the fault is set before the adapter
                // returns, so the binding Tick raises the box.
                f.ui.machine().remove_adapter();
                f.Tick();
                f.ui.machine().faults().network_params_error = 31;
                f.ui.machine().insert_adapter();
                f.Tick();
            }
            ASSERT_TRUE(f.ui.message_box_open());
            EXPECT_EQ(f.ui.message_box().text, "GetNetworkParams failed with error 31\n");
            HWND frame = f.FrameWindow();
            ASSERT_NE(frame, nullptr);
            if (way == Way::ExitMenu) {
                f.ui.right_click_tray();
                f.ui.choose(zephra::res::ID_TRAY_EXIT);
            } else {
                f.ui.post(frame, WM_CLOSE);
            }
            // A close message leaves the box to the user; Exit also ends the loops, the box's too.
            if (f.ui.message_box_open()) {
                EXPECT_EQ(way, Way::CloseMessage);
                // Answering OK lets the frame's handler return, and only then does the pending
                // close finish.
                f.ui.answer(IDOK);
            }
            EXPECT_TRUE(f.ui.finished());
            EXPECT_EQ(f.ui.exit_code(), 0);
            EXPECT_EQ(f.ui.tray_icon(), nullptr);
            EXPECT_FALSE(f.ui.exists(frame));
            EXPECT_FALSE(f.ui.machine().bound());
        }
    }
}

}  // namespace
