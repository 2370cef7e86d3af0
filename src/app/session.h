#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application_controller.h"
#include "app/simulation.h"
#include "app/user_view.h"
#include "hid/hid_backend.h"
#include "shell/app_paths.h"
#include "shell/lang_text.h"
#include "shell/language_state.h"
#include "shell/settings_file.h"
#include "update/update_service.h"

namespace mousedeck::app {

struct SessionOptions {
    // The simulated mouse instead of hidraw: a product by its device type
    // ("101") or its name (Simulation::Create), or empty for the
    // catalogue's first product.
    std::optional<std::string> simulate;
};

struct StartOptions {
    // Follow arrivals and removals (the udev monitor, or the simulated
    // mouse's plug events).
    bool hotplug = false;
    // Return only once the first read-back (and what it queued) has run.
    bool wait = true;
    // When set, the update tasks are wired (EnableUpdates) before the worker
    // starts, so the start's application update check (task 23) is answered.
    update::UpdateObserver* updates = nullptr;
};

// Why a session could not open or start.
enum class SessionFailure {
    kNone,
    kProductData,  // config.xml cannot be read
    kSimulation,   // --simulate names no product
    kDataFolder,   // the per-user data folder cannot be created or written
    kCatalogue,    // the product catalogue cannot be read
    kNoAnswer,     // the mouse did not finish answering in time
};

struct SessionError {
    SessionFailure failure = SessionFailure::kNone;
    std::string message;  // names the file or folder and the system's reason
};

// One run of the application, as every front end starts it: the product
// data and the language list, the interface language, the per-user settings
// and data folder, the HID backend (hidraw, or the simulated mouse), the
// application controller with its worker, and on request the update
// service wired to the controller's queue.
//
// Threads: the user-interface thread, except the queries of the controller.
class Session {
public:
    // Reads config.xml, chooses the language, checks the data folder and
    // makes the simulated mouse when asked. Null, with `error` set, when one
    // of them fails.
    static std::unique_ptr<Session> Open(const SessionOptions& options, SessionError& error);
    // Stops the update service (waiting for a running flash) and the worker.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts the controller with `view` (catalogue, enumeration, read-back,
    // the changes the mouse did not take yet). `view` must outlive the
    // session.
    bool Start(UserView& view, SessionError& error, StartOptions start = {});

    // Wires tasks 23, 24, 26 and 27 to the update service; after Start, or
    // through StartOptions::updates for the start's own check.
    // `observer` must outlive the session.
    update::UpdateService& EnableUpdates(update::UpdateObserver& observer);
    // Null until EnableUpdates.
    update::UpdateService* Updates() { return updates_.get(); }

    // True once nothing is queued or running; also waits for a notification
    // the mouse owed since its interface was opened.
    bool WaitUntilIdle(std::chrono::milliseconds timeout = std::chrono::seconds(60));

    // Start has made the controller (its catalogue calls come from inside Start).
    bool HasController() const { return controller_ != nullptr; }
    ApplicationController& Controller() { return *controller_; }
    const shell::AppPaths& Paths() const { return paths_; }
    const shell::LanguageTexts& Texts() const { return texts_; }
    shell::LanguageState& Language() { return language_; }
    // The languages config.xml lists, ascending.
    const std::vector<int>& Languages() const { return languages_; }
    shell::SettingsFile& Settings() { return settings_; }
    // Language text `number`, or `fallback` when the language file lacks it.
    std::string Text(int number, const std::string& fallback = {}) const;
    // The simulated mouse; null without SessionOptions::simulate.
    Simulation* Simulated() { return simulation_.get(); }

private:
    Session(SessionOptions options, shell::AppPaths paths);

    const SessionOptions options_;
    shell::AppPaths paths_;
    shell::LanguageState language_;
    std::vector<int> languages_;
    shell::SettingsFile settings_;
    shell::LanguageTexts texts_;
    std::unique_ptr<Simulation> simulation_;
    std::unique_ptr<hid::HidBackend> hidapi_;
    std::unique_ptr<ApplicationController> controller_;
    std::unique_ptr<update::UpdateService> updates_;  // last: stops first
};

// The data folder (and its database folder) exists and can be written;
// otherwise a message that names the folder and the system's reason.
std::optional<std::string> DataFolderProblem(const shell::AppPaths& paths);

}  // namespace mousedeck::app
