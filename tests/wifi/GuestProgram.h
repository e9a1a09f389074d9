#pragma once
// The real program on this computer's own machine, in the Wi-Fi test guest: the station's
// interface as the family's adapter, wpa_supplicant's control socket as the user's, a
// registry hive of its own per test. The harness runs the program's timers on virtual time;
// the world around it (access points, the interface, wpa_supplicant) is real and changed
// through the guest's control, which returns once a change has happened.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GuestControl.h"
#include "UiHarness.h"
#include "framework/Library.h"
#include "machine/host/HostMachine.h"
#include "machine/host/RealHostAccess.h"
#include "pages/PageWirelessIds.h"
#include "shell/ShellFixture.h"
#include "shell/Zephra.h"

namespace wifi_test {

// The simulated radios report this signal, whatever the access point sends with.
constexpr char kSignalTip[] = "-30 [dBm]";
// Polls the tray may take to follow a change of the world it can see at once.
constexpr int kFewTicks = 5;
// The property sheet's tabs.
constexpr int kConnectionTab = 0, kWirelessTab = 1, kAdvancedTab = 2, kStatisticsTab = 3, kVersionTab = 4;
// The Advanced page's power mode, Apply Changes and restart.
constexpr int IDC_POWER = 1345, IDC_APPLY = 1125, IDC_RESTART = 1124;

inline std::string Interface()
{
    const char* name = std::getenv("WIFI_INTERFACE");
    return name ? name : "wlan2";
}

// A fresh state directory for the program's hive.
inline std::string FreshStateDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zephra-wifi-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    return made ? made : "";
}

// The Wi-Fi manager the guest runs for the station: wpa_supplicant, networkmanager,
// networkmanager-activated or iwd.
inline std::string Manager()
{
    const char* name = std::getenv("WIFI_MANAGER");
    return name && *name ? name : "wpa_supplicant";
}

class GuestProgram : public ::testing::Test {
protected:
    // `managers`: the guests' managers the test is for; it is skipped under any other.
    explicit GuestProgram(std::vector<std::string> managers = {"wpa_supplicant"})
        : guest(GuestControl::directory()), m_managers(std::move(managers))
    {
    }

    void SetUp() override
    {
        ASSERT_FALSE(GuestControl::directory().empty()) << "these tests run in the guest of scripts/test-wifi.sh";
        if (std::find(m_managers.begin(), m_managers.end(), Manager()) == m_managers.end())
            GTEST_SKIP() << "for another Wi-Fi manager than " << Manager();
        // Every test starts from the same world, whatever the one before left.
        const GuestReply reset = guest.ask("reset");
        ASSERT_EQ(reset.status, 0) << "the guest could not restore its world:\n" << reset.text();
        ui = std::make_unique<ui_test::UiHarness>([this](machine::Clock& clock) {
            machine::host::HostChoice choice;
            choice.interface = Interface();
            auto made = std::make_unique<machine::host::HostMachine>(machine::host::real_host_access(), choice, clock,
                                                                     machine::MachineStorage{state, true}, log);
            host = made.get();
            return made;
        });
        // The test waits on the real world between its steps, minutes at worst in an emulator.
        ui->set_turn_timeout(std::chrono::minutes(5));
    }
    void TearDown() override
    {
        ui.reset();
        if (app.m_hLangDll != nullptr)
            FreeLibrary(app.m_hLangDll);
        std::filesystem::remove_all(state);
    }

    void Start() { ui->start([this] { return fw::RunApplication(app); }); }
    // One poll of the tray's timer.
    void Tick(int ticks = 1) { ui->run_for(1000 * static_cast<std::uint64_t>(ticks)); }
    // One poll, then a moment of real time: a manager tells the program of a change over the
    // bus in real time, which the harness's virtual seconds do not let pass.
    void PollAndWait()
    {
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Lets the tray poll until its tooltip reads `tip`, for at most `ticks` polls.
    bool TipWithin(const std::string& tip, int ticks)
    {
        for (int i = 0; i < ticks && ui->tray_tip() != tip; ++i)
            PollAndWait();
        return ui->tray_tip() == tip;
    }
    // Lets the tray poll until the manager has answered the program's join, for at most
    // `ticks` polls: a join goes on over the ticks.
    bool ConnectSentWithin(int ticks)
    {
        for (int i = 0; i < ticks && host->manager().joining(); ++i)
            Tick();
        return !host->manager().joining();
    }
    // Notes how long the join of `network` took from the page's Connect (`connect_clicked`) to
    // the manager's connection, in OUT_DIR/join-times.log, which the guest leaves for the host.
    void NoteJoined(const std::string& network)
    {
        const char* folder = std::getenv("OUT_DIR");
        if (folder == nullptr)
            return;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - connect_clicked;
        std::ofstream(std::filesystem::path(folder) / "join-times.log", std::ios::app)
            << network << " connected " << std::fixed << std::setprecision(1) << took.count()
            << " s after the page's Connect (" << Manager() << ")\n";
    }
    // On the Advanced page: power saving on, applied, and the device restarted to take it.
    void ApplyPowerSavingAndRestart()
    {
        ui->select(C(IDC_POWER), 1);
        ui->click(C(IDC_APPLY));
        if (ui->message_box_open())
            ui->answer(IDOK);
        ui->click(C(IDC_RESTART));
        ui->run_for(5000);
    }
    HWND OpenSheetAt(int tab)
    {
        ui->double_click_tray();
        sheet = ui->open_sheet();
        if (sheet != nullptr)
            ui->select_tab(sheet, tab);
        return sheet;
    }
    HWND C(int id) { return ui->control(ui->active_page(sheet), id); }
    std::string Text(int id) { return ui->text(C(id)); }
    // Starts the program joined to the open network and opens its sheet at `tab`.
    void OpenAt(int tab)
    {
        Start();
        ASSERT_TRUE(TipWithin(kSignalTip, kFewTicks)) << ui->tray_tip() << "\n" << log.text();
        ASSERT_NE(OpenSheetAt(tab), nullptr);
    }
    // The Wireless Network page's row of `ssid`, -1 when it is not listed.
    int RowIndex(const std::string& ssid)
    {
        const auto rows = ui->rows(C(wireless_page::IDC_NETWORK_LIST));
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!rows[i].texts.empty() && rows[i].texts[0] == ssid)
                return static_cast<int>(i);
        return -1;
    }
    std::vector<std::string> RowTexts(const std::string& ssid)
    {
        const int row = RowIndex(ssid);
        return row < 0 ? std::vector<std::string>{}
                       : ui->rows(C(wireless_page::IDC_NETWORK_LIST))[static_cast<std::size_t>(row)].texts;
    }
    // Lets the page refresh until its list shows every one of `ssids`, for at most `ticks` polls.
    bool ListedWithin(const std::vector<std::string>& ssids, int ticks)
    {
        auto all_listed = [&] {
            return std::all_of(ssids.begin(), ssids.end(), [&](const std::string& ssid) { return RowIndex(ssid) >= 0; });
        };
        for (int i = 0; i < ticks && !all_listed(); ++i)
            PollAndWait();
        return all_listed();
    }

    GuestControl guest;
    std::string state = FreshStateDirectory();
    machine::CapturingSink log;
    shell_test::ProgramResourcesScope resources;
    CZephraApp app;
    machine::host::HostMachine* host = nullptr;
    std::unique_ptr<ui_test::UiHarness> ui;
    HWND sheet = nullptr;
    std::chrono::steady_clock::time_point connect_clicked;

private:
    std::vector<std::string> m_managers;
};

}  // namespace wifi_test
