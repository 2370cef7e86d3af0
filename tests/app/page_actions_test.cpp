/*
 * Checks the page actions that change mouse settings. Each accepted value is stored under a config
 * key of the active profile, queued as a task, and written to the simulated mouse. Out-of-range
 * values are refused before any of that happens. Table-driven cases pair an action with its key,
 * task code, command byte and the payload byte it must produce. Further tests cover values stored
 * without sending, stage-count clamping, macro transfer on binding, and resets that ask before
 * applying defaults.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/task_code.h"
#include "app_fixture.h"
#include "protocol/button_slots.h"
#include "store/config_defaults.h"
#include "store/settings_database.h"

namespace mousedeck::app::test {
namespace {

namespace key = store::config_key;

class PageActionsTest : public AppFixture {
protected:
    void SetUp() override { StartConnected(kW1); }
};

// One row per action: the config key and its stored text, the task code expected to be
// acknowledged, and the byte expected at payload_index of the mouse's stored payload for command.
struct SettingCase {
    const char* name;
    std::function<bool(PageActions&)> action;
    std::string key;
    std::string stored;
    int task;
    uint8_t command;  // the set command whose stored payload is checked
    int payload_index;
    uint8_t payload;
};

// Each change is stored in the current profile, queued as its task, and
// lands in the mouse's payload as that command's encoding.
TEST_F(PageActionsTest, SettingsAreStoredThenSent) {
    // A DPI stage value is encoded as value / 50 - 1 at payload index 1 + 4 * stage, so stage 2 at
    // 2000 gives 39 at index 9. Sensor flag 8 sets payload byte 1 to 1. Flag 16 is stored as "16"
    // but leaves that byte at 0.
    const std::vector<SettingCase> cases = {
        {"report rate 125 Hz", [](PageActions& a) { return a.SetReportRate(8); }, "report_rate", "8", 11,
         0x02, 0, 8},
        {"lift-off 2 mm", [](PageActions& a) { return a.SetLiftOff(2); }, "liftoff_height", "2", 12, 0x06, 0,
         2},
        {"sensor bit 8", [](PageActions& a) { return a.SetSensorFlags(8); }, "sensor_flag", "8", 12, 0x06, 1,
         1},
        {"sensor bit 16 stays local", [](PageActions& a) { return a.SetSensorFlags(16); }, "sensor_flag",
         "16", 12, 0x06, 1, 0},
        {"sleep ten minutes", [](PageActions& a) { return a.SetSleepTime(60); }, "sleep_light", "60", 13,
         0x07, 0, 60},
        {"no wake on move", [](PageActions& a) { return a.SetWakeOnMove(false); }, "move_wakeup", "0", 13,
         0x07, 1, 0},
        {"lights on while moving", [](PageActions& a) { return a.SetLightsOffOnMove(false); },
         "move_closelight", "0", 13, 0x07, 2, 0},
        {"debounce 20 ms", [](PageActions& a) { return a.SetDebounce(20); }, "button_respondtime", "20", 14,
         0x07, 3, 20},
        {"stage 2 value", [](PageActions& a) { return a.SetDpiStageValue(2, 2000); }, "dpi_group2_value",
         "2000", 9, 0x03, 9, 2000 / 50 - 1},
        {"stage 1 colour", [](PageActions& a) { return a.SetDpiStageColour(1, 0x4080FF); }, "dpi_group1_rgb",
         std::to_string(0x4080FF), 10, 0x04, 3, 0xFF},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the view for each case makes the SaveWait count below belong to this case
        // alone.
        view.Clear();
        ASSERT_TRUE(c.action(Actions()));
        EXPECT_EQ(Key(c.key), c.stored);
        ASSERT_TRUE(WaitForTask(c.task, TaskOutcome::kAcknowledged));
        Idle();
        const auto writes = TakeWrites(kW1);
        // Exactly one frame per change, carrying the case's command byte at index 1.
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0][1], c.command);
        EXPECT_EQ(Mouse(kW1).State().PayloadOf(c.command)[static_cast<std::size_t>(c.payload_index)],
                  c.payload);
        EXPECT_EQ(view.Count("SaveWait"), 1);
    }
}

// Values no frame can carry are refused before anything is stored or queued.
TEST_F(PageActionsTest, ValuesNoFrameCanCarryAreRefused) {
    // Covers both ends of several ranges (debounce 21 and -1, stage count 0 and 7), unsupported
    // codes, a colour over 24 bits, key code 21, and the store-only variants.
    const std::vector<std::pair<const char*, std::function<bool(PageActions&)>>> cases = {
        {"report-rate code 3", [](PageActions& a) { return a.SetReportRate(3); }},
        {"lift-off 3", [](PageActions& a) { return a.SetLiftOff(3); }},
        {"sensor bit 1", [](PageActions& a) { return a.SetSensorFlags(1); }},
        {"sleep 256", [](PageActions& a) { return a.SetSleepTime(256); }},
        {"debounce 21", [](PageActions& a) { return a.SetDebounce(21); }},
        {"debounce -1", [](PageActions& a) { return a.SetDebounce(-1); }},
        {"stage 6", [](PageActions& a) { return a.SetDpiStageValue(6, 800); }},
        {"stage value 0", [](PageActions& a) { return a.SetDpiStageValue(0, 0); }},
        {"count 0", [](PageActions& a) { return a.SetDpiStageCount(0); }},
        {"count 7", [](PageActions& a) { return a.SetDpiStageCount(7); }},
        {"active stage -1", [](PageActions& a) { return a.SetDpiActiveStage(-1); }},
        {"colour beyond 24 bits", [](PageActions& a) { return a.SetDpiStageColour(0, 0x1000000); }},
        {"effect 6", [](PageActions& a) { return a.SetLightingEffect(6); }},
        {"brightness 5", [](PageActions& a) { return a.SetLightingBrightness(5); }},
        {"speed -1", [](PageActions& a) { return a.SetLightingSpeed(-1); }},
        {"colour slot 7", [](PageActions& a) { return a.SetLightingColour(7, 0xFF); }},
        {"key code 21", [](PageActions& a) { return a.SetButtonBinding({.key_code = 21, .macro_type = 9}); }},
        {"stored debounce 21", [](PageActions& a) { return a.StoreDebounce(21); }},
        {"stored stage 6", [](PageActions& a) { return a.StoreDpiStageValue(6, 800); }},
        {"stored stage value 0", [](PageActions& a) { return a.StoreDpiStageValue(1, 0); }},
    };
    // Bindings are snapshotted so the refused binding can be shown to have stored nothing.
    const auto before = Db().ListBindings(1);
    for (const auto& [name, action] : cases) {
        EXPECT_FALSE(action(Actions())) << name;
    }
    // The checks run only after every case, showing that no view call, no write and no stored
    // change came from any of them.
    Idle();
    EXPECT_TRUE(view.Calls().empty());
    EXPECT_TRUE(TakeWrites(kW1).empty());
    // The report rate still equals the fixture's kMouseReportRate.
    EXPECT_EQ(Key(key::kReportRate), std::to_string(kMouseReportRate));
    EXPECT_EQ(Db().ListBindings(1), before);
}

// A value still changing (a field being typed in, a slider being dragged)
// is stored and reaches the mouse with the next command of its kind.
TEST_F(PageActionsTest, StoredOnlyValuesGoWithTheNextCommand) {
    // Store-only actions write the key but queue nothing, so no frame and no SaveWait appear.
    ASSERT_TRUE(Actions().StoreDpiStageValue(1, 3200));
    ASSERT_TRUE(Actions().StoreDebounce(7));
    Idle();
    EXPECT_EQ(Key("dpi_group1_value"), "3200");
    EXPECT_EQ(Key(key::kButtonRespondTime), "7");
    EXPECT_TRUE(TakeWrites(kW1).empty()) << "nothing is sent while the value changes";
    EXPECT_EQ(view.Count("SaveWait"), 0);

    // Sending stage 0 carries the stored stage 1 value in the same 0x03 payload: 3200 / 50 - 1 =
    // 63 at index 1 + 4 * 1 = 5.
    ASSERT_TRUE(Actions().SetDpiStageValue(0, 800));  // the next stage command carries both
    Idle();
    const auto payload = Mouse(kW1).State().PayloadOf(0x03);
    EXPECT_EQ(payload[1 + 4 * 1], 3200 / 50 - 1);
}

TEST_F(PageActionsTest, LoweringTheStageCountKeepsTheActiveStageInside) {
    ASSERT_TRUE(Actions().SetDpiActiveStage(5));
    Idle();
    TakeWrites(kW1);
    view.Clear();
    // Active stage 5 is outside the new count of 3, so the index is clamped to the last stage, 2.
    // Both changes go out in a single task, as the one "Task " line confirms.
    ASSERT_TRUE(Actions().SetDpiStageCount(3));
    EXPECT_EQ(Key(key::kDpiCount), "3");
    EXPECT_EQ(Key(key::kDpiIndex), "2");
    ASSERT_TRUE(WaitForTask(app::kTaskSendDpiStages, TaskOutcome::kAcknowledged));
    Idle();
    EXPECT_EQ(view.CountPrefix("Task "), 1);
    // The stage byte 0x23 carries both numbers, index 2 and count 3.
    EXPECT_EQ(Mouse(kW1).State().StageByte(), 0x23);
    EXPECT_EQ(controller->ShownStages().count, 3);
    EXPECT_EQ(controller->ShownStages().index, 2);
}

TEST_F(PageActionsTest, ChoosingTheShownStageAgainSendsNothing) {
    // Choosing the index already shown produces no view call at all; a different index yields one
    // task line and one DPI popup.
    const int shown = controller->ShownStages().index;
    ASSERT_TRUE(Actions().SetDpiActiveStage(shown));
    Idle();
    EXPECT_TRUE(view.Calls().empty());
    ASSERT_TRUE(Actions().SetDpiActiveStage(shown == 0 ? 1 : 0));
    Idle();
    EXPECT_EQ(view.CountPrefix("Task 9 "), 1);
    EXPECT_EQ(view.CountPrefix("DpiPopup "), 1);
}

// A button given a macro has its macro data sent before the button
// functions; later changes send the functions only.
TEST_F(PageActionsTest, AMacroIsSentOnceWhenItIsAssigned) {
    const int macro = Db().AddMacro("Greeting");
    ASSERT_GT(macro, 0);
    // Press A, 50 ms, release A (Windows virtual key 0x41).
    ASSERT_TRUE(Db().AddMacroRecords(
        std::vector<store::MacroRecord>{{.macro_id = macro, .type = 2, .record_index = 0, .value = 0x41},
                                        {.macro_id = macro, .type = 1, .record_index = 1, .value = 50},
                                        {.macro_id = macro, .type = 3, .record_index = 2, .value = 0x41}}));

    ASSERT_TRUE(Actions().SetButtonBinding(
        {.key_code = 3, .macro_type = static_cast<int>(protocol::Family::kMacro), .macro_value = macro}));
    ASSERT_TRUE(WaitForTask(app::kTaskSendButtons, TaskOutcome::kAcknowledged));
    Idle();
    const auto writes = TakeWrites(kW1);
    // Two writes: command 0x08 with the macro, then 0x09 with the button functions.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0][1], 0x08);
    EXPECT_EQ(writes[1][1], 0x09);
    const auto state = Mouse(kW1).State();
    ASSERT_TRUE(state.macros.contains(3));
    // The press entry carries the 50 ms delay as 0x32, the release carries 0x01, and key A appears
    // as HID usage 0x04 in both.
    EXPECT_EQ(state.macros.at(3), (Bytes{0x30, 0x32, 0x00, 0x04, 0xB0, 0x01, 0x00, 0x04}));
    // Key 3's slot starts at byte 9, three bytes per key.
    EXPECT_EQ(state.PayloadOf(0x09)[9], 0x90) << "key 3's slot names the macro";

    // Resetting the button removes its binding row and sends only the 0x09 functions, not the
    // macro again.
    ASSERT_TRUE(Actions().ResetButton(3));
    ASSERT_TRUE(WaitForTask(app::kTaskSendButtons, TaskOutcome::kAcknowledged, 2));
    Idle();
    EXPECT_EQ(TakeCommands(kW1), std::vector<int>{0x09});
    EXPECT_TRUE(Db().ListBindings(1).empty());
    EXPECT_EQ(Mouse(kW1).State().PayloadOf(0x09)[9], 0x10) << "back to the backward button";
}

TEST_F(PageActionsTest, ReportRateResetTakesTheProductDefault) {
    // The reset writes "1" to both the wired and wireless report-rate keys, and the mouse's 0x02
    // payload follows.
    ASSERT_TRUE(Actions().ResetReportRate());
    EXPECT_EQ(Key(key::kReportRate), "1");
    EXPECT_EQ(Key(key::kReportRateWireless), "1");
    ASSERT_TRUE(WaitForTask(app::kTaskSendReportRate, TaskOutcome::kAcknowledged));
    EXPECT_EQ(Mouse(kW1).State().PayloadOf(0x02)[0], 1);
}

TEST_F(PageActionsTest, DpiResetAsksThenAppliesTheDefaultsAndSendsBoth) {
    ASSERT_TRUE(Actions().SetDpiStageValue(0, 1000));
    Idle();
    TakeWrites(kW1);
    view.Clear();
    // The reset first asks through the view. Once accepted, the reset task writes stage 0 back to
    // 400 and the active index to 2, then sends 0x03 followed by 0x04.
    ASSERT_TRUE(Actions().ResetDpi());
    EXPECT_EQ(view.Count("Ask 253 258 ok-cancel"), 1);
    ASSERT_TRUE(WaitForTask(app::kTaskResetDpi, TaskOutcome::kAcknowledged));
    Idle();
    EXPECT_EQ(Key(store::DpiValueKey(0)), "400");
    EXPECT_EQ(Key(key::kDpiIndex), "2");
    EXPECT_EQ(TakeCommands(kW1), (std::vector<int>{0x03, 0x04}));
    EXPECT_EQ(view.Count("Refresh DpiArea"), 1);
}

}  // namespace
}  // namespace mousedeck::app::test
