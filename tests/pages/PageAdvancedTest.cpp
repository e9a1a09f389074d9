/*
 * Drives the Advanced page and checks, for each operating system row, which settings Apply sends
 * to the adapter and which it writes to the driver key. It also checks how the four lists are
 * filled on opening, how the explanation text follows the focus, and what a sheet-wide refresh
 * does. Stored takes a snapshot of the driver key before and after, so each test compares whole
 * maps rather than single values. The adapter's scripted answers and the key entries written
 * before Open decide what the lists show.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AdvancedFixture.h"

namespace {

using namespace advanced_test;
namespace res = zephra::res;

// These are the driver-key values Stored compares; a parameter outside this list could change
// without any test here noticing.
constexpr const char* kParamNames[] = {"AuthenticationType", "PSMode", "ShortPreamble", "TransmitRate"};
using DriverValues = std::map<std::string, std::optional<std::string>>;

// Reads each of the four names into a map, keeping whatever optional Read returns. An entry that
// appears where there was none therefore compares unequal.
DriverValues Stored(AdvancedPage& p)
{
    DriverValues values;
    for (const char* name : kParamNames)
        values[name] = driver_key::Read(p.ui.machine(), name);
    return values;
}

// One Apply scenario. choose sets the lists, sets is the exact sequence of OID/value pairs Apply
// must send, written holds only the key entries that must change, and restartBoxes is how many
// restart-driver boxes must appear.
struct ApplyCase {
    const char* name;
    std::function<void(AdvancedPage&)> choose;
    std::vector<std::pair<std::uint32_t, int>> sets;
    DriverValues written;
    int restartBoxes;
};

TEST(PageAdvanced, ApplySendsAndWritesOnlyWhatChangedInOrderOnEverySystem)
{
    const ApplyCase cases[] = {
        {"nothing changed", [](AdvancedPage&) {}, {}, {}, 0},
        {"authentication alone",
         [](AdvancedPage& p) { p.ui.select(p.Control(IDC_AUTH), 1); },
         {{OID_802_11_AUTHENTICATION_MODE, 1}},
         {{"AuthenticationType", "1"}},
         0},
        {"power saving alone",
         [](AdvancedPage& p) { p.ui.select(p.Control(IDC_POWER), 2); },
         {{OID_802_11_POWER_MODE, 2}},
         {{"PSMode", "2"}},
         0},
        {"preamble and rate together",
         [](AdvancedPage& p) {
             // Preamble has no OID in the expected sets: it reaches only the key. The rate goes
             // both to the adapter, as mask 8, and to the key.
             p.ui.select(p.Control(IDC_PREAMBLE), 1);
             p.ui.select(p.Control(IDC_RATE), 4);
         },
         {{OID_802_11_DESIRED_RATES, 8}},
         {{"ShortPreamble", "1"}, {"TransmitRate", "8"}},
         1},
        {"5.5Mbps is choice 3, mask 4",
         [](AdvancedPage& p) { p.ui.select(p.Control(IDC_RATE), 3); },
         {{OID_802_11_DESIRED_RATES, 4}},
         {{"TransmitRate", "4"}},
         1},
        {"all four, in order",
         [](AdvancedPage& p) {
             // The lists are chosen in the reverse of the send order, yet the expected sets still
             // run authentication, power, rates. Apply therefore sends in a fixed order, not in
             // the order the lists changed.
             p.ui.select(p.Control(IDC_RATE), 1);
             p.ui.select(p.Control(IDC_PREAMBLE), 1);
             p.ui.select(p.Control(IDC_POWER), 1);
             p.ui.select(p.Control(IDC_AUTH), 1);
         },
         {{OID_802_11_AUTHENTICATION_MODE, 1}, {OID_802_11_POWER_MODE, 1}, {OID_802_11_DESIRED_RATES, 1}},
         {{"AuthenticationType", "1"}, {"PSMode", "1"}, {"ShortPreamble", "1"}, {"TransmitRate", "1"}},
         1},
    };
    // Every case gets a fresh fixture for each system, so no choice carries into the next case.
    for (const char* os : {"98", "me", "2000", "xp"}) {
        for (const ApplyCase& c : cases) {
            SCOPED_TRACE(std::string(os) + ": " + c.name);
            AdvancedPage p(machine::default_scenario(os));
            p.Open();
            const DriverValues before = Stored(p);
            c.choose(p);
            p.Apply();
            // Only cases that touch preamble or rate expect the restart box. It is answered here,
            // since the next check requires that no box is left open.
            if (c.restartBoxes > 0) {
                ASSERT_TRUE(p.ui.message_box_open());
                EXPECT_EQ(p.ui.message_box().caption, kZephraTitle);
                p.ui.answer(IDOK);
            }
            EXPECT_FALSE(p.ui.message_box_open());
            EXPECT_EQ(p.Sets(), c.sets);
            // expected starts from the earlier snapshot with only the written entries laid over
            // it, which proves nothing else in the key moved.
            DriverValues expected = before;
            for (const auto& [name, value] : c.written)
                expected[name] = value;
            EXPECT_EQ(Stored(p), expected);
            EXPECT_EQ(p.BoxesSaying(res::IDS_RESTART_DRIVER), c.restartBoxes);
            EXPECT_EQ(p.ui.message_boxes().size(), static_cast<std::size_t>(c.restartBoxes));

            // A second press finds nothing changed.
            p.ui.machine().clear_request_log();
            // With the log cleared, an empty Sets proves the page took the applied values as its
            // new baseline.
            p.Apply();
            EXPECT_FALSE(p.ui.message_box_open());
            EXPECT_TRUE(p.Sets().empty());
            EXPECT_EQ(Stored(p), expected);
        }
    }
}

TEST(PageAdvanced, AutoAfterAFixedRateWritesFifteen)
{
    AdvancedPage p;
    driver_key::Write(p.ui.machine(), "TransmitRate", "8");
    p.Open();
    // Key value 8 selects list index 4, the entry the display test shows as 11Mbps.
    EXPECT_EQ(p.Selection(IDC_RATE), 4);
    // Index 0 is Auto. Choosing it after a fixed rate must write 15 to the key, a mask the display
    // test also reads back as Auto, and send that same mask to the adapter.
    p.ui.select(p.Control(IDC_RATE), 0);
    p.Apply();
    p.ui.answer(IDOK);
    EXPECT_EQ(driver_key::Read(p.ui.machine(), "TransmitRate"), "15");
    EXPECT_EQ(p.Sets(), (std::vector<std::pair<std::uint32_t, int>>{{OID_802_11_DESIRED_RATES, 15}}));
}

TEST(PageAdvanced, ShowsTheAdapterForAuthAndPowerAndTheDriverKeyForPreambleAndRate)
{
    // rateShown follows the key: 1, 2, 4 and 8 map to the fixed rates, while 3, 15 and a missing
    // entry all show Auto. The preamble shows Enable only for 1; every other value, or none, shows
    // Disable.
    const struct {
        std::optional<std::string> rate;
        std::optional<std::string> preamble;
        const char* rateShown;
        const char* preambleShown;
    } rows[] = {
        {"3", std::nullopt, "Auto", "Disable"},  {"15", "1", "Auto", "Enable"}, {"1", "0", "1Mbps", "Disable"},
        {"2", "2", "2Mbps", "Disable"},          {"4", "", "5.5Mbps", "Disable"}, {"8", "1", "11Mbps", "Enable"},
        {std::nullopt, "yes", "Auto", "Disable"},
    };
    for (const auto& row : rows) {
        std::map<std::string, std::string> stored;
        if (row.rate)
            stored["TransmitRate"] = *row.rate;
        if (row.preamble)
            stored["ShortPreamble"] = *row.preamble;
        AdvancedPage p(driver_key::WithParameters(machine::default_scenario(), stored));
        // Authentication and power come from the adapter's answers, not the key, so they are the
        // same on every row.
        p.adapter.answers[OID_802_11_AUTHENTICATION_MODE] = Dword(1);
        p.adapter.answers[OID_802_11_POWER_MODE] = Dword(2);
        p.Open();
        EXPECT_EQ(p.Shown(IDC_RATE), row.rateShown) << row.rate.value_or("(none)");
        EXPECT_EQ(p.Shown(IDC_PREAMBLE), row.preambleShown) << row.preamble.value_or("(none)");
        EXPECT_EQ(p.Shown(IDC_AUTH), "Shared");
        EXPECT_EQ(p.Shown(IDC_POWER), "Fast Power Saving");
        EXPECT_EQ(p.Shown(IDC_COUNTRY), "US");
        EXPECT_FALSE(p.ui.enabled(p.Control(IDC_COUNTRY)));
    }

    // An authentication the list does not offer shows its first entry.
    AdvancedPage p;
    p.adapter.answers[OID_802_11_AUTHENTICATION_MODE] = Dword(2);
    p.Open();
    EXPECT_EQ(p.Selection(IDC_AUTH), 0);
}

TEST(PageAdvanced, NotBoundShowsFirstEntriesAndApplyDoesNothing)
{
    machine::Scenario scenario = machine::default_scenario();
    // Without the protocol driver the page cannot reach the adapter, and the key values written
    // next must not reach the lists either.
    scenario.protocol_driver.installed = false;
    AdvancedPage p(scenario);
    driver_key::Write(p.ui.machine(), "TransmitRate", "8");
    driver_key::Write(p.ui.machine(), "ShortPreamble", "1");
    p.Open();
    // Every list shows index 0 even though the key holds 8 and 1.
    for (int id : {IDC_AUTH, IDC_POWER, IDC_PREAMBLE, IDC_RATE})
        EXPECT_EQ(p.Selection(id), 0) << id;
    const DriverValues before = Stored(p);
    for (int id : {IDC_AUTH, IDC_POWER, IDC_PREAMBLE, IDC_RATE})
        p.ui.select(p.Control(id), 1);
    p.Apply();
    EXPECT_FALSE(p.ui.message_box_open());
    EXPECT_TRUE(p.ui.message_boxes().empty());
    // An empty request log shows that Apply sent nothing, not even a query.
    EXPECT_TRUE(p.ui.machine().request_log().empty());
    EXPECT_EQ(Stored(p), before);
}

TEST(PageAdvanced, ExplanationFollowsTheFocusAndStartsOverOnEveryActivation)
{
    AdvancedPage p;
    p.Open();
    EXPECT_EQ(p.ui.text(p.Control(IDC_EXPLANATION)), StringOf(res::IDS_EXPLAIN_DEFAULT));
    const struct {
        int list;
        UINT text;
    } rows[] = {{IDC_AUTH, res::IDS_EXPLAIN_AUTH},
                {IDC_PREAMBLE, res::IDS_EXPLAIN_PREAMBLE},
                {IDC_POWER, res::IDS_EXPLAIN_POWER},
                {IDC_RATE, res::IDS_EXPLAIN_RATE}};
    for (const auto& row : rows) {
        p.ui.focus(p.Control(row.list));
        EXPECT_EQ(p.ui.text(p.Control(IDC_EXPLANATION)), StringOf(row.text)) << row.list;
    }
    // The language list has no explanation: the last one stays.
    p.ui.focus(p.Control(IDC_LANGUAGE));
    EXPECT_EQ(p.ui.text(p.Control(IDC_EXPLANATION)), StringOf(res::IDS_EXPLAIN_RATE));

    // Leaving for tab 3 and coming back deactivates and reactivates the page, which resets the
    // text to the default.
    p.ui.select_tab(p.sheet, 3);
    p.ui.select_tab(p.sheet, kAdvancedPage);
    EXPECT_EQ(p.ui.text(p.Control(IDC_EXPLANATION)), StringOf(res::IDS_EXPLAIN_DEFAULT));
}

TEST(PageAdvanced, RefreshAllEndsOnThisPageAsOftenAsItComes)
{
    AdvancedPage p;
    driver_key::Write(p.ui.machine(), "TransmitRate", "2");
    p.Open();
    CPageAdvanced& page = p.frame().m_pSheet->m_pageAdvanced;
    // Each round sets the power answer to 0, 1 and then 2 and sends WM_REFRESH_ALL straight to the
    // sheet. The page must stay the active one and read power again, while the rate still comes
    // from the key.
    for (int round = 0; round < 3; ++round) {
        p.adapter.answers[OID_802_11_POWER_MODE] = Dword(round % 3);
        EXPECT_EQ(p.ui.send(p.sheet, WM_REFRESH_ALL), 0);
        EXPECT_EQ(p.ui.active_page(p.sheet), page.m_hWnd);
        EXPECT_EQ(p.Selection(IDC_POWER), round % 3);
        EXPECT_EQ(p.Shown(IDC_RATE), "2Mbps");
        EXPECT_EQ(page.m_nPowerSel, round % 3);
        EXPECT_EQ(p.ui.text(p.Control(IDC_EXPLANATION)), StringOf(res::IDS_EXPLAIN_DEFAULT));
    }
    // No Apply runs in the loop, so an empty Sets shows that a refresh only reads and never sends
    // a value.
    EXPECT_TRUE(p.ui.message_boxes().empty());
    EXPECT_TRUE(p.Sets().empty());

    // Closed and opened again, the page comes back with its lists and reads them afresh.
    p.ui.close(p.sheet);
    p.ui.double_click_tray();
    p.sheet = p.ui.open_sheet();
    ASSERT_NE(p.sheet, nullptr);
    p.ui.select_tab(p.sheet, kAdvancedPage);
    // After reopening there are five entries, Auto plus the four fixed rates, so the list was not
    // filled a second time on top of the first.
    EXPECT_EQ(p.ui.items(p.Control(IDC_RATE)).size(), 5u);
    EXPECT_EQ(p.Shown(IDC_RATE), "2Mbps");
    // Index 3 is 5.5Mbps, whose mask 4 is what lands in the key.
    p.ui.select(p.Control(IDC_RATE), 3);
    p.Apply();
    p.ui.answer(IDOK);
    EXPECT_EQ(driver_key::Read(p.ui.machine(), "TransmitRate"), "4");
}

}  // namespace
