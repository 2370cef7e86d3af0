#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace mousedeck::app {
class QueuedView;
class Session;
}  // namespace mousedeck::app
namespace mousedeck::ui {
class MainWindow;
}

namespace mousedeck::bench {

// The window inside the driver, as RunWindow builds it, against the
// simulated mouse, shown (offscreen without a display). A 1 ms timer on the
// Qt thread measures how long the event loop goes without a turn. Needs
// the QApplication and a private home (RunFolders::Apply).
class TimerGapBench {
public:
    TimerGapBench();
    ~TimerGapBench();

    // False with `error` when the session cannot start or the mouse's card
    // is not shown present in time.
    bool Open(int device_type, std::string& error);

    struct Gap {
        double longest_ms = 0;   // between two timer ticks
        double duration_ms = 0;  // of the whole measurement
        long ticks = 0;
    };
    // The loop with nothing to do, for `length`.
    Gap Quiet(std::chrono::milliseconds length);
    // From queuing a report-rate send whose command the mouse never
    // answers until the worker is idle again.
    Gap UnansweredCommand();

private:
    int device_type_ = 0;
    std::unique_ptr<app::Session> session_;
    std::unique_ptr<ui::MainWindow> window_;
    std::unique_ptr<app::QueuedView> view_;
};

}  // namespace mousedeck::bench
