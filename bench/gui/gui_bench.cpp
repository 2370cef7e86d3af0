// mousedeck-bench-gui: the window program against a bare Qt window, with the
// simulated mouse. Build it with -DMOUSEDECK_BUILD_BENCH=ON (targets
// mousedeck-bench-gui, mousedeck-bench-window-probe, mousedeck-bench-bare-probe,
// mousedeck_data) and run build/<tree>/bin/mousedeck-bench-gui on an
// otherwise quiet machine; it takes about three minutes. It measures, each in
// one run with the two sides alternating run by run and the median printed:
// (a) spawn to exit of a child that ends at its first paint showing the
// simulated mouse's card present, over a bare QWidget ending at its first
// paint; (c) VmRSS at that paint; (d) wakeups per second (context switches
// of all threads) of the window started with -hide and hidden, over the bare
// window hidden, after it settled; (b) inside this process, the longest gap
// of a 1 ms timer on the Qt thread while the worker waits out a command the
// mouse never answers, beside the same timer with nothing running. Children
// run offscreen unless DISPLAY or WAYLAND_DISPLAY is set, each with a fresh
// home, XDG folders and runtime folder. Options: --runs N (a, b, c; default
// 7), --idle-runs N (default 5), --idle-seconds S (default 10), --settle S
// (default 3), --only start|gap|idle, --type <device type> (default 101).
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "probe_child.h"
#include "process_meter.h"
#include "run_folders.h"
#include "timer_gap.h"

namespace mousedeck::bench {
namespace {

struct Options {
    int runs = 7;
    int idle_runs = 5;
    int idle_seconds = 10;
    int settle_seconds = 3;
    int device_type = 101;
    std::string only;  // empty: every section
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (value == nullptr) {
            return false;
        }
        ++i;
        if (word == "--runs") {
            options.runs = std::max(1, std::atoi(value));
        } else if (word == "--idle-runs") {
            options.idle_runs = std::max(1, std::atoi(value));
        } else if (word == "--idle-seconds") {
            options.idle_seconds = std::max(1, std::atoi(value));
        } else if (word == "--settle") {
            options.settle_seconds = std::max(0, std::atoi(value));
        } else if (word == "--type") {
            options.device_type = std::atoi(value);
        } else if (word == "--only") {
            options.only = value;
        } else {
            return false;
        }
    }
    return true;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::vector<ProbeProgram> Programs(const Options& options, bool hidden) {
    std::vector<std::string> window_arguments{"--simulate=" + std::to_string(options.device_type)};
    if (hidden) {
        window_arguments.push_back("-hide");
    }
    return {{"bare QWidget", Beside("mousedeck-bench-bare-probe"), {}},
            {"mousedeck window", Beside("mousedeck-bench-window-probe"), window_arguments}};
}

void PrintRow(const char* label, const std::vector<double>& values, const char* unit) {
    std::printf("  %-18s %9.2f %9.2f %9.2f  %s\n", label, Median(values),
                *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()), unit);
}

void PrintRatio(const std::vector<double>& bare, const std::vector<double>& window, const char* target) {
    std::vector<double> per_run;
    for (size_t i = 0; i < bare.size(); ++i) {
        per_run.push_back(window[i] / bare[i]);
    }
    std::printf("  %-18s %8.2fx   (median of the per-run ratios %.2fx; target %s)\n", "window / bare",
                Median(window) / Median(bare), Median(per_run), target);
}

// (a) and (c).
bool MeasureStart(const Options& options) {
    const std::vector<ProbeProgram> sides = Programs(options, false);
    std::vector<double> ms[2], mib[2];
    for (int run = 0; run < options.runs; ++run) {
        for (int k = 0; k < 2; ++k) {
            const int s = run % 2 == 0 ? k : 1 - k;  // alternate which side starts first
            ProbeChild child(sides[s], false);
            const std::optional<double> rss = child.Report("painted");
            const ChildProcess::Exit exit = child.Process().Wait();
            if (!rss || exit.code != 0) {
                return false;
            }
            ms[s].push_back(exit.seconds * 1000.0);
            mib[s].push_back(*rss / 1024.0);
        }
    }
    std::printf("(a) start to first paint, spawn to exit, n=%d alternating\n", options.runs);
    std::printf("  %-18s %9s %9s %9s\n", "", "median", "min", "max");
    PrintRow(sides[0].label, ms[0], "ms");
    PrintRow(sides[1].label, ms[1], "ms (cards view, simulated mouse present)");
    PrintRatio(ms[0], ms[1], "<= 1.5x");
    std::printf("(c) resident memory (VmRSS) at that paint, same runs\n");
    PrintRow(sides[0].label, mib[0], "MiB");
    PrintRow(sides[1].label, mib[1], "MiB");
    PrintRatio(mib[0], mib[1], "<= 1.5x");
    return true;
}

struct IdleRun {
    double wakeups_per_second = 0;
    std::vector<std::pair<ThreadSwitches, double>> threads;  // with its wakeups per second
};

// The kernel function the thread sleeps in, which tells a poll from a
// futex or a timed sleep.
std::string ThreadWait(pid_t pid, pid_t tid) {
    std::ifstream wchan(std::filesystem::path("/proc") / std::to_string(pid) / "task" / std::to_string(tid) /
                        "wchan");
    std::string text;
    std::getline(wchan, text);
    return text;
}

std::optional<IdleRun> MeasureIdleOnce(const ProbeProgram& side, const Options& options) {
    ProbeChild child(side, true);
    if (!child.Report("ready")) {
        return std::nullopt;
    }
    const pid_t pid = child.Process().Pid();
    std::this_thread::sleep_for(std::chrono::seconds(options.settle_seconds));
    std::map<pid_t, uint64_t> before;
    for (const ThreadSwitches& thread : ReadThreadSwitches(pid)) {
        before[thread.tid] = thread.switches;
    }
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(options.idle_seconds));
    const std::vector<ThreadSwitches> after = ReadThreadSwitches(pid);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    IdleRun result;
    for (const ThreadSwitches& thread : after) {
        const auto it = before.find(thread.tid);
        const uint64_t delta = thread.switches - (it == before.end() ? 0 : it->second);
        const double rate = static_cast<double>(delta) / seconds;
        result.wakeups_per_second += rate;
        ThreadSwitches named = thread;
        named.name += " [" + ThreadWait(pid, thread.tid) + "]";
        named.tid -= pid;  // 0 is the Qt thread; the others in order of creation
        result.threads.emplace_back(named, rate);
    }
    if (before.size() != after.size()) {
        std::printf("  note: %s had %zu threads at the start and %zu at the end\n", side.label, before.size(),
                    after.size());
    }
    return result;
}

// (d)
bool MeasureIdle(const Options& options) {
    const std::vector<ProbeProgram> sides = Programs(options, true);
    std::vector<IdleRun> runs[2];
    for (int run = 0; run < options.idle_runs; ++run) {
        for (int k = 0; k < 2; ++k) {
            const int s = run % 2 == 0 ? k : 1 - k;
            std::optional<IdleRun> measured = MeasureIdleOnce(sides[s], options);
            if (!measured) {
                return false;
            }
            runs[s].push_back(std::move(*measured));
        }
    }
    std::printf("(d) wakeups per second, hidden, %d s after %d s settling, n=%d alternating\n",
                options.idle_seconds, options.settle_seconds, options.idle_runs);
    std::printf("  %-18s %9s %9s %9s\n", "", "median", "min", "max");
    std::vector<double> totals[2];
    for (int s = 0; s < 2; ++s) {
        for (const IdleRun& run : runs[s]) {
            totals[s].push_back(run.wakeups_per_second);
        }
        PrintRow(sides[s].label, totals[s], s == 1 ? "/s (target <= 1)" : "/s");
    }
    // The window's run at the median, thread by thread.
    std::vector<IdleRun> window = runs[1];
    std::sort(window.begin(), window.end(),
              [](const IdleRun& a, const IdleRun& b) { return a.wakeups_per_second < b.wakeups_per_second; });
    const IdleRun& middle = window[window.size() / 2];
    std::printf("  window threads in its median run (tid - pid, name [kernel wait]):\n");
    for (const auto& [thread, rate] : middle.threads) {
        std::printf("    %3d %-40s %7.2f /s\n", static_cast<int>(thread.tid), thread.name.c_str(), rate);
    }
    return true;
}

// (b), inside this process; last, since it makes this process a Qt program.
bool MeasureGap(const Options& options, int argc, char** argv) {
    RunFolders folders;
    folders.Apply();
    if (!HaveDisplay()) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TimerGapBench bench;
    std::string error;
    if (!bench.Open(options.device_type, error)) {
        std::fprintf(stderr, "gap: %s\n", error.c_str());
        return false;
    }
    std::vector<double> longest[2], duration[2];
    for (int run = 0; run < options.runs; ++run) {
        for (int k = 0; k < 2; ++k) {
            const int s = run % 2 == 0 ? k : 1 - k;
            const TimerGapBench::Gap gap =
                s == 0 ? bench.Quiet(std::chrono::milliseconds(1500)) : bench.UnansweredCommand();
            longest[s].push_back(gap.longest_ms);
            duration[s].push_back(gap.duration_ms);
        }
    }
    std::printf("(b) longest gap of a 1 ms timer on the Qt thread, n=%d alternating\n", options.runs);
    std::printf("  %-18s %9s %9s %9s\n", "", "median", "min", "max");
    PrintRow("nothing running", longest[0], "ms");
    PrintRow("unanswered command", longest[1], "ms (target <= 16)");
    PrintRow("  its duration", duration[1], "ms (push to worker idle)");
    return true;
}

}  // namespace
}  // namespace mousedeck::bench

int main(int argc, char** argv) {
    using namespace mousedeck::bench;
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: mousedeck-bench-gui [--runs N] [--idle-runs N] [--idle-seconds S] [--settle S] "
                     "[--only start|gap|idle] [--type T]\n");
        return 2;
    }
    std::printf("mousedeck-bench-gui: %u cores, %s, simulated mouse %d\n",
                std::thread::hardware_concurrency(), HaveDisplay() ? "on the display" : "offscreen",
                options.device_type);
    bool ok = true;
    if (ok && (options.only.empty() || options.only == "start")) {
        ok = MeasureStart(options);
    }
    if (ok && (options.only.empty() || options.only == "idle")) {
        ok = MeasureIdle(options);
    }
    if (ok && (options.only.empty() || options.only == "gap")) {
        ok = MeasureGap(options, argc, argv);
    }
    return ok ? 0 : 1;
}
