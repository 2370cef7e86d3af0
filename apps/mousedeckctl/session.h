#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/operation.h"
#include "app/session.h"
#include "command_line.h"
#include "report.h"
#include "terminal_view.h"

namespace mousedeck::ctl {

using app::Operation;
using app::Simulation;

// What became of a page operation: its own answer, the tasks it queued with
// their outcomes, and what the user was asked or told meanwhile.
struct ActionOutcome {
    bool accepted = false;  // the operation's result (stored, or allowed)
    bool idle = true;       // the queue ran dry in time
    std::vector<app::TaskReport> tasks;
    std::vector<TerminalView::Question> refused_questions;
    std::vector<TerminalView::Message> messages;
    // The mouse did not take the change: it waits for the next run that
    // reaches the mouse.
    bool kept = false;

    // Accepted, but the mouse did not acknowledge every task, was not
    // connected, or did not finish in time.
    bool NotTaken() const;
};

// The core session with the terminal as its view: what one command runs in.
class Session {
public:
    // Null, with the failure in `report`, when the session cannot open.
    static std::unique_ptr<Session> Open(const Invocation& invocation, Report& report);

    // Starts the controller and waits for its first read-back; says which
    // kept changes an earlier run could not deliver went to the mouse now.
    bool Start(Report& report, bool hotplug = false);

    // True when a supported device is connected in some mode; otherwise
    // fails `report` with exit code 3 and says so.
    bool RequireDevice(Report& report);

    // Runs a page operation on this (the user-interface) thread and waits
    // until the tasks it queued have run.
    ActionOutcome Perform(const std::function<bool(app::PageActions&)>& operation);
    // The same for a change of one setting; the core keeps it when the
    // mouse does not take it.
    ActionOutcome Perform(const app::Operation& operation);
    // Keeps changes the mouse did not take (the result of a reset).
    bool Keep(const std::vector<app::Operation>& operations);
    // Asks as the window's page would before an operation the controller
    // does not ask about itself; true when the answer is yes (--yes).
    bool Confirm(int title_text, int message_text);
    bool WaitUntilIdle() { return core_->WaitUntilIdle(); }

    app::Session& Core() { return *core_; }
    app::ApplicationController& Controller() { return core_->Controller(); }
    TerminalView& View() { return view_; }
    const shell::LanguageTexts& Texts() const { return core_->Texts(); }
    std::string Text(int number, const std::string& fallback = {}) const {
        return core_->Text(number, fallback);
    }
    int Language() { return core_->Language().Current(); }
    app::Simulation* Simulated() { return core_->Simulated(); }

private:
    Session(const Invocation& invocation, std::unique_ptr<app::Session> core);

    TerminalView view_;
    std::unique_ptr<app::Session> core_;  // after the view: stops before it goes
};

// The exit code of a session that could not open or start.
int ExitCodeOf(app::SessionFailure failure);

}  // namespace mousedeck::ctl
