/*
 * Checks what DeviceDiscovery::OnDeviceCardChosen does when a product card is chosen, using the
 * DiscoveryFixture's simulated mice. Each case plugs the two products' cable and receiver and runs
 * RefreshAndSelect. It then clears the recorded view calls and tasks, chooses a card, and compares
 * three things: the view calls, the queued task codes, and the current type held by the state, the
 * manager and the settings file. CardSwitchTest checks that choosing another product reopens that
 * product's database and description, and that choosing the current product again reloads nothing.
 */
#include <gtest/gtest.h>

#include "app/task_code.h"
#include "discovery_fixture.h"

namespace mousedeck::discovery::test {
namespace {

// One row of the table: which W1 and C2 connections are plugged, which card is chosen, and the
// expected calls, tasks and current type.
struct ChoiceCase {
    const char* label;
    bool w1_cable;
    bool w1_receiver;
    bool c2_cable;
    int chosen;
    std::vector<std::string> calls;
    std::vector<int> tasks;
    int current_after;  // current and saved type afterwards
};

class CardChoiceTest : public DiscoveryFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(CardChoiceTest, OpensThePagesOfAnIdentifiedMouseOnly) {
    const ChoiceCase& c = GetParam();
    Plug(kW1, c.w1_cable, c.w1_receiver);
    Plug(kC2, c.c2_cable, false);
    discovery.RefreshAndSelect();
    // Clearing after the refresh leaves only what the card choice itself causes in the recordings.
    view.Clear();
    ClearTasks();

    discovery.OnDeviceCardChosen(c.chosen);

    EXPECT_EQ(view.Calls(), c.calls);
    EXPECT_EQ(Tasks(), c.tasks);
    EXPECT_EQ(state.CurrentDeviceType(), c.current_after);
    EXPECT_EQ(manager.CurrentDeviceType(), c.current_after);
    EXPECT_EQ(SavedType(), c.current_after);
}

// When W1 has neither cable nor receiver, choosing it only shows a message and the current type
// stays at kC2. A receiver-only W1 queues a read through the receiver, while a cable connection
// queues no task at all.
INSTANTIATE_TEST_SUITE_P(
    Cards, CardChoiceTest,
    ::testing::Values(
        ChoiceCase{"NotIdentifiedShowsTheMessageOnly", false, false, true, kW1, {"Message 57 56"}, {}, kC2},
        ChoiceCase{"ReceiverQueuesTheRead",
                   false,
                   true,
                   false,
                   kW1,
                   {"Caption 52", "DevicePages"},
                   {app::kTaskReadThroughReceiver},
                   kW1},
        ChoiceCase{"CableQueuesNothing", true, true, false, kW1, {"Caption 51", "DevicePages"}, {}, kW1},
        ChoiceCase{
            "OtherProductBecomesCurrent", true, false, true, kC2, {"Caption 51", "DevicePages"}, {}, kC2}),
    [](const auto& p) { return std::string(p.param.label); });

class CardSwitchTest : public DiscoveryFixture {};

TEST_F(CardSwitchTest, ChoosingAnotherProductLoadsItsDescriptionAndDatabase) {
    Plug(kC2, true, false);
    // The saved type 101 makes W1 current after the refresh, with W1's database open.
    ASSERT_EQ(discovery.RefreshAndSelect(), 0);
    ASSERT_EQ(state.CurrentProduct().device_attr, "demo_w1");
    ASSERT_EQ(DatabaseName(), "demo_w1_data1.db");
    ASSERT_TRUE(database.AddProfile({.name = "w1 profile"}));
    // Only the description calls made by the card choice are kept for the check below.
    description_view.calls.clear();

    discovery.OnDeviceCardChosen(kC2);

    EXPECT_EQ(state.CurrentProduct().device_attr, "demo_c2");
    EXPECT_EQ(DatabaseName(), "demo_c2_data1.db");
    EXPECT_TRUE(database.opened());
    EXPECT_TRUE(database.ListProfiles().empty()) << "the other product's settings are its own";
    EXPECT_FALSE(description_view.calls.empty());
    // Commands now go to the chosen product's interface.
    const auto selected = manager.SelectInterface();
    ASSERT_TRUE(selected);
    // 0x0003 is C2's cable product id, so the manager now talks to C2.
    EXPECT_EQ(selected->product_id, 0x0003);
}

TEST_F(CardSwitchTest, ChoosingTheCurrentProductAgainKeepsItsDatabaseOpen) {
    Plug(kC2, false, false);
    ASSERT_EQ(discovery.RefreshAndSelect(), 0);
    ASSERT_TRUE(database.AddProfile({.name = "kept"}));
    description_view.calls.clear();
    // kW1 is already current after the refresh, so this chooses the same product again.
    discovery.OnDeviceCardChosen(kW1);
    EXPECT_TRUE(description_view.calls.empty()) << "nothing to reload for the product already current";
    EXPECT_EQ(database.ListProfiles().size(), 1u);
}

}  // namespace
}  // namespace mousedeck::discovery::test
