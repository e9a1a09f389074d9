// The program and the device manager's library on one machine, each with a driver session of
// its own. A binding one of them drops is reported by the other's unbind-event poll, so the
// other binds again at its next tick.
#include <gtest/gtest.h>

#include <string>

#include "PropFixture.h"
#include "resources/ResourceIds.h"

namespace {

using namespace prop_test;

constexpr int IDC_LINK = 1101;
constexpr int kGeneralTab = 0;

HWND OpenDeviceSheetBesideTheProgram(PropFixture& f)
{
    f.ui.run([&] {
        devmgr::ProviderPages added = devmgr::RequestAdvancedPages(Provider());
        f.device.description = "KX710 Wireless LAN Mini-PCI Adapter";
        devmgr::ShowDeviceProperties(f.device, added.pages);
    });
    f.sheet = f.ui.open_sheet();
    return f.sheet;
}

TEST(SharedBinding, TheTrayBindsAgainOnceTheDeviceManagersVersionPageHasUnbound)
{
    enum class Leave { GeneralTab, CancelTheWindow };
    for (Leave leave : {Leave::GeneralTab, Leave::CancelTheWindow}) {
        SCOPED_TRACE(static_cast<int>(leave));
        PropFixture f;
        f.Start();
        ASSERT_NE(OpenDeviceSheetBesideTheProgram(f), nullptr);
        f.ShowVersionPage();
        f.Tick();
        ASSERT_EQ(f.ui.tray_tip(), "-55 [dBm]");

        if (leave == Leave::GeneralTab)
            f.ui.select_tab(f.sheet, kGeneralTab);
        else
            f.ui.close(f.sheet);
        f.Tick();
        EXPECT_EQ(f.ui.tray_tip(), "-55 [dBm]");
        EXPECT_EQ(f.ui.tray_icon_resource_id(), 254);
        EXPECT_TRUE(f.ui.machine().bound());
    }
}

// The other way: the program started and ended under the library's open status sheet. On XP
// the program's session begins and ends with an unbind; the status sheet's Connection Status
// page binds again at its next tick.
TEST(SharedBinding, TheStatusSheetBindsAgainOnceTheProgramHasUnbound)
{
    PropFixture f;
    ASSERT_NE(f.OpenDeviceSheet(), nullptr);
    HWND version = f.ShowVersionPage();
    f.ui.click(f.ui.control(version, IDC_STATUS_BUTTON));
    HWND status = f.ui.open_sheet();
    ASSERT_NE(status, f.sheet);
    const auto link = [&] { return f.ui.text(f.ui.control(f.ui.active_page(status), IDC_LINK)); };
    EXPECT_EQ(link(), " Connected ");

    f.ui.run([&] { fw::RunApplication(f.app); });
    ASSERT_NE(f.ui.tray_icon(), nullptr);
    f.ui.run_for(1000);
    EXPECT_EQ(link(), " Connected ");
    EXPECT_EQ(f.ui.tray_tip(), "-55 [dBm]");

    f.ui.right_click_tray();
    f.ui.choose(zephra::res::ID_TRAY_EXIT);
    ASSERT_EQ(f.ui.tray_icon(), nullptr);
    ASSERT_EQ(f.ui.open_sheet(), status);
    f.ui.run_for(1000);
    EXPECT_EQ(link(), " Connected ");
    EXPECT_TRUE(f.ui.machine().bound());
    f.ui.close(status);
    f.ui.close(f.sheet);
}

}  // namespace
