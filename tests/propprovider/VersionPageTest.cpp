/*
 * Tests the provider's Version page in the device's Properties sheet: the versions and computer
 * name it shows and its refresh each second, its session ending when the page is left or the
 * adapter is pulled, the button that opens a fresh status sheet, the driver date on each system,
 * and which language library supplies the status sheet. VersionPage adds opening the page and the
 * status sheet to PropFixture and counts firmware queries in the machine's request log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PropFixture.h"
#include "driver/PrtIoctl.h"
#include "driver/StatusText.h"
#include "framework/ModuleState.h"
#include "framework/WinUser.h"
#include "framework/Window.h"
#include "support/MachineFixture.h"

namespace {

using namespace prop_test;

constexpr int kLinkId = 1101;

// Builds the expected text with the same status_text renderer over the answer's bytes, padded with
// zeros to 100.
std::string Rendered(CString (*render)(const BYTE*), std::vector<BYTE> bytes)
{
    bytes.resize(100, 0);
    return render(bytes.data()).str();
}

class VersionPage : public PropFixture {
public:
    using PropFixture::PropFixture;
    HWND Open()
    {
        OpenDeviceSheet();
        // Open records the Version page in page for the helpers below.
        return page = ShowVersionPage();
    }
    int FirmwareQueries() { return Requests(IOCTL_PRT_QUERY_OID, OID_PRT_FIRMWARE_VERSION); }
    HWND OpenStatusSheet()
    {
        ui.click(ui.control(page, IDC_STATUS_BUTTON));
        HWND status = ui.open_sheet();
        // If the click opened nothing new, open_sheet still returns the Properties sheet, so that
        // case becomes nullptr for the callers' asserts.
        return status == sheet ? nullptr : status;
    }
    HWND page = nullptr;
};

TEST(VersionPage, ShowsTheVersionsAndComputerNameWhileBoundAndRefreshesThemEverySecond)
{
    VersionPage p;
    ASSERT_NE(p.Open(), nullptr);
    EXPECT_EQ(p.ui.tabs(p.sheet), (std::vector<std::string>{"General", "Version"}));
    EXPECT_EQ(p.Text(p.page, IDC_FIRMWARE), Rendered(status_text::FirmwareVersion, {1, 2, 3, 0}));
    EXPECT_EQ(p.Text(p.page, IDC_DRIVER_VERSION), Rendered(status_text::DriverVersion, {4, 5, 6, 7}));
    EXPECT_EQ(p.Text(p.page, IDC_EEPROM), Rendered(status_text::EepromVersion, {8, 9, 0, 0}));
    EXPECT_EQ(p.Text(p.page, IDC_COMPUTER), p.ui.machine().computer_name());
    EXPECT_EQ(p.Text(p.page, IDC_UTILITY), "1.10");
    EXPECT_EQ(p.Text(p.page, IDC_WEB), "http://www.norvel.example/");

    // Three seconds bring three more firmware queries, one a second, and the text follows the
    // changed answer.
    const int before = p.FirmwareQueries();
    p.adapter.answers[OID_PRT_FIRMWARE_VERSION] = {2, 0, 0, 0};
    p.ui.run_for(3000);
    EXPECT_EQ(p.FirmwareQueries(), before + 3);
    EXPECT_EQ(p.Text(p.page, IDC_FIRMWARE), Rendered(status_text::FirmwareVersion, {2, 0, 0, 0}));
}

TEST(VersionPage, LeavingThePageClosesTheSessionAndNothingReopensIt)
{
    VersionPage p;
    ASSERT_NE(p.Open(), nullptr);
    const std::string firmware = p.Text(p.page, IDC_FIRMWARE);
    EXPECT_EQ(p.Requests(IOCTL_PRT_UNBIND), 0);
    // Selecting General sends exactly one unbind.
    p.ui.select_tab(p.sheet, 0);
    EXPECT_EQ(p.Requests(IOCTL_PRT_UNBIND), 1);
    const int binds = p.Requests(IOCTL_PRT_BIND);
    const int queries = p.FirmwareQueries();

    p.adapter.answers[OID_PRT_FIRMWARE_VERSION] = {7, 7, 7, 0};
    // Coming back to the Version tab binds nothing: five seconds pass with no bind, no query and
    // the old text.
    p.ui.select_tab(p.sheet, 1);
    p.ui.run_for(5000);
    EXPECT_EQ(p.Requests(IOCTL_PRT_BIND), binds);
    EXPECT_EQ(p.FirmwareQueries(), queries);
    EXPECT_EQ(p.Text(p.page, IDC_FIRMWARE), firmware);

    // The status sheet's pages find the driver unbound.
    HWND status = p.OpenStatusSheet();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(p.Text(p.ui.active_page(status), kLinkId), " NOT BOUND ");
}

TEST(VersionPage, AnAdapterPulledWhileShownClearsTheBindingAndTheTextsStopChanging)
{
    VersionPage p;
    ASSERT_NE(p.Open(), nullptr);
    // Once the adapter is pulled, the page stops querying even after it is put back, yet no unbind
    // is sent.
    p.ui.machine().remove_adapter();
    p.ui.run_for(1000);
    const int queries = p.FirmwareQueries();
    const std::string firmware = p.Text(p.page, IDC_FIRMWARE);
    p.ui.machine().insert_adapter();
    p.adapter.answers[OID_PRT_FIRMWARE_VERSION] = {9, 9, 9, 0};
    p.ui.run_for(3000);
    EXPECT_EQ(p.FirmwareQueries(), queries);
    EXPECT_EQ(p.Text(p.page, IDC_FIRMWARE), firmware);
    // The driver was not closed: no unbind went out.
    EXPECT_EQ(p.Requests(IOCTL_PRT_UNBIND), 0);
}

TEST(VersionPage, TheButtonOpensANewStatusSheetEachTime)
{
    VersionPage p;
    ASSERT_NE(p.Open(), nullptr);
    HWND first = p.OpenStatusSheet();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(p.ui.tabs(first), (std::vector<std::string>{"Connection Status", "Statistics"}));
    // The status sheet's title is a single space.
    EXPECT_EQ(p.ui.text(first), " ");
    for (int button : {IDOK, IDCANCEL, static_cast<int>(ID_APPLY_NOW)})
        EXPECT_TRUE(p.ui.visible(p.ui.control(first, button))) << button;
    // rfind at position 0 tests that the link text begins with " Connected ".
    EXPECT_EQ(p.Text(p.ui.active_page(first), kLinkId).rfind(" Connected ", 0), 0U);
    // The library's page stays open behind it.
    EXPECT_TRUE(p.ui.exists(p.page));

    p.ui.close(first);
    EXPECT_FALSE(p.ui.exists(first));
    // Closing the status sheet leaves the Properties sheet as the open one again.
    EXPECT_EQ(p.ui.open_sheet(), p.sheet);
    HWND second = p.OpenStatusSheet();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(p.ui.tabs(second), (std::vector<std::string>{"Connection Status", "Statistics"}));
    p.ui.close(second);
}

// The library's driver-access object learns its system when the library is loaded, once
// per process, so each system is tried in a fresh one.
TEST(VersionPage, TheDriverDateIsTheFilesOwnOnEverySystem)
{
    // The threadsafe style re-runs the test binary for each EXPECT_EXIT, so every row loads the
    // library in a new process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* os;
        const char* file_time;  // empty: no driver file
        const char* shown;
    } rows[] = {
        {"xp", "2004-02-09 23:45:10", "February 9, 2004"},
        {"2000", "2003-12-01 00:00:01", "December 1, 2003"},
        {"98", "2004-02-09 23:45:10", "February 9, 2004"},
        {"me", "2003-12-01 00:00:01", "December 1, 2003"},
        {"xp", "", ""},
    };
    // The last row has no driver file: the page must still be filled and show an empty date.
    for (const auto& row : rows) {
        // The child exits 0 only when the firmware text is filled and the date matches the row.
        EXPECT_EXIT(
            {
                machine::Scenario scenario = machine::default_scenario(row.os);
                scenario.driver_file_time = row.file_time;
                VersionPage p(scenario);
                const bool opened = p.Open() != nullptr;
                const bool filled = opened && p.Text(p.page, IDC_FIRMWARE) ==
                                                  Rendered(status_text::FirmwareVersion, {1, 2, 3, 0});
                const std::string shown = opened ? p.Text(p.page, IDC_DRIVER_DATE) : "";
                // Straight out: the device manager still runs on its thread in this child.
                std::_Exit(filled && shown == row.shown ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << row.os << " " << row.file_time << ": the page is filled and shows " << row.shown;
    }
}

// A system language, the resource library the status sheet is expected to load for it, and its
// expected tab titles.
struct LanguageRow {
    std::uint16_t language;
    const char* library;
    std::vector<std::string> statusTabs;
};

class StatusSheetLanguage : public ::testing::TestWithParam<LanguageRow> {};

TEST_P(StatusSheetLanguage, TheStatusPagesComeFromTheLanguageLibraryOfTheSystemLanguage)
{
    const LanguageRow& row = GetParam();
    VersionPage p(WithLanguage(row.language));
    ASSERT_NE(p.Open(), nullptr);
    HWND status = p.OpenStatusSheet();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(p.ui.tabs(status), row.statusTabs);
    // The status sheet's window leads to the module state whose resources name the language
    // library actually loaded.
    const fw::ModuleState* library = fw::FromHandle(status)->module;
    ASSERT_NE(library->resources, nullptr);
    EXPECT_EQ(library->resources->name, row.library);
    p.ui.close(status);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, StatusSheetLanguage,
    ::testing::Values(LanguageRow{0x0409, "PLangEN.DLL", {"Connection Status", "Statistics"}},
                      LanguageRow{0x0407, "PLangDE.DLL", {"Verbindungsstatus", "Statistik"}},
                      LanguageRow{0x0412, "PLangKO.DLL", {"연결 상태", "통계"}},
                      LanguageRow{0x0410, "PLangEN.DLL", {"Connection Status", "Statistics"}},
                      LanguageRow{0x040A, "PLangEN.DLL", {"Connection Status", "Statistics"}}));

}  // namespace
