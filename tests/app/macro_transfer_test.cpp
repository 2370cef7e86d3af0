#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "app/task_code.h"
#include "app_fixture.h"
#include "protocol/button_slots.h"
#include "store/settings_database.h"

namespace mousedeck::app::test {
namespace {

constexpr int kMacro = static_cast<int>(protocol::Family::kMacro);
// A task code the controller has no routine for.
constexpr int kHoldCode = 7;

// Keeps the worker inside a routine until released, so that whatever the
// test does meanwhile queues up behind it, as clicks do while the mouse
// answers slowly.
class BusyWorker {
public:
    explicit BusyWorker(ApplicationController& controller) : released_(release_.get_future().share()) {
        std::future<void> inside = entered_.get_future();
        controller.RegisterTaskRoutine(kHoldCode, [this, released = released_] {
            entered_.set_value();
            released.wait();
        });
        EXPECT_TRUE(controller.PushTask(kHoldCode));
        EXPECT_EQ(inside.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    }
    ~BusyWorker() { Release(); }
    BusyWorker(const BusyWorker&) = delete;
    BusyWorker& operator=(const BusyWorker&) = delete;

    void Release() {
        if (!done_) {
            done_ = true;
            release_.set_value();
        }
    }

private:
    std::promise<void> entered_;
    std::promise<void> release_;
    std::shared_future<void> released_;
    bool done_ = false;
};

// The macro stream the mouse keeps for "press, 50 ms, release" of one key:
// the press carries the 50 ms, the release the minimum of 1 ms.
Bytes Tap(uint8_t usage) {
    return {0x30, 0x32, 0x00, usage, 0xB0, 0x01, 0x00, usage};
}

std::vector<store::MacroRecord> TapRecords(int virtual_key) {
    return {{.type = 2, .record_index = 0, .value = virtual_key},
            {.type = 1, .record_index = 1, .value = 50},
            {.type = 3, .record_index = 2, .value = virtual_key}};
}

// Windows virtual keys A..D and their HID usages.
constexpr int kKeyA = 0x41;
constexpr int kKeyB = 0x42;
constexpr int kKeyC = 0x43;
constexpr int kKeyD = 0x44;
constexpr uint8_t kUsageA = 0x04;
constexpr uint8_t kUsageB = 0x05;
constexpr uint8_t kUsageC = 0x06;
constexpr uint8_t kUsageD = 0x07;

store::ButtonBinding MacroBinding(int key_code, int macro_id, int profile = 0) {
    return {.profile = profile, .key_code = key_code, .macro_type = kMacro, .macro_value = macro_id};
}

class MacroTransferTest : public AppFixture {
protected:
    void SetUp() override { StartConnected(kW1); }

    int AddTapMacro(const std::string& name, int virtual_key) {
        const int id = Db().AddMacro(name);
        EXPECT_GT(id, 0);
        std::vector<store::MacroRecord> records = TapRecords(virtual_key);
        for (store::MacroRecord& record : records) {
            record.macro_id = id;
        }
        EXPECT_TRUE(Db().AddMacroRecords(records));
        return id;
    }

    // Bound through the button page, and sent; what that wrote is forgotten.
    void Assign(int key_code, int macro_id) {
        ASSERT_TRUE(Actions().SetButtonBinding(MacroBinding(key_code, macro_id)));
        Idle();
        TakeWrites(kW1);
        view.Clear();
    }

    int Tasks(int code) { return view.Count(RecordingUserView::TaskLine(code, TaskOutcome::kAcknowledged)); }

    // Slot bytes of `key_code` in the button functions the mouse holds.
    Bytes SlotOnMouse(int key_code) {
        const sim::Payload payload = Mouse(kW1).State().PayloadOf(0x09);
        const auto first = payload.begin() + 3 * key_code;
        return Bytes(first, first + 3);
    }
};

// Two buttons given macros before the worker gets to the first transfer:
// both macros reach the mouse, in the order they were assigned, and every
// transfer ends with the button functions.
TEST_F(MacroTransferTest, MacrosAssignedWhileTheWorkerIsBusyAllReachTheMouse) {
    const int a = AddTapMacro("A", kKeyA);
    const int b = AddTapMacro("B", kKeyB);
    {
        BusyWorker busy(*controller);
        ASSERT_TRUE(Actions().SetButtonBinding(MacroBinding(3, a)));
        ASSERT_TRUE(Actions().SetButtonBinding(MacroBinding(4, b)));
        ASSERT_TRUE(Actions().SetButtonBinding(MacroBinding(3, a)));  // again: sent once
    }
    ASSERT_TRUE(WaitForTask(kTaskSendButtons, TaskOutcome::kAcknowledged, 3));
    Idle();

    const auto writes = TakeWrites(kW1);
    ASSERT_EQ(writes.size(), 5u);
    EXPECT_EQ((std::vector<int>{writes[0][1], writes[1][1], writes[2][1], writes[3][1], writes[4][1]}),
              (std::vector<int>{0x08, 0x08, 0x09, 0x09, 0x09}));
    EXPECT_EQ(writes[0][5], 3) << "key 3's macro goes first";
    EXPECT_EQ(writes[1][5], 4);
    const auto macros = Mouse(kW1).State().macros;
    ASSERT_TRUE(macros.contains(3));
    ASSERT_TRUE(macros.contains(4));
    EXPECT_EQ(macros.at(3), Tap(kUsageA));
    EXPECT_EQ(macros.at(4), Tap(kUsageB));
    EXPECT_EQ(SlotOnMouse(3), (Bytes{0x90, 0x23, 0x01}));
    EXPECT_EQ(SlotOnMouse(4), (Bytes{0x90, 0x24, 0x01}));
}

// A profile switch gives the mouse the macros of the new profile's buttons
// (those whose slots reach the mouse) before their functions; switching
// back gives the first profile's macro back.
TEST_F(MacroTransferTest, AProfileSwitchSendsTheMacrosOfTheNewProfile) {
    const int a = AddTapMacro("A", kKeyA);
    const int b = AddTapMacro("B", kKeyB);
    const int c = AddTapMacro("C", kKeyC);
    Assign(3, a);
    ASSERT_GT(Db().SaveBinding(MacroBinding(4, c, 2)), 0);
    ASSERT_GT(Db().SaveBinding(MacroBinding(3, b, 2)), 0);
    ASSERT_GT(Db().SaveBinding(MacroBinding(12, a, 2)), 0);  // composed, never sent
    ASSERT_GT(Db().SaveBinding({.profile = 2, .key_code = 2, .macro_type = 9, .macro_value = 1}), 0);

    ASSERT_TRUE(Actions().MakeProfileActive(2));
    ASSERT_TRUE(WaitForTask(kTaskWriteAllSettings, TaskOutcome::kAcknowledged));
    Idle();
    auto writes = TakeWrites(kW1);
    ASSERT_EQ(writes.size(), 9u);
    EXPECT_EQ(writes[0][1], 0x08);
    EXPECT_EQ(writes[0][5], 3);
    EXPECT_EQ(writes[1][1], 0x08);
    EXPECT_EQ(writes[1][5], 4);
    EXPECT_EQ(writes[2][1], 0x09);
    auto macros = Mouse(kW1).State().macros;
    EXPECT_EQ(macros.at(3), Tap(kUsageB));
    EXPECT_EQ(macros.at(4), Tap(kUsageC));
    EXPECT_FALSE(macros.contains(12));
    EXPECT_EQ(SlotOnMouse(2), (Bytes{0x60, 0x00, 0x00}));

    ASSERT_TRUE(Actions().MakeProfileActive(1));
    ASSERT_TRUE(WaitForTask(kTaskWriteAllSettings, TaskOutcome::kAcknowledged, 2));
    Idle();
    writes = TakeWrites(kW1);
    ASSERT_EQ(writes.size(), 8u);
    EXPECT_EQ(writes[0][1], 0x08);
    EXPECT_EQ(writes[1][1], 0x09);
    EXPECT_EQ(Mouse(kW1).State().macros.at(3), Tap(kUsageA));
    EXPECT_EQ(SlotOnMouse(4), (Bytes{0x10, 0x10, 0x00})) << "key 4 plays no macro in profile 1";
}

// New records and play settings of a macro the current profile's buttons
// play reach every such button; changes made before the worker runs the
// transfer are sent together, once.
TEST_F(MacroTransferTest, ChangesToABoundMacroAreSentOnceForEachOfItsButtons) {
    const int a = AddTapMacro("A", kKeyA);
    const int b = AddTapMacro("B", kKeyB);
    Assign(3, a);
    Assign(6, a);
    Assign(4, b);
    {
        BusyWorker busy(*controller);
        ASSERT_TRUE(Actions().SetMacroRecords(a, TapRecords(kKeyC)));
        ASSERT_TRUE(Actions().SetMacroRecords(a, TapRecords(kKeyD)));
        ASSERT_TRUE(Actions().SetMacroSettings({.macro_id = a, .play_type = 0, .play_times = 3}));
    }
    ASSERT_TRUE(WaitForTask(kTaskSendButtons, TaskOutcome::kAcknowledged));
    Idle();

    EXPECT_EQ(Tasks(kTaskSendButtons), 1);
    const auto writes = TakeWrites(kW1);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0][1], 0x08);
    EXPECT_EQ(writes[0][5], 3);
    EXPECT_EQ(writes[1][1], 0x08);
    EXPECT_EQ(writes[1][5], 6);
    EXPECT_EQ(writes[2][1], 0x09);
    const auto macros = Mouse(kW1).State().macros;
    EXPECT_EQ(macros.at(3), Tap(kUsageD));
    EXPECT_EQ(macros.at(6), Tap(kUsageD));
    EXPECT_EQ(macros.at(4), Tap(kUsageB)) << "the other macro is not sent again";
    EXPECT_EQ(SlotOnMouse(3), (Bytes{0x90, 0x23, 0x03}));
    EXPECT_EQ(SlotOnMouse(6), (Bytes{0x90, 0x26, 0x03}));
    EXPECT_EQ(Db().GetMacro(a)->name, "A");
    const auto records = Db().ListMacroRecords(a);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].value, kKeyD);
    EXPECT_EQ(records[2].record_index, 2);
}

// A change no button of the current profile can play sends nothing; it is
// stored all the same.
TEST_F(MacroTransferTest, ChangesNoCurrentButtonPlaysSendNothing) {
    const int bound = AddTapMacro("Bound", kKeyA);
    const int elsewhere = AddTapMacro("Elsewhere", kKeyA);
    const int local = AddTapMacro("Local", kKeyA);
    const int loose = AddTapMacro("Loose", kKeyA);
    Assign(3, bound);
    ASSERT_GT(Db().SaveBinding(MacroBinding(3, elsewhere, 2)), 0);
    ASSERT_GT(Db().SaveBinding(MacroBinding(12, local, 1)), 0);

    struct Case {
        const char* name;
        std::function<bool(PageActions&)> change;
        std::function<bool()> stored;
    };
    const std::vector<Case> cases = {
        {"bound in another profile",
         [&](PageActions& p) { return p.SetMacroRecords(elsewhere, TapRecords(kKeyB)); },
         [&] { return Db().ListMacroRecords(elsewhere)[0].value == kKeyB; }},
        {"bound to a key whose slot stays local",
         [&](PageActions& p) { return p.SetMacroRecords(local, TapRecords(kKeyB)); },
         [&] { return Db().ListMacroRecords(local)[0].value == kKeyB; }},
        {"bound nowhere", [&](PageActions& p) { return p.SetMacroRecords(loose, TapRecords(kKeyB)); },
         [&] { return Db().ListMacroRecords(loose)[0].value == kKeyB; }},
        {"delay settings only",
         [&](PageActions& p) {
             return p.SetMacroSettings(
                 {.macro_id = bound, .play_type = 0, .play_times = 1, .delay_type = 2, .delay_time = 30});
         },
         [&] { return Db().GetMacro(bound)->delay_time == 30; }},
        {"deleting a macro no button plays", [&](PageActions& p) { return p.DeleteMacro(loose); },
         [&] { return !Db().GetMacro(loose).has_value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.change(Actions()));
        Idle();
        EXPECT_TRUE(c.stored());
        EXPECT_TRUE(TakeWrites(kW1).empty());
        EXPECT_TRUE(view.Calls().empty());
    }
    EXPECT_FALSE(Actions().SetMacroRecords(loose, TapRecords(kKeyB))) << "deleted";
    EXPECT_FALSE(Actions().SetMacroSettings({.macro_id = loose, .play_times = 2}));
    EXPECT_FALSE(Actions().DeleteMacro(loose));
    Idle();
    EXPECT_TRUE(view.Calls().empty());
}

// Deleting a macro gives its buttons their default function back in every
// profile, and the mouse the current profile's functions; buttons of other
// macros keep theirs.
TEST_F(MacroTransferTest, DeletingAMacroFreesItsButtonsInEveryProfile) {
    const int gone = AddTapMacro("Gone", kKeyA);
    const int kept = AddTapMacro("Kept", kKeyB);
    Assign(3, gone);
    Assign(6, gone);
    Assign(4, kept);
    ASSERT_GT(Db().SaveBinding(MacroBinding(5, gone, 2)), 0);
    ASSERT_GT(Db().SaveBinding(MacroBinding(3, kept, 2)), 0);

    ASSERT_TRUE(Actions().DeleteMacro(gone));
    EXPECT_FALSE(Db().GetMacro(gone).has_value());
    EXPECT_TRUE(Db().ListMacroRecords(gone).empty());
    EXPECT_EQ(Db().ListBindings(1), (std::vector<store::ButtonBinding>{*Db().GetBinding(1, 4)}));
    const auto second = Db().ListBindings(2);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].key_code, 3);
    EXPECT_EQ(second[0].macro_value, kept);
    ASSERT_TRUE(WaitForTask(kTaskSendButtons, TaskOutcome::kAcknowledged));
    Idle();

    EXPECT_EQ(TakeCommands(kW1), std::vector<int>{0x09});
    EXPECT_EQ(SlotOnMouse(3), (Bytes{0x10, 0x08, 0x00})) << "the backward button again";
    EXPECT_EQ(SlotOnMouse(6), (Bytes{0x00, 0x00, 0x00}));
    EXPECT_EQ(SlotOnMouse(4), (Bytes{0x90, 0x24, 0x01}));
    EXPECT_EQ(view.Count("Refresh Buttons"), 1);
}

}  // namespace
}  // namespace mousedeck::app::test
