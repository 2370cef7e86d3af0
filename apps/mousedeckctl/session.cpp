/*
 * Wraps the core session for the command line. It opens and starts that session, maps its failures
 * to exit codes, and runs page operations so each returns an ActionOutcome. Perform marks the
 * terminal view's task reports, refused questions and messages before the operation and waits for
 * the queue to go idle. It then collects only what appeared since that mark, leaving out hot-plug
 * refresh tasks. The one-setting Perform and Keep hand changes the mouse did not take to the
 * controller's unsent store, and Start reports those an earlier run left there once they are
 * delivered.
 */
#include "session.h"

#include <algorithm>
#include <cstdio>

#include "app/task_code.h"

namespace mousedeck::ctl {
namespace {

// Language text of the connection caption "no mouse connected".
constexpr int kNoMouseText = 50;

// Hot-plug codes: the device refresh routines, never queued by a page.
bool IsRefreshTask(int code) {
    // The range is inclusive, from kTaskFindAndRead through kTaskReadThroughReceiver.
    return code >= app::kTaskFindAndRead && code <= app::kTaskReadThroughReceiver;
}

}  // namespace

// A simulation failure exits as usage and a lack of answer as not acknowledged. Installation and
// folder failures exit as system failures, and any other failure as no device.
int ExitCodeOf(app::SessionFailure failure) {
    switch (failure) {
        case app::SessionFailure::kSimulation:
            return kExitUsage;
        case app::SessionFailure::kNoAnswer:
            return kExitNotAcknowledged;
        // The installation or the account's folders: the machine, not the mouse.
        case app::SessionFailure::kProductData:
        case app::SessionFailure::kDataFolder:
        case app::SessionFailure::kCatalogue:
            return kExitSystem;
        default:
            return kExitNoDevice;
    }
}

std::unique_ptr<Session> Session::Open(const Invocation& invocation, Report& report) {
    app::SessionError error;
    std::unique_ptr<app::Session> core = app::Session::Open({.simulate = invocation.simulate}, error);
    if (!core) {
        report.Fail(ExitCodeOf(error.failure), error.message);
        return nullptr;
    }
    // The constructor is private, so the session is built with new rather than std::make_unique.
    return std::unique_ptr<Session>(new Session(invocation, std::move(core)));
}

Session::Session(const Invocation& invocation, std::unique_ptr<app::Session> core)
    : view_(invocation.yes), core_(std::move(core)) {}

bool Session::Start(Report& report, bool hotplug) {
    app::SessionError error;
    if (!core_->Start(view_, error, {.hotplug = hotplug})) {
        report.Fail(ExitCodeOf(error.failure), error.message);
        return false;
    }
    // Changes the core delivered from the unsent store while starting go into the JSON member
    // "resent" and into one counted line.
    const std::vector<app::Operation> delivered = Controller().Unsent().TakeDelivered();
    if (!delivered.empty()) {
        nlohmann::ordered_json resent = nlohmann::ordered_json::array();
        for (const app::Operation& operation : delivered) {
            resent.push_back(app::ToText(operation));
        }
        report.Json()["resent"] = resent;
        report.Line("Sent " + std::to_string(delivered.size()) +
                    " change(s) an earlier run could not deliver.");
    }
    return true;
}

bool Session::RequireDevice(Report& report) {
    if (Controller().Cards().AnyPresent()) {
        return true;
    }
    std::string message = Text(kNoMouseText, "No mouse connected");
    for (const auto& [vendor, product] : view_.UnsupportedDevices()) {
        char ids[16];
        // Each unsupported device is named by vendor and product in four hex digits, e.g. 0x1234
        // and 0xab make "1234:00ab".
        std::snprintf(ids, sizeof ids, "%04x:%04x", vendor, product);
        message += std::string("; ") + ids + " is not supported by this program";
    }
    report.Fail(kExitNoDevice, message);
    return false;
}

ActionOutcome Session::Perform(const std::function<bool(app::PageActions&)>& operation) {
    // The counts taken here let the outcome hold only the reports, questions and messages that
    // this operation caused.
    const std::size_t reports_before = view_.Mark();
    const std::size_t questions_before = view_.RefusedQuestions().size();
    const std::size_t messages_before = view_.Messages().size();
    ActionOutcome outcome;
    outcome.accepted = operation(Controller().Actions());
    // The wait happens even when the operation was refused, so any task it queued has finished
    // before the outcome is built.
    outcome.idle = WaitUntilIdle();
    for (const app::TaskReport& task : view_.ReportsSince(reports_before)) {
        if (!IsRefreshTask(task.code)) {
            outcome.tasks.push_back(task);
        }
    }
    const auto questions = view_.RefusedQuestions();
    outcome.refused_questions.assign(questions.begin() + static_cast<std::ptrdiff_t>(questions_before),
                                     questions.end());
    const auto messages = view_.Messages();
    outcome.messages.assign(messages.begin() + static_cast<std::ptrdiff_t>(messages_before), messages.end());
    return outcome;
}

ActionOutcome Session::Perform(const app::Operation& operation) {
    ActionOutcome outcome =
        Perform([&](app::PageActions& actions) { return app::Apply(operation, actions); });
    // outcome.kept is true when the unsent store already holds this change for the current device
    // type and profile. If not, and the queue did not go idle, Keep stores it now.
    if (outcome.NotTaken()) {
        auto& controller = Controller();
        outcome.kept = controller.Unsent().IsKept(controller.CurrentDeviceType(), controller.CurrentProfile(),
                                                  operation) ||
                       (!outcome.idle && Keep({operation}));
    }
    return outcome;
}

bool Session::Keep(const std::vector<app::Operation>& operations) {
    auto& controller = Controller();
    return controller.Unsent().Keep(controller.CurrentDeviceType(), controller.CurrentProfile(), operations);
}

bool ActionOutcome::NotTaken() const {
    // A refused operation never counts as not taken, because nothing was stored to send.
    if (!accepted) {
        return false;
    }
    // Example: an accepted operation that went idle with one acknowledged task and one that was
    // not acknowledged counts as not taken.
    return !idle || std::any_of(tasks.begin(), tasks.end(), [](const app::TaskReport& task) {
        return task.outcome != app::TaskOutcome::kAcknowledged;
    });
}

bool Session::Confirm(int title_text, int message_text) {
    // Only the first button, OK, counts as yes.
    return view_.AskMessageBox(title_text, message_text, app::MessageButtons::kOkCancel) ==
           app::MessageAnswer::kFirstButton;
}

}  // namespace mousedeck::ctl
