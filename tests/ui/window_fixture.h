#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/queued_view.h"
#include "app/session.h"
#include "sim/mouse_state.h"
#include "support/temp_home.h"
#include "ui/shell/main_window.h"

namespace mousedeck::test {

// The window against the simulated mouse, as the program builds it: the
// session, the main window as its view through the queued adapter, started
// with hot-plug. The window is not shown unless a test shows it.
class WindowRun {
public:
    struct Options {
        std::string simulate;  // product type or name; empty: the first product
        bool tray = false;     // the offscreen platform has no tray
        bool start = true;
    };

    explicit WindowRun(Options options);
    WindowRun() : WindowRun(Options{}) {}
    ~WindowRun();

    app::Session& Session() { return *session_; }
    ui::MainWindow& Window() { return *window_; }
    sim::SimulatedMouse& Mouse();

    // Lets the worker finish and the window take every call it posted.
    bool Settle(std::chrono::milliseconds limit = std::chrono::seconds(20));

private:
    TempDir state_folder_;  // a new simulated mouse, settings and data for every run
    std::unique_ptr<app::Session> session_;
    std::unique_ptr<ui::MainWindow> window_;
    std::unique_ptr<app::QueuedView> view_;
};

// The simulated mouse after `commands` ran, in order, as mousedeckctl
// --simulate invocations (words after "--simulate") in a fresh home of their
// own; nothing when one ended with another code than 0 (a test failure is
// added naming it). For comparing the window's frames with the command line's.
std::optional<sim::MouseState> MouseAfterCommandLine(const std::vector<std::vector<std::string>>& commands);

// Runs the event loop until `condition` holds or `limit` passes.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::seconds(10));

// Runs `action` as soon as a modal dialog is open (the next event loop turn
// that has one), handing it the dialog.
void WhenDialogOpens(std::function<void(QWidget& dialog)> action);

}  // namespace mousedeck::test
