/*
 * Starts the desktop program and returns its exit code. Help, version and a bad option end the run
 * before any Qt object exists, and --quit needs only a QCoreApplication, so it works without a
 * display. A normal start creates the QApplication, takes the single-instance lock, then opens and
 * starts the session. The session's view and update calls reach the window through adapters that
 * queue each call onto the Qt thread. After the event loop returns, objects are destroyed in an
 * explicit order.
 */
#include "ui/shell/window_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/queued_update_observer.h"
#include "app/queued_view.h"
#include "app/session.h"
#include "app/simulation.h"
#include "app/window_rules.h"
#include "shell/app_paths.h"
#include "shell/language_list.h"
#include "shell/settings_file.h"
#include "ui/shell/look.h"
#include "ui/shell/main_window.h"
#include "ui/shell/simulation_follower.h"
#include "ui/shell/single_instance.h"
#include "ui/shell/tray_icon.h"
#include "ui/shell/window_options.h"
#include "ui/shell/window_update_observer.h"

namespace mousedeck::ui {
namespace {

// The product line's name from config.xml: it names the lock, the settings
// and the data folder.
std::string ProductLineName() {
    const auto bootstrap = shell::AppPaths::FromProcess("");
    // An empty name is how RunWindow detects unreadable product data and exits with 1.
    return shell::LoadLanguageList(bootstrap.CatalogueFile()).device_name;
}

bool HaveDisplay() {
    // Any one of the three variables being non-empty counts as a display, so a headless run with
    // QT_QPA_PLATFORM set still gets past the check.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int QuitRunningInstance(int argc, char** argv, const std::string& device_name) {
    QCoreApplication application(argc, argv);
    const SingleInstance instance(QString::fromStdString(device_name));
    // The exit code is 0 whether or not a running instance answered; only the message on stderr
    // tells the two apart.
    if (!instance.Tell(SingleInstance::Request::kQuit, 1000)) {
        std::fprintf(stderr, "mousedeck: no running instance to quit\n");
    }
    return 0;
}

app::UiPost PostTo(QObject& receiver) {
    return [&receiver](std::function<void()> call) {
        // QueuedConnection makes each call run later from the receiver's event loop, never inline
        // on the posting thread; the receiver is captured by reference, so it must outlive the
        // adapter using this post.
        QMetaObject::invokeMethod(&receiver, std::move(call), Qt::QueuedConnection);
    };
}

}  // namespace

int RunWindow(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const WindowOptions options = ParseWindowOptions(arguments);
    // Help wins over version, and version over a parse error, so "--help --bogus" prints the usage
    // and exits 0; a parse error alone exits 2.
    if (options.help) {
        std::fputs(WindowUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("mousedeck %s\n", MOUSEDECK_VERSION);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "mousedeck: %s\n%s", options.error.c_str(), WindowUsage().c_str());
        return 2;
    }
    // Read before the --quit branch because the running instance is found by this name.
    const std::string device_name = ProductLineName();
    if (device_name.empty()) {
        std::fprintf(stderr,
                     "mousedeck: cannot read the product data (config.xml beside the program, or "
                     "MOUSEDECK_DATA_DIR)\n");
        return 1;
    }
    if (options.quit) {
        return QuitRunningInstance(argc, argv, device_name);
    }
    if (!HaveDisplay()) {
        std::fprintf(stderr,
                     "mousedeck: no display ($DISPLAY or $WAYLAND_DISPLAY); use mousedeckctl, or "
                     "xvfb-run mousedeck to try the window\n");
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mousedeck"));
    QApplication::setApplicationVersion(QStringLiteral(MOUSEDECK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("mousedeck"));
    // The window may hide to the tray; only Exit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance(QString::fromStdString(device_name));
    // A failed claim means another instance holds the name: it is asked to raise its window, and
    // this process exits 0 without showing anything.
    if (!instance.Claim()) {
        instance.Tell(SingleInstance::Request::kRaise);
        return 0;
    }
    ApplyLook(application);

    const auto fail = [&device_name](const std::string& message) {
        std::fprintf(stderr, "mousedeck: %s\n", message.c_str());
        QMessageBox::critical(nullptr, QString::fromStdString(device_name), QString::fromStdString(message));
        return 1;
    };
    app::SessionError error;
    std::unique_ptr<app::Session> session = app::Session::Open({.simulate = options.simulate}, error);
    if (!session) {
        return fail(error.message);
    }
    const bool tray = TrayIcon::Available();
    auto window = std::make_unique<MainWindow>(*session, tray);
    auto view = std::make_unique<app::QueuedView>(*window, PostTo(*window));
    WindowUpdateObserver update_target(*window);
    auto updates = std::make_unique<app::QueuedUpdateObserver>(update_target, PostTo(*window));
    // Start gets the queued view and queued update observer, not the window itself, so the
    // session's calls reach the window only through the event loop.
    if (!session->Start(*view, error, {.hotplug = true, .wait = false, .updates = updates.get()})) {
        return fail(error.message);
    }
    window->OnSessionStarted();
    std::unique_ptr<SimulationFollower> follower;
    if (app::Simulation* simulation = session->Simulated()) {
        follower = std::make_unique<SimulationFollower>(*simulation);
    }

    QObject::connect(&instance, &SingleInstance::raiseRequested, window.get(),
                     &MainWindow::ShowNormalAndRaise);
    QObject::connect(&instance, &SingleInstance::quitRequested, window.get(), &MainWindow::Exit);
    // exit, not quit: quit first asks every window to close, and closing the
    // main window may mean hiding it.
    QObject::connect(window.get(), &MainWindow::finished, &application, [] { QCoreApplication::exit(0); });

    const int autorun_minimize = session->Settings().ReadRegistryNumber(shell::kAutorunMinimizeValue);
    window->ShowAtStart(app::ChooseStartShow(options.hide, options.autorun, autorun_minimize, tray));
    if (options.about) {
        // A zero-delay timer defers the About box until the event loop runs, after the window has
        // been shown.
        QTimer::singleShot(0, window.get(), &MainWindow::ShowAbout);
    }
    const int code = application.exec();
    // The worker and the update service stop first; calls they still posted
    // are dropped with the adapters, before the window goes.
    follower.reset();
    session.reset();
    updates.reset();
    view.reset();
    window.reset();
    return code;
}

}  // namespace mousedeck::ui
