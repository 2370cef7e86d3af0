/*
 * Implements the recording view used by the app tests. Each override turns its arguments into a
 * short text line and hands it to Add, which runs the optional on_call hook, appends the line
 * under the mutex and wakes every waiter. The query methods copy or count the lines under the same
 * mutex, so a test may read them while other threads are still calling. WaitFor blocks on the
 * condition variable until a predicate over the lines holds or the timeout passes. AskMessageBox
 * takes scripted answers in the order ScriptAnswer queued them, and returns the first button once
 * the script runs out.
 */
#include "recording_user_view.h"

#include <algorithm>

namespace mousedeck::app::test {
namespace {

std::string Str(int n) {
    return std::to_string(n);
}

const char* PageName(Page page) {
    switch (page) {
        case Page::kButtons:
            return "Buttons";
        case Page::kMacros:
            return "Macros";
        case Page::kPerformance:
            return "Performance";
        case Page::kDpiArea:
            return "DpiArea";
        case Page::kLighting:
            return "Lighting";
        case Page::kInformation:
            return "Information";
    }
    // Reached only for a value outside the listed enumerators, since every case returns.
    return "?";
}

}  // namespace

// Returns a copy, so the caller can go on reading while other threads keep recording.
RecordingUserView::Lines RecordingUserView::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void RecordingUserView::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

int RecordingUserView::Count(const std::string& line) const {
    std::lock_guard lock(mutex_);
    // Whole-line matches only: a call recorded as "Refresh Buttons" is not counted for "Refresh".
    return static_cast<int>(std::ranges::count(calls_, line));
}

// No lock here, because WithPrefix takes the lock itself. Taking it here as well would lock the
// same non-recursive std::mutex twice on one thread.
int RecordingUserView::CountPrefix(const std::string& prefix) const {
    return static_cast<int>(WithPrefix(prefix).size());
}

RecordingUserView::Lines RecordingUserView::WithPrefix(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    Lines found;
    for (const auto& line : calls_) {
        if (line.starts_with(prefix)) {
            found.push_back(line);
        }
    }
    return found;
}

bool RecordingUserView::WaitFor(const std::function<bool(const Lines&)>& done,
                                std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate is first tested under the lock, so a condition that is already met returns
    // true at once. It is tested again after each notify from Add, and on timeout its last result
    // is returned.
    return changed_.wait_for(lock, timeout, [&] { return done(calls_); });
}

bool RecordingUserView::WaitForLine(const std::string& line, int times, std::chrono::milliseconds timeout) {
    // For example, with times 2 and the line recorded once, this keeps waiting until a second copy
    // arrives.
    return WaitFor([&](const Lines& calls) { return std::ranges::count(calls, line) >= times; }, timeout);
}

void RecordingUserView::ScriptAnswer(MessageAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(answer);
}

void RecordingUserView::Add(std::string line) {
    // The hook runs before the lock is taken, so it may call Calls or the other locking queries
    // without deadlock. The line it is given is not yet in calls_.
    if (on_call) {
        on_call(line);
    }
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(line));
    }
    // The notify comes after the lock is released, so a woken waiter can take the mutex at once.
    // All waiters are woken because each may be watching a different predicate.
    changed_.notify_all();
}

std::string RecordingUserView::TaskLine(int code, TaskOutcome outcome) {
    // Any outcome other than the two named ones prints as "nothing-sent", so code 7 with
    // kNothingSent gives "Task 7 nothing-sent".
    const char* text = outcome == TaskOutcome::kAcknowledged      ? "acknowledged"
                       : outcome == TaskOutcome::kNotAcknowledged ? "not-acknowledged"
                                                                  : "nothing-sent";
    return "Task " + Str(code) + " " + text;
}

// The third argument is ignored. The type comes before the name, as in "AddCard 101 Mousedeck Demo
// W1 Wireless".
void RecordingUserView::AddDeviceCard(const std::string& name, int device_type, const std::string&) {
    Add("AddCard " + Str(device_type) + " " + name);
}
void RecordingUserView::ShowLightingTab(bool visible) {
    Add(std::string("LightingTab ") + (visible ? "1" : "0"));
}
void RecordingUserView::ShowCardState(int type, int mode, int state) {
    Add("CardState " + Str(type) + " " + Str(mode) + " " + Str(state));
}
void RecordingUserView::ShowCardBattery(int type, uint8_t first, uint8_t second) {
    Add("CardBattery " + Str(type) + " " + Str(first) + " " + Str(second));
}
void RecordingUserView::ShowSelectedCard(int type) {
    Add("SelectedCard " + Str(type));
}
void RecordingUserView::ShowConnectionCaption(int text) {
    Add("Caption " + Str(text));
}
void RecordingUserView::ShowMessage(int title, int message) {
    Add("Message " + Str(title) + " " + Str(message));
}
void RecordingUserView::ShowUnsupportedDevice(uint16_t vendor, uint16_t product) {
    Add("Unsupported " + Str(vendor) + " " + Str(product));
}
// Only the original path is recorded; the path it was moved to is dropped.
void RecordingUserView::OnDatabaseReplaced(const std::string& original, const std::string&) {
    Add("DatabaseReplaced " + original);
}
void RecordingUserView::ShowTextsInLanguage(int lcid) {
    Add("Language " + Str(lcid));
}
void RecordingUserView::RefreshPage(Page page) {
    Add(std::string("Refresh ") + PageName(page));
}
void RecordingUserView::ShowBattery(uint8_t first, uint8_t second) {
    Add("Battery " + Str(first) + " " + Str(second));
}
void RecordingUserView::ShowDpiLimits(const protocol::SensorLimits& limits) {
    Add("DpiLimits " + Str(limits.min_dpi) + " " + Str(limits.max_dpi));
}
void RecordingUserView::ShowDpiStageCount(int count) {
    Add("DpiCount " + Str(count));
}
void RecordingUserView::ShowDpiStage(int index, int dpi) {
    Add("DpiStage " + Str(index) + " " + Str(dpi));
}
void RecordingUserView::ShowDpiPopup(int dpi) {
    Add("DpiPopup " + Str(dpi));
}
MessageAnswer RecordingUserView::AskMessageBox(int title, int message, MessageButtons buttons) {
    MessageAnswer answer = MessageAnswer::kFirstButton;
    {
        std::lock_guard lock(mutex_);
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
        }
    }
    Add("Ask " + Str(title) + " " + Str(message) +
        (buttons == MessageButtons::kOkCancel ? " ok-cancel" : " ok"));
    return answer;
}
void RecordingUserView::ShowDeviceConnected(int type, int mode) {
    Add("Connected " + Str(type) + " " + Str(mode));
}
void RecordingUserView::ShowDeviceLost(int type) {
    Add("Lost " + Str(type));
}
void RecordingUserView::OnTaskFinished(const TaskReport& report) {
    Add(TaskLine(report.code, report.outcome));
}

}  // namespace mousedeck::app::test
