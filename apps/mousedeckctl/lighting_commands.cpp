/*
 * Runs the "lighting" command. It checks the words, opens a session with a connected mouse, and
 * turns the words into one Operation or a reset. It performs that and hands the outcome to
 * Conclude. Prepare checks each value against the LightingView read from the session, so an effect
 * the mouse lacks or a value its current effect refuses is rejected before anything is sent.
 * Afterwards the lighting is read again into the report, unless a question was refused.
 */
#include <algorithm>

#include "commands.h"
#include "conclusion.h"
#include "lighting_text.h"
#include "pages/lighting/colour_words.h"
#include "pages/lighting/light_effects.h"

namespace mousedeck::ctl {
namespace {

namespace light = pages::lighting;
using app::PageActions;
using Kind = Operation::Kind;

std::string OfferedEffects(const light::LightingView& view) {
    std::string words;
    // Effects joined with "|"; an effect without a word shows its code, so two named effects and a
    // wordless code 7 give "a|b|7".
    for (const auto& entry : view.effects) {
        words += (words.empty() ? "" : "|") +
                 (entry.word.empty() ? std::to_string(entry.code) : std::string(entry.word));
    }
    return words;
}

// The change the words after "lighting" name (not "reset"), checked against
// what the current product and its current effect offer; none with `error`
// set when refused.
std::optional<Operation> Prepare(std::span<const std::string> args, const Invocation& invocation,
                                 const light::LightingView& view, std::string& error) {
    // Relies on RunLighting having checked that args[0] is effect, brightness, speed or colour and
    // that a value follows it.
    const std::string& what = args[0];
    if (what == "effect") {
        const light::Normalised<int> effect = light::ParseEffect(args[1]);
        if (!effect) {
            error = effect.error;
            return {};
        }
        const int code = *effect.value;
        // The parsed code must be one of the effects this view offers; otherwise the error lists
        // the offered ones.
        if (std::none_of(view.effects.begin(), view.effects.end(),
                         [&](const auto& e) { return e.code == code; })) {
            error = "this mouse does not offer the " + std::string(light::EffectWord(code)) +
                    " effect; it offers " + OfferedEffects(view);
            return {};
        }
        return Operation{Kind::kLightEffect, 0, code, {}};
    }
    // Brightness, speed and colour slot are parsed against the current effect's stored row, so
    // they need one.
    if (!view.current) {
        error = "the current effect has no stored settings; choose one with 'lighting effect'";
        return {};
    }
    const store::LightSetting& row = view.current->row;
    light::Normalised<int> value;
    if (what == "brightness" || what == "speed") {
        value = what == "brightness" ? light::ParseBrightness(args[1], row) : light::ParseSpeed(args[1], row);
        if (!value) {
            error = value.error;
            return {};
        }
        return Operation{
            what == "brightness" ? Kind::kLightBrightness : Kind::kLightSpeed, 0, *value.value, {}};
    }
    // colour
    const light::Normalised<int> colour = light::ParseHexColour(args[1]);
    if (!colour) {
        error = colour.error;
        return {};
    }
    // An absent --slot is passed on as nullopt, so ParseColourSlot decides with the row alone.
    const std::optional<std::string> slot_word = invocation.Option("slot");
    const light::Normalised<int> slot =
        light::ParseColourSlot(slot_word ? std::optional<std::string_view>(*slot_word) : std::nullopt, row);
    if (!slot) {
        error = slot.error;
        return {};
    }
    // The slot goes in the second field and the colour value in the third.
    return Operation{Kind::kLightColour, *slot.value, *colour.value, {}};
}

}  // namespace

void RunLighting(const Invocation& invocation, std::span<const std::string> args, Report& report) {
    static constexpr std::string_view kAccepted = "effect, brightness, speed, colour or reset";
    if (args.empty()) {
        UsageOf("lighting", "lighting takes " + std::string(kAccepted), report);
        return;
    }
    // "color" is taken for "colour".
    const std::string what = args[0] == "color" ? std::string("colour") : args[0];
    const bool takes_value = what == "effect" || what == "brightness" || what == "speed" || what == "colour";
    if (!takes_value && what != "reset") {
        UsageOf("lighting",
                "unknown lighting setting '" + what + "'; lighting takes " + std::string(kAccepted), report);
        return;
    }
    // A setting with a value needs exactly two words, reset exactly one: "lighting brightness"
    // alone is refused.
    if (args.size() != (takes_value ? 2u : 1u)) {
        UsageOf("lighting", "lighting " + what + (takes_value ? " takes one value" : " takes no value"),
                report);
        return;
    }
    // --slot with any other setting is refused even when the setting itself is valid.
    if (invocation.Has("slot") && what != "colour") {
        UsageOf("lighting", "--slot is only for lighting colour", report);
        return;
    }
    // Written before the session opens, so the JSON names the setting even when no mouse is found.
    report.Json()["setting"] = what;

    const auto session = StartWithDevice(invocation, report);
    if (!session) {
        return;
    }
    // Checked after connecting because the product description comes from the controller.
    if (!session->Controller().Description().lighting) {
        report.Usage("this mouse has no lighting");
        return;
    }
    ActionOutcome outcome;
    if (what == "reset") {
        // The mouse restores its own lighting and is read back: nothing of
        // it is kept for a later run.
        outcome = session->Perform([](PageActions& actions) { return actions.ResetLighting(); });
    } else {
        std::string error;
        // The view is read before the change, so the checks use the settings as they stand.
        const std::optional<Operation> operation = Prepare(args, invocation, ReadLighting(*session), error);
        if (!operation) {
            report.Usage(error);
            return;
        }
        outcome = session->Perform(*operation);
    }
    // A refused question changed nothing, so the lighting is not read back; Conclude reports the
    // refusal.
    if (outcome.refused_questions.empty()) {
        PutLighting(ReadLighting(*session), *session, report);
    }
    Conclude(outcome, *session, report);
}

}  // namespace mousedeck::ctl
