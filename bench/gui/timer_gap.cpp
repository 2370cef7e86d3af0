/*
 * Builds the main window, a session against the simulated mouse, and a view that queues calls onto
 * the window's thread, then times the Qt event loop with a 1 ms precise timer. Open must succeed
 * before UnansweredCommand, which uses session_. Each measurement runs its own nested event loop
 * until its condition holds at a tick. Quiet gives the baseline; UnansweredCommand measures while
 * the worker handles a command the simulated mouse is set not to answer.
 */
#include "timer_gap.h"

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "app/queued_view.h"
#include "app/session.h"
#include "app/task_code.h"
#include "sim/fault_plan.h"
#include "ui/shell/device_card.h"
#include "ui/shell/device_cards_view.h"
#include "ui/shell/main_window.h"

namespace mousedeck::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// Runs the event loop with a 1 ms timer until `done` holds (checked at
// every tick) and returns the longest time between two ticks.
TimerGapBench::Gap TimeTicks(const std::function<bool()>& done) {
    TimerGapBench::Gap gap;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    // The first gap counts from start, so it includes the wait for the first tick. done is checked
    // only at ticks, so duration_ms can run past the condition by up to one gap.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        const Clock::time_point now = Clock::now();
        gap.longest_ms = std::max(gap.longest_ms, Milliseconds(now - last));
        last = now;
        ++gap.ticks;
        if (done()) {
            gap.duration_ms = Milliseconds(now - start);
            loop.quit();
        }
    });
    timer.start();
    loop.exec();
    return gap;
}

}  // namespace

TimerGapBench::TimerGapBench() = default;

TimerGapBench::~TimerGapBench() {
    // The worker stops first; calls it still posted go with the adapter.
    session_.reset();
    // The view holds a reference to the window, so it is destroyed before the window.
    view_.reset();
    window_.reset();
}

bool TimerGapBench::Open(int device_type, std::string& error) {
    device_type_ = device_type;
    app::SessionError failure;
    session_ = app::Session::Open({.simulate = std::to_string(device_type)}, failure);
    if (!session_) {
        error = failure.message;
        return false;
    }
    window_ = std::make_unique<ui::MainWindow>(*session_, false);
    ui::MainWindow* window = window_.get();
    // Each call the view receives is posted to the window as a queued call, so it runs later on
    // the Qt thread, whichever thread made it.
    view_ = std::make_unique<app::QueuedView>(*window_, [window](std::function<void()> call) {
        QMetaObject::invokeMethod(window, std::move(call), Qt::QueuedConnection);
    });
    if (!session_->Start(*view_, failure, {.hotplug = true, .wait = false})) {
        error = failure.message;
        return false;
    }
    window_->OnSessionStarted();
    window_->show();
    // Settled: the card shows the mouse and the worker has nothing left.
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(30);
    for (;;) {
        // Up to 20 ms of events, then the check. WaitUntilIdle adds up to another 20 ms, but only
        // once the card is present, so a turn takes about 40 ms at most.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        const ui::DeviceCard* card = window_->Cards().Card(device_type_);
        if (card != nullptr && card->Present() &&
            session_->Controller().WaitUntilIdle(std::chrono::milliseconds(20))) {
            break;
        }
        if (Clock::now() > limit) {
            error = "the simulated mouse's card is not shown present after 30 s";
            return false;
        }
    }
    // One more pass handles any events still pending after the settle check.
    QApplication::processEvents();
    return true;
}

TimerGapBench::Gap TimerGapBench::Quiet(std::chrono::milliseconds length) {
    const Clock::time_point end = Clock::now() + length;
    return TimeTicks([end] { return Clock::now() >= end; });
}

TimerGapBench::Gap TimerGapBench::UnansweredCommand() {
    // The fault is added before the task is pushed. Each tick then asks the controller with a zero
    // wait, and the measurement ends at the first tick that finds the worker idle.
    session_->Simulated()->Mouse().AddFault({.kind = sim::FaultKind::kNoReply, .nth = 1});
    app::ApplicationController& controller = session_->Controller();
    controller.PushTask(app::kTaskSendReportRate);
    return TimeTicks([&controller] { return controller.WaitUntilIdle(std::chrono::milliseconds(0)); });
}

}  // namespace mousedeck::bench
