/*
 * Runs the reset tasks on the device worker. Each routine asks the mouse, or the settings
 * database, to go back to defaults, then has PageRefresher draw the affected pages again so the
 * view shows what is now stored. RestoreLighting and FactoryReset return only whether the mouse
 * acknowledged. ResetDpi writes the defaults into the database first, then sends them through
 * SettingsWriter and merges the two send outcomes with Combine.
 */
#include "app/reset_routines.h"

#include <string>

#include "app/controller_state.h"
#include "app/debug_trace.h"
#include "protocol/command_sender.h"
#include "store/config_defaults.h"
#include "store/settings_database.h"

namespace mousedeck::app {
namespace {

// Bindings go for profile numbers 1 to 5: one beyond the four profiles, so
// that stray rows of a fifth number go as well.
constexpr int kHighestBindingProfile = 5;

}  // namespace

ResetRoutines::ResetRoutines(const AppContext& context, PageRefresher& pages, SettingsWriter& writer)
    : context_(context), pages_(pages), writer_(writer) {}

TaskOutcome ResetRoutines::RestoreLighting() {
    const auto result = context_.sender.RestoreLighting(context_.state.CurrentProfile());
    // The effect is stored only when the read-back gave lighting with an effect; otherwise the
    // current effect stays as it was.
    if (result.lighting && result.lighting->effect) {
        context_.state.SetCurrentEffect(*result.lighting->effect);
    }
    pages_.RefreshLighting();
    // kAcknowledged needs both the acknowledged restore and a lighting read-back; if either is
    // missing the outcome is kNotAcknowledged.
    return result.restored && result.lighting ? TaskOutcome::kAcknowledged : TaskOutcome::kNotAcknowledged;
}

TaskOutcome ResetRoutines::ResetDpi() {
    // A failed defaults write is only traced: the DPI area is still refreshed, and the stages and
    // colours the profile already stores are still sent.
    if (!store::ApplyDeviceDefaults(context_.db, context_.state.CurrentProfile(), context_.DescriptionPath(),
                                    store::DefaultsScope::kDpiOnly)) {
        context_.Trace("DPI reset: the product's defaults could not be applied");
    }
    pages_.RefreshDpiArea();
    // Colours are sent even when the stages fail, and Combine lets any unacknowledged send win.
    const TaskOutcome stages = writer_.SendDpiStages();
    return SettingsWriter::Combine(stages, writer_.SendDpiColours());
}

TaskOutcome ResetRoutines::FactoryReset() {
    // The local reset goes on whether or not the mouse acknowledged; only the returned outcome
    // shows it.
    const bool acknowledged = context_.sender.FactoryReset();
    const auto defaults = context_.Defaults();

    // The returned profile number is the one that later receives the product's defaults.
    const int first = pages_.ResetProfiles(defaults);
    for (int profile = 1; profile <= kHighestBindingProfile; ++profile) {
        if (!context_.db.DeleteBindings(profile)) {
            context_.Trace("factory reset: bindings of profile " + std::to_string(profile) + " not deleted");
        }
    }

    pages_.RefreshLighting();
    context_.view.RefreshPage(Page::kButtons);
    context_.view.RefreshPage(Page::kMacros);
    // Without defaults, the profiles stay as ResetProfiles left them.
    if (defaults) {
        store::ApplyDeviceDefaults(context_.db, first, *defaults, store::DefaultsScope::kAll);
    }
    pages_.RefreshPerformance();
    pages_.RefreshLighting();
    return acknowledged ? TaskOutcome::kAcknowledged : TaskOutcome::kNotAcknowledged;
}

}  // namespace mousedeck::app
