#include <gtest/gtest.h>

#include "GuestProgram.h"
#include "resources/ResourceIds.h"

namespace {

using namespace wifi_test;
namespace res = zephra::res;

// Polls to bind again: the program looks for its adapter again only now and then.
constexpr int kRebindTicks = 30;
// The interface going (down, removed, its radio off) and wpa_supplicant's socket going are
// told at once (the kernel's announcements, the control folder's watch): the next tick sees them.
constexpr int kNextTick = 1;

class GuestTray : public GuestProgram {};

TEST_F(GuestTray, FollowsTheRealLinkTheAccessPointTheInterfaceItsRadioAndWpaSupplicant)
{
    Start();
    ASSERT_TRUE(TipWithin(kSignalTip, kFewTicks)) << ui->tray_tip() << "\n" << log.text();
    EXPECT_EQ(ui->tray_icon_resource_id(), res::IDI_SIGNAL_5);

    guest.must("ap-off open");
    EXPECT_TRUE(TipWithin(" Disconnected ", kFewTicks)) << ui->tray_tip();
    EXPECT_EQ(ui->tray_icon_resource_id(), res::IDI_NOT_CONNECTED);
    guest.must("ap-on open");
    guest.must("wait-connected Harbour");
    EXPECT_TRUE(TipWithin(kSignalTip, kFewTicks)) << ui->tray_tip();

    guest.must("station-down");
    EXPECT_TRUE(TipWithin(" Not Bound ", kNextTick)) << ui->tray_tip();
    guest.must("station-up");
    guest.must("wait-connected Harbour");
    EXPECT_TRUE(TipWithin(kSignalTip, kRebindTicks)) << ui->tray_tip();

    // The radio switched off (rfkill) and on: the kernel closes its interface.
    guest.must("radio-off");
    EXPECT_TRUE(TipWithin(" Not Bound ", kNextTick)) << ui->tray_tip();
    guest.must("radio-on");
    guest.must("wait-connected Harbour");
    EXPECT_TRUE(TipWithin(kSignalTip, kRebindTicks)) << ui->tray_tip();

    // The interface removed and made again, under a new index.
    guest.must("station-remove");
    EXPECT_TRUE(TipWithin(" Not Bound ", kNextTick)) << ui->tray_tip();
    guest.must("station-add");
    guest.must("wait-connected Harbour");
    EXPECT_TRUE(TipWithin(kSignalTip, kRebindTicks)) << ui->tray_tip();

    guest.must("supplicant-stop");
    EXPECT_TRUE(TipWithin(" Not Bound ", kNextTick)) << ui->tray_tip();
    guest.must("supplicant-start");
    guest.must("wait-connected Harbour");
    EXPECT_TRUE(TipWithin(kSignalTip, kRebindTicks)) << ui->tray_tip();
    EXPECT_EQ(ui->tray_icon_resource_id(), res::IDI_SIGNAL_5);
}

}  // namespace
