/*
 * Checks the version page of the property sheet against a simulated machine. The VersionPage
 * fixture seeds the adapter's answers to the firmware, driver and EEPROM version queries before
 * anything opens. It then starts the shell, opens the sheet from the tray and selects tab 4. Each
 * check reads the text of a control by ID from whichever page is active. The tests cover the bound
 * display, an unbound first activation, values kept after the adapter is removed, and where the
 * driver date comes from on each OS.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/ShellFixture.h"
#include "support/MachineFixture.h"

namespace {

using namespace shell_test;

constexpr int kVersionPage = 4;
constexpr int IDC_COMPUTER = 1085, IDC_UTILITY_VERSION = 1096, IDC_FIRMWARE = 1097, IDC_EEPROM = 1098,
              IDC_DRIVER_VERSION = 1084, IDC_DRIVER_DATE = 1091, IDC_DRIVER_FILE = 1087, IDC_LINK = 1127;

// Builds the default scenario for an OS and replaces only the driver file's time; an empty time
// stands for no driver file.
machine::Scenario On(const char* os, const char* driver_file_time)
{
    machine::Scenario s = machine::default_scenario(os);
    s.driver_file_time = driver_file_time;
    return s;
}

class VersionPage : public ShellFixture {
public:
    // Seeding happens in the constructor, before Open, so the page's first activation already
    // reads "1.23" from every record.
    explicit VersionPage(const machine::Scenario& scenario = machine::default_scenario()) : ShellFixture(scenario)
    {
        SetVersions(1, 2, 3);
    }
    // Every record reads as "a.bc" from its bytes 0, 2 and 4 (firmware: 2, 4 and 0).
    void SetVersions(std::uint8_t a, std::uint8_t b, std::uint8_t c)
    {
        // The firmware record puts c first, so with (1, 2, 3) its bytes 2, 4 and 0 still read 1, 2
        // and 3, giving "1.23" like the other two records.
        adapter.answers[OID_PRT_FIRMWARE_VERSION] = {c, 0, a, 0, b, 0, 0, 0, 0, 0, 0, 0};
        adapter.answers[OID_PRT_DRIVER_VERSION] = {a, 0, b, 0, c, 0, 0, 0, 0, 0, 0, 0};
        adapter.answers[OID_PRT_EEPROM_VERSION] = {a, 0, b, 0, c, 0, 0, 0, 0, 0, 0, 0};
    }
    // The order matters: the shell must run before the tray double click, and the sheet handle
    // must be stored before ShowPage and Text use it.
    void Open()
    {
        Start();
        ui.double_click_tray();
        sheet = ui.open_sheet();
        ShowPage();
    }
    void ShowPage() { ui.select_tab(sheet, kVersionPage); }
    // Looks the control up on the currently active page, so it reads the version page only while
    // that tab is selected.
    std::string Text(int id) { return ui.text(ui.control(ui.active_page(sheet), id)); }
    // Firmware, driver, then EEPROM, the order every expected vector uses.
    std::vector<std::string> Versions() { return {Text(IDC_FIRMWARE), Text(IDC_DRIVER_VERSION), Text(IDC_EEPROM)}; }
    HWND sheet = nullptr;
};

TEST(PageVersion, ShowsTheMachineTheDriverAndTheLink)
{
    VersionPage p;
    p.Open();
    EXPECT_EQ(p.Versions(), (std::vector<std::string>{"1.23", "1.23", "1.23"}));
    EXPECT_EQ(p.Text(IDC_COMPUTER), "ZEPHRA-PC");
    EXPECT_EQ(p.Text(IDC_UTILITY_VERSION), "1.10");
    EXPECT_EQ(p.Text(IDC_DRIVER_FILE), "qtnd23.sys");
    EXPECT_EQ(p.Text(IDC_DRIVER_DATE), "May 30, 2003");
    EXPECT_EQ(p.Text(IDC_LINK), "http://www.norvel.example/");
    // The link click should leave a shell request whose target is the link's own text.
    p.ui.click(p.ui.control(p.ui.active_page(p.sheet), IDC_LINK));
    ASSERT_FALSE(p.ui.machine().shell_log().empty());
    EXPECT_EQ(p.ui.machine().shell_log().back().target, "http://www.norvel.example/");
}

TEST(PageVersion, UnboundOnFirstActivationLeavesTheVersionsEmptyAndShowsTheRest)
{
    machine::Scenario s = machine::default_scenario();
    // Without the protocol driver the version queries go unanswered: the three fields stay blank
    // while the computer, utility, driver file and date still show.
    s.protocol_driver.installed = false;
    VersionPage p(s);
    p.Open();
    EXPECT_EQ(p.Versions(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(p.Text(IDC_COMPUTER), "ZEPHRA-PC");
    EXPECT_EQ(p.Text(IDC_UTILITY_VERSION), "1.10");
    EXPECT_EQ(p.Text(IDC_DRIVER_FILE), "qtnd23.sys");
    EXPECT_EQ(p.Text(IDC_DRIVER_DATE), "May 30, 2003");
}

TEST(PageVersion, VersionsReadWhileBoundAreKeptWhileTheDriverIsUnbound)
{
    VersionPage p;
    p.Open();
    // With the adapter gone, new values 4, 5, 6 are seeded and a tick passes. Leaving the tab and
    // coming back reactivates the page, yet it still shows the 1.23 read while bound.
    p.ui.machine().remove_adapter();
    p.SetVersions(4, 5, 6);
    p.Tick();
    p.ui.select_tab(p.sheet, 0);
    p.ShowPage();
    EXPECT_EQ(p.Versions(), (std::vector<std::string>{"1.23", "1.23", "1.23"}));
}

struct DateRow {
    const char* os;
    const char* file_time;  // empty: no driver file
    const char* shown;
};

TEST(PageVersion, TheDriverDateComesFromTheFileExceptOn9x)
{
    // On xp and 2000 the date is the driver file's time written as month, day and year, or blank
    // when there is no file. On 98 and me one fixed date shows whatever the file time is, even
    // with no file.
    const DateRow rows[] = {
        {"xp", "2004-02-09 23:45:10", "February 9, 2004"},
        {"2000", "2003-12-01 00:00:01", "December 1, 2003"},
        {"xp", "", ""},
        {"98", "2004-02-09 23:45:10", "May 13, 2003"},
        {"me", "", "May 13, 2003"},
    };
    for (const DateRow& row : rows) {
        VersionPage p(On(row.os, row.file_time));
        p.Open();
        EXPECT_EQ(p.Text(IDC_DRIVER_DATE), row.shown) << row.os << " " << row.file_time;
    }
}

}  // namespace
