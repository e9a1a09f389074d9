#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "GuestProgram.h"
#include "machine/RegistryTypes.h"
#include "pages/PageDiagnostics.h"
#include "shell/HideMainFrame.h"
#include "shell/PropSheet.h"

namespace {

using namespace wifi_test;

constexpr int kConnectionTab = 0, kWirelessTab = 1, kAdvancedTab = 2, kStatisticsTab = 3, kVersionTab = 4;
constexpr char kSignalTip[] = "-30 [dBm]";
constexpr int kFewTicks = 5;
// The WEP network's 40-bit key, as hostapd has it.
constexpr char kWepKeyHex[] = "6C69676874";

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

class GuestPages : public GuestProgram {
protected:
    // Starts the program joined to the open network and opens its sheet at `tab`.
    void OpenAt(int tab)
    {
        Start();
        ASSERT_TRUE(TipWithin(kSignalTip, kFewTicks)) << ui->tray_tip() << "\n" << log.str();
        ASSERT_NE(OpenSheetAt(tab), nullptr);
    }
    std::vector<ui_test::ListRowView> NetworkRows() { return ui->rows(C(1008)); }
    const ui_test::ListRowView* Row(const std::string& ssid)
    {
        static std::vector<ui_test::ListRowView> rows;
        rows = NetworkRows();
        for (const auto& row : rows)
            if (!row.texts.empty() && row.texts[0] == ssid)
                return &row;
        return nullptr;
    }
    int RowIndex(const std::string& ssid)
    {
        const auto rows = NetworkRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!rows[i].texts.empty() && rows[i].texts[0] == ssid)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(GuestPages, ConnectionStatusShowsTheRealLinkAddressesAndResolvers)
{
    OpenAt(kConnectionTab);
    const std::string bssid = Upper(guest.status_value("bssid"));
    ASSERT_FALSE(bssid.empty());
    EXPECT_EQ(Text(1101), " Connected (" + bssid + ")");
    EXPECT_NE(Text(1104).find("Harbour"), std::string::npos) << Text(1104);
    EXPECT_EQ(Text(1094), " 6 ");
    EXPECT_EQ(Text(1100), " Infrastructure ");
    // The interface has 10.0.0.2 and 10.0.0.3; the page shows an adapter's last address.
    EXPECT_EQ(Text(1103), "10.0.0.3");
    EXPECT_EQ(Text(1105), "255.255.255.0");
    EXPECT_EQ(Text(1106), "10.0.0.1");
    EXPECT_EQ(Text(1107), "10.0.0.1 ; 192.0.2.53");
    // The adapter's description names the interface and its kernel driver.
    EXPECT_NE(Text(1102).find(Interface()), std::string::npos) << Text(1102);
    EXPECT_NE(Text(1102).find("mac80211_hwsim"), std::string::npos) << Text(1102);
}

TEST_F(GuestPages, WirelessNetworkListsBothNetworksAndJoinsTheWepOneWithItsKey)
{
    OpenAt(kWirelessTab);
    // The list is the last scan's; a few seconds of the page's own refresh bring it.
    for (int i = 0; i < 10 && (Row("Harbour") == nullptr || Row("Lighthouse") == nullptr); ++i)
        Tick();
    ASSERT_NE(Row("Harbour"), nullptr);
    ASSERT_NE(Row("Lighthouse"), nullptr);
    EXPECT_EQ(Row("Harbour")->texts[2], "  6");
    EXPECT_EQ(Row("Harbour")->texts[4], " OFF");
    EXPECT_EQ(Row("Lighthouse")->texts[2], "  11");
    EXPECT_EQ(Row("Lighthouse")->texts[4], " ON");

    ui->click_row(C(1008), RowIndex("Lighthouse"));
    ui->type(C(1338), kWepKeyHex);
    ui->click(C(1003));
    guest.must("wait-connected Lighthouse");
    EXPECT_EQ(guest.status_value("pairwise_cipher"), "WEP-40");
    EXPECT_TRUE(TipWithin(kSignalTip, kFewTicks)) << ui->tray_tip();

    const auto profile = host->registry_key_info(machine::RegistryRoot::LocalMachine,
                                                 "Software\\Norvel\\KX710\\Profiles\\Lighthouse");
    EXPECT_EQ(profile.error, machine::kRegistryOk);
    // The user's own network is still in wpa_supplicant, untouched.
    const std::string networks = guest.must("networks").text();
    EXPECT_NE(networks.find("\tHarbour\t"), std::string::npos) << networks;
}

TEST_F(GuestPages, StatisticsFollowTheKernelsCountersAfterAPing)
{
    OpenAt(kStatisticsTab);
    Tick(2);
    const std::vector<std::string> before = guest.must("counters").lines;
    Tick();
    guest.must("ping 5");
    const std::vector<std::string> after = guest.must("counters").lines;
    Tick();
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(after.size(), 2u);
    const long long tx = std::stoll(after[0]) - std::stoll(before[0]);
    const long long rx = std::stoll(after[1]) - std::stoll(before[1]);
    EXPECT_GT(tx, 5 * 84);
    CPageDiagnostics& page = static_cast<CHideMainFrame*>(app.m_pMainWnd)->m_pSheet->m_pageDiagnostics;
    EXPECT_EQ(page.m_nTxBps, tx * 8);
    EXPECT_EQ(page.m_nRxBps, rx * 8);
    EXPECT_NE(Text(1397), "0.0");
}

TEST_F(GuestPages, PowerSavingAppliedAndRestartedReachesTheInterfaceAndTheLinkReturns)
{
    OpenAt(kAdvancedTab);
    EXPECT_EQ(guest.must("power-save").text(), "Power save: off");
    const std::vector<std::string> choices = ui->items(C(1345));
    ASSERT_GE(choices.size(), 2u);
    ui->select(C(1345), 1);
    ui->click(C(1125));
    if (ui->message_box_open())
        ui->answer(IDOK);
    ui->click(C(1124));
    ui->run_for(5000);
    EXPECT_EQ(guest.must("power-save").text(), "Power save: on");
    guest.must("wait-connected Harbour");
    EXPECT_TRUE(TipWithin(kSignalTip, kFewTicks)) << ui->tray_tip();
}

TEST_F(GuestPages, VersionShowsTheDriversDateFromItsModuleAndItsVersionFromTheKernel)
{
    OpenAt(kVersionTab);
    const std::string module = guest.must("module-file mac80211_hwsim").text();
    struct stat file {};
    ASSERT_EQ(stat(module.c_str(), &file), 0) << module;
    std::tm local{};
    localtime_r(&file.st_mtime, &local);
    char month[16];
    std::strftime(month, sizeof month, "%B", &local);
    EXPECT_EQ(Text(1091), std::string(month) + " " + std::to_string(local.tm_mday) + ", " + std::to_string(1900 + local.tm_year));
    // The simulated radios' driver reports the kernel's release as its version: its first
    // three numbers, shown as "a.bc".
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    int a = 0, b = 0, c = 0;
    ASSERT_EQ(std::sscanf(system.release, "%d.%d.%d", &a, &b, &c), 3) << system.release;
    EXPECT_EQ(Text(1084), std::to_string(a) + "." + std::to_string(b) + std::to_string(c)) << system.release;
}

}  // namespace
