#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mousedeck::bench {

// A program started by the driver: its standard output comes through a
// pipe, its standard error goes to `error_file`. The clock starts just
// before the spawn. A child still running when the object goes is killed.
class ChildProcess {
public:
    // `environment` entries ("NAME=value") replace or add to the driver's own.
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::filesystem::path& error_file);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // The next line of its output, without the newline; nothing once the
    // output ended or `limit` passed.
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit);

    struct Exit {
        int code = -1;         // exit status, or -1 for a signal
        double seconds = 0.0;  // from spawn to exit
    };
    // Waits for the child to end by itself.
    Exit Wait();
    // SIGTERM, then SIGKILL when it has not ended within two seconds.
    Exit Stop();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;
    std::chrono::steady_clock::time_point spawned_;
    std::optional<Exit> exit_;
};

}  // namespace mousedeck::bench
