#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include "app/task_code.h"
#include "app_fixture.h"
#include "store/settings_database.h"

namespace mousedeck::app::test {
namespace {

class CardChoiceThreadTest : public AppFixture {
protected:
    std::string OpenFile() { return std::filesystem::path(Db().path()).filename().string(); }
};

// A routine reads and stores the current product's settings in several
// steps (a read-back, a full write). A card clicked meanwhile must not put
// another product's database under it: the choice waits for the routine.
TEST_F(CardChoiceThreadTest, ACardChosenDuringARoutineTakesEffectAfterIt) {
    Start();
    ASSERT_TRUE(WaitForTask(app::kTaskFindAndRead, TaskOutcome::kAcknowledged));
    Idle();
    ASSERT_EQ(controller->CurrentDeviceType(), kW1);

    std::promise<void> began;
    std::promise<void> chosen;
    std::string file_before;
    std::string file_after;
    bool waited_in_vain = false;
    controller->RegisterTaskRoutine(app::kTaskCheckAppUpdate, [&, chosen_done = chosen.get_future().share()] {
        file_before = OpenFile();
        began.set_value();
        waited_in_vain = chosen_done.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
        file_after = OpenFile();
    });
    ASSERT_TRUE(controller->PushTask(app::kTaskCheckAppUpdate));
    ASSERT_EQ(began.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);

    view.Clear();
    controller->ChooseDeviceCard(kC2);
    chosen.set_value();
    Idle();

    EXPECT_FALSE(waited_in_vain) << "the card choice waited for the worker";
    EXPECT_EQ(file_before, "demo_w1_data1.db");
    EXPECT_EQ(file_after, file_before) << "the database changed under the routine";
    EXPECT_EQ(controller->CurrentDeviceType(), kC2);
    EXPECT_EQ(OpenFile(), "demo_c2_data1.db");
    EXPECT_EQ(view.Count("DevicePages"), 1);
    EXPECT_EQ(view.Count("Refresh Buttons"), 1);
}

}  // namespace
}  // namespace mousedeck::app::test
