/*
 * Tests the controller's start-up and its choice of product card, through AppFixture, which
 * supplies the controller, the recording view, the settings, the simulated mice and the helpers
 * that wait. Each test starts the controller, waits for the find-and-read task to be acknowledged,
 * and lets pending work settle with Idle. It then checks the current product, profile, database
 * and view lines. kW1 and kC2 are the two products used throughout.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "app/task_code.h"
#include "app_fixture.h"
#include "store/config_defaults.h"
#include "store/settings_database.h"

namespace mousedeck::app::test {
namespace {

class StartAndCardsTest : public AppFixture {};

// Every run starts from the default product whatever was saved, finds and
// reads the mouse first and checks for updates after that.
TEST_F(StartAndCardsTest, StartUpResetsTheProductAndRunsTheFirstTaskBeforeTheUpdateCheck) {
    // C2 is saved before Create, so the kW1 checks below show that the saved product is not used
    // at start.
    ASSERT_TRUE(settings.WriteRegistryNumber(shell::kDeviceTypeValue, kC2));
    std::atomic<int> connected_at_update_check{-1};
    Create();
    // Registered before Start, so the routine is in place when the update check runs. It stores 1
    // or 0 from DeviceConnected at that moment; -1 means it never ran.
    controller->RegisterTaskRoutine(
        app::kTaskCheckAppUpdate, [&] { connected_at_update_check = controller->DeviceConnected() ? 1 : 0; });
    Start();
    ASSERT_TRUE(WaitForTask(app::kTaskFindAndRead, TaskOutcome::kAcknowledged));
    Idle();
    EXPECT_EQ(view.WithPrefix("AddCard "), (RecordingUserView::Lines{"AddCard 101 Mousedeck Demo W1 Wireless",
                                                                     "AddCard 102 Mousedeck Demo C2 Wired"}));
    EXPECT_EQ(controller->CurrentDeviceType(), kW1);
    EXPECT_EQ(settings.ReadDeviceType(), kW1);
    EXPECT_EQ(connected_at_update_check.load(), 1) << "the update check runs after the first refresh";
}

// Choosing another product's card opens its database; its own active
// profile becomes current before any page is shown from it.
TEST_F(StartAndCardsTest, ChoosingAnotherProductTakesItsOwnProfile) {
    Start();
    ASSERT_TRUE(WaitForTask(app::kTaskFindAndRead, TaskOutcome::kAcknowledged));
    Idle();
    ASSERT_TRUE(Actions().MakeProfileActive(3));
    Idle();
    // Cleared so that the counts below see only what the card choice caused.
    view.Clear();

    controller->ChooseDeviceCard(kC2);
    Idle();
    EXPECT_EQ(controller->CurrentDeviceType(), kC2);
    EXPECT_EQ(std::filesystem::path(Db().path()).filename(), "demo_c2_data1.db");
    EXPECT_EQ(Db().ListProfiles().size(), 4u);
    // W1 was left on profile 3, yet C2 opens on 1, the active profile of its own database.
    EXPECT_EQ(controller->CurrentProfile(), 1);
    EXPECT_EQ(view.Count("Refresh Buttons"), 1);
    EXPECT_EQ(view.Count("DevicePages"), 1);
    EXPECT_EQ(view.CountPrefix("Task "), 0) << "a wired mouse is not read again";

    controller->ChooseDeviceCard(kW1);
    Idle();
    // Going back to W1 brings back its profile 3, so each product keeps its own current profile.
    EXPECT_EQ(controller->CurrentProfile(), 3);
}

// When the current product goes, the one left is selected; its settings are
// read into its own active profile.
TEST_F(StartAndCardsTest, RemovingTheCurrentProductSelectsTheOtherWithItsProfiles) {
    Start();
    ASSERT_TRUE(WaitForTask(app::kTaskFindAndRead, TaskOutcome::kAcknowledged));
    Idle();
    ASSERT_TRUE(Actions().MakeProfileActive(3));
    Idle();

    Plug(kW1, false, false);
    // The trailing 2 is passed to WaitForTask together with the device-removed code and its
    // acknowledged outcome.
    ASSERT_TRUE(WaitForTask(app::kTaskDeviceRemoved, TaskOutcome::kAcknowledged, 2));
    Idle();
    EXPECT_EQ(controller->CurrentDeviceType(), kC2);
    EXPECT_EQ(controller->CurrentProfile(), 1);
    EXPECT_EQ(Db().GetActiveProfile(), 1);
    // The debounce key now holds kMouseDebounce, the value read from the remaining mouse into its
    // active profile.
    EXPECT_EQ(Key(store::config_key::kButtonRespondTime), std::to_string(kMouseDebounce));
}

TEST_F(StartAndCardsTest, ChoosingAMouseBehindItsReceiverReadsIt) {
    Plug(kW1, false, true);
    Start();
    ASSERT_TRUE(WaitForTask(app::kTaskFindAndRead, TaskOutcome::kAcknowledged));
    Idle();
    controller->ChooseDeviceCard(kC2);
    // Choosing C2 and then W1 again switches back to the mouse behind its receiver, which starts
    // the read-through-receiver task.
    controller->ChooseDeviceCard(kW1);
    ASSERT_TRUE(WaitForTask(app::kTaskReadThroughReceiver, TaskOutcome::kAcknowledged));
    // back() is the caption shown last, after that task.
    EXPECT_EQ(view.WithPrefix("Caption ").back(), "Caption 52");
}

TEST_F(StartAndCardsTest, ACardWithoutAnIdentifiedMouseIsRefused) {
    Plug(kC2, false, false);
    Start();
    ASSERT_TRUE(WaitForTask(app::kTaskFindAndRead, TaskOutcome::kAcknowledged));
    Idle();
    view.Clear();
    controller->ChooseDeviceCard(kC2);
    Idle();
    // Refusing the card shows only this message and changes nothing else in the view.
    EXPECT_EQ(view.Calls(), RecordingUserView::Lines{"Message 57 56"});
    EXPECT_EQ(controller->CurrentDeviceType(), kW1);
}

}  // namespace
}  // namespace mousedeck::app::test
