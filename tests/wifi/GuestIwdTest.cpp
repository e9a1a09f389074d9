#include <gtest/gtest.h>

#include <string>

#include "GuestProgram.h"

namespace {

using namespace wifi_test;

constexpr int kWirelessTab = 1;
// Wireless Network.
constexpr int IDC_REFRESH = 1001, IDC_CONNECT_WEP = 1003, IDC_CONNECT = 1314, IDC_WEP_AUTO = 1337,
              IDC_KEY = 1338;
// The WEP network's 40-bit key, as hostapd has it.
constexpr char kWepKeyHex[] = "6C69676874";
// Polls to bind again once iwd is back: it takes its name, then lists its objects.
constexpr int kRebindTicks = 30;
// Polls a join may take: each waits a fifth of the deadline for iwd's answer, and iwd answers
// Connect once the station is associated, seconds later in the emulator.
constexpr int kJoinTicks = 600;

std::size_t Count(const std::string& text, const std::string& line)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++count;
    return count;
}

class GuestIwd : public GuestProgram {
protected:
    GuestIwd() : GuestProgram({"iwd"}) {}

    void StartBound()
    {
        Start();
        ASSERT_TRUE(TipWithin(kSignalTip, kFewTicks)) << ui->tray_tip() << "\n" << log.text();
        ASSERT_EQ(host->manager().kind(), machine::host::WifiManagerKind::Iwd) << log.text();
    }
    void OpenWireless()
    {
        StartBound();
        ASSERT_NE(OpenSheetAt(kWirelessTab), nullptr);
    }
    // Refresh asks iwd to scan, which takes real seconds in the emulator: once the kernel's
    // results hold `ssid`, a second Refresh reads them into the list. iwd takes a scan asked for
    // while it is busy (joining, or scanning only its known networks' channels) as done: ask again.
    bool Listed(const std::string& ssid)
    {
        for (int attempt = 0; attempt < 3 && RowIndex(ssid) < 0; ++attempt) {
            ui->click(C(IDC_REFRESH));
            if (guest.ask("iwd-wait-seen " + ssid).status != 0)
                continue;
            ui->click(C(IDC_REFRESH));
            ListedWithin({ssid}, kFewTicks);
        }
        return RowIndex(ssid) >= 0;
    }
    // Lets the program's join run until iwd has answered it.
    bool JoinAnswered() { return ConnectSentWithin(kJoinTicks); }
};

TEST_F(GuestIwd, TheTrayFollowsIwdDisconnectingConnectingStoppingAndStarting)
{
    StartBound();
    EXPECT_NE(log.text().find("zephra: wlan2: managed by iwd; joins and scans go through it"), std::string::npos)
        << log.text();

    guest.must("iwd-disconnect");
    EXPECT_TRUE(TipWithin(" Disconnected ", kFewTicks)) << ui->tray_tip();
    guest.must("iwd-connect Harbour");
    EXPECT_TRUE(TipWithin(kSignalTip, kFewTicks)) << ui->tray_tip();

    guest.must("iwd-stop");
    EXPECT_TRUE(TipWithin(" Not Bound ", kFewTicks)) << ui->tray_tip();
    guest.must("iwd-start");
    // Harbour is a known network iwd joins by itself.
    guest.must("iwd-wait-connected Harbour");
    EXPECT_TRUE(TipWithin(kSignalTip, kRebindTicks)) << ui->tray_tip() << "\n" << log.text();
    EXPECT_EQ(Count(log.text(), "zephra: iwd does not run; wlan2 is bound once it runs\n"), 1u) << log.text();
}

TEST_F(GuestIwd, RefreshAsksIwdToScan)
{
    OpenWireless();
    guest.must("iwd-watch-scans");
    ui->click(C(IDC_REFRESH));
    Tick();
    EXPECT_NE(guest.must("iwd-scans").text(), "0");
    EXPECT_TRUE(Listed("Harbour"));
    EXPECT_TRUE(Listed("Castle"));
    EXPECT_EQ(log.text().find("refused a scan"), std::string::npos) << log.text();
}

TEST_F(GuestIwd, TheOpenNetworkIsJoinedFromThePageAsANewNetwork)
{
    OpenWireless();
    // iwd no longer knows Harbour: the page's join is a new open network's.
    guest.must("iwd-disconnect");
    guest.must("iwd-forget Harbour");
    ASSERT_TRUE(Listed("Harbour"));
    ui->click_row(C(wireless_page::IDC_NETWORK_LIST), RowIndex("Harbour"));
    ASSERT_TRUE(ui->enabled(C(IDC_CONNECT)));
    connect_clicked = std::chrono::steady_clock::now();
    ui->click(C(IDC_CONNECT));
    ASSERT_EQ(guest.ask("iwd-wait-connected Harbour").status, 0) << log.text();
    NoteJoined("Harbour");
    ASSERT_TRUE(JoinAnswered());
    EXPECT_TRUE(TipWithin(kSignalTip, kFewTicks)) << ui->tray_tip();
    EXPECT_EQ(log.text().find("not joined"), std::string::npos) << log.text();
}

TEST_F(GuestIwd, TheKnownWpaNetworkIsJoinedWithConnectAndNoKey)
{
    OpenWireless();
    ASSERT_TRUE(Listed("Castle"));
    ui->click_row(C(wireless_page::IDC_NETWORK_LIST), RowIndex("Castle"));
    // A network with privacy is joined with Connect WEP; with the automatic key the page gives
    // no key of its own.
    ui->click(C(IDC_WEP_AUTO));
    ASSERT_TRUE(ui->enabled(C(IDC_CONNECT_WEP)));
    connect_clicked = std::chrono::steady_clock::now();
    ui->click(C(IDC_CONNECT_WEP));
    ASSERT_EQ(guest.ask("iwd-wait-connected Castle").status, 0) << log.text();
    NoteJoined("Castle");
    ASSERT_TRUE(JoinAnswered());
    EXPECT_TRUE(TipWithin(kSignalTip, kFewTicks)) << ui->tray_tip();
    EXPECT_EQ(log.text().find("not joined"), std::string::npos) << log.text();
    // The saved network is only used, never changed.
    EXPECT_NE(guest.must("iwd-known").text().find("Castle.psk"), std::string::npos);
}

TEST_F(GuestIwd, JoiningTheWepNetworkFailsWithOneLineAndNeverAssociates)
{
    OpenWireless();
    ASSERT_TRUE(Listed("Lighthouse"));
    ui->click_row(C(wireless_page::IDC_NETWORK_LIST), RowIndex("Lighthouse"));
    ui->type(C(IDC_KEY), kWepKeyHex);
    ASSERT_TRUE(ui->enabled(C(IDC_CONNECT_WEP)));
    ui->click(C(IDC_CONNECT_WEP));
    ASSERT_TRUE(JoinAnswered());
    Tick(3);
    EXPECT_EQ(Count(log.text(), "zephra: iwd does not support WEP; Lighthouse is not joined\n"), 1u) << log.text();
    EXPECT_EQ(guest.must("iwd-state").text().rfind("connected Harbour", 0), 0u);
    EXPECT_EQ(ui->tray_tip(), kSignalTip);
}

}  // namespace
