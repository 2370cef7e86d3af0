/*
 * Turns what the current profile stores into send commands on the device worker and folds each
 * command's result into one TaskOutcome. Checked maps a sender result to an outcome and, on
 * failure, starts the connection-state check. Combine merges outcomes so that one failure outlasts
 * later successes. Each single-setting routine sends one command for the current profile.
 * WriteAllSettings first redraws the pages, then sends every setting in a fixed order without
 * stopping at a failure.
 */
#include "app/settings_writer.h"

#include "app/controller_state.h"
#include "devices/discovery/device_discovery.h"
#include "protocol/button_slots.h"
#include "store/settings_database.h"

namespace mousedeck::app {

SettingsWriter::SettingsWriter(const AppContext& context, PageRefresher& pages)
    : context_(context), pages_(pages) {}

// Order does not matter: Combine(kNothingSent, kAcknowledged) gives kAcknowledged, and
// Combine(kAcknowledged, kNotAcknowledged) gives kNotAcknowledged from either side.
TaskOutcome SettingsWriter::Combine(TaskOutcome a, TaskOutcome b) {
    if (a == TaskOutcome::kNotAcknowledged || b == TaskOutcome::kNotAcknowledged) {
        return TaskOutcome::kNotAcknowledged;
    }
    if (a == TaskOutcome::kAcknowledged || b == TaskOutcome::kAcknowledged) {
        return TaskOutcome::kAcknowledged;
    }
    return TaskOutcome::kNothingSent;
}

TaskOutcome SettingsWriter::Checked(protocol::SendResult result) {
    switch (result) {
        case protocol::SendResult::kSent:
            return TaskOutcome::kAcknowledged;
        case protocol::SendResult::kFailed:
            // A failed send only starts the connection check; the caller goes on to its next
            // command.
            context_.discovery.MarkReceiverConnected();
            return TaskOutcome::kNotAcknowledged;
        // An empty frame or one that is too long counts as nothing sent, neither success nor
        // failure.
        case protocol::SendResult::kNothingToSend:
        case protocol::SendResult::kTooLong:
            break;
    }
    return TaskOutcome::kNothingSent;
}

TaskOutcome SettingsWriter::SendMacrosThenButtons(int profile, const std::vector<int>& macro_keys) {
    // kNothingSent is neutral in Combine, so with no macro keys the result is that of the button
    // send alone.
    TaskOutcome outcome = TaskOutcome::kNothingSent;
    for (const int key : macro_keys) {
        outcome = Combine(outcome, Checked(context_.sender.SendMacro(profile, key)));
    }
    return Combine(outcome, Checked(context_.sender.SendButtons(profile)));
}

TaskOutcome SettingsWriter::SendButtons() {
    return SendMacrosThenButtons(context_.state.CurrentProfile(), context_.state.TakePendingMacroKeys());
}

TaskOutcome SettingsWriter::SendLighting() {
    return Checked(
        context_.sender.SendLighting(context_.state.CurrentProfile(), context_.state.CurrentEffect()));
}

TaskOutcome SettingsWriter::SendDpiStages() {
    return Checked(context_.sender.SendDpiStages(context_.state.CurrentProfile(),
                                                 context_.state.Identity().sensor_code));
}

TaskOutcome SettingsWriter::SendDpiColours() {
    return Checked(context_.sender.SendDpiColours(context_.state.CurrentProfile()));
}

TaskOutcome SettingsWriter::SendReportRate() {
    return Checked(context_.sender.SendReportRate(context_.state.CurrentProfile()));
}

TaskOutcome SettingsWriter::SendLiftSensor() {
    return Checked(context_.sender.SendLiftSensor(context_.state.CurrentProfile()));
}

TaskOutcome SettingsWriter::SendPowerDebounce() {
    return Checked(context_.sender.SendPowerDebounce(context_.state.CurrentProfile()));
}

TaskOutcome SettingsWriter::WriteAllSettings() {
    // The product's lighting flag is read once, before the pages are redrawn, and decides below
    // whether 0x05 is sent.
    const bool lighting = context_.Description().lighting;
    context_.view.RefreshPage(Page::kButtons);
    pages_.RefreshPerformance();
    pages_.RefreshLighting();  // also makes the profile's active effect current

    // Every macro key of the profile goes, so the keys still waiting are sent
    // here as well.
    context_.state.TakePendingMacroKeys();
    const int profile = context_.state.CurrentProfile();
    TaskOutcome outcome =
        SendMacrosThenButtons(profile, protocol::SentMacroKeys(context_.db.ListBindings(profile)));
    if (lighting) {
        outcome = Combine(outcome, SendLighting());
    }
    // Each send is folded in and none short-circuits, so a failed DPI stage send still lets the
    // report rate, lift sensor and power sends go out.
    outcome = Combine(outcome, SendDpiStages());
    outcome = Combine(outcome, SendDpiColours());
    outcome = Combine(outcome, SendReportRate());
    outcome = Combine(outcome, SendLiftSensor());
    return Combine(outcome, SendPowerDebounce());
}

}  // namespace mousedeck::app
