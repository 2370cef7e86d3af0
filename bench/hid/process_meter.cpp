/*
 * Reads per-thread context switches and resident memory from /proc, and measures this process's
 * wakeups and CPU use over a window. Begin takes the switch total of every thread but the caller,
 * the process CPU time and a steady clock reading. End reads the same again and divides each
 * difference by the elapsed wall seconds, so it needs a prior Begin on the same meter.
 */
#include "process_meter.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace mousedeck::bench {
namespace {

std::filesystem::path ProcFolder(pid_t pid) {
    return pid == 0 ? std::filesystem::path("/proc/self")
                    : std::filesystem::path("/proc") / std::to_string(pid);
}

// The number after "<key>:" on a line of a /proc status file.
uint64_t FieldValue(const std::string& line) {
    // stoull skips the spaces after the colon and stops at a unit, so "VmRSS:   1234 kB" gives
    // 1234; it throws when no digits follow.
    return std::stoull(line.substr(line.find(':') + 1));
}

}  // namespace

std::vector<ThreadSwitches> ReadThreadSwitches(pid_t pid) {
    std::vector<ThreadSwitches> threads;
    std::error_code ec;
    // The error_code form leaves the loop empty for a process that is gone instead of throwing.
    for (const auto& task : std::filesystem::directory_iterator(ProcFolder(pid) / "task", ec)) {
        ThreadSwitches thread;
        thread.tid = static_cast<pid_t>(std::stol(task.path().filename().string()));
        std::ifstream status(task.path() / "status");
        std::string line;
        bool any = false;
        while (std::getline(status, line)) {
            if (line.starts_with("Name:")) {
                thread.name = line.substr(line.find_first_not_of(" \t", 5));
            } else if (line.starts_with("voluntary_ctxt_switches:") ||
                       line.starts_with("nonvoluntary_ctxt_switches:")) {
                thread.switches += FieldValue(line);
                any = true;
            }
        }
        if (any) {  // a thread that ended between the listing and the read has no status
            threads.push_back(std::move(thread));
        }
    }
    return threads;
}

// Returns 0 when the status file cannot be opened or has no VmRSS line.
uint64_t ResidentKib(pid_t pid) {
    std::ifstream status(ProcFolder(pid) / "status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
            return FieldValue(line);
        }
    }
    return 0;
}

uint64_t ProcessMeter::ContextSwitches() {
    // The calling thread is left out so the meter's own reads and sleeps are not counted; Begin
    // and End must run on the same thread for that exclusion to match.
    const auto self = static_cast<pid_t>(::syscall(SYS_gettid));
    uint64_t total = 0;
    for (const ThreadSwitches& thread : ReadThreadSwitches()) {
        if (thread.tid != self) {
            total += thread.switches;
        }
    }
    return total;
}

double ProcessMeter::CpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void ProcessMeter::Begin() {
    switches_ = ContextSwitches();
    cpu_ = CpuSeconds();
    start_ = std::chrono::steady_clock::now();
}

// For example, 500 switches and 0.2 CPU seconds over 10 s give 50 wakeups/s and 2 %core.
ProcessMeter::Result ProcessMeter::End() const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    Result r;
    r.wakeups_per_second = static_cast<double>(ContextSwitches() - switches_) / wall;
    r.cpu_percent = 100.0 * (CpuSeconds() - cpu_) / wall;
    return r;
}

}  // namespace mousedeck::bench
