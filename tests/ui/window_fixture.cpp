/*
 * Shared scaffolding for the window tests. A global gtest environment fails any test on Qt
 * warnings, uses the offscreen platform unless one is set, gives the process a private runtime
 * folder and creates the one QApplication. WindowRun points the simulated mouse, settings and data
 * at its own temp folder, opens a session, and wraps the main window in a QueuedView that posts
 * each call to the window; it can then start the session and settle. Settle, WaitFor and
 * WhenDialogOpens pump the event loop in short slices so those posted calls run.
 * MouseAfterCommandLine runs the command-line tool in a fresh home and parses the state file it
 * leaves.
 */
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/simulation.h"
#include "child_process.h"
#include "sim/state_text.h"
#include "support/temp_home.h"
#include "ui/shell/look.h"

namespace mousedeck::test {
namespace {

// Qt's warnings fail the test: a widget touched from the wrong thread, a
// broken connection, a stylesheet Qt cannot parse. The offscreen platform's
// notes that it lacks a window manager's features are no fault of ours.
void FailOnWarnings(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
    // Debug and info messages pass, and so does the offscreen plugin's unsupported-feature note,
    // matched by its prefix; every other message, warnings included, adds a failure.
    if (type == QtDebugMsg || type == QtInfoMsg ||
        message.startsWith(QStringLiteral("This plugin does not support"))) {
        return;
    }
    ADD_FAILURE() << "Qt warned: " << message.toStdString();
}

// One QApplication for the test process, offscreen unless the caller chose
// a platform.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Installed before the QApplication exists, so warnings raised while it is built fail the
        // test as well.
        qInstallMessageHandler(FailOnWarnings);
        // The platform must be in the environment before the QApplication is created to take
        // effect; a platform the caller already set is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // Static so the folder lasts for the whole process; owner-only permissions keep it
        // private, as Qt expects of XDG_RUNTIME_DIR.
        static TempDir runtime;
        std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        // QApplication keeps references to argc and argv, so static storage keeps them valid for
        // as long as it lives.
        static int argc = 1;
        static char name[] = "ui_tests";
        static char* argv[] = {name, nullptr};
        application_ = new QApplication(argc, argv);
        // Closing or hiding a test's last window then does not make the application quit.
        QApplication::setQuitOnLastWindowClosed(false);
        ui::ApplyLook(*application_);  // the program's style, palette and font
    }
    void TearDown() override {
        delete application_;
        application_ = nullptr;
    }

private:
    QApplication* application_ = nullptr;
};

// Registering during static initialisation makes gtest run SetUp before the first test and
// TearDown after the last; gtest owns the environment object.
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

WindowRun::WindowRun(Options options) {
    // Every run starts as a first start: its own mouse, settings and databases.
    setenv("MOUSEDECK_SIM_STATE", (state_folder_ / "mouse.state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (state_folder_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (state_folder_ / "data").c_str(), 1);
    app::SessionError error;
    // When the session cannot open, a failure is recorded and the run is left without a window.
    session_ = app::Session::Open({.simulate = options.simulate}, error);
    if (!session_) {
        ADD_FAILURE() << error.message;
        return;
    }
    window_ = std::make_unique<ui::MainWindow>(*session_, options.tray);
    ui::MainWindow* window = window_.get();
    // The raw window pointer is enough because the destructor resets the view before the window,
    // so the window outlives every posted call's owner.
    view_ = std::make_unique<app::QueuedView>(*window_, [window](std::function<void()> call) {
        QMetaObject::invokeMethod(window, std::move(call), Qt::QueuedConnection);
    });
    // With start off, the session and window exist but nothing talks to the mouse, which is enough
    // for texts and paths.
    if (!options.start) {
        return;
    }
    // Hot-plug is on so that later plugging and unplugging of the simulated mouse reaches the
    // window.
    if (!session_->Start(*view_, error, {.hotplug = true, .wait = false})) {
        ADD_FAILURE() << error.message;
        return;
    }
    window_->OnSessionStarted();
    EXPECT_TRUE(Settle());
}

// The session goes first so nothing posts new calls, then the adapter that posts them, and last
// the window that takes them.
WindowRun::~WindowRun() {
    session_.reset();
    view_.reset();
    window_.reset();
}

sim::SimulatedMouse& WindowRun::Mouse() {
    return session_->Simulated()->Mouse();
}

// Returns false when the limit passes before two quiet rounds in a row; a busy round resets the
// count, so idle, busy, idle, idle takes four rounds.
bool WindowRun::Settle(std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    // Idle twice in a row with the posted calls taken in between: a call the
    // window makes may queue work again.
    for (int quiet = 0; quiet < 2;) {
        if (clock.elapsed() > limit.count()) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (session_->Controller().WaitUntilIdle(std::chrono::milliseconds(20))) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            ++quiet;
        } else {
            quiet = 0;
        }
    }
    // A last pass with no time limit takes anything posted during the final quiet round.
    QApplication::processEvents();
    return true;
}

// Every command runs as its own mousedeckctl process sharing one state file, so each sees what the
// earlier ones did; LC_ALL=C fixes the locale they run in.
std::optional<sim::MouseState> MouseAfterCommandLine(const std::vector<std::vector<std::string>>& commands) {
    TempDir home;
    const std::string state = (home / "ctl.state").string();
    const std::map<std::string, std::string> environment = {
        {"HOME", home.path().string()},
        {"XDG_CONFIG_HOME", (home / "config").string()},
        {"XDG_DATA_HOME", (home / "data").string()},
        {"MOUSEDECK_SIM_STATE", state},
        {"LC_ALL", "C"},
    };
    for (const std::vector<std::string>& words : commands) {
        std::vector<std::string> arguments{"--simulate"};
        arguments.insert(arguments.end(), words.begin(), words.end());
        const ctl::test::ChildResult result =
            ctl::test::RunChild(ExecutableFolder() / "mousedeckctl", arguments, environment);
        // The first command with a non-zero exit ends the sequence, and the commands after it are
        // not run.
        if (result.exit_code != 0) {
            ADD_FAILURE() << "mousedeckctl " << (words.empty() ? "" : words[0]) << ": " << result.err;
            return std::nullopt;
        }
    }
    return sim::StateFromText(ReadFile(state));
}

// The condition is checked before any pumping, so one that already holds returns at once;
// otherwise each round pumps up to 20 ms of events.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limit.count()) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void WhenDialogOpens(std::function<void(QWidget& dialog)> action) {
    // A timer is polled every 10 ms because a modal dialog blocks its caller in a nested event
    // loop, inside which the timer still fires.
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, [poll, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        // The timer stops and is deleted on the first open dialog, so the action runs once;
        // deleteLater keeps it from being destroyed inside its own slot.
        poll->stop();
        poll->deleteLater();
        action(*modal);
    });
    poll->start(10);
}

}  // namespace mousedeck::test
