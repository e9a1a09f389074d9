/*
 * Opens the program's sheet on its Connection page against a scripted adapter and checks the text
 * each value control shows. The cases are a connected link, an all-zero access point address, a
 * missing protocol driver, and a window closed and opened again. ConnectionPage sets one answer
 * for each queried OID in its constructor, so each test changes only what it varies. Counting
 * BSSID queries in the adapter log stands in for counting the page's refreshes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/Oids.h"
#include "driver/StatusText.h"
#include "resources/ResourceIds.h"
#include "shell/ShellFixture.h"

namespace {

using namespace shell_test;

// Control ids of the page's value fields, read through Text.
constexpr int IDC_STATION = 1088, IDC_CHANNEL = 1094, IDC_MODE = 1100, IDC_LINK = 1101, IDC_ADAPTER = 1102,
              IDC_IP = 1103, IDC_SSID = 1104, IDC_MASK = 1105, IDC_GATEWAY = 1106, IDC_DNS = 1107,
              IDC_ENCRYPTION = 1108, IDC_POWER = 1109;
// All twelve value fields, so the not-bound test can require every one but the link to be empty.
constexpr int kValueIds[] = {IDC_STATION, IDC_CHANNEL, IDC_MODE,    IDC_LINK, IDC_ADAPTER,    IDC_IP,
                             IDC_SSID,    IDC_MASK,    IDC_GATEWAY, IDC_DNS,  IDC_ENCRYPTION, IDC_POWER};
constexpr char kAdapter[] = "KX710 Wireless LAN Mini-PCI Adapter";

// Builds an SSID answer: the name's length from Dword in the leading bytes, then the name from
// byte 4 on, zero-padded to 36 bytes. For Lakeside the length is 8 and bytes 4 to 11 hold the
// name.
std::vector<std::uint8_t> SsidRecord(const std::string& name)
{
    std::vector<std::uint8_t> b = Dword(static_cast<std::int64_t>(name.size()));
    b.resize(36, 0);
    std::copy(name.begin(), name.end(), b.begin() + 4);
    return b;
}

class ConnectionPage : public ShellFixture {
public:
    explicit ConnectionPage(const machine::Scenario& scenario = machine::default_scenario()) : ShellFixture(scenario)
    {
        // A non-zero BSSID makes the page treat the link as joined; the all-zero test below
        // overrides it.
        adapter.answers[OID_802_11_BSSID] = {0x02, 0x48, 0x42, 0x00, 0x01, 0x0A};
        adapter.answers[OID_802_11_INFRASTRUCTURE_MODE] = Dword(1);
        adapter.answers[OID_802_11_POWER_MODE] = Dword(0);
        adapter.answers[OID_802_11_WEP_STATUS] = Dword(0);
        adapter.answers[OID_PRT_CHANNEL] = Dword(6);
        adapter.answers[OID_802_11_SSID] = SsidRecord("Lakeside");
        adapter.answers[OID_802_3_PERMANENT_ADDRESS] = {0x02, 0x5A, 0x45, 0x50, 0x00, 0x01};
    }
    HWND Open()
    {
        Start();
        ui.double_click_tray();
        sheet = ui.open_sheet();
        return sheet;
    }
    // Reads from whatever page is active, so the caller must have the Connection page selected.
    std::string Text(int id) { return ui.text(ui.control(ui.active_page(sheet), id)); }
    // Counts BSSID queries in the adapter log. The refresh tests use this as a count of the page's
    // reads: one when it opens, then one each second.
    int AccessPointQueries()
    {
        int n = 0;
        for (const machine::LoggedRequest& r : ui.machine().adapter_requests())
            n += r.oid == OID_802_11_BSSID ? 1 : 0;
        return n;
    }
    HWND sheet = nullptr;
};

TEST(PageConnection, ConnectedShowsTheLinkWithItsAccessPointAndEveryValue)
{
    ConnectionPage p;
    ASSERT_NE(p.Open(), nullptr);
    EXPECT_EQ(p.Text(IDC_LINK), " Connected (02:48:42:00:01:0A)");
    EXPECT_EQ(p.Text(IDC_MODE), status_text::NetworkMode(1).str());
    EXPECT_EQ(p.Text(IDC_POWER), status_text::PowerMode(0).str());
    EXPECT_EQ(p.Text(IDC_ENCRYPTION), status_text::Encryption(0).str());
    EXPECT_EQ(p.Text(IDC_CHANNEL), status_text::Channel(6).str());
    EXPECT_EQ(p.Text(IDC_SSID).find("Lakeside") != std::string::npos, true);
    EXPECT_EQ(p.Text(IDC_STATION), "02:5A:45:50:00:01");
    // rfind at position 0 checks that the adapter text starts with the name, leaving room for
    // anything appended after it.
    EXPECT_EQ(p.Text(IDC_ADAPTER).rfind(kAdapter, 0), 0U);
    EXPECT_EQ(p.Text(IDC_IP), "192.168.1.23");
    EXPECT_EQ(p.Text(IDC_MASK), "255.255.255.0");
    EXPECT_EQ(p.Text(IDC_GATEWAY), "192.168.1.1");
}

TEST(PageConnection, ConnectedWithAnAllZeroAccessPointCountsAsNotConnected)
{
    ConnectionPage p;
    p.adapter.answers[OID_802_11_BSSID] = {0, 0, 0, 0, 0, 0};
    ASSERT_NE(p.Open(), nullptr);
    // With a zero address the link reads Connected with no address and only the access-point
    // fields go blank; station and IP still come through.
    EXPECT_EQ(p.Text(IDC_LINK), " Connected ");
    for (int id : {IDC_MODE, IDC_POWER, IDC_ENCRYPTION, IDC_CHANNEL, IDC_SSID})
        EXPECT_EQ(p.Text(id), "") << id;
    EXPECT_EQ(p.Text(IDC_STATION), "02:5A:45:50:00:01");
    EXPECT_EQ(p.Text(IDC_IP), "192.168.1.23");

    // And the plain link text when the adapter reports no link.
    p.SetLink(kLinkDown, -100);
    p.ui.run_for(1000);
    EXPECT_EQ(p.Text(IDC_LINK), " Disconnected ");
}

TEST(PageConnection, DnsServersAreJoinedBySpacedSemicolon)
{
    const struct {
        std::vector<std::string> servers;
        const char* shown;
    } rows[] = {{{"192.168.1.1", "10.0.0.53"}, "192.168.1.1 ; 10.0.0.53"}, {{"192.168.1.1"}, "192.168.1.1"}, {{}, ""}};
    for (const auto& row : rows) {
        machine::Scenario scenario = machine::default_scenario();
        scenario.network.dns_servers = row.servers;
        ConnectionPage p(scenario);
        ASSERT_NE(p.Open(), nullptr);
        EXPECT_EQ(p.Text(IDC_DNS), row.shown);
    }
}

TEST(PageConnection, RefreshesOnlyWhileActiveAndAtOnceOnReturn)
{
    ConnectionPage p;
    ASSERT_NE(p.Open(), nullptr);
    EXPECT_EQ(p.AccessPointQueries(), 1);
    p.ui.run_for(2000);
    // One query on opening, then one each second, so 2000 ms add two more.
    EXPECT_EQ(p.AccessPointQueries(), 3);

    // The Version page asks nothing of the access point (the Statistics page does, every tick).
    p.ui.select_tab(p.sheet, 4);
    p.ui.machine().clear_request_log();
    p.adapter.answers[OID_PRT_CHANNEL] = Dword(11);
    p.ui.run_for(3000);
    EXPECT_EQ(p.AccessPointQueries(), 0);

    p.ui.select_tab(p.sheet, 0);
    // Returning refreshes at once: one query with no time run, and the changed channel is already
    // shown.
    EXPECT_EQ(p.AccessPointQueries(), 1);
    EXPECT_EQ(p.Text(IDC_CHANNEL), status_text::Channel(11).str());
    p.ui.run_for(1000);
    EXPECT_EQ(p.AccessPointQueries(), 2);
}

// The sheet is made once and shown any number of times: a page shown again in a new window
// refreshes as on its first showing, however the window was closed, and sees the card pulled.
TEST(PageConnection, KeepsRefreshingAfterTheWindowIsClosedAndOpenedAgain)
{
    enum class Close { CloseBox, TrayHide };
    // Both ways of closing must leave the page refreshing in the new window, and each gets a fresh
    // fixture.
    for (Close way : {Close::CloseBox, Close::TrayHide}) {
        SCOPED_TRACE(static_cast<int>(way));
        ConnectionPage p;
        ASSERT_NE(p.Open(), nullptr);
        if (way == Close::CloseBox) {
            p.ui.close(p.sheet);
        } else {
            p.ui.right_click_tray();
            p.ui.choose(zephra::res::ID_TRAY_HIDE);
        }
        ASSERT_EQ(p.ui.open_sheet(), nullptr);
        p.ui.double_click_tray();
        p.sheet = p.ui.open_sheet();
        ASSERT_NE(p.sheet, nullptr);
        p.ui.machine().clear_request_log();
        p.ui.run_for(2000);
        // Two queries over 2000 ms, the same as on a first showing.
        EXPECT_EQ(p.AccessPointQueries(), 2);

        p.ui.machine().remove_adapter();
        p.ui.run_for(1000);
        EXPECT_EQ(p.Text(IDC_LINK), " NOT BOUND ");
    }
}

TEST(PageConnection, NotBoundShowsOnlyNotBound)
{
    machine::Scenario scenario = machine::default_scenario();
    scenario.protocol_driver.installed = false;
    ConnectionPage p(scenario);
    ASSERT_NE(p.Open(), nullptr);
    for (int id : kValueIds)
        EXPECT_EQ(p.Text(id), id == IDC_LINK ? " NOT BOUND " : "") << id;
    p.ui.run_for(2000);
    EXPECT_EQ(p.Text(IDC_LINK), " NOT BOUND ");
    EXPECT_EQ(p.Text(IDC_IP), "");
}

}  // namespace
