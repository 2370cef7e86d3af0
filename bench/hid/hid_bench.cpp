// Transport benchmarks against the simulated mouse. Prints one line per
// figure, "figure <name> <value> <unit>", each the median over --runs runs.
//   mousedeck-bench-hid [--runs N] [--idle-seconds S] [--only roundtrip|start|idle|firmware]

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/task_code.h"
#include "hid/device_manager.h"
#include "hid/task_worker.h"
#include "observed_backend.h"
#include "polling_worker_model.h"
#include "process_meter.h"
#include "sim/simulated_hid_backend.h"
#include "sim/simulated_mouse.h"
#include "update/firmware_reports.h"

namespace mousedeck::bench {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::duration<double, std::milli>;

// The simulated mouse behind the host's device channel.
struct Rig {
    // Members are built in declaration order: the mouse comes first, then the simulated backend
    // over it, then ObservedBackend wrapping that backend. The manager sends everything through
    // the wrapper, which lets the figures read write times from backend.
    explicit Rig(std::chrono::microseconds latency, bool plugged = true)
        : mouse(sim::DefaultProduct(), Options(latency)), sim_backend(mouse), backend(sim_backend),
          manager(backend) {
        // An unplugged rig drops both cable and receiver, so Enumerate finds no interface and
        // Present() is false; Idle uses this for the no_device case, with polling off.
        if (!plugged) {
            mouse.PlugCable(false);
            mouse.PlugReceiver(false);
        }
        // There is one rule per mode of the product, each with the same device type and id, so the
        // manager recognises the mouse whether it comes by cable or by receiver.
        for (const sim::SimMode& mode : mouse.product().modes) {
            manager.AddRule({mode.vendor_id, mode.product_id, mouse.product().device_type, mode.mode,
                             mouse.product().device_id});
        }
        // Enumerate must run after the rules are added and before the device type is chosen, or
        // SelectInterface has nothing to pick from.
        manager.Enumerate();
        manager.SetCurrentDeviceType(mouse.product().device_type);
    }
    // Every rig turns off reboot_after_upgrade, so a completed flash in Firmware does not drop and
    // reconnect the cable under the running exchange.
    static sim::SimOptions Options(std::chrono::microseconds latency) {
        sim::SimOptions options;
        options.reply_latency = latency;
        options.reboot_after_upgrade = false;
        return options;
    }
    // True when the manager can pick an interface of the current device type; false for an
    // unplugged rig.
    bool Present() { return manager.SelectInterface().has_value(); }

    sim::SimulatedMouse mouse;
    sim::SimulatedHidBackend sim_backend;
    ObservedBackend backend;
    hid::DeviceManager manager;
};

// Counts finished tasks so the driver can wait for them.
class Completions {
public:
    // The count and failures change together under the mutex. notify_all runs after the lock is
    // released, so a woken waiter does not block on it straight away.
    void Done(bool ok) {
        {
            std::lock_guard lock(mutex_);
            ++count_;
            failures_ += ok ? 0 : 1;
        }
        changed_.notify_all();
    }
    // Counts are cumulative for the life of the object, so callers pass running totals: RoundTrip
    // waits for i + 1, then for samples + burst.
    void WaitFor(uint64_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return count_ >= count; });
    }
    uint64_t failures() {
        std::lock_guard lock(mutex_);
        return failures_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t count_ = 0;
    uint64_t failures_ = 0;
};

// The routine captures manager and done by reference, so both must outlive the worker that runs
// it. Each run sends the same fixed frame with length 65 and reports the Send result, counting
// false as a failure.
std::function<void()> ReportRateRoutine(hid::DeviceManager& manager, Completions& done) {
    return [&manager, &done] {
        hid::CommandFrame frame;
        frame[1] = 0x02;
        frame[3] = 0x01;
        frame[4] = 0x01;
        frame[5] = 0x01;
        done.Done(manager.Send(frame, 65));
    };
}

// Nearest rank with rounding: index = round(p × (n − 1)) on a sorted copy, clamped to the last
// element. For 300 samples at p = 0.99, 0.99 × 299 + 0.5 = 296.51 gives index 296. For 4 samples
// at p = 0.5, 1.5 + 0.5 gives index 2, the upper middle value rather than an average. An empty
// vector yields 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

using Figures = std::map<std::string, std::pair<std::vector<double>, std::string>>;

// Each call appends one sample and overwrites the unit with the latest one, so a name must keep a
// single unit. Every sample goes to stderr, while stdout later gets only medians.
void Add(Figures& figures, const std::string& name, double value, const std::string& unit) {
    figures[name].first.push_back(value);
    figures[name].second = unit;
    std::fprintf(stderr, "  %s %.4f %s\n", name.c_str(), value, unit.c_str());
}

// Each task is timed from Push until its routine has finished, one at a time, so a sample includes
// queueing, the wire exchange and the reply latency.
void RoundTrip(Figures& figures, std::chrono::microseconds latency, const std::string& tag, int samples) {
    Rig rig(latency);
    Completions done;
    hid::TaskWorker worker(&rig.manager);
    worker.SetRoutine(app::kTaskSendReportRate, ReportRateRoutine(rig.manager, done));
    worker.SetPolling(true);
    worker.Start();
    std::vector<double> ms;
    for (int i = 0; i < samples; ++i) {
        const auto start = Clock::now();
        worker.Push(app::kTaskSendReportRate);
        done.WaitFor(static_cast<uint64_t>(i) + 1);
        ms.push_back(Ms(Clock::now() - start).count());
    }
    Add(figures, "roundtrip_p50_" + tag, Percentile(ms, 0.5), "ms");
    Add(figures, "roundtrip_p99_" + tag, Percentile(ms, 0.99), "ms");
    // Throughput comes only from the zero-latency rig: 5000 tasks are queued back to back and
    // divided by the elapsed seconds. For example, 5000 in 0.25 s gives 20000 commands/s.
    if (latency.count() == 0) {
        const int burst = 5000;
        const auto start = Clock::now();
        for (int i = 0; i < burst; ++i) {
            worker.Push(app::kTaskSendReportRate);
        }
        done.WaitFor(static_cast<uint64_t>(samples + burst));
        Add(figures, "throughput_" + tag, burst / std::chrono::duration<double>(Clock::now() - start).count(),
            "commands/s");
    }
    // Failures cover both the timed samples and the burst, since done has counted all of them.
    Add(figures, "roundtrip_failures_" + tag, static_cast<double>(done.failures()), "commands");
    // The worker is declared after rig and done, so besides this explicit Stop it is destroyed
    // first and its routine never outlives them.
    worker.Stop();
}

// Time from PushTask to the first byte on the wire, with the worker idle and
// listening for notifications; the pause before each task is random so the
// polling model is met at every phase of its read.
template <typename Worker>
std::vector<double> StartLatencies(Rig& rig, Worker& worker, Completions& done, int samples, Ms max_gap) {
    // The fixed seed gives every run the same sequence of gaps, uniform between 2 ms and max_gap.
    std::mt19937 random(42);
    std::uniform_real_distribution<double> gap(2.0, max_gap.count());
    std::vector<double> ms;
    for (int i = 0; i < samples; ++i) {
        std::this_thread::sleep_for(Ms(gap(random)));
        const auto start = Clock::now();
        worker.Push(app::kTaskSendReportRate);
        done.WaitFor(static_cast<uint64_t>(i) + 1);
        // Timing ends at the observed backend's last command write, not at completion. WaitFor
        // guarantees this task's routine has run, so that write is its own.
        ms.push_back(Ms(rig.backend.LastCommandWrite() - start).count());
    }
    return ms;
}

// The model gets gaps up to 110 ms, longer than its 100 ms notification read, so tasks arrive at
// every point of a read; the worker gets gaps up to 20 ms and more samples. The ratio is model p99
// over worker p99: for example, 100 ms over 2 ms gives 50x.
void StartLatency(Figures& figures) {
    std::vector<double> ours;
    std::vector<double> model;
    {
        // Each subject gets its own rig and Completions in a block, so counters and the backend's
        // write record never mix between the two.
        Rig rig(1000us);
        Completions done;
        hid::TaskWorker worker(&rig.manager);
        worker.SetRoutine(app::kTaskSendReportRate, ReportRateRoutine(rig.manager, done));
        worker.SetPolling(true);
        worker.Start();
        ours = StartLatencies(rig, worker, done, 200, Ms(20));
        worker.Stop();
    }
    {
        Rig rig(1000us);
        Completions done;
        PollingWorkerModel worker(rig.manager);
        worker.SetRoutine(app::kTaskSendReportRate, ReportRateRoutine(rig.manager, done));
        worker.SetPolling(true);
        worker.Start();
        model = StartLatencies(rig, worker, done, 60, Ms(110));
        worker.Stop();
    }
    Add(figures, "start_p50_worker", Percentile(ours, 0.5), "ms");
    Add(figures, "start_p99_worker", Percentile(ours, 0.99), "ms");
    Add(figures, "start_p50_polling_model", Percentile(model, 0.5), "ms");
    Add(figures, "start_p99_polling_model", Percentile(model, 0.99), "ms");
    Add(figures, "start_p99_ratio_model_over_worker", Percentile(model, 0.99) / Percentile(ours, 0.99), "x");
}

template <typename Worker>
void MeasureIdle(Figures& figures, Rig& rig, Worker& worker, const std::string& tag, std::chrono::seconds window) {
    // Polling follows Present(), so the no_device rigs run with polling off. The 200 ms settle
    // keeps start-up out of the window, and Stop comes after End so the worker's threads run
    // throughout it.
    worker.SetPolling(rig.Present());
    worker.Start();
    std::this_thread::sleep_for(200ms);  // settle
    ProcessMeter meter;
    meter.Begin();
    std::this_thread::sleep_for(window);
    const ProcessMeter::Result r = meter.End();
    worker.Stop();
    Add(figures, "idle_wakeups_" + tag, r.wakeups_per_second, "wakeups/s");
    Add(figures, "idle_cpu_" + tag, r.cpu_percent, "%core");
}

// Each run yields four figures: worker and model, each with and without a device. Every rig and
// worker lives in its own block and is gone before the next is measured, so ProcessMeter, which
// counts every thread of the process, sees only one subject's threads.
void Idle(Figures& figures, std::chrono::seconds window) {
    for (bool plugged : {true, false}) {
        const std::string device = plugged ? "device" : "no_device";
        {
            Rig rig(1000us, plugged);
            hid::TaskWorker worker(&rig.manager);
            MeasureIdle(figures, rig, worker, "worker_" + device, window);
        }
        {
            Rig rig(1000us, plugged);
            PollingWorkerModel worker(rig.manager);
            MeasureIdle(figures, rig, worker, "polling_model_" + device, window);
        }
    }
}

// The receiver is unplugged so the exchange runs over the cable alone, and the observed backend is
// given the boot write period. The 100 KiB image comes from a fixed seed, and all data reports are
// built before the clock starts, so took covers only the exchanges and the pauses.
void Firmware(Figures& figures, std::chrono::microseconds period, const std::string& tag) {
    Rig rig(1000us);
    rig.mouse.PlugReceiver(false);
    rig.backend.SetBootWritePeriod(period);
    std::vector<uint8_t> image(100 * 1024);
    std::minstd_rand random(7);
    std::generate(image.begin(), image.end(), [&] { return static_cast<uint8_t>(random()); });
    std::vector<update::UpgradeReport> data;
    for (std::size_t k = 0; k < update::DataReportCount(image.size()); ++k) {
        data.push_back(update::DataReport(image, k));
    }

    const auto ids = rig.manager.SelectedIds();
    // Without a selected device or an upgrade interface, the run adds no firmware figures, so
    // their medians come from fewer runs.
    if (!ids || !rig.manager.OpenUpgradeInterface(ids->vendor_id, ids->product_id)) {
        std::fprintf(stderr, "no boot-loader interface\n");
        return;
    }
    const auto start = Clock::now();
    update::UpgradeReport report = update::BeginReport();
    bool ok = rig.manager.UpgradeExchange(report);
    // The loop stops at the first failed exchange. The end report is still sent and its result is
    // not checked, but verified requires ok.
    for (size_t k = 0; ok && k < data.size(); ++k) {
        report = data[k];
        ok = rig.manager.UpgradeExchange(report);
        // The pause follows data reports 0 and 1 only and is counted in took.
        if (k < 2) {
            std::this_thread::sleep_for(10ms);  // the boot-loader's pause after the first two
        }
    }
    report = update::EndReport();
    rig.manager.UpgradeExchange(report);
    const double took = Ms(Clock::now() - start).count();

    const auto flashed = rig.mouse.LastFlashedImage();
    // The flashed image must exist, be at least as long as the source and start with its bytes;
    // extra trailing bytes are allowed.
    const bool verified = ok && flashed && flashed->size() >= image.size() &&
                          std::equal(image.begin(), image.end(), flashed->begin());
    // The data reports plus the begin and end reports.
    const double reports = static_cast<double>(data.size() + 2);
    Add(figures, "firmware_100k_" + tag, took, "ms");
    Add(figures, "firmware_reports", reports, "reports");
    Add(figures, "firmware_verified_" + tag, verified ? 1 : 0, "bool");
    // The write-limited floor is reports × period, so a ratio of 1.0 means the exchange ran at the
    // write limit; for example, 1200 ms for 1000 reports at 1 ms gives 1.2x. It is skipped for a
    // zero period, which would divide by zero.
    if (period.count() > 0) {
        const double write_limited = reports * std::chrono::duration<double, std::milli>(period).count();
        Add(figures, "firmware_ratio_to_write_limited_" + tag, took / write_limited, "x");
    }
}

}  // namespace
}  // namespace mousedeck::bench

// Arguments are read as flag and value pairs from argv[1]. A trailing flag without a value is
// ignored, an unknown flag skips the word after it, and a non-numeric count becomes 0 and then 1
// through max.
int main(int argc, char** argv) {
    using namespace mousedeck::bench;
    int runs = 5;
    int idle_seconds = 10;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0) {
            runs = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--idle-seconds") == 0) {
            idle_seconds = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--only") == 0) {
            only = argv[i + 1];
        }
    }
    // An empty --only selects every group. A name that matches none runs nothing, so only the run
    // lines reach stderr and stdout stays empty.
    const auto want = [&](const char* name) { return only.empty() || only == name; };
    Figures figures;
    for (int run = 1; run <= runs; ++run) {
        std::fprintf(stderr, "run %d of %d\n", run, runs);
        if (want("roundtrip")) {
            RoundTrip(figures, std::chrono::microseconds(1000), "L1ms", 300);
            RoundTrip(figures, std::chrono::microseconds(0), "L0", 1000);
        }
        if (want("start")) {
            StartLatency(figures);
        }
        if (want("idle")) {
            Idle(figures, std::chrono::seconds(idle_seconds));
        }
        if (want("firmware")) {
            Firmware(figures, std::chrono::microseconds(1000), "1ms");
            Firmware(figures, std::chrono::microseconds(0), "0");
        }
    }
    // The map is ordered, so figures print sorted by name, each the median of its samples across
    // runs.
    for (auto& [name, values] : figures) {
        std::printf("figure %s %.4g %s\n", name.c_str(), Percentile(values.first, 0.5), values.second.c_str());
    }
    return 0;
}
