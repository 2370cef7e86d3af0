#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "app/app_context.h"
#include "app/operation.h"
#include "store/records.h"

namespace mousedeck::app {

// Language texts of the questions and refusals asked here.
inline constexpr int kNoDeviceTitle = 576;
inline constexpr int kNoDeviceMessage = 57;
inline constexpr int kFactoryResetTitle = 570;
inline constexpr int kFactoryResetMessage = 571;
inline constexpr int kDpiResetTitle = 253;
inline constexpr int kDpiResetMessage = 258;
inline constexpr int kLightingResetTitle = 276;
inline constexpr int kLightingResetMessage = 275;

// What the pages do when the user changes a setting. Each operation stores
// the value in the current profile first and then queues the task code that
// sends it ("store first, then send": the builder reads the stored value
// when it builds the frame, so a failed send loses nothing and the next
// send carries it), then shows the wait notice when the product offers it.
//
// Values arrive normalised by the pages (a DPI value already stepped and
// bounded for the sensor, a debounce time already 0..20). A value no frame
// can carry (a stage index beyond six, a report-rate code that is no rate,
// a lighting effect that does not exist) is refused: false, nothing stored,
// nothing queued. The resets and the factory reset ask first
// (UserView::AskMessageBox) and answer false when the user cancels.
//
// The user-interface thread, and the worker for the controller's replay of
// kept changes after a read-back; the two are serialised by the context's
// page lock, and the database is shared with the worker under its own lock.

class PageActions {
public:
    // `replay`: the controller's own instance that sends kept changes again
    // after a read-back, on the worker; it shows no wait notice or pop-up.
    explicit PageActions(const AppContext& context, bool replay = false)
        : context_(context), replay_(replay) {}

    // Performance page.
    bool SetReportRate(int code);      // `report_rate` and `report_rate_wireless`; task 11
    bool ResetReportRate();            // the product's default rate; task 11 even without one
    bool SetLiftOff(int height);       // 1 (1.0 mm) or 2 (2.0 mm); task 12
    bool SetSensorFlags(int flags);    // bits 4, 8, 16; task 12
    bool SetSleepTime(int units);      // units of 10 s, 0..255; task 13
    bool SetWakeOnMove(bool on);       // task 13
    bool SetLightsOffOnMove(bool on);  // task 13
    bool SetDebounce(int ms);          // 0..20; task 14
    // A value a control shows while it still changes (a field being typed
    // in, a slider being dragged): stored only; the control's commit sends it.
    bool StoreDebounce(int ms);  // 0..20
    bool StoreDpiStageValue(int stage, int dpi);

    // DPI area (stages 0..5).
    bool SetDpiStageValue(int stage, int dpi);      // task 9
    bool SetDpiStageCount(int count);               // 1..6, active stage kept below it; task 9
    bool SetDpiActiveStage(int stage);              // task 9 and the pop-up when it changed
    bool SetDpiStageColour(int stage, int colour);  // 0x00BBGGRR; task 10
    bool ResetDpi();                                // asks; task 18

    // Lighting page, on the current profile's row of the current effect.
    bool SetLightingEffect(int effect);          // 0..5; task 8
    bool SetLightingBrightness(int brightness);  // 0..4; task 8
    bool SetLightingSpeed(int speed);            // 0..4; task 8
    // The colour goes into `slot` (0..6) for an effect with seven colours,
    // else into the first colour; task 8.
    bool SetLightingColour(int slot, int colour);
    bool ResetLighting();  // asks; task 17

    // Button page: the binding's profile and layer are filled in (current
    // profile, layer 0). A macro binding's macro data is sent before the
    // button functions (for key codes 0..8, whose slots reach the mouse);
    // several macro bindings made before the worker runs all go. Task 6 is
    // queued even when the store failed, so the mouse gets what the database
    // holds.
    bool SetButtonBinding(store::ButtonBinding binding);
    bool ResetButton(int key_code);  // back to the mouse's default function
    bool ResetAllButtons();          // every binding of the profile

    // Macro page. Macros are shared by every profile; a macro reaches the
    // mouse through the current profile's buttons that play it (key codes
    // 0..8): when it changes, their macro data and then the button functions
    // are sent (task 6). Changes made before the worker runs that transfer
    // go with it, so it is queued once. A macro bound only in other profiles
    // goes when one of them becomes active. False for a macro that does not
    // exist (nothing stored or queued) or a store that failed (what the
    // database holds is still sent).
    //
    // Replaces the macro's records with `records`, in that order
    // (record_index 0, 1, ...).
    bool SetMacroRecords(int macro_id, std::vector<store::MacroRecord> records);
    // The play and delay settings of `settings.macro_id`; the stored name
    // stays. Only a change of the play mode or count is sent: the delay
    // settings are for recording.
    bool SetMacroSettings(const store::MacroEntry& settings);
    // Removes the macro with its records, then gives every button bound to
    // it, in every profile, its default function back. When buttons of the
    // current profile were bound to it, the button page is shown again and
    // the button functions are sent (task 6).
    bool DeleteMacro(int macro_id);

    // Profiles. The list opens only with a device connected; otherwise the
    // refusal is shown and the answer is false.
    bool OpenProfileList();
    // The profile becomes current and active, its name is shown and every
    // setting is written to the mouse (task 5), also when it was active.
    bool MakeProfileActive(int profile);
    // An empty name is ignored.
    bool RenameProfile(int profile, std::string_view name);

    // Restore defaults: refused without a connected device; asks; empties
    // the read-back set so the next connection reads the mouse again; task 20.
    bool FactoryReset();

private:
    bool Store(std::string_view key, int value);
    bool StoreAndQueue(std::string_view key, int value, int task);
    bool Queue(int task);
    // Task 6 for the current profile's buttons that play `macro_id`, unless
    // a transfer is already waiting for its keys.
    void QueueMacroTransfer(int macro_id);
    template <class Change>
    bool ChangeLightRow(const Operation& operation, Change change);
    bool Ask(int title, int message);
    bool StoreBinding(store::ButtonBinding binding);
    // Hands the change to the unsent changes until task `task` has sent it.
    void Track(const Operation& operation, int task);

    const AppContext& context_;
    const bool replay_;
    // Changes made by the operation in progress, handed to the unsent
    // changes when its task is queued (after the store).
    std::vector<std::pair<Operation, int>> staged_;
};

}  // namespace mousedeck::app
