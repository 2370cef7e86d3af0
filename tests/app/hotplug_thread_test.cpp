/*
 * Exercises device arrival and removal in three cases: a cable plugged and unplugged with hotplug
 * events, a removal noticed with hotplug events switched off, and the receiver reporting its mouse
 * switched off and back on. Each step waits for the task result or view line it expects, then for
 * idle, before reading view lines, controller state and stored keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "app/task_code.h"
#include "app_fixture.h"
#include "store/config_defaults.h"

namespace mousedeck::app::test {
namespace {

class HotplugTest : public AppFixture {};

TEST_F(HotplugTest, ArrivalAndRemovalEachQueueOneRefresh) {
    Plug(kW1, false, false);
    Plug(kC2, false, false);
    Start();
    ASSERT_TRUE(WaitForTask(app::kTaskFindAndRead, TaskOutcome::kNothingSent));
    Idle();
    EXPECT_EQ(view.Count("NoDeviceView"), 1);
    EXPECT_FALSE(controller->DeviceConnected());

    // The cable brings four interfaces; only the command one counts.
    Mouse(kC2).PlugCable(true);
    ASSERT_TRUE(WaitForTask(app::kTaskDeviceArrived, TaskOutcome::kAcknowledged));
    Idle();
    // The count of task lines with code 2 stays at 1, so the several interfaces produced one
    // refresh task.
    EXPECT_EQ(view.CountPrefix("Task 2 "), 1);
    EXPECT_EQ(controller->CurrentDeviceType(), kC2);
    EXPECT_TRUE(controller->DeviceConnected());
    // The stored rate equals the mouse's own, so the arrival also read the settings back.
    EXPECT_EQ(Key(store::config_key::kReportRate), std::to_string(kMouseReportRate));
    EXPECT_EQ(Db().CountLightRows(controller->CurrentProfile()), 0) << "C2 has no lighting";

    Mouse(kC2).PlugCable(false);
    ASSERT_TRUE(WaitForTask(app::kTaskDeviceRemoved, TaskOutcome::kNothingSent));
    Idle();
    EXPECT_EQ(view.CountPrefix("Task 3 "), 1);
    // NoDeviceView now counts two: the one from start plus the one after the unplug.
    EXPECT_EQ(view.Count("NoDeviceView"), 2);
    EXPECT_FALSE(controller->DeviceConnected());
}

TEST_F(HotplugTest, WithoutHotplugEventsAVanishedInterfaceStandsForARemoval) {
    Plug(kC2, false, false);
    Start(/*hotplug=*/false);
    ASSERT_TRUE(WaitForTask(app::kTaskFindAndRead, TaskOutcome::kAcknowledged));
    Idle();

    // Taking W1's cable and receiver away with hotplug events off must still end in the removal
    // task, so the vanished interface alone is enough.
    Plug(kW1, false, false);
    ASSERT_TRUE(WaitForTask(app::kTaskDeviceRemoved, TaskOutcome::kNothingSent));
    Idle();
    EXPECT_FALSE(controller->DeviceConnected());
}

// The receiver reports its mouse switched off and on again: the views, the
// card and the battery follow; the settings are not read a second time.
TEST_F(HotplugTest, ReceiverReportsMouseGoneAndBackWithBattery) {
    Plug(kW1, false, true);
    Plug(kC2, false, false);
    Start();
    ASSERT_TRUE(WaitForTask(app::kTaskFindAndRead, TaskOutcome::kAcknowledged));
    Idle();
    EXPECT_EQ(view.WithPrefix("Caption ").back(), "Caption 52");
    EXPECT_EQ(Mouse(kW1).State().battery, (std::array<uint8_t, 2>{0x00, 0x64}));
    // The view shows the second battery byte first, so {0x00, 0x64} gives Battery 100 0, while the
    // card line keeps byte order: CardBattery 101 0 100.
    EXPECT_EQ(view.WithPrefix("Battery ").back(), "Battery 100 0");
    EXPECT_EQ(view.WithPrefix("CardBattery ").back(), "CardBattery 101 0 100");
    TakeWrites(kW1);

    view.Clear();
    Mouse(kW1).SetMousePower(false);
    ASSERT_TRUE(view.WaitForLine("Lost 101"));
    Idle();
    EXPECT_FALSE(controller->DeviceConnected());
    EXPECT_EQ(view.WithPrefix("Caption ").back(), "Caption 50");
    EXPECT_EQ(view.Count("CardState 101 1 0"), 1);
    EXPECT_EQ(view.CountPrefix("Battery "), 0) << "a report without battery leaves the display";
    // No card has a reachable mouse any more.
    EXPECT_EQ(view.Calls().back(), "NoDeviceView");

    view.Clear();
    Mouse(kW1).SetBattery(0x01, 0x37);  // the mouse is off: no report yet
    Mouse(kW1).SetMousePower(true);
    // 0x37 is 55 and 0x01 is 1, so the line shown after the reconnect reads Battery 55 1.
    ASSERT_TRUE(view.WaitForLine("Battery 55 1"));
    Idle();
    EXPECT_TRUE(controller->DeviceConnected());
    EXPECT_EQ(view.WithPrefix("Caption ").back(), "Caption 52");
    EXPECT_EQ(view.Count("Connected 101 1"), 1);
    EXPECT_EQ(view.Count("CardState 101 1 1"), 1);
    EXPECT_EQ(view.Count("DevicePages"), 1);
    EXPECT_EQ(view.WithPrefix("Battery ").back(), "Battery 55 1");
    EXPECT_EQ(view.Count("Refresh Information"), 1) << "the reconnect read the mouse's identity";
    const auto commands = TakeCommands(kW1);
    EXPECT_EQ(std::ranges::count(commands, 0x12), 0) << "settings are read once per run";
}

}  // namespace
}  // namespace mousedeck::app::test
