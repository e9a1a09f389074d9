/*
 * End-to-end tests of the property sheet's pages inside the Wi-Fi guest. Each test opens the sheet
 * at one tab and reads control texts through GuestProgram. It checks them against what
 * GuestControl reports as root: wpa_supplicant's status, the kernel's counters, the interface's
 * power save, the driver module's file time and the kernel release. The join test also checks that
 * the join leaves a registry profile behind and does not touch the user's own wpa_supplicant
 * network.
 */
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

// Connection Status.
constexpr int IDC_CHANNEL = 1094, IDC_MODE = 1100, IDC_LINK = 1101, IDC_ADAPTER = 1102, IDC_IP = 1103,
              IDC_SSID = 1104, IDC_MASK = 1105, IDC_GATEWAY = 1106, IDC_DNS = 1107;
// Wireless Network.
constexpr int IDC_CONNECT_WEP = 1003, IDC_LIST = 1008, IDC_KEY = 1338;
// Advanced, Statistics, Version.
constexpr int IDC_TX_RATE = 1397;
constexpr int IDC_DRIVER_VERSION = 1084, IDC_DRIVER_DATE = 1091;
// The WEP network's 40-bit key, as hostapd has it.
constexpr char kWepKeyHex[] = "6C69676874";

// The page shows the BSSID in upper case, so the guest's value is upper-cased before the
// comparison; the unsigned char cast keeps toupper's argument in range.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

class GuestPages : public GuestProgram {};

TEST_F(GuestPages, ConnectionStatusShowsTheRealLinkAddressesAndResolvers)
{
    OpenAt(kConnectionTab);
    const std::string bssid = Upper(guest.status_value("bssid"));
    ASSERT_FALSE(bssid.empty());
    // The link text is " Connected (" followed by the BSSID and ")", with the leading space.
    EXPECT_EQ(Text(IDC_LINK), " Connected (" + bssid + ")");
    EXPECT_NE(Text(IDC_SSID).find("Harbour"), std::string::npos) << Text(IDC_SSID);
    EXPECT_EQ(Text(IDC_CHANNEL), " 6 ");
    EXPECT_EQ(Text(IDC_MODE), " Infrastructure ");
    // The interface has 10.0.0.2 and 10.0.0.3; the page shows an adapter's last address.
    EXPECT_EQ(Text(IDC_IP), "10.0.0.3");
    EXPECT_EQ(Text(IDC_MASK), "255.255.255.0");
    EXPECT_EQ(Text(IDC_GATEWAY), "10.0.0.1");
    EXPECT_EQ(Text(IDC_DNS), "10.0.0.1 ; 192.0.2.53");
    // The adapter's description names the interface and its kernel driver.
    EXPECT_NE(Text(IDC_ADAPTER).find(Interface()), std::string::npos) << Text(IDC_ADAPTER);
    EXPECT_NE(Text(IDC_ADAPTER).find("mac80211_hwsim"), std::string::npos) << Text(IDC_ADAPTER);
}

TEST_F(GuestPages, WirelessNetworkListsBothNetworksAndJoinsTheWepOneWithItsKey)
{
    OpenAt(kWirelessTab);
    // The list is the last scan's; a few seconds of the page's own refresh bring it.
    ListedWithin({"Harbour", "Lighthouse"}, 10);
    // Each row has five column texts: index 2 is the channel and index 4 is privacy, each padded
    // with leading spaces as the page draws them.
    const std::vector<std::string> open = RowTexts("Harbour"), wep = RowTexts("Lighthouse");
    ASSERT_EQ(open.size(), 5u);
    ASSERT_EQ(wep.size(), 5u);
    EXPECT_EQ(open[2], "  6");
    EXPECT_EQ(open[4], " OFF");
    EXPECT_EQ(wep[2], "  11");
    EXPECT_EQ(wep[4], " ON");

    // The WEP key goes in as hex through the WEP button; a WEP-40 pairwise cipher in
    // wpa_supplicant's status confirms that the key was used.
    ui->click_row(C(IDC_LIST), RowIndex("Lighthouse"));
    ui->type(C(IDC_KEY), kWepKeyHex);
    ui->click(C(IDC_CONNECT_WEP));
    ASSERT_TRUE(ConnectSentWithin(kFewTicks)) << log.text();
    guest.must("wait-connected Lighthouse");
    EXPECT_EQ(guest.status_value("pairwise_cipher"), "WEP-40");
    EXPECT_TRUE(TipWithin(kSignalTip, kFewTicks)) << ui->tray_tip();

    // The join leaves a profile key under the program's registry path, named by the SSID;
    // kRegistryOk means the key is there.
    const auto profile = host->registry_key_info(machine::RegistryRoot::LocalMachine,
                                                 "Software\\Norvel\\KX710\\Profiles\\Lighthouse");
    EXPECT_EQ(profile.error, machine::kRegistryOk);
    // The user's own network is still in wpa_supplicant, untouched.
    const std::string networks = guest.must("networks").text();
    EXPECT_NE(networks.find("\tHarbour\t"), std::string::npos) << networks;
    // Network 0 still carries the user's id_str, so the program added its own network instead of
    // editing the user's.
    EXPECT_EQ(guest.must("network-config 0 id_str").text(), "\"users-own\"");
}

TEST_F(GuestPages, StatisticsFollowTheKernelsCountersAfterAPing)
{
    OpenAt(kStatisticsTab);
    // Two ticks give the page a baseline before the counters are read; each counters reply has two
    // lines, transmitted bytes and then received bytes.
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
    // Five pings must send more than five times 84 bytes.
    EXPECT_GT(tx, 5 * 84);
    CPageDiagnostics& page = static_cast<CHideMainFrame*>(app.m_pMainWnd)->m_pSheet->m_pageDiagnostics;
    // The page's rates are the byte differences times 8: for example, 600 bytes sent gives 4800.
    EXPECT_EQ(page.m_nTxBps, tx * 8);
    EXPECT_EQ(page.m_nRxBps, rx * 8);
    EXPECT_NE(Text(IDC_TX_RATE), "0.0");
}

TEST_F(GuestPages, PowerSavingAppliedAndRestartedReachesTheInterfaceAndTheLinkReturns)
{
    OpenAt(kAdvancedTab);
    EXPECT_EQ(guest.must("power-save").text(), "Power save: off");
    // The power choice list needs at least two entries for ApplyPowerSavingAndRestart to pick a
    // different setting.
    const std::vector<std::string> choices = ui->items(C(IDC_POWER));
    ASSERT_GE(choices.size(), 2u);
    ApplyPowerSavingAndRestart();
    ASSERT_TRUE(ConnectSentWithin(kFewTicks)) << log.text();
    // Power save goes from off to on only after Apply and the restart, and then the station
    // reassociates with Harbour.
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
    // The expected date is the module file's modification time in local time, written as the full
    // month name, the day without a leading zero and the four-digit year.
    EXPECT_EQ(Text(IDC_DRIVER_DATE), std::string(month) + " " + std::to_string(local.tm_mday) + ", " + std::to_string(1900 + local.tm_year));
    // The simulated radios' driver reports the kernel's release as its version: its first
    // three numbers, shown as "a.bc".
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    int a = 0, b = 0, c = 0;
    ASSERT_EQ(std::sscanf(system.release, "%d.%d.%d", &a, &b, &c), 3) << system.release;
    // The kernel release's first three numbers become "a.bc": "5.15.2" gives "5.152" and "6.1.0"
    // gives "6.10".
    EXPECT_EQ(Text(IDC_DRIVER_VERSION), std::to_string(a) + "." + std::to_string(b) + std::to_string(c)) << system.release;
}

}  // namespace
