#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace mousedeck::bench {

// One thread's context switches so far (voluntary and non-voluntary), from
// /proc/<pid>/task/<tid>/status; each one is a wakeup of that thread.
struct ThreadSwitches {
    pid_t tid = 0;
    std::string name;  // comm
    uint64_t switches = 0;
};

// Every thread of process `pid` (0: this process); empty once it is gone.
std::vector<ThreadSwitches> ReadThreadSwitches(pid_t pid = 0);

// Resident memory (VmRSS) of process `pid` in KiB (0: this process); 0 when
// it cannot be read.
uint64_t ResidentKib(pid_t pid = 0);

// Wakeups and CPU time of this process over a window. A wakeup is a context
// switch of any thread but the measuring one, read from
// /proc/self/task/*/status (voluntary and non-voluntary switches).
class ProcessMeter {
public:
    void Begin();
    struct Result {
        double wakeups_per_second = 0;
        double cpu_percent = 0;  // of one core
    };
    Result End() const;

private:
    static uint64_t ContextSwitches();
    static double CpuSeconds();

    uint64_t switches_ = 0;
    double cpu_ = 0;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace mousedeck::bench
