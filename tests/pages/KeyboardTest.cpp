// The sheet without a mouse: every step below is a key the user presses, sent to the window
// that has the focus, as the desktop sends it.
#include <gtest/gtest.h>

#include "WirelessPageFixture.h"
#include "framework/CPropertySheet.h"
#include "framework/KeyboardState.h"
#include "framework/WinUser.h"

namespace {

using namespace wireless_test;
namespace res = zephra::res;

constexpr int kConnectionTab = 0, kAdvancedTab = 2, kVersionTab = 4;
constexpr int IDC_AUTH = 1344;

class KeyboardTest : public ::testing::Test, protected WirelessPage {
protected:
    HWND Tabs() { return ui.control(sheet, static_cast<int>(AFX_IDC_TAB_CONTROL)); }
    int ActiveTab() { return ui.selection(Tabs()); }
    int FocusId() { return GetDlgCtrlID(ui.focus_window()); }
    // The ids the focus visits over `count` presses of Tab (Shift+Tab with `backwards`).
    std::vector<int> TabThrough(int count, bool backwards = false)
    {
        std::vector<int> visited;
        for (int i = 0; i < count; ++i) {
            ui.key(VK_TAB, backwards ? fw::kShift : fw::kNoModifier);
            visited.push_back(FocusId());
        }
        return visited;
    }
    // Tabs until the control `id` has the focus (at most once round the page).
    void TabTo(int id)
    {
        for (int i = 0; i < 20 && FocusId() != id; ++i)
            ui.key(VK_TAB);
        ASSERT_EQ(FocusId(), id);
    }
};

TEST_F(KeyboardTest, TabVisitsTheEnabledTabStopsInTemplateOrderAndShiftTabGoesBack)
{
    Open();
    ui.focus(Tabs());
    // The template's order, not the page's picture: Refresh comes before the list, the SSID
    // field after the WEP key group. The Connect buttons and the WEP key group are disabled
    // while no network is chosen, and the sheet's own buttons are hidden, so the round ends
    // at the tab strip again.
    const std::vector<int> forward = {IDC_REFRESH, IDC_LIST, IDC_MODE, IDC_DIRECT, IDC_SSID,
                                      static_cast<int>(AFX_IDC_TAB_CONTROL)};
    ASSERT_EQ(TabThrough(static_cast<int>(forward.size())), forward);
    const std::vector<int> backward = {IDC_SSID, IDC_DIRECT, IDC_MODE, IDC_LIST, IDC_REFRESH,
                                       static_cast<int>(AFX_IDC_TAB_CONTROL)};
    EXPECT_EQ(TabThrough(static_cast<int>(backward.size()), true), backward);
    // The edit reached by Tab has its whole text selected, ready to be typed over.
    ui.click(C(IDC_DIRECT));
    ASSERT_TRUE(Enabled(IDC_SSID));
    TabTo(IDC_SSID);
    ui.type(C(IDC_SSID), "Cafe");
    EXPECT_EQ(Text(IDC_SSID), "Cafe");
}

TEST_F(KeyboardTest, TheMnemonicsRefreshAndConnectAndTheArrowKeysChooseTheRow)
{
    Open();
    ASSERT_GE(Rows().size(), 2u);
    ui.focus(Tabs());
    TabTo(IDC_LIST);
    ui.machine().clear_request_log();
    ui.key('R', fw::kAlt);  // &Refresh
    EXPECT_EQ(SetOids(), (std::vector<std::uint32_t>{OID_802_11_BSSID_LIST_SCAN}));
    EXPECT_EQ(FocusId(), IDC_LIST) << "a push button's letter presses it where the focus is";

    ui.key(VK_DOWN);
    EXPECT_EQ(Selection(IDC_LIST), 0);
    ui.key(VK_DOWN);
    EXPECT_EQ(Selection(IDC_LIST), 1);
    ui.key(VK_UP);
    EXPECT_EQ(Selection(IDC_LIST), 0);
    ui.key(VK_END);
    EXPECT_EQ(Selection(IDC_LIST), static_cast<int>(Rows().size()) - 1);
    ui.key(VK_UP);
    const int chosen = static_cast<int>(Rows().size()) - 2;
    ASSERT_EQ(Selection(IDC_LIST), chosen);
    const std::string name = Names()[static_cast<std::size_t>(chosen)];

    ui.machine().clear_request_log();
    ui.key('C', fw::kAlt);  // &Connect
    ui.run_for(1000);
    EXPECT_EQ(SsidSet(), name);
}

TEST_F(KeyboardTest, EnterPressesTheFocusedButtonAndNothingElseOnTheProgramsSheet)
{
    Open();
    ui.focus(Tabs());
    TabTo(IDC_REFRESH);
    ui.machine().clear_request_log();
    ui.key(VK_RETURN);
    EXPECT_EQ(SetOids(), (std::vector<std::uint32_t>{OID_802_11_BSSID_LIST_SCAN}));
    // Its OK button is hidden and disabled: Enter elsewhere leaves the sheet open.
    TabTo(IDC_LIST);
    ui.key(VK_RETURN);
    EXPECT_EQ(ui.open_sheet(), sheet);
}

TEST_F(KeyboardTest, EscapeClosesTheSheetAsItsCloseBoxDoesAndTheTrayStays)
{
    Open();
    ui.focus(C(IDC_LIST));
    ui.key(VK_ESCAPE);
    EXPECT_EQ(ui.open_sheet(), nullptr);
    EXPECT_NE(ui.tray_icon(), nullptr);
    ui.double_click_tray();
    EXPECT_NE(ui.open_sheet(), nullptr);
}

TEST_F(KeyboardTest, CtrlTabAndCtrlPageKeysStepThroughThePagesRoundTheEnds)
{
    Open();
    ui.focus(C(IDC_LIST));
    struct Row {
        UINT key;
        unsigned modifiers;
        int expected_tab;
    };
    const Row rows[] = {
        {VK_TAB, fw::kControl, kAdvancedTab},
        {VK_TAB, fw::kControl | fw::kShift, kWirelessTab},
        {VK_TAB, fw::kControl | fw::kShift, kConnectionTab},
        {VK_TAB, fw::kControl | fw::kShift, kVersionTab},
        {VK_TAB, fw::kControl, kConnectionTab},
        {VK_NEXT, fw::kControl, kWirelessTab},
        {VK_PRIOR, fw::kControl, kConnectionTab},
    };
    for (const Row& row : rows) {
        ui.key(row.key, row.modifiers);
        EXPECT_EQ(ActiveTab(), row.expected_tab) << row.key << "+" << row.modifiers;
        EXPECT_EQ(ui.active_page(sheet), ui.active_page()) << "the page shown follows the tab";
        // The focus never stays behind on a page that went.
        const fw::Window* focused = fw::FromHandle(ui.focus_window());
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(focused->accepts_input());
    }
    // With the focus on the tab strip the left and right arrows step too.
    ui.focus(Tabs());
    ui.key(VK_RIGHT);
    EXPECT_EQ(ActiveTab(), kWirelessTab);
    ui.key(VK_LEFT);
    EXPECT_EQ(ActiveTab(), kConnectionTab);
}

TEST_F(KeyboardTest, ArrowKeysInAClosedComboBoxPickTheNextItemAsAChoiceDoes)
{
    Open();
    ui.select_tab(sheet, kAdvancedTab);
    page = ui.active_page(sheet);
    ui.focus(Tabs());
    TabTo(IDC_AUTH);
    const int before = Selection(IDC_AUTH);
    const int count = static_cast<int>(ui.items(C(IDC_AUTH)).size());
    ASSERT_GE(count, 2);
    ui.key(before + 1 < count ? VK_DOWN : VK_UP);
    EXPECT_NE(Selection(IDC_AUTH), before);
    // The page heard the change: &Apply Changes sends it.
    ui.machine().clear_request_log();
    ui.key('A', fw::kAlt);
    while (ui.message_box_open())
        ui.answer(IDOK);
    const std::vector<std::uint32_t> sets = SetOids();
    EXPECT_NE(std::find(sets.begin(), sets.end(), OID_802_11_AUTHENTICATION_MODE), sets.end());
    ui.focus(C(IDC_AUTH));
    ui.key(VK_HOME);
    EXPECT_EQ(Selection(IDC_AUTH), 0);
    ui.key(VK_END);
    EXPECT_EQ(Selection(IDC_AUTH), count - 1);
    ui.key(VK_DOWN);
    EXPECT_EQ(Selection(IDC_AUTH), count - 1) << "the last item stays";
}

TEST_F(KeyboardTest, APlainSheetTakesEnterForOkAndEscapeForCancel)
{
    Open();
    ui.close(sheet);
    for (const auto& [key, expected] : {std::pair{VK_RETURN, IDOK}, std::pair{VK_ESCAPE, IDCANCEL}}) {
        CPropertyPage pages[] = {CPropertyPage(res::IDD_CONNECTION), CPropertyPage(res::IDD_VERSION)};
        CPropertySheet plain("plain");
        for (CPropertyPage& p : pages)
            plain.AddPage(&p);
        int result = -1;
        ui.run([&] { result = plain.DoModal(); });
        ASSERT_NE(ui.open_sheet(), nullptr);
        ui.key(key);
        EXPECT_EQ(ui.open_sheet(), nullptr) << key;
        EXPECT_EQ(result, expected) << key;
    }
}

}  // namespace
