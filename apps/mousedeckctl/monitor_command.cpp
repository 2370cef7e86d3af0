/*
 * Streams mouse events as they happen, as text or JSON lines, until a stop signal arrives or
 * --seconds runs out. RunMonitor blocks the stop signals, starts a session with hotplug and prints
 * a start line. It then registers a listener that passes each event through Describe to a shared
 * EventPrinter. The main thread waits for signals in 100 ms slices and, for a simulated mouse,
 * follows its state file in between. When the loop ends, the listener is removed and the number of
 * events is reported.
 */
#include <csignal>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "commands.h"
#include "pages/performance/value_words.h"
#include "profile_text.h"

namespace mousedeck::ctl {
namespace {

// How often a monitor of the simulated mouse looks at its state file for
// what other runs did to it.
constexpr long kPollNanoseconds = 100'000'000;

// One event as a line of text and as a JSON object.
std::pair<std::string, nlohmann::ordered_json> Describe(const MonitorEvent& event, Session& session) {
    using Kind = MonitorEvent::Kind;
    // Stage numbers are shown counting from 1, while event.index counts from 0.
    switch (event.kind) {
        case Kind::kDpiStage:
            return {
                "DPI stage " + std::to_string(event.index + 1) + ": " + std::to_string(event.value) + " DPI",
                {{"event", "dpi_stage"}, {"stage", event.index + 1}, {"dpi", event.value}}};
        case Kind::kDpiStageCount:
            return {"DPI stages: " + std::to_string(event.value),
                    {{"event", "dpi_stage_count"}, {"count", event.value}}};
        case Kind::kBattery:
            return {"Battery: " + std::to_string(event.value) + " %",
                    {{"event", "battery"}, {"percent", event.value}}};
        case Kind::kConnection:
            // For connection events, the value is used both as the text id and as the key for the
            // connection word.
            return {session.Text(event.value, ConnectionWord(event.value)),
                    {{"event", "connection"},
                     {"connection", ConnectionWord(event.value)},
                     {"text", session.Text(event.value)}}};
        case Kind::kMouseLost:
            return {ProductName(session, event.device_type) + ": the receiver lost the mouse",
                    {{"event", "mouse_lost"}, {"device_type", event.device_type}}};
        case Kind::kMouseBack:
            return {ProductName(session, event.device_type) + ": the mouse is back",
                    {{"event", "mouse_back"}, {"device_type", event.device_type}}};
        case Kind::kUnsupported: {
            // Index and value are shown as two hex ids. snprintf cuts the text short instead of
            // overrunning the 16-byte buffer if a value needs more digits.
            char ids[16];
            std::snprintf(ids, sizeof ids, "%04x:%04x", event.index, event.value);
            return {std::string(ids) + " is not supported by this program",
                    {{"event", "unsupported"}, {"device", ids}}};
        }
    }
    return {};
}

// Print and Count share one mutex, because Print is called both from the listener and from
// RunMonitor for the start line.
class EventPrinter {
public:
    EventPrinter(Session& session, bool json) : session_(session), json_(json) {}

    void Print(const std::string& line, const nlohmann::ordered_json& object) {
        std::lock_guard lock(mutex_);
        const std::string text =
            json_ ? object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) : line;
        std::fputs(text.c_str(), stdout);
        std::fputc('\n', stdout);
        // Each line is flushed at once so a pipe reader sees events as they happen.
        std::fflush(stdout);
        ++count_;
    }
    void operator()(const MonitorEvent& event) {
        const auto [line, object] = Describe(event, session_);
        Print(line, object);
    }
    int Count() const {
        std::lock_guard lock(mutex_);
        return count_;
    }

private:
    Session& session_;
    const bool json_;
    mutable std::mutex mutex_;
    int count_ = 0;
};

}  // namespace

void RunMonitor(const Invocation& invocation, std::span<const std::string> args, Report& report) {
    if (!args.empty()) {
        UsageOf("monitor", "monitor takes no arguments but --seconds N", report);
        return;
    }
    std::optional<int> seconds;
    if (const auto word = invocation.Option("seconds")) {
        seconds = pages::performance::ParseWholeNumber(*word);
        // Zero and negative values are refused. Leaving --seconds out means running until a signal
        // arrives.
        if (!seconds || *seconds <= 0) {
            UsageOf("monitor", "--seconds takes a whole number of seconds from 1", report);
            return;
        }
    }
    // Blocked before any thread starts, so every thread inherits the mask
    // and the signals wait for the loop below.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    const auto session = Session::Open(invocation, report);
    // Hotplug is on, so mouse loss and return are reported as events.
    if (!session || !session->Start(report, /*hotplug=*/true)) {
        return;
    }
    // Shared ownership lets the listener's copy keep the printer alive.
    auto printer = std::make_shared<EventPrinter>(*session, invocation.json);
    const int caption = session->View().ConnectionCaption();
    printer->Print("Monitoring " + ProductName(*session, session->Controller().CurrentDeviceType()) + ": " +
                       session->Text(caption, ConnectionWord(caption)),
                   {{"event", "start"},
                    {"device_type", session->Controller().CurrentDeviceType()},
                    {"connection", ConnectionWord(caption)}});
    // A cable-only product has no battery, whatever its identity bytes hold.
    const bool battery = HasBattery(*session, session->Controller().CurrentDeviceType());
    session->View().Listen([printer, battery](const MonitorEvent& event) {
        // On a product without a battery, battery events are dropped. Every other kind is always
        // printed.
        if (battery || event.kind != MonitorEvent::Kind::kBattery) {
            (*printer)(event);
        }
    });

    const timespec slice{0, kPollNanoseconds};
    // The deadline is checked only when --seconds was given.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds.value_or(0));
    for (;;) {
        if (Simulation* simulation = session->Simulated()) {
            simulation->Mouse().FollowStateFile();
        }
        // Waits at most one slice. A caught signal returns its number, which ends the loop, while
        // a timeout returns -1 and the loop goes on.
        if (sigtimedwait(&stop_signals, nullptr, &slice) > 0) {
            break;
        }
        if (seconds && std::chrono::steady_clock::now() >= deadline) {
            break;
        }
    }
    // The listener is removed before the count is read, so no later event changes it.
    session->View().Listen({});
    // One is subtracted for the start line, which Print also counted.
    report.Json()["events"] = printer->Count() - 1;
    report.Compact();
}

}  // namespace mousedeck::ctl
