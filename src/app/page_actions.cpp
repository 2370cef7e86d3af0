/*
 * Implements the page actions the GUI calls: each checks its input, stores the new value in the
 * current profile's database rows under page_mutex, records the change as an Operation and pushes
 * the worker task that sends it. Changes collect in staged_ through Track and are handed to the
 * unsent-changes list in Queue, together with the push. With replay_ set the same calls send
 * changes again without popups. Results report whether the store succeeded; StoreAndQueue pushes
 * its task even when the store failed.
 */
#include "app/page_actions.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "app/controller_state.h"
#include "app/operation.h"
#include "app/task_code.h"
#include "app/unsent_changes.h"
#include "app/user_view.h"
#include "devices/discovery/discovery_state.h"
#include "hid/task_worker.h"
#include "protocol/button_slots.h"
#include "protocol/lighting_frames.h"
#include "protocol/lighting_rows.h"
#include "protocol/profile_settings.h"
#include "protocol/value_codecs.h"
#include "store/config_defaults.h"
#include "store/profile_setup.h"
#include "store/settings_database.h"

namespace mousedeck::app {
namespace {

namespace key = store::config_key;

// 255 is the largest value one unsigned byte holds; sleep time is counted in units of 10 s.
constexpr int kMaxSleepUnits = 255;
// Only these three sensor bits may be set; SetSensorFlags refuses any other bit.
constexpr int kSensorBits = protocol::kSensorBit4 | protocol::kSensorBit8 | protocol::kSensorBit16;
// Colours are 0x00BBGGRR, so the top byte must be zero.
constexpr int kMaxColour = 0xFFFFFF;
// Light rows take colour slots 0 to 6.
constexpr int kColourSlots = 7;

// Stage indexes run from 0 to kMaxDpiStages - 1.
bool IsStage(int stage) {
    return stage >= 0 && stage < protocol::kMaxDpiStages;
}

}  // namespace

// Always answers true and takes no lock itself; most callers hold page_mutex around it. Each
// staged operation is tracked under the device type and profile that are current now.
bool PageActions::Queue(int task) {
    // After the store: a run of `task` that starts from now on sends it.
    for (const auto& [operation, code] : staged_) {
        context_.unsent.Track(context_.CurrentDeviceType(), context_.state.CurrentProfile(), operation, code);
    }
    // Cleared so each change is handed over once only.
    staged_.clear();
    context_.runner.Push(task);
    // Replays show no save-wait popup.
    if (!replay_ && context_.Description().options.show_save_tips) {
        context_.view.ShowSaveWait();
    }
    return true;
}

// Stores only: nothing is tracked, queued or shown, so the mouse gets the value only from a later
// send.
bool PageActions::Store(std::string_view key_name, int value) {
    const std::lock_guard lock(context_.page_mutex);
    return context_.db.SetConfigValue(context_.state.CurrentProfile(), key_name, std::to_string(value));
}

bool PageActions::StoreAndQueue(std::string_view key_name, int value, int task) {
    const std::lock_guard lock(context_.page_mutex);
    const bool stored =
        context_.db.SetConfigValue(context_.state.CurrentProfile(), key_name, std::to_string(value));
    // Queued whether or not the store succeeded; the result still reports the store.
    Queue(task);
    return stored;
}

// Changes wait in staged_ until the next Queue hands them over.
void PageActions::Track(const Operation& operation, int task) {
    staged_.emplace_back(operation, task);
}

// Any answer other than kSecondButton counts as consent.
bool PageActions::Ask(int title, int message) {
    return context_.view.AskMessageBox(title, message, MessageButtons::kOkCancel) !=
           MessageAnswer::kSecondButton;
}

// The code goes into both the wireless and the wired rate key; the result is true only when both
// stores succeed.
bool PageActions::SetReportRate(int code) {
    if (!protocol::IsReportRateCode(code)) {
        return false;
    }
    const std::lock_guard lock(context_.page_mutex);
    const int profile = context_.state.CurrentProfile();
    const bool stored = context_.db.SetConfigValue(profile, key::kReportRateWireless, std::to_string(code));
    Track({Operation::Kind::kReportRate, 0, code, {}}, kTaskSendReportRate);
    // StoreAndQueue is evaluated first, so the task is queued even when the wireless store failed.
    return StoreAndQueue(key::kReportRate, code, app::kTaskSendReportRate) && stored;
}

bool PageActions::ResetReportRate() {
    // The report-rate capability stays what the mouse reported: the
    // description's default is a rate code, not a capability.
    const auto defaults = context_.Defaults();
    const std::lock_guard lock(context_.page_mutex);
    // Without a default rate nothing is stored, but the task is still pushed with what is stored.
    if (!defaults || !defaults->report_rate) {
        Queue(app::kTaskSendReportRate);
        return false;
    }
    const int profile = context_.state.CurrentProfile();
    // The same default text goes to both keys.
    const bool wireless =
        context_.db.SetConfigValue(profile, key::kReportRateWireless, *defaults->report_rate);
    const bool wired = context_.db.SetConfigValue(profile, key::kReportRate, *defaults->report_rate);
    // An older rate that waits for the mouse must not come back after this.
    Track({Operation::Kind::kReportRate, 0, protocol::LoadConfigInt(context_.db, profile, key::kReportRate), {}},
          kTaskSendReportRate);
    Queue(app::kTaskSendReportRate);
    return wired && wireless;
}

// Only the two heights kLiftoffLow and kLiftoffHigh are accepted.
bool PageActions::SetLiftOff(int height) {
    if (height != protocol::kLiftoffLow && height != protocol::kLiftoffHigh) {
        return false;
    }
    Track({Operation::Kind::kLiftOff, 0, height, {}}, kTaskSendLiftOff);
    return StoreAndQueue(key::kLiftoffHeight, height, app::kTaskSendLiftOff);
}

bool PageActions::SetSensorFlags(int flags) {
    if ((flags & ~kSensorBits) != 0) {
        return false;
    }
    // Sensor flags share the lift-off task code with the height.
    Track({Operation::Kind::kSensor, 0, flags, {}}, kTaskSendLiftOff);
    return StoreAndQueue(key::kSensorFlag, flags, app::kTaskSendLiftOff);
}

bool PageActions::SetSleepTime(int units) {
    if (units < 0 || units > kMaxSleepUnits) {
        return false;
    }
    // Sleep, wake-on-move and lights-off-on-move all queue the power task.
    Track({Operation::Kind::kSleep, 0, units, {}}, kTaskSendPower);
    return StoreAndQueue(key::kSleepLight, units, app::kTaskSendPower);
}

bool PageActions::SetWakeOnMove(bool on) {
    Track({Operation::Kind::kWakeOnMove, 0, on ? 1 : 0, {}}, kTaskSendPower);
    return StoreAndQueue(key::kMoveWakeup, on ? 1 : 0, app::kTaskSendPower);
}

bool PageActions::SetLightsOffOnMove(bool on) {
    Track({Operation::Kind::kLightsOffOnMove, 0, on ? 1 : 0, {}}, kTaskSendPower);
    return StoreAndQueue(key::kMoveCloseLight, on ? 1 : 0, app::kTaskSendPower);
}

bool PageActions::SetDebounce(int ms) {
    if (ms < 0 || ms > protocol::kMaxDebounce) {
        return false;
    }
    Track({Operation::Kind::kDebounce, 0, ms, {}}, kTaskSendDebounce);
    return StoreAndQueue(key::kButtonRespondTime, ms, app::kTaskSendDebounce);
}

// Same range check as SetDebounce, but nothing is tracked or sent.
bool PageActions::StoreDebounce(int ms) {
    if (ms < 0 || ms > protocol::kMaxDebounce) {
        return false;
    }
    return Store(key::kButtonRespondTime, ms);
}

// Any positive DPI is stored; no upper limit is checked here.
bool PageActions::StoreDpiStageValue(int stage, int dpi) {
    if (!IsStage(stage) || dpi <= 0) {
        return false;
    }
    return Store(store::DpiValueKey(stage), dpi);
}

bool PageActions::SetDpiStageValue(int stage, int dpi) {
    if (!IsStage(stage) || dpi <= 0) {
        return false;
    }
    Track({Operation::Kind::kDpiValue, stage, dpi, {}}, kTaskSendDpiStages);
    return StoreAndQueue(store::DpiValueKey(stage), dpi, app::kTaskSendDpiStages);
}

// Lowering the count below the active stage moves the active stage to the last one: e.g. count 3
// with a stored index of 4 stores index 2.
bool PageActions::SetDpiStageCount(int count) {
    if (count < 1 || count > protocol::kMaxDpiStages) {
        return false;
    }
    const std::lock_guard lock(context_.page_mutex);
    const int profile = context_.state.CurrentProfile();
    bool stored = context_.db.SetConfigValue(profile, key::kDpiCount, std::to_string(count));
    int index = protocol::LoadConfigInt(context_.db, profile, key::kDpiIndex);
    if (index > count - 1) {
        index = count - 1;
        stored = context_.db.SetConfigValue(profile, key::kDpiIndex, std::to_string(index)) && stored;
    }
    // A negative stored index is shown as stage 0.
    context_.state.SetShown({count, std::max(index, 0)});
    Track({Operation::Kind::kDpiCount, 0, count, {}}, kTaskSendDpiStages);
    Queue(app::kTaskSendDpiStages);
    return stored;
}

bool PageActions::SetDpiActiveStage(int stage) {
    if (!IsStage(stage)) {
        return false;
    }
    const std::lock_guard lock(context_.page_mutex);
    const int profile = context_.state.CurrentProfile();
    // The stage is stored even when it is already shown; only a change of the shown stage, or a
    // replay, queues a send.
    const bool stored = context_.db.SetConfigValue(profile, key::kDpiIndex, std::to_string(stage));
    // A change sent again after a read-back always goes: the stage shown may
    // already be the stored one while the mouse is on another.
    if (replay_ || stage != context_.state.Shown().index) {
        context_.state.SetShownIndex(stage);
        Track({Operation::Kind::kDpiActive, 0, stage, {}}, kTaskSendDpiStages);
        Queue(app::kTaskSendDpiStages);
        if (!replay_ && context_.Description().options.show_dpi_tips) {
            // The popup shows the DPI value of the chosen stage.
            context_.view.ShowDpiPopup(
                protocol::LoadConfigInt(context_.db, profile, store::DpiValueKey(stage)));
        }
    }
    return stored;
}

bool PageActions::SetDpiStageColour(int stage, int colour) {
    if (!IsStage(stage) || colour < 0 || colour > kMaxColour) {
        return false;
    }
    Track({Operation::Kind::kDpiColour, stage, colour, {}}, kTaskSendDpiColours);
    const bool stored = StoreAndQueue(store::DpiColourKey(stage), colour, app::kTaskSendDpiColours);
    // The popup shows the stage's DPI value, not its colour.
    if (!replay_ && context_.Description().options.show_dpi_tips) {
        const int profile = context_.state.CurrentProfile();
        context_.view.ShowDpiPopup(protocol::LoadConfigInt(context_.db, profile, store::DpiValueKey(stage)));
    }
    return stored;
}

// Nothing is stored or tracked here; after the confirmation the reset task does the work.
bool PageActions::ResetDpi() {
    if (!Ask(kDpiResetTitle, kDpiResetMessage)) {
        return false;
    }
    return Queue(app::kTaskResetDpi);
}

// Shared path for the row-based lighting changes: loads the current effect's row, lets change edit
// it and writes it back. Without a row nothing is tracked or queued and the result is false.
template <class Change>
bool PageActions::ChangeLightRow(const Operation& operation, Change change) {
    const std::lock_guard lock(context_.page_mutex);
    const int profile = context_.state.CurrentProfile();
    const int effect = context_.state.CurrentEffect();
    auto row = context_.db.GetLightRow(profile, effect);
    if (!row) {
        return false;
    }
    Track(operation, kTaskSendLighting);
    change(*row);
    const bool stored = context_.db.UpdateLightRow(*row, effect);
    Queue(app::kTaskSendLighting);
    return stored;
}

bool PageActions::SetLightingEffect(int effect) {
    if (effect < 0 || effect > protocol::kHighestLightEffect) {
        return false;
    }
    const std::lock_guard lock(context_.page_mutex);
    const int profile = context_.state.CurrentProfile();
    // The current effect changes even without a stored row, so later brightness, speed and colour
    // changes then use that effect and fail on its missing row.
    context_.state.SetCurrentEffect(effect);
    const bool has_row = context_.db.GetLightRow(profile, effect).has_value();
    if (has_row) {
        context_.db.SetActiveLight(profile, effect);
        // An effect without a row sends nothing, now or later.
        Track({Operation::Kind::kLightEffect, 0, effect, {}}, kTaskSendLighting);
    }
    // The lighting task is pushed whether or not the effect has a row.
    Queue(app::kTaskSendLighting);
    return has_row;
}

bool PageActions::SetLightingBrightness(int brightness) {
    if (brightness < 0 || brightness > protocol::kMaxLightLevel) {
        return false;
    }
    return ChangeLightRow({Operation::Kind::kLightBrightness, 0, brightness, {}},
                          [&](store::LightSetting& row) { row.brightness = brightness; });
}

bool PageActions::SetLightingSpeed(int speed) {
    if (speed < 0 || speed > protocol::kMaxLightLevel) {
        return false;
    }
    return ChangeLightRow({Operation::Kind::kLightSpeed, 0, speed, {}},
                          [&](store::LightSetting& row) { row.speed = speed; });
}

bool PageActions::SetLightingColour(int slot, int colour) {
    if (slot < 0 || slot >= kColourSlots || colour < 0 || colour > kMaxColour) {
        return false;
    }
    return ChangeLightRow({Operation::Kind::kLightColour, slot, colour, {}}, [&](store::LightSetting& row) {
        // An effect without colour slots keeps one colour in slot 0, so a colour for slot 3 then
        // overwrites slot 0.
        const bool slots = (row.config_func & protocol::kLightShowColourSlots) != 0;
        row.color_values[static_cast<std::size_t>(slots ? slot : 0)] = colour;
    });
}

bool PageActions::ResetLighting() {
    // Nothing is stored or tracked here; after the confirmation the restore task does the work.
    if (!Ask(kLightingResetTitle, kLightingResetMessage)) {
        return false;
    }
    return Queue(app::kTaskRestoreLighting);
}

bool PageActions::SetButtonBinding(store::ButtonBinding binding) {
    // Only the key-code range is checked; family and values pass as given.
    if (binding.key_code < 0 || binding.key_code > protocol::kHighestKeyCode) {
        return false;
    }
    Track({Operation::Kind::kButton, 0, 0, binding}, kTaskSendButtons);
    return StoreBinding(std::move(binding));
}

bool PageActions::StoreBinding(store::ButtonBinding binding) {
    const std::lock_guard lock(context_.page_mutex);
    // Profile and layer 0 are forced onto the binding, whatever the caller set.
    binding.profile = context_.state.CurrentProfile();
    binding.fn_layer = 0;
    const bool removes = binding.macro_value == 0 && binding.macro_value2 == 0;
    // Both values zero removes the row, so a SaveBinding answer of 0 still counts as success for a
    // removal.
    const bool stored = context_.db.SaveBinding(binding) != 0 || removes;
    // Only macro bindings on keys that IsSentKey accepts join the pending macro keys.
    if (binding.macro_type == static_cast<int>(protocol::Family::kMacro) &&
        protocol::IsSentKey(binding.key_code)) {
        // After the store: a transfer already under way that takes the key
        // then sends the new macro. Taken by the worker with the task below.
        const int key_code = binding.key_code;
        context_.state.AddPendingMacroKeys(std::span(&key_code, 1));
    }
    Queue(kTaskSendButtons);
    return stored;
}

bool PageActions::ResetButton(int key_code) {
    // A reset is a mouse-family binding with zero values, which StoreBinding saves as no row.
    store::ButtonBinding binding;
    binding.key_code = key_code;
    binding.macro_type = static_cast<int>(protocol::Family::kMouse);
    if (key_code < 0 || key_code > protocol::kHighestKeyCode) {
        return false;
    }
    Track({Operation::Kind::kButtonReset, key_code, 0, {}}, kTaskSendButtons);
    return StoreBinding(binding);
}

bool PageActions::ResetAllButtons() {
    const std::lock_guard lock(context_.page_mutex);
    // Every binding row of the profile is deleted; one kButtonsReset stands for them all.
    const bool stored = context_.db.DeleteBindings(context_.state.CurrentProfile());
    Track({Operation::Kind::kButtonsReset, 0, 0, {}}, kTaskSendButtons);
    Queue(app::kTaskSendButtons);
    return stored;
}

void PageActions::QueueMacroTransfer(int macro_id) {
    // Collects the keys of the current profile bound to this macro; the buttons task is queued
    // only when AddPendingMacroKeys answers true.
    const std::vector<int> keys =
        protocol::SentMacroKeys(context_.db.ListBindings(context_.state.CurrentProfile()), macro_id);
    if (context_.state.AddPendingMacroKeys(keys)) {
        Queue(kTaskSendButtons);
    }
}

bool PageActions::SetMacroRecords(int macro_id, std::vector<store::MacroRecord> records) {
    const std::lock_guard lock(context_.page_mutex);
    if (!context_.db.GetMacro(macro_id)) {
        return false;
    }
    // Records are renumbered 0, 1, 2 in the order given and replace every stored record of the
    // macro.
    int index = 0;
    for (store::MacroRecord& record : records) {
        record.macro_id = macro_id;
        record.record_index = index++;
    }
    const bool cleared = context_.db.DeleteMacroRecords(macro_id);
    // False if the delete or the add failed; the transfer is attempted either way.
    const bool stored = context_.db.AddMacroRecords(records) && cleared;
    QueueMacroTransfer(macro_id);
    return stored;
}

bool PageActions::SetMacroSettings(const store::MacroEntry& settings) {
    const std::lock_guard lock(context_.page_mutex);
    const std::optional<store::MacroEntry> stored_macro = context_.db.GetMacro(settings.macro_id);
    if (!stored_macro) {
        return false;
    }
    store::MacroEntry macro = settings;
    // The stored name is kept, whatever settings.name holds.
    macro.name = stored_macro->name;
    const bool stored = context_.db.UpdateMacro(macro);
    // Only a change of play type or play count sends the macro again.
    if (macro.play_type != stored_macro->play_type || macro.play_times != stored_macro->play_times) {
        QueueMacroTransfer(macro.macro_id);
    }
    return stored;
}

bool PageActions::DeleteMacro(int macro_id) {
    const std::lock_guard lock(context_.page_mutex);
    if (!context_.db.GetMacro(macro_id)) {
        return false;
    }
    const bool removed = context_.db.DeleteMacro(macro_id);
    if (context_.db.GetMacro(macro_id)) {
        return false;  // still there: its buttons keep playing it
    }
    // Every button in every profile that plays the macro is reset to the mouse family; only the
    // current profile's resets are tracked, redrawn and sent.
    const int current = context_.state.CurrentProfile();
    bool current_changed = false;
    for (const store::ProfileEntry& profile : context_.db.ListProfiles()) {
        for (const store::ButtonBinding& binding : context_.db.ListBindings(profile.profile)) {
            if (binding.macro_type != static_cast<int>(protocol::Family::kMacro) ||
                binding.macro_value != macro_id) {
                continue;
            }
            // A binding without values is stored as no row: the default function.
            store::ButtonBinding cleared;
            cleared.profile = profile.profile;
            cleared.key_code = binding.key_code;
            cleared.macro_type = static_cast<int>(protocol::Family::kMouse);
            context_.db.SaveBinding(cleared);
            if (profile.profile == current) {
                current_changed = true;
                Track({Operation::Kind::kButtonReset, binding.key_code, 0, {}}, kTaskSendButtons);
            }
        }
    }
    if (current_changed) {
        context_.view.RefreshPage(Page::kButtons);
        Queue(kTaskSendButtons);
    }
    return removed;
}

bool PageActions::OpenProfileList() {
    // Only checks for a connected device and shows a message when there is none.
    if (!context_.discovery_state.DeviceConnected()) {
        context_.view.ShowMessage(kNoDeviceTitle, kNoDeviceMessage);
        return false;
    }
    return true;
}

bool PageActions::MakeProfileActive(int profile) {
    // A number without a row would leave no profile active at all.
    if (profile < 1 || !context_.db.GetProfileName(profile)) {
        return false;
    }
    // The profile becomes current before it is stored as active, so the pushed write-all task
    // works on it.
    context_.state.SetCurrentProfile(profile);
    const bool stored = context_.db.SetActiveProfile(profile);
    store::ShowProfileName(context_.db, profile, context_.TextLookup(), context_.view);
    // Pushed directly, not through Queue: nothing is tracked and no save popup shows.
    context_.runner.Push(app::kTaskWriteAllSettings);
    return stored;
}

bool PageActions::RenameProfile(int profile, std::string_view name) {
    // An empty name is refused before the database is asked.
    if (name.empty() || !context_.db.RenameProfile(profile, name)) {
        return false;
    }
    if (profile == context_.state.CurrentProfile()) {
        store::ShowProfileName(context_.db, profile, context_.TextLookup(), context_.view);
    }
    return true;
}

bool PageActions::FactoryReset() {
    // Needs a connected device and a confirmation; the stored read-back state is cleared before
    // the reset task is pushed.
    if (!context_.discovery_state.DeviceConnected()) {
        context_.view.ShowMessage(kNoDeviceTitle, kNoDeviceMessage);
        return false;
    }
    if (!Ask(kFactoryResetTitle, kFactoryResetMessage)) {
        return false;
    }
    context_.state.ClearReadBack();
    return Queue(app::kTaskFactoryReset);
}

}  // namespace mousedeck::app
