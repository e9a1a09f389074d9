// The program's pages on this computer's own machine, with a recorded computer whose
// wpa_supplicant stops answering: the window is held once, for one reply's deadline, and never
// again while it does not answer.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "FakeHost.h"
#include "UiHarness.h"
#include "framework/Library.h"
#include "shell/ShellFixture.h"
#include "shell/Zephra.h"

namespace {

constexpr int kConnectionTab = 0, kAdvancedTab = 2, kVersionTab = 4;
// The program's own deadline for a reply, and what a person still calls at once after it.
constexpr std::chrono::milliseconds kDeadline{500};
constexpr std::uint64_t kResponsiveMs = 600;

class HostPages : public testing::Test {
protected:
    HostPages()
    {
        host.kernel->station = machine::host::LinkStation{{2, 0, 0, 0, 0, 0}, -30, 0, 0};
        host.supplicant.status = {{"wpa_state", "COMPLETED"}, {"pairwise_cipher", "NONE"}, {"key_mgmt", "NONE"}};
        ui = std::make_unique<ui_test::UiHarness>([this](machine::Clock& clock) {
            machine::host::HostChoice choice;
            choice.interface = "wlan0";
            choice.user = 1000;
            choice.reply_deadline = kDeadline;
            return std::make_unique<machine::host::HostMachine>(host.access(), choice, clock,
                                                                machine::MachineStorage{}, log);
        });
        host.supplicant.clock = &ui->clock();
    }
    ~HostPages() override
    {
        ui.reset();
        if (app.m_hLangDll != nullptr)
            FreeLibrary(app.m_hLangDll);
    }

    host_test::RecordedHost host;
    machine::CapturingSink log;
    shell_test::ProgramResourcesScope resources;
    CZephraApp app;
    std::unique_ptr<ui_test::UiHarness> ui;
};

TEST_F(HostPages, AHungDaemonHoldsTheWindowOnceForOneDeadlineAndAnotherPageOpensAtOnce)
{
    ui->start([this] { return fw::RunApplication(app); });
    ui->double_click_tray();
    const HWND sheet = ui->open_sheet();
    ASSERT_NE(sheet, nullptr);
    ui->select_tab(sheet, kConnectionTab);
    ui->run_for(2000);

    // Connection Status refreshes each second, asking wpa_supplicant for the encryption; a
    // wait for a reply moves the harness's clock on as much as it holds the window.
    host.supplicant.hung = true;
    const std::uint64_t hung_at = ui->now();
    ui->run_for(1000);
    EXPECT_EQ(host.supplicant.waited, kDeadline);
    const std::uint64_t refreshed = ui->now();
    EXPECT_LE(refreshed - hung_at, 1000 + kResponsiveMs);
    ui->select_tab(sheet, kAdvancedTab);
    EXPECT_LE(ui->now() - refreshed, kResponsiveMs);
    EXPECT_EQ(ui->tabs(sheet).size(), 5u);
    ui->select_tab(sheet, kConnectionTab);
    ui->run_for(5000);
    ui->select_tab(sheet, kVersionTab);
    EXPECT_EQ(host.supplicant.waited, kDeadline);
    EXPECT_EQ(log.text(), std::string(host_test::kWpaSupplicantChosen) +
                              "zephra: wpa_supplicant control socket /run/wpa_supplicant/wlan0: not answering (no "
                              "reply within 500 ms); asked again every 5 s\n");
}

}  // namespace
