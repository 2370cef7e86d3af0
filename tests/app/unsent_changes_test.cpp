/*
 * Tests UnsentChanges, which holds, for each product and profile, the operations the mouse has not
 * acknowledged and stores them in a file. Track ties a change to a task code, TaskStarted marks
 * the run that will carry the changes tracked so far, and TaskFinished keeps or retires them
 * according to the outcome. Kept reads what is held, and TakeDelivered hands out kept changes that
 * were later acknowledged. ToRestore and KeepUnstarted cover changes that a read-back would
 * overwrite, or whose task never ran. Fresh instances on the same file check what survives a
 * restart, and the last test runs the same path through the controller.
 */
#include "app/unsent_changes.h"

#include <gtest/gtest.h>

#include "app/task_code.h"
#include "app_fixture.h"
#include "store/config_defaults.h"
#include "support/temp_home.h"

namespace mousedeck::app::test {
namespace {

using Kind = Operation::Kind;

constexpr int kProduct = 101;
constexpr int kProfile = 1;

class UnsentChangesTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return temp / "pending.txt"; }
    UnsentChanges Fresh() const {
        // The lambda ignores the product number and always returns the same path, so every
        // instance in these tests shares pending.txt.
        return UnsentChanges([file = File()](int) { return file; });
    }
    // One change stored, its task run, and the task ending with `outcome`.
    static void Send(UnsentChanges& unsent, const Operation& operation, int code, TaskOutcome outcome) {
        // Track, then TaskStarted, then TaskFinished: a change tracked after its task started is
        // not covered by that run, as the DPI test shows.
        unsent.Track(kProduct, kProfile, operation, code);
        unsent.TaskStarted(code);
        unsent.TaskFinished(code, outcome, kProduct, kProfile);
    }

    mousedeck::test::TempDir temp;
};

TEST_F(UnsentChangesTest, WhatTheMouseDidNotTakeIsKeptUntilASendOfItIsAcknowledged) {
    const Operation debounce{Kind::kDebounce, 0, 9, {}};
    const Operation sleep{Kind::kSleep, 0, 12, {}};
    {
        UnsentChanges unsent = Fresh();
        Send(unsent, debounce, kTaskSendDebounce, TaskOutcome::kNotAcknowledged);
        Send(unsent, sleep, kTaskSendPower, TaskOutcome::kNothingSent);
        Send(unsent, Operation{Kind::kReportRate, 0, 4, {}}, kTaskSendReportRate, TaskOutcome::kAcknowledged);
        // Not-acknowledged and nothing-sent both keep the change; the acknowledged report rate is
        // not kept.
        EXPECT_EQ(unsent.Kept(kProduct, kProfile), (std::vector<Operation>{debounce, sleep}));
        EXPECT_TRUE(unsent.Kept(kProduct, kProfile + 1).empty()) << "kept per profile";
    }
    // The next run of the program finds them in the product's file.
    UnsentChanges unsent = Fresh();
    // A new instance reads back from the file the two changes kept by the first one.
    ASSERT_EQ(unsent.Kept(kProduct, kProfile), (std::vector<Operation>{debounce, sleep}));
    Send(unsent, debounce, kTaskSendDebounce, TaskOutcome::kAcknowledged);
    // Only debounce was kept and then acknowledged, so it is the one delivered.
    EXPECT_EQ(unsent.TakeDelivered(), std::vector<Operation>{debounce});
    EXPECT_TRUE(unsent.TakeDelivered().empty()) << "told once";
    EXPECT_EQ(unsent.Kept(kProduct, kProfile), std::vector<Operation>{sleep});
}

TEST_F(UnsentChangesTest, AnAcknowledgedNewerValueRetiresTheOlderKeptOne) {
    UnsentChanges unsent = Fresh();
    Send(unsent, Operation{Kind::kDebounce, 0, 9, {}}, kTaskSendDebounce, TaskOutcome::kNotAcknowledged);
    Send(unsent, Operation{Kind::kDebounce, 0, 3, {}}, kTaskSendDebounce, TaskOutcome::kAcknowledged);
    // The acknowledged 3 retires the kept 9 of the same kind. Nothing is delivered, because 9
    // itself never reached the mouse.
    EXPECT_TRUE(unsent.Kept(kProduct, kProfile).empty()) << "a later read-back must not bring 9 back";
    EXPECT_TRUE(unsent.TakeDelivered().empty());
}

TEST_F(UnsentChangesTest, OnlyTheRunThatStartedAfterAChangeCoversIt) {
    UnsentChanges unsent = Fresh();
    const Operation first{Kind::kDpiValue, 0, 800, {}};
    const Operation second{Kind::kDpiValue, 1, 1600, {}};
    unsent.Track(kProduct, kProfile, first, kTaskSendDpiStages);
    unsent.TaskStarted(kTaskSendDpiStages);
    // Stored while the first send runs: its own task sends it.
    unsent.Track(kProduct, kProfile, second, kTaskSendDpiStages);
    unsent.TaskFinished(kTaskSendDpiStages, TaskOutcome::kAcknowledged, kProduct, kProfile);
    unsent.TaskStarted(kTaskSendDpiStages);
    unsent.TaskFinished(kTaskSendDpiStages, TaskOutcome::kNotAcknowledged, kProduct, kProfile);
    EXPECT_EQ(unsent.Kept(kProduct, kProfile), std::vector<Operation>{second});
}

TEST_F(UnsentChangesTest, WritingTheWholeProfileOrAFactoryResetDeliversEverything) {
    struct Case {
        int code;
        int profile_written;
        std::size_t left;  // of one change in each of profiles 1 and 2
    };
    // Writing all settings clears only the profile written, which leaves 1 change in either case;
    // a factory reset clears both profiles and leaves 0.
    for (const Case& c : {Case{kTaskWriteAllSettings, 1, 1}, Case{kTaskWriteAllSettings, 2, 1},
                          Case{kTaskFactoryReset, 1, 0}}) {
        // The file is removed so each case starts empty instead of from the previous case's file.
        std::filesystem::remove(File());
        UnsentChanges unsent = Fresh();
        unsent.Keep(kProduct, 1, {Operation{Kind::kDebounce, 0, 9, {}}});
        unsent.Keep(kProduct, 2, {Operation{Kind::kDebounce, 0, 5, {}}});
        unsent.TaskStarted(c.code);
        unsent.TaskFinished(c.code, TaskOutcome::kAcknowledged, kProduct, c.profile_written);
        EXPECT_EQ(unsent.Kept(kProduct, 1).size() + unsent.Kept(kProduct, 2).size(), c.left) << c.code;
        EXPECT_EQ(unsent.Kept(kProduct, c.profile_written).size(), 0u) << c.code;
    }
}

TEST_F(UnsentChangesTest, WhatAReadBackOverwroteBeforeItsTaskRanIsRestoredAndKeptAtStop) {
    const Operation kept{Kind::kDebounce, 0, 9, {}};
    const Operation waiting{Kind::kDpiValue, 0, 1600, {}};
    const Operation other_profile{Kind::kSleep, 0, 12, {}};
    {
        UnsentChanges unsent = Fresh();
        unsent.Keep(kProduct, kProfile, {kept});
        unsent.Track(kProduct, kProfile, waiting, kTaskSendDpiStages);
        unsent.Track(kProduct, kProfile + 1, other_profile, kTaskSendPower);
        // Gives the kept change, then the tracked one that has not started, for this profile only;
        // the other profile's sleep change is left out.
        EXPECT_EQ(unsent.ToRestore(kProduct, kProfile), (std::vector<Operation>{kept, waiting}));
        unsent.KeepUnstarted();  // the worker stopped before either task ran
    }
    UnsentChanges unsent = Fresh();
    // KeepUnstarted turned the tracked but never-started changes of both profiles into kept ones
    // in the file.
    EXPECT_EQ(unsent.Kept(kProduct, kProfile), (std::vector<Operation>{kept, waiting}));
    EXPECT_EQ(unsent.Kept(kProduct, kProfile + 1), std::vector<Operation>{other_profile});
}

// The controller: a change made while the mouse is away behind its receiver
// survives the read-back that follows its return and reaches the mouse.
class UnsentReadBackTest : public AppFixture {};

TEST_F(UnsentReadBackTest, ReadBackAfterTheMouseReturnsDoesNotOverwriteAChangeItNeverTook) {
    StartConnected(kW1, false, true);
    Mouse(kW1).SetMousePower(false);
    ASSERT_TRUE(view.WaitForLine("Lost 101"));
    Idle();

    ASSERT_TRUE(Actions().SetDebounce(9));
    ASSERT_TRUE(WaitForTask(kTaskSendDebounce, TaskOutcome::kNotAcknowledged));
    // The stage the page shows becomes the stored one before the read-back;
    // the mouse is still on its own.
    constexpr int kStage = kMouseStageIndex - 1;
    ASSERT_TRUE(Actions().SetDpiActiveStage(kStage));
    ASSERT_TRUE(WaitForTask(kTaskSendDpiStages, TaskOutcome::kNotAcknowledged));
    Idle();
    // The two are the debounce and the DPI stage, neither acknowledged while the mouse was off.
    ASSERT_EQ(controller->Unsent().Kept(kW1, controller->CurrentProfile()).size(), 2u);
    // The simulated mouse still holds kMouseDebounce in the same byte that is later expected to
    // read 9.
    EXPECT_EQ(Mouse(kW1).State().PayloadOf(0x07)[3], kMouseDebounce);

    Mouse(kW1).SetMousePower(true);
    ASSERT_TRUE(view.WaitForLine("Connected 101 1"));
    ASSERT_TRUE(WaitForTask(kTaskSendDebounce, TaskOutcome::kAcknowledged));
    ASSERT_TRUE(WaitForTask(kTaskSendDpiStages, TaskOutcome::kAcknowledged));
    Idle();
    EXPECT_EQ(Key(store::config_key::kButtonRespondTime), "9");
    EXPECT_EQ(Mouse(kW1).State().PayloadOf(0x07)[3], 9);
    EXPECT_EQ(Key(store::config_key::kDpiIndex), std::to_string(kStage));
    EXPECT_EQ(Mouse(kW1).State().PayloadOf(0x03)[0] >> 4, kStage);  // high nibble: the active stage
    // Once both sends are acknowledged, nothing is left kept for the profile.
    EXPECT_TRUE(controller->Unsent().Kept(kW1, controller->CurrentProfile()).empty());
}

}  // namespace
}  // namespace mousedeck::app::test
