#include "update_session.h"

#include <unistd.h>
#include <csignal>
#include <ctime>

namespace mousedeck::ctl {
namespace {

// Bounds the whole of one update command: a download stalls out after 15 s,
// a 1 MiB flash takes well under a minute.
constexpr std::chrono::minutes kUpdateTimeout{5};
constexpr std::chrono::milliseconds kSlice{50};

sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

// True when one of the stop signals is waiting (it is taken).
bool TakeStopSignal() {
    const sigset_t set = StopSignals();
    const timespec none{0, 0};
    return sigtimedwait(&set, nullptr, &none) > 0;
}

}  // namespace

std::unique_ptr<UpdateSession> UpdateSession::Start(const Invocation& invocation, Report& report,
                                                    bool device) {
    // Before any thread starts, so that every thread inherits the mask and a
    // signal can only be taken in Wait.
    const sigset_t set = StopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    std::unique_ptr<Session> session = Session::Open(invocation, report);
    if (!session || !session->Start(report) || (device && !session->RequireDevice(report))) {
        return nullptr;
    }
    const bool bar = !invocation.json && isatty(STDERR_FILENO) == 1;
    return std::unique_ptr<UpdateSession>(new UpdateSession(std::move(session), bar));
}

UpdateSession::UpdateSession(std::unique_ptr<Session> session, bool bar)
    : terminal_(bar), session_(std::move(session)) {
    session_->Core().EnableUpdates(terminal_);
}

UpdateSession::~UpdateSession() {
    // The core session waits for a running flash, then stops the network
    // thread and the worker, before the terminal the routines report to goes.
    session_.reset();
}

bool UpdateSession::Run(int code) {
    if (!session_->Controller().PushTask(code)) {
        return false;
    }
    return Wait();
}

bool UpdateSession::Wait() {
    auto& controller = session_->Controller();
    const auto deadline = std::chrono::steady_clock::now() + kUpdateTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (TakeStopSignal()) {
            interrupted_ = true;
            // The exit path: waits for a running flash, saying why.
            Service().PrepareExit();
            return false;
        }
        // Both idle in one pass: a job of either could still queue work on
        // the other only while it runs.
        if (controller.WaitUntilIdle(kSlice) && Service().WaitForNetwork(kSlice) &&
            controller.WaitUntilIdle(std::chrono::milliseconds(0))) {
            return true;
        }
    }
    return false;
}

}  // namespace mousedeck::ctl
