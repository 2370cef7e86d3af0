/*
 * Builds the test world for the application controller: a temporary home, a settings file and one
 * simulated mouse per shipped product, each with fixed factory values and its own traffic log, all
 * attached to one simulated HID backend. Create wires the controller to these with short timings
 * and optional hot-plug sources over the same mice, and Start creates it on first use. Traffic is
 * read back incrementally: log_lines_read_ holds, in the order of mice, how many log lines were
 * already consumed, so each TakeWrites returns only new host writes.
 */
#include "app_fixture.h"

#include "app/task_code.h"
#include "devices/discovery/sim_hotplug_source.h"
#include "shell/language_list.h"
#include "sim/catalogue/shipped_products.h"
#include "sim/traffic_log.h"
#include "store/settings_database.h"

namespace mousedeck::app::test {
namespace {

using std::chrono::milliseconds;

// Short waits, so that a mouse that does not answer costs milliseconds, yet
// long enough for a sanitizer build on a busy machine.
hid::ExchangeTiming FastExchange() {
    hid::ExchangeTiming t;
    t.reply_attempts = 20;
    t.reply_wait = milliseconds(10);
    t.identify_retry_delay = milliseconds(5);
    t.notification_wait = milliseconds(20);
    t.receiver_wait = milliseconds(5);
    return t;
}

shell::AppPaths TestPaths(const mousedeck::test::TempDir& temp, const std::filesystem::path& application) {
    // Data, config and home all point into the temporary directory, so tests do not use the real
    // user's folders. The application folder supplies the data folder and the config.xml that
    // gives AppPaths its device name.
    shell::PathEnvironment environment;
    environment.executable = mousedeck::test::ExecutableFolder() / "app_tests";
    environment.data_dir = application.string();
    environment.xdg_data_home = (temp / "data").string();
    environment.xdg_config_home = (temp / "config").string();
    environment.home = temp.path().string();
    return shell::AppPaths(shell::LoadLanguageList(application / "config.xml").device_name, environment);
}

// Hot-plug events of every simulated mouse.
class SimMiceHotplug final : public HotplugSource {
public:
    // One source per mouse, all reporting to the same listener. Mice added to the vector after
    // construction get no source.
    SimMiceHotplug(const std::vector<std::unique_ptr<sim::SimulatedMouse>>& mice,
                   const HotplugListener& listener) {
        for (const auto& mouse : mice) {
            sources_.push_back(std::make_unique<discovery::SimHotplugSource>(*mouse, listener));
        }
    }

private:
    std::vector<std::unique_ptr<discovery::SimHotplugSource>> sources_;
};

}  // namespace

AppFixture::AppFixture(const std::filesystem::path& application)
    : paths(TestPaths(temp, application)), settings(paths.SettingsFile()) {
    language.SetCurrent(1033);
    settings.ReadRegistryNumber(shell::kLcidValue);  // creates the file, as the start-up language choice does
    for (sim::SimProduct product : sim::LoadShippedProducts(application.string())) {
        // Overwritten so that reading the mouse back changes the database from its defaults.
        product.factory.report_rate = kMouseReportRate;
        product.factory.stage_index = kMouseStageIndex;
        product.factory.debounce_ms = kMouseDebounce;
        product.factory.light_effect = kMouseEffect;
        sim::SimOptions options;
        // One file per product, named by device type (for example traffic-101.log), which
        // TakeWrites reads.
        options.log_path = LogPath(product.device_type);
        options.reply_latency = std::chrono::microseconds(100);
        mice.push_back(std::make_unique<sim::SimulatedMouse>(product, options));
        backend.Attach(*mice.back());
        // Kept in step with mice: slot i of both belongs to the same product.
        log_lines_read_.push_back(0);
    }
}

AppFixture::~AppFixture() {
    // Stopped before the members it works with are destroyed.
    if (controller) {
        controller->Stop();
    }
}

void AppFixture::Create(bool hotplug) {
    ControllerSetup setup{.backend = backend, .view = view, .language = language, .settings = settings};
    if (hotplug) {
        setup.hotplug = [this](HotplugListener listener) {
            return std::make_unique<SimMiceHotplug>(mice, std::move(listener));
        };
    }
    // Only the message is recorded; the bytes are ignored.
    setup.trace = [this](std::string_view message, std::span<const uint8_t>) { view.RecordTrace(message); };
    setup.exchange = FastExchange();
    setup.sender.restore_settle = milliseconds(1);
    setup.timings.removal_settle = milliseconds(10);
    controller = std::make_unique<ApplicationController>(paths, std::move(setup));
}

void AppFixture::Start(bool hotplug) {
    // A test may call Create itself, for example without hot-plug, before Start.
    if (!controller) {
        Create(hotplug);
    }
    ASSERT_TRUE(controller->Start());
}

void AppFixture::StartConnected(int device_type, bool cable, bool receiver) {
    // Every other mouse is unplugged, so only the chosen one can be found.
    for (auto& mouse : mice) {
        const bool chosen = mouse->product().device_type == device_type;
        mouse->PlugCable(chosen && cable);
        mouse->PlugReceiver(chosen && receiver);
    }
    Start();
    ASSERT_TRUE(WaitForTask(app::kTaskFindAndRead, TaskOutcome::kAcknowledged));
    Idle();
    // The start-up reads are drained from every log and the view is cleared, so a test sees only
    // what it causes.
    for (auto& mouse : mice) {
        TakeWrites(mouse->product().device_type);
    }
    view.Clear();
}

void AppFixture::Idle() {
    ASSERT_TRUE(controller->WaitUntilIdle(std::chrono::seconds(20)));
}

bool AppFixture::WaitForTask(int code, TaskOutcome outcome, int times) {
    return view.WaitForLine(RecordingUserView::TaskLine(code, outcome), times);
}

sim::SimulatedMouse& AppFixture::Mouse(int device_type) {
    for (auto& mouse : mice) {
        if (mouse->product().device_type == device_type) {
            return *mouse;
        }
    }
    // An unknown device type is a test error.
    throw std::logic_error("no simulated product of type " + std::to_string(device_type));
}

void AppFixture::Plug(int device_type, bool cable, bool receiver) {
    Mouse(device_type).PlugCable(cable);
    Mouse(device_type).PlugReceiver(receiver);
}

std::string AppFixture::LogPath(int device_type) const {
    return (temp / ("traffic-" + std::to_string(device_type) + ".log")).string();
}

std::vector<Bytes> AppFixture::TakeWrites(int device_type) {
    std::size_t slot = 0;
    // slot is the mouse's position in mice, which is also its counter's position.
    while (mice[slot]->product().device_type != device_type) {
        ++slot;
    }
    sim::TrafficLog::HostWrites writes =
        sim::TrafficLog::ReadHostWrites(LogPath(device_type), log_lines_read_[slot]);
    log_lines_read_[slot] = writes.lines;
    return std::move(writes.reports);
}

std::vector<int> AppFixture::TakeCommands(int device_type) {
    std::vector<int> codes;
    for (const Bytes& write : TakeWrites(device_type)) {
        // -1 marks a report too short to hold a command byte.
        codes.push_back(write.size() > 1 ? write[1] : -1);
    }
    return codes;
}

std::string AppFixture::Key(std::string_view key, int profile) {
    // Profile 0 stands for the controller's current profile.
    const int p = profile == 0 ? controller->CurrentProfile() : profile;
    return Db().GetConfigValue(p, key).value_or("<none>");
}

void AppFixture::SetKey(std::string_view key, std::string_view value, int profile) {
    const int p = profile == 0 ? controller->CurrentProfile() : profile;
    ASSERT_TRUE(Db().SetConfigValue(p, key, value));
}

}  // namespace mousedeck::app::test
