/*
 * Builds and tears down one run of the application. Open reads the product data through bootstrap
 * paths made with an empty device name, then builds the real paths from the device name found
 * there. It then chooses the language, makes the simulated mouse when asked and checks the data
 * folder. Start chooses the HID backend, builds the ApplicationController and can wait for it to
 * go idle. EnableUpdates wires the update service to the controller's task queue through lambdas
 * that hold the controller by reference. For that reason the destructor prepares the service for
 * exit, stops the controller, and only then destroys the service.
 */
#include "app/session.h"

#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "app/task_code.h"
#include "hid/hidapi_backend.h"
#include "shell/language_list.h"
#include "shell/startup_language.h"

namespace mousedeck::app {
namespace {

// Long enough for the worker to start a notification routine it has a
// report for once its queue ran dry.
constexpr std::chrono::milliseconds kNotificationSettle{10};

// Diagnostics for MOUSEDECK_TRACE: one line each, with the bytes in hex.
void TraceToStandardError(std::string_view message, std::span<const uint8_t> bytes) {
    // For the message "read" and the bytes 0x0A 0xFF, the line is "trace: read 0A FF" followed by
    // a newline.
    std::string line = "trace: " + std::string(message);
    for (const uint8_t byte : bytes) {
        // Four chars hold the space, two hex digits and the terminator.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", byte);
        line += hex;
    }
    line += '\n';
    // The whole line is built first and written with one fputs call.
    std::fputs(line.c_str(), stderr);
}

SessionError Failed(SessionFailure failure, std::string message) {
    return {failure, std::move(message)};
}

}  // namespace

std::optional<std::string> DataFolderProblem(const shell::AppPaths& paths) {
    const std::filesystem::path& folder = paths.DataFolder();
    std::error_code ec;
    // Creating the database folder also creates the data folder above it, and an existing folder
    // is not an error.
    std::filesystem::create_directories(paths.DatabaseFolder(), ec);
    if (ec) {
        return "cannot use the data folder " + folder.string() + ": " + ec.message();
    }
    // Existence alone is not enough: both folders need write and search permission for this
    // process.
    for (const std::filesystem::path& place : {folder, paths.DatabaseFolder()}) {
        if (::access(place.c_str(), W_OK | X_OK) != 0) {
            return "cannot use the data folder " + place.string() + ": " + std::strerror(errno);
        }
    }
    return std::nullopt;
}

std::unique_ptr<Session> Session::Open(const SessionOptions& options, SessionError& error) {
    // The catalogue file is found without a device name, because the real paths depend on the
    // device name read from it.
    const auto bootstrap = shell::AppPaths::FromProcess("");
    const shell::LanguageList list = shell::LoadLanguageList(bootstrap.CatalogueFile());
    if (!list.read) {
        error = Failed(SessionFailure::kProductData,
                       "cannot read the product data " + bootstrap.CatalogueFile().string() +
                           " (set MOUSEDECK_DATA_DIR to the folder holding config.xml)");
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<Session> session(new Session(options, shell::AppPaths::FromProcess(list.device_name)));
    session->languages_ = list.languages;
    if (list.default_language) {
        // The list's default is set first; ChooseStartupLanguage then decides, using the saved
        // settings and the locale's language.
        session->language_.SetCurrent(*list.default_language);
    }
    shell::ChooseStartupLanguage(session->language_, session->settings_, list.languages,
                                 shell::UserInterfaceLanguage(shell::LocaleEnvironment::FromProcess()));
    if (options.simulate) {
        std::string message;
        session->simulation_ =
            Simulation::Create(session->paths_.ApplicationFolder(), *options.simulate, message);
        if (!session->simulation_) {
            error = Failed(SessionFailure::kSimulation, message);
            return nullptr;
        }
    }
    // Settings and changes live there: without it every change would be lost.
    if (auto problem = DataFolderProblem(session->paths_)) {
        error = Failed(SessionFailure::kDataFolder, *problem);
        return nullptr;
    }
    return session;
}

Session::Session(SessionOptions options, shell::AppPaths paths)
    : options_(std::move(options)),
      paths_(std::move(paths)),
      settings_(paths_.SettingsFile()),
      texts_(paths_, language_) {}

Session::~Session() {
    // The update service is warned before the worker stops, since its routines run on that
    // worker's queue.
    if (updates_) {
        updates_->PrepareExit();
    }
    if (controller_) {
        controller_->Stop();
    }
    // The service is destroyed explicitly here, after Stop, while the controller its hooks refer
    // to still exists.
    updates_.reset();
}

bool Session::Start(UserView& view, SessionError& error, StartOptions start) {
    hid::HidBackend* backend = nullptr;
    HotplugFactory hotplug;
    if (simulation_) {
        backend = &simulation_->Backend();
        // Without a hotplug request, the factory stays empty and no monitor is started.
        if (start.hotplug) {
            hotplug = simulation_->Hotplug();
        }
    } else {
        // The session owns the real backend, and hidapi_ is declared before controller_, so the
        // backend outlives the controller that uses it.
        hidapi_ = std::make_unique<hid::HidapiBackend>();
        backend = hidapi_.get();
        if (start.hotplug) {
            hotplug = StartUdevHotplug;
        }
    }
    ControllerSetup setup{.backend = *backend, .view = view, .language = language_, .settings = settings_};
    setup.hotplug = std::move(hotplug);
    // Any non-empty value of MOUSEDECK_TRACE turns tracing on; an empty value counts as unset.
    if (const char* trace = std::getenv("MOUSEDECK_TRACE"); trace != nullptr && *trace != '\0') {
        setup.trace = TraceToStandardError;
    }
    controller_ = std::make_unique<ApplicationController>(paths_, std::move(setup));
    // The updates are wired before controller_->Start so that the start's own update check finds
    // its routines registered.
    if (start.updates != nullptr) {
        EnableUpdates(*start.updates);
    }
    if (!controller_->Start()) {
        error = Failed(SessionFailure::kCatalogue,
                       "cannot read the product catalogue in " + paths_.ApplicationFolder().string());
        return false;
    }
    // Without wait, Start returns as soon as the worker has been started, and the read-back may
    // still be running.
    if (start.wait && !WaitUntilIdle()) {
        error = Failed(SessionFailure::kNoAnswer, "the mouse did not finish answering in time");
        return false;
    }
    return true;
}

update::UpdateService& Session::EnableUpdates(update::UpdateObserver& observer) {
    assert(controller_ && "EnableUpdates needs a started session");
    // A second call returns the existing service; the observer given this time is not used.
    if (updates_) {
        return *updates_;
    }
    ApplicationController& controller = *controller_;
    // Every hook captures the controller by reference, so the service must be destroyed before the
    // controller.
    update::UpdateHooks hooks{
        .register_routine =
            [&controller](update::UpdateJob job, std::function<void()> routine) {
                return controller.RegisterTaskRoutine(CodeOf(job), std::move(routine));
            },
        .push_task = [&controller](update::UpdateJob job) { return controller.PushTask(CodeOf(job)); },
        .set_stop_guard =
            [&controller](std::function<void()> guard) { controller.SetStopGuard(std::move(guard)); },
        .devices = controller.Devices(),
        .firmware_address = [&controller] { return controller.Description().firmware_url; },
        .mouse_version = [&controller] { return controller.MouseFirmwareVersion(); },
        .update_address = [&controller] { return controller.Catalogue().Software().upgrade_url; },
        .running_version = [&controller] { return controller.Catalogue().Software().version; },
    };
    // The text lambda holds a reference to the controller's texts and not to the session's texts_.
    const shell::LanguageTexts& texts = controller.Texts();
    update::UpdateSettings settings{
        .observer = observer,
        .text = [&texts](int number) { return texts.LangText(number); },
        .data_folder = paths_.DataFolder(),
    };
    updates_ = std::make_unique<update::UpdateService>(std::move(hooks), std::move(settings));
    return *updates_;
}

bool Session::WaitUntilIdle(std::chrono::milliseconds timeout) {
    // The controller counts a notification as work only once its routine
    // runs, which starts a moment after the last task ends. A report waiting
    // since the interface was opened (one the mouse owed) must be handled
    // before a front end reads what it changed, so look once more.
    if (!controller_->WaitUntilIdle(timeout)) {
        return false;
    }
    std::this_thread::sleep_for(kNotificationSettle);
    // The second wait gets the full timeout again, so the worst case is about twice `timeout` plus
    // the settle pause.
    return controller_->WaitUntilIdle(timeout);
}

std::string Session::Text(int number, const std::string& fallback) const {
    std::string text = texts_.LangText(number);
    // An empty text counts as missing, so an entry that is empty in the language file also gives
    // the fallback.
    return text.empty() ? fallback : text;
}

}  // namespace mousedeck::app
