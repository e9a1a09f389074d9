// The program where NetworkManager owns the station, as on most desktops. The guest has no
// login session: a polkit rule gives the user's group (netdev) NetworkManager's actions, which
// stands in for the active local session Debian's polkit gives them to.
#include <gtest/gtest.h>

#include <string>

#include "GuestProgram.h"

namespace {

using namespace wifi_test;
using wireless_page::IDC_CONNECT;
using wireless_page::IDC_CONNECT_WEP;
using wireless_page::IDC_NETWORK_LIST;
using wireless_page::IDC_WEP_AUTO;
using wireless_page::IDC_WEP_KEY;

// The WEP network's 40-bit key, as hostapd has it.
constexpr char kWepKeyHex[] = "6C69676874";
// The Advanced page.
// Polls a join may take to have its requests answered: each poll waits a fifth of the
// deadline for them, and NetworkManager asks polkit first, which takes seconds in the emulator.
constexpr int kJoinTicks = 60;
// Polls the page may take to list the networks NetworkManager's scans found.
constexpr int kListTicks = 20;

class GuestNetworkManager : public GuestProgram {
protected:
    GuestNetworkManager() : GuestProgram({"networkmanager", "networkmanager-activated"}) {}

    // Clicks the page's row of `ssid`, gives the key (or, for "automatic", ticks that box),
    // clicks `button`, and lets the join's requests go out.
    void JoinFromThePage(const std::string& ssid, int button, const std::string& key = "", bool automatic = false)
    {
        const int row = RowIndex(ssid);
        ASSERT_GE(row, 0) << ssid << " is not listed";
        ui->click_row(C(IDC_NETWORK_LIST), row);
        if (!key.empty())
            ui->type(C(IDC_WEP_KEY), key);
        if (automatic)
            ui->click(C(IDC_WEP_AUTO));
        connect_clicked = std::chrono::steady_clock::now();
        ui->click(C(button));
        ASSERT_TRUE(ConnectSentWithin(kJoinTicks)) << log.text();
    }
    // Waits until NetworkManager has `profile` active on the station.
    void ExpectActive(const std::string& profile)
    {
        const GuestReply reply = guest.ask("nm-wait-active " + profile);
        EXPECT_EQ(reply.status, 0) << profile << " is not active: " << reply.text() << "\n" << log.text();
        if (reply.status == 0)
            NoteJoined(profile);
    }
};

TEST_F(GuestNetworkManager, TrayBindsThroughItAndFollowsItsDisconnectAndConnect)
{
    Start();
    ASSERT_TRUE(TipWithin(kSignalTip, kFewTicks)) << ui->tray_tip() << "\n" << log.text();
    EXPECT_NE(log.text().find("managed by NetworkManager"), std::string::npos) << log.text();
    // Under NetworkManager the program never opens wpa_supplicant's socket.
    EXPECT_EQ(log.text().find("control socket"), std::string::npos) << log.text();

    guest.must("nm-disconnect");
    EXPECT_TRUE(TipWithin(" Disconnected ", kFewTicks)) << ui->tray_tip();
    guest.must("nm-up Castle");
    EXPECT_TRUE(TipWithin(kSignalTip, kFewTicks)) << ui->tray_tip();
    EXPECT_EQ(guest.must("nm-active").text(), "Castle (users-own)");
}

TEST_F(GuestNetworkManager, PageJoinsNewNetworksWithItsOwnProfileAndKnownOnesWithTheUsersAsTheyAre)
{
    const std::string users_profiles = guest.must("nm-users-profiles").text();
    OpenAt(kWirelessTab);
    ASSERT_TRUE(ListedWithin({"Harbour", "Lighthouse", "Castle"}, kListTicks)) << log.text();

    // New to NetworkManager: the program's own profile, with the page's key.
    JoinFromThePage("Lighthouse", IDC_CONNECT_WEP, kWepKeyHex);
    ExpectActive("Zephra Lighthouse");
    EXPECT_EQ(guest.status_value("pairwise_cipher"), "WEP-40");
    EXPECT_TRUE(TipWithin(kSignalTip, kFewTicks)) << ui->tray_tip();

    // WPA2, known to the computer: the user's profile and its saved key; the page gives none
    // (a network with privacy is joined with the WEP button, the key left to "automatic").
    JoinFromThePage("Castle", IDC_CONNECT_WEP, "", true);
    ExpectActive("Castle (users-own)");
    EXPECT_TRUE(TipWithin(kSignalTip, kFewTicks)) << ui->tray_tip();

    // Open and known: the user's profile too.
    JoinFromThePage("Harbour", IDC_CONNECT);
    ExpectActive("Harbour (users-own)");
    EXPECT_TRUE(TipWithin(kSignalTip, kFewTicks)) << ui->tray_tip();

    // One profile of the program's own, and the user's as they were.
    EXPECT_EQ(guest.must("nm-program-profiles").text(), "Zephra Lighthouse: user:wifi no ");
    EXPECT_EQ(guest.must("nm-users-profiles").text(), users_profiles);
    EXPECT_EQ(log.text().find("NetworkManager: "), std::string::npos) << log.text();
}

TEST_F(GuestNetworkManager, PowerSavingTheKernelRefusesGoesThroughTheProgramsOwnProfile)
{
    OpenAt(kWirelessTab);
    ASSERT_TRUE(ListedWithin({"Lighthouse"}, kListTicks)) << log.text();
    JoinFromThePage("Lighthouse", IDC_CONNECT_WEP, kWepKeyHex);
    ExpectActive("Zephra Lighthouse");
    // The program sees the profile active from NetworkManager's signals, taken at its looks.
    Tick(2);
    // Before, under the user's profile, power saving could only be refused (said once).
    const std::size_t said = log.text().size();

    ui->select_tab(sheet, kAdvancedTab);
    ApplyPowerSavingAndRestart();
    ASSERT_TRUE(ConnectSentWithin(kJoinTicks)) << log.text();
    EXPECT_EQ(guest.ask("nm-wait-power-save on").status, 0) << log.text();
    ExpectActive("Zephra Lighthouse");
    EXPECT_EQ(log.text().find("power saving could not be changed", said), std::string::npos) << log.text();
    EXPECT_EQ(log.text().find("NetworkManager: "), std::string::npos) << log.text();
}

}  // namespace
