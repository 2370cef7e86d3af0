/*
 * Turns the outcome of a page operation into the end of a run's report. Conclude first writes each
 * task and its outcome word into the JSON document. It then takes the first case that applies, in
 * a fixed order: a refused question, a shown message, a failed store, a task not taken, no tasks,
 * then success. That case sets the exit code and result through Report. Refuse and
 * RefuseUnconfirmed fetch language texts from the Session, so one refusal reaches both standard
 * error and the JSON "refusal" object.
 */
#include "conclusion.h"

#include <algorithm>

namespace mousedeck::ctl {
namespace {

using app::TaskOutcome;

// The words the JSON "outcome" field carries; a value outside the three enumerators falls back to
// "nothing_sent".
const char* OutcomeWord(TaskOutcome outcome) {
    switch (outcome) {
        case TaskOutcome::kAcknowledged:
            return "acknowledged";
        case TaskOutcome::kNotAcknowledged:
            return "not_acknowledged";
        case TaskOutcome::kNothingSent:
            return "nothing_sent";
    }
    return "nothing_sent";
}

// True when at least one task ended with `wanted`; an outcome with no tasks gives false.
bool Any(const ActionOutcome& outcome, TaskOutcome wanted) {
    return std::any_of(outcome.tasks.begin(), outcome.tasks.end(),
                       [&](const app::TaskReport& task) { return task.outcome == wanted; });
}

}  // namespace

void Refuse(int code, int title_text, int message_text, const std::string& fallback_message,
            const std::string& hint, Session& session, Report& report) {
    const std::string title = session.Text(title_text);
    const std::string message = session.Text(message_text, fallback_message);
    report.Json()["refusal"] = {
        {"title_text", title_text}, {"message_text", message_text}, {"title", title}, {"message", message}};
    // An empty title drops the "Title: " prefix, leaving the message followed directly by the
    // hint, which brings its own leading space.
    report.Fail(code, (title.empty() ? "" : title + ": ") + message + hint);
}

void RefuseUnconfirmed(int title_text, int message_text, Session& session, Report& report) {
    Refuse(kExitUsage, title_text, message_text, "Are you sure?",
           " Nothing was changed; add --yes to confirm.", session, report);
}

void Conclude(const ActionOutcome& outcome, Session& session, Report& report) {
    nlohmann::ordered_json tasks = nlohmann::ordered_json::array();
    for (const app::TaskReport& task : outcome.tasks) {
        tasks.push_back({{"task", task.code}, {"outcome", OutcomeWord(task.outcome)}});
    }
    report.Json()["tasks"] = tasks;
    // Set false up front so every early return below leaves it false; only the last path turns it
    // true.
    report.Json()["acknowledged"] = false;

    // Only the first refused question, or below the first message, is reported even when there are
    // several; a refusal is checked before storage so it keeps its own exit code.
    if (!outcome.refused_questions.empty()) {
        const auto& question = outcome.refused_questions.front();
        RefuseUnconfirmed(question.title_text, question.message_text, session, report);
        return;
    }
    if (!outcome.messages.empty()) {
        const auto& message = outcome.messages.front();
        Refuse(kExitNoDevice, message.title_text, message.message_text, "The mouse is not connected", "",
               session, report);
        return;
    }
    if (!outcome.accepted) {
        report.Fail(kExitSystem, "the setting could not be stored in the settings database");
        return;
    }
    if (outcome.NotTaken()) {
        // Counts as "not connected" only when the outcome is idle and no task got a negative
        // answer; a single not-acknowledged task makes the whole outcome "not acknowledged".
        const bool connected = outcome.idle && !Any(outcome, TaskOutcome::kNotAcknowledged);
        const std::string what =
            connected ? "The mouse is not connected" : "The mouse did not acknowledge it";
        report.Line(outcome.kept ? what +
                                       "; the setting is kept and goes with the next write"
                                       " (the next run that reaches the mouse sends it again)."
                                 : what + "; the change is stored in the profile, not in the mouse.");
        report.Json()["kept"] = outcome.kept;
        report.SetResult(kExitNotAcknowledged, connected ? "not_connected" : "not_acknowledged");
        return;
    }
    // An accepted operation with no tasks to send succeeds with result "done" while "acknowledged"
    // stays false.
    if (outcome.tasks.empty()) {
        report.SetResult(kExitDone, "done");
        return;
    }
    report.Json()["acknowledged"] = true;
    report.SetResult(kExitDone, "acknowledged");
}

}  // namespace mousedeck::ctl
