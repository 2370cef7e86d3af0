/*
 * Runs the set command. The first argument names one entry of kSettings, after any alias, and the
 * rest are its values. RunSet checks the value count before it opens the session. It then calls
 * the entry's prepare function with the current performance view, which turns the words into one
 * Operation or a refusal. The operation is performed, the view is read again, and the entry's put
 * function reports the result. Prepared also carries the text as typed when normalising changed
 * it, and both the JSON and the human line mention it.
 */
#include <array>

#include "commands.h"
#include "conclusion.h"
#include "pages/lighting/colour_words.h"
#include "pages/performance/dpi_values.h"
#include "pages/performance/lift_sensor.h"
#include "pages/performance/power_settings.h"
#include "pages/performance/report_rates.h"
#include "performance_text.h"

namespace mousedeck::ctl {
namespace {

namespace perf = pages::performance;
using Values = std::span<const std::string>;

// A change ready for the controller, or why it was refused.
struct Prepared {
    std::optional<Operation> operation;
    std::string error;
    // Stays null unless normalising changed the typed value; when set, it holds a string.
    nlohmann::ordered_json typed;  // what was typed, when normalising changed it
    // Set only by dpi and dpi-colour, the two entries whose put function reads it.
    int stage = -1;                // the DPI stage (0-based) a value or colour went to

    static Prepared Refuse(std::string why) { return {{}, std::move(why), nullptr, -1}; }
};

struct Setting {
    std::string_view name;
    // RunSet requires exactly this many values, so a prepare function may index values up to
    // value_count - 1.
    std::size_t value_count;
    std::string_view accepted;  // the value words, for usage errors
    // The view passed in is read before the change, so checks such as the active stage's range use
    // the current stored state.
    Prepared (*prepare)(Values values, const PerformanceView& now, Session& session);
    // Called with the view read after Perform, so it shows what is stored now.
    void (*put)(const PerformanceView& after, const Prepared& prepared, Session& session, Report& report);
};

using Kind = Operation::Kind;

// The operation of `kind` with the accepted value, or the refusal.
template <typename T>
Prepared Then(const perf::Normalised<T>& value, Kind kind, int target = 0) {
    if (!value) {
        return Prepared::Refuse(value.error);
    }
    // The accepted value becomes the operation's int value, and target selects a stage where the
    // kind needs one.
    return {Operation{kind, target, static_cast<int>(*value.value), {}}, {}, nullptr, -1};
}

Prepared ReportRate(Values values, const PerformanceView&, Session& session) {
    // The mouse's report-rate capability decides which rates ParseReportRate accepts.
    const int capability = session.Controller().MouseIdentity().report_rate_capability;
    return Then(perf::ParseReportRate(values[0], capability), Kind::kReportRate);
}

Prepared Dpi(Values values, const PerformanceView&, Session& session) {
    const perf::Normalised<int> stage = perf::ParseStageNumber(values[0]);
    if (!stage) {
        return Prepared::Refuse(stage.error);
    }
    const int sensor = session.Controller().MouseIdentity().sensor_code;
    const perf::Normalised<int> dpi = perf::NormaliseTypedDpi(sensor, values[1]);
    // Then is built before the typed check. An invalid DPI still gives a refusal, and setting
    // stage on that refusal changes nothing.
    Prepared prepared = Then(dpi, Kind::kDpiValue, *stage.value);
    // The typed text is recorded when the normalised value prints differently, e.g. if "1650"
    // comes back as 1600.
    if (dpi && std::to_string(*dpi.value) != values[1]) {
        prepared.typed = values[1];
    }
    prepared.stage = *stage.value;
    return prepared;
}

Prepared DpiCount(Values values, const PerformanceView&, Session&) {
    return Then(perf::ParseStageCount(values[0]), Kind::kDpiCount);
}

Prepared DpiActive(Values values, const PerformanceView& now, Session&) {
    // The active stage is checked against the stage count stored now.
    return Then(perf::ParseActiveStage(values[0], now.stage_count), Kind::kDpiActive);
}

Prepared DpiColour(Values values, const PerformanceView&, Session&) {
    const perf::Normalised<int> stage = perf::ParseStageNumber(values[0]);
    if (!stage) {
        return Prepared::Refuse(stage.error);
    }
    // The colour is refused at either step: the hex parse, then the stage-colour normalisation.
    const perf::Normalised<int> parsed = pages::lighting::ParseHexColour(values[1]);
    if (!parsed) {
        return Prepared::Refuse(parsed.error);
    }
    Prepared prepared = Then(perf::NormaliseStageColour(*parsed.value), Kind::kDpiColour, *stage.value);
    prepared.stage = *stage.value;
    return prepared;
}

Prepared LiftOff(Values values, const PerformanceView& now, Session&) {
    // The view decides whether this mouse shows the setting; without it, the change is refused
    // before anything is sent.
    if (!now.show_lift_off) {
        return Prepared::Refuse("this mouse offers no lift-off setting");
    }
    return Then(perf::ParseLiftOff(values[0]), Kind::kLiftOff);
}

Prepared Sensor(Values values, const PerformanceView& now, Session&) {
    if (!now.show_sensor) {
        return Prepared::Refuse("this mouse offers no sensor options");
    }
    return Then(perf::ParseSensorOptions(values), Kind::kSensor);
}

// One sensor option by its word (ripple, angle-snapping, motion-sync).
template <std::size_t kOption>
Prepared SensorOption(Values values, const PerformanceView& now, Session&) {
    if (!now.show_sensor) {
        return Prepared::Refuse("this mouse offers no sensor options");
    }
    // The view's current flags go in with the option index, and the result is a whole kSensor
    // operation, as for the three-word sensor setting.
    return Then(perf::ParseSensorOption(now.sensor_flags, kOption, values[0]), Kind::kSensor);
}

Prepared Sleep(Values values, const PerformanceView&, Session&) {
    return Then(perf::ParseSleepMinutes(values[0]), Kind::kSleep);
}

Prepared WakeOnMove(Values values, const PerformanceView&, Session&) {
    return Then(perf::ParseOnOff(values[0], "wake-on-move"), Kind::kWakeOnMove);
}

Prepared LightsOffOnMove(Values values, const PerformanceView&, Session&) {
    return Then(perf::ParseOnOff(values[0], "lights-off-on-move"), Kind::kLightsOffOnMove);
}

Prepared Debounce(Values values, const PerformanceView&, Session&) {
    const perf::Normalised<int> ms = perf::ParseDebounce(values[0]);
    Prepared prepared = Then(ms, Kind::kDebounce);
    // As for dpi, the typed text is kept when the bounded value prints differently, e.g. "35"
    // becoming 20.
    if (ms && std::to_string(*ms.value) != values[0]) {
        prepared.typed = values[0];
    }
    return prepared;
}

// One stage's value and colour, and the stage list it belongs to.
std::string TypedNote(const Prepared& prepared) {
    return prepared.typed.is_null() ? "" : " (typed " + prepared.typed.get<std::string>() + ")";
}

void PutStage(const PerformanceView& after, const Prepared& prepared, Session&, Report& report) {
    // prepared.stage is always set when this runs, because only dpi and dpi-colour use PutStage
    // and both set it.
    const auto& stage = after.stages[static_cast<std::size_t>(prepared.stage)];
    const std::string colour = pages::lighting::HexColourText(stage.colour);
    report.Json()["stage"] = {{"stage", prepared.stage + 1}, {"dpi", stage.value}, {"colour", colour}};
    report.Line("DPI stage " + std::to_string(prepared.stage + 1) + ": " + std::to_string(stage.value) +
                " DPI  " + colour + TypedNote(prepared));
    PutDpiStages(after, report);
}
void PutStages(const PerformanceView& after, const Prepared&, Session&, Report& report) {
    PutDpiStages(after, report);
}
void PutRate(const PerformanceView& after, const Prepared&, Session&, Report& report) {
    PutReportRate(after, report);
}
void PutLift(const PerformanceView& after, const Prepared&, Session&, Report& report) {
    PutLiftOff(after, report);
}
void PutSensorOptions(const PerformanceView& after, const Prepared&, Session& session, Report& report) {
    PutSensor(after, session, report);
}
void PutSleepTime(const PerformanceView& after, const Prepared&, Session& session, Report& report) {
    PutSleep(after, session, report);
}
void PutWake(const PerformanceView& after, const Prepared&, Session& session, Report& report) {
    PutWakeOnMove(after, session, report);
}
void PutLightsOff(const PerformanceView& after, const Prepared&, Session& session, Report& report) {
    PutLightsOffOnMove(after, session, report);
}
void PutResponse(const PerformanceView& after, const Prepared& prepared, Session&, Report& report) {
    PutDebounce(after, report);
    if (!prepared.typed.is_null()) {
        report.Line("  (typed " + prepared.typed.get<std::string>() + ", bounded to 0-20)");
    }
}

// The order here is the order SettingNames lists in usage errors.
constexpr std::array<Setting, 14> kSettings = {{
    {"report-rate", 1, "<125|250|500|1000|2000|4000|8000>", ReportRate, PutRate},
    {"dpi", 2, "<stage 1-6> <value>", Dpi, PutStage},
    {"dpi-count", 1, "<1-6>", DpiCount, PutStages},
    {"dpi-active", 1, "<stage>", DpiActive, PutStages},
    {"dpi-colour", 2, "<stage 1-6> <#RRGGBB>", DpiColour, PutStage},
    {"lift-off", 1, "<1|2>", LiftOff, PutLift},
    {"sensor", 3, "<on|off> <on|off> <on|off>", Sensor, PutSensorOptions},
    {perf::kSensorOptionWords[0], 1, "<on|off>", SensorOption<0>, PutSensorOptions},
    {perf::kSensorOptionWords[1], 1, "<on|off>", SensorOption<1>, PutSensorOptions},
    {perf::kSensorOptionWords[2], 1, "<on|off>", SensorOption<2>, PutSensorOptions},
    {"sleep", 1, "<1|2|5|6|10|20|30>", Sleep, PutSleepTime},
    {"wake-on-move", 1, "<on|off>", WakeOnMove, PutWake},
    {"lights-off-on-move", 1, "<on|off>", LightsOffOnMove, PutLightsOff},
    {"debounce", 1, "<0-20>", Debounce, PutResponse},
}};

// Other spellings of a setting's name.
struct SettingAlias {
    std::string_view alias;
    std::string_view name;
};
// An alias is replaced by its canonical name before the lookup, so "dpi-color" reaches the
// dpi-colour entry.
constexpr std::array<SettingAlias, 1> kSettingAliases = {{{"dpi-color", "dpi-colour"}}};

std::string SettingNames() {
    std::string names;
    for (const Setting& setting : kSettings) {
        names += (names.empty() ? "" : ", ") + std::string(setting.name);
    }
    return names;
}

}  // namespace

void RunSet(const Invocation& invocation, std::span<const std::string> args, Report& report) {
    if (args.empty()) {
        UsageOf("set", "set needs a setting: " + SettingNames(), report);
        return;
    }
    std::string_view name = args[0];
    for (const SettingAlias& alias : kSettingAliases) {
        if (alias.alias == name) {
            name = alias.name;
        }
    }
    const Setting* setting = nullptr;
    // The loop does not stop at a match, so the last equal name would win; the names in kSettings
    // are all distinct.
    for (const Setting& candidate : kSettings) {
        if (candidate.name == name) {
            setting = &candidate;
        }
    }
    if (setting == nullptr) {
        // The message quotes the word as typed, not the alias target.
        UsageOf("set", "unknown setting '" + args[0] + "'; the settings are " + SettingNames(), report);
        return;
    }
    const Values values = args.subspan(1);
    if (values.size() != setting->value_count) {
        // E.g. "set dpi 1" is refused with "set dpi takes <stage 1-6> <value>" and never opens the
        // device.
        UsageOf("set", "set " + std::string(setting->name) + " takes " + std::string(setting->accepted),
                report);
        return;
    }
    // The canonical name is reported, so "dpi-color" appears as "dpi-colour".
    report.Json()["setting"] = std::string(setting->name);

    const auto session = StartWithDevice(invocation, report);
    if (!session) {
        return;
    }
    const Prepared prepared = setting->prepare(values, ReadPerformance(*session), *session);
    if (!prepared.operation) {
        // A refused value ends as a usage failure, even though the session has already started.
        report.Usage(prepared.error);
        return;
    }
    const ActionOutcome outcome = session->Perform(*prepared.operation);
    // The typed text is added whether or not the mouse took the change.
    if (!prepared.typed.is_null()) {
        report.Json()["typed"] = prepared.typed;
    }
    // The view is read again after Perform, so put reports what is stored after the change.
    setting->put(ReadPerformance(*session), prepared, *session, report);
    Conclude(outcome, *session, report);
}

}  // namespace mousedeck::ctl
