/*
 * Builds the controller's parts and wires them to one shared AppContext. RegisterRoutines binds
 * task codes to routines on the worker thread. Start loads the catalogue, queues the first tasks,
 * creates the hot-plug source and starts the worker. Stop runs the stop guard, drops the hot-plug
 * source, then stops and joins the worker and keeps unstarted changes. A chosen device card
 * reaches the worker through a locked deque, one entry per queued card task.
 */
#include "app/application_controller.h"

#include <utility>

#include "app/task_code.h"
#include "devices/catalogue_loader.h"
#include "protocol/firmware_version.h"
#include "shell/language_choice.h"

namespace mousedeck::app {
namespace {

// Every run starts from the default product; the refresh then selects the
// one that is connected.
constexpr int kStartDeviceType = hid::kDefaultDeviceType;

}  // namespace

// Members are built in their header declaration order, not this list's order. discovery_state_,
// runner_ and trace_ precede the members that reference them, and context_ precedes the parts it
// is passed to, so every reference below points at a constructed member.
ApplicationController::ApplicationController(shell::AppPaths paths, ControllerSetup setup)
    : paths_(std::move(paths)),
      view_(setup.view),
      language_(setup.language),
      settings_(setup.settings),
      hotplug_factory_(std::move(setup.hotplug)),
      skin_theme_(std::move(setup.skin_theme)),
      texts_(paths_, language_),
      trace_(std::move(setup.trace)),
      db_(&view_),
      devices_(setup.backend, setup.exchange),
      sender_(devices_, db_, &trace_, setup.sender),
      runner_(&devices_, kHighestTaskCode),
      unsent_([this](int device_type) { return UnsentChangesFile(paths_, device_type); }),
      discovery_(
          discovery::DiscoveryContext{
              .catalogue = catalogue_,
              .folders = {paths_.ApplicationFolder().string(), paths_.SkinFolder(skin_theme_).string()},
              .data_folder = paths_.DataFolder(),
              .manager = devices_,
              .settings = settings_,
              .database = db_,
              .description_view = view_,
              .view = view_,
              .tasks = {.push_task = [this](discovery::DeviceTask task) { runner_.Push(CodeOf(task)); },
                        .set_polling = [this](bool on) { runner_.SetPolling(on); }},
          },
          discovery_state_),
      context_{paths_,  texts_,  db_,         devices_, sender_, discovery_state_, discovery_,
               state_,  runner_, unsent_,     page_mutex_, view_, trace_,   setup.timings},
      pages_(context_),
      refresh_(context_, pages_),
      writer_(context_, pages_),
      resets_(context_, pages_, writer_),
      notifications_(context_, refresh_),
      actions_(context_),
      replay_(context_, true) {
    // After a refresh reads the mouse back, the kept changes are applied over the values just
    // read.
    refresh_.SetAfterReadBack([this] { SendUnsentChanges(); });
    // Raw device-channel traces go to the same sink as the command sender's.
    devices_.SetTrace(
        [this](std::string_view message, std::span<const uint8_t> bytes) { trace_.Trace(message, bytes); });
    RegisterRoutines();
}

ApplicationController::~ApplicationController() {
    Stop();
}

// Wraps each routine so unsent_ sees its start and its outcome. Device type and profile are read
// after the routine returns, so a routine that switched product is recorded under the new one. The
// view is told last.
void ApplicationController::Routine(int code, std::function<TaskOutcome()> routine) {
    runner_.SetRoutine(code, [this, code, routine = std::move(routine)] {
        unsent_.TaskStarted(code);
        const TaskOutcome outcome = routine();
        unsent_.TaskFinished(code, outcome, discovery_state_.CurrentDeviceType(), state_.CurrentProfile());
        view_.OnTaskFinished({code, outcome});
    });
}

void ApplicationController::SendUnsentChanges() {
    // The read-back just stored the mouse's own values: the changes it never
    // took, and those still waiting for their task, go over them again.
    for (const Operation& operation : unsent_.ToRestore(CurrentDeviceType(), CurrentProfile())) {
        // Goes through replay_, the worker's own PageActions, not the user-interface one returned
        // by Actions().
        Apply(operation, replay_);
    }
}

void ApplicationController::RegisterRoutines() {
    const AppTimings timings = context_.timings;
    // Code 1 enumerates at once; code 2 first waits arrival_settle, 1 ms by default.
    Routine(app::kTaskFindAndRead, [this] { return refresh_.FindAndRead(std::chrono::milliseconds(0)); });
    Routine(app::kTaskDeviceArrived,
            [this, timings] { return refresh_.FindAndRead(timings.arrival_settle); });
    Routine(app::kTaskDeviceRemoved, [this] { return refresh_.AfterRemoval(); });
    Routine(app::kTaskReadThroughReceiver, [this] { return refresh_.AfterSelection(); });
    Routine(app::kTaskWriteAllSettings, [this] { return writer_.WriteAllSettings(); });
    Routine(app::kTaskSendButtons, [this] { return writer_.SendButtons(); });
    Routine(app::kTaskSendLighting, [this] { return writer_.SendLighting(); });
    Routine(app::kTaskSendDpiStages, [this] { return writer_.SendDpiStages(); });
    Routine(app::kTaskSendDpiColours, [this] { return writer_.SendDpiColours(); });
    Routine(app::kTaskSendReportRate, [this] { return writer_.SendReportRate(); });
    Routine(app::kTaskSendLiftOff, [this] { return writer_.SendLiftSensor(); });
    // Codes 13 and 14 run the same writer call, so either one sends power and debounce together.
    Routine(app::kTaskSendPower, [this] { return writer_.SendPowerDebounce(); });
    Routine(app::kTaskSendDebounce, [this] { return writer_.SendPowerDebounce(); });
    Routine(app::kTaskRestoreLighting, [this] { return resets_.RestoreLighting(); });
    Routine(app::kTaskResetDpi, [this] { return resets_.ResetDpi(); });
    Routine(app::kTaskFactoryReset, [this] { return resets_.FactoryReset(); });
    // Not a Routine: a card choice sends nothing and reports no outcome.
    runner_.SetRoutine(app::kTaskChooseDeviceCard, [this] { ApplyCardChoice(); });
    runner_.SetNotificationRoutine([this] { notifications_.Poll(); });
    // With no factory at all, removals are inferred from lost interfaces here. A factory that
    // yields no source gets the same routine in Start.
    if (!hotplug_factory_) {
        // Nothing else reports removals: a vanished interface stands for one.
        runner_.SetInterfaceLostRoutine([this] { runner_.Push(app::kTaskDeviceRemoved); });
    }
}

bool ApplicationController::Start() {
    // A second Start does not reload. It only reports whether the catalogue already holds mice.
    if (started_) {
        return !catalogue_.Mice().empty();
    }
    started_ = true;
    settings_.WriteRegistryNumber(shell::kDeviceTypeValue, kStartDeviceType);
    paths_.CreateDatabaseFolder();
    const devices::ProductFolders folders{paths_.ApplicationFolder().string(),
                                          paths_.SkinFolder(skin_theme_).string()};
    const bool loaded = devices::LoadCatalogue(folders, context_.TextLookup(), catalogue_, view_);
    // Both tasks are queued before the worker starts, so they are waiting when it begins.
    runner_.Push(app::kTaskFindAndRead);
    runner_.Push(app::kTaskCheckAppUpdate);
    if (hotplug_factory_) {
        // Hot-plug events reach discovery on the source's own thread, not on the worker.
        hotplug_ = hotplug_factory_(
            [this](const discovery::HotplugEvent& event) { discovery_.UpdateUSBDevice(event); });
        if (!hotplug_) {
            trace_.Trace("no hot-plug events: interfaces that vanish are taken for removals");
            runner_.SetInterfaceLostRoutine([this] { runner_.Push(app::kTaskDeviceRemoved); });
        }
    }
    runner_.Start();
    return loaded;
}

void ApplicationController::SetStopGuard(std::function<void()> guard) {
    std::lock_guard lock(stop_guard_mutex_);
    stop_guard_ = std::move(guard);
}

// The guard is copied under the lock and called outside it. A guard that calls SetStopGuard
// therefore does not block on the non-recursive mutex.
bool ApplicationController::Stop(std::chrono::milliseconds wait) {
    std::function<void()> guard;
    {
        std::lock_guard lock(stop_guard_mutex_);
        guard = stop_guard_;
    }
    if (guard) {
        guard();
    }
    // The hot-plug source goes first so no event reaches discovery while the worker winds down.
    hotplug_.reset();
    const bool left = runner_.Stop(wait);
    runner_.Join();
    // Queued changes the worker dropped wait for the next start.
    unsent_.KeepUnstarted();
    return left;
}

bool ApplicationController::WaitUntilIdle(std::chrono::milliseconds timeout) {
    return runner_.WaitUntilIdle(timeout);
}

bool ApplicationController::PushTask(int code) {
    return runner_.Push(code);
}

bool ApplicationController::RegisterTaskRoutine(int code, std::function<void()> routine) {
    return runner_.SetRoutine(code, std::move(routine));
}

void ApplicationController::ChooseDeviceCard(int device_type) {
    // Held across the push, so the types queue in the order of their codes.
    std::lock_guard lock(chosen_cards_mutex_);
    chosen_cards_.push_back(device_type);
    // If the push is refused, the type just added is removed, keeping one deque entry per queued
    // task 28.
    if (!runner_.Push(app::kTaskChooseDeviceCard)) {
        chosen_cards_.pop_back();
    }
}

void ApplicationController::ApplyCardChoice() {
    int device_type = 0;
    {
        std::lock_guard lock(chosen_cards_mutex_);
        // No queued type means nothing to apply.
        if (chosen_cards_.empty()) {
            return;
        }
        device_type = chosen_cards_.front();
        chosen_cards_.pop_front();
    }
    const int before = discovery_state_.CurrentDeviceType();
    discovery_.OnDeviceCardChosen(device_type);
    // Profiles are ensured and pages refreshed only when discovery actually switched product.
    // Choosing the current card leaves the pages as they are.
    if (discovery_state_.CurrentDeviceType() != before) {
        // Another product's database is open now: its profiles must exist
        // and its active one be current before the pages read it.
        pages_.EnsureProfiles();
        pages_.RefreshDevicePages();
    }
}

void ApplicationController::ChooseLanguage(int lcid) {
    OnLanguageChosen(lcid, language_, settings_, view_);
}

std::string ApplicationController::MouseFirmwareVersion() const {
    // Only on a cable with a known release number does the text come from the device channel.
    // Otherwise it is the receiver-read text, empty until one is stored.
    if (devices_.ConnectionKind() == hid::kWiredMode) {
        if (const auto release = devices_.ReleaseNumberOf(hid::kWiredMode)) {
            return protocol::ReleaseVersionText(*release);
        }
    }
    return state_.MouseFirmwareVersion();
}

}  // namespace mousedeck::app
