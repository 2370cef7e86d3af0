/*
 * Starts a program with posix_spawn, sends its standard output through a close-on-exec pipe and
 * its standard error to a file, then lets the caller read that output line by line and collect its
 * exit. The constructor sets pid_ and output_ only on success, so after any failure Started() is
 * false and ReadLine, Wait and Stop return at once. ReadLine keeps partial reads in pending_
 * between calls. Wait and Stop both store the first exit in exit_, so later calls return that same
 * result. The destructor calls Stop only while no exit is stored.
 */
#include "child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace mousedeck::bench {
namespace {

// Everything before the first '='; an entry with no '=' gets npos from find, so the whole entry is
// its name.
std::string VariableName(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

// The driver's environment with `changes` laid over it.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> merged;
    // A driver variable is kept unless some change names it: with PATH=x in environ and changes
    // {"PATH=y"}, PATH=x is dropped and PATH=y is appended after all the kept entries.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string name = VariableName(*entry);
        bool replaced = false;
        for (const std::string& change : changes) {
            replaced = replaced || VariableName(change) == name;
        }
        if (!replaced) {
            merged.emplace_back(*entry);
        }
    }
    merged.insert(merged.end(), changes.begin(), changes.end());
    return merged;
}

// The pointers point into `words`, so `words` must outlive them and must not be resized; the
// trailing nullptr ends the list, as posix_spawn requires for argv and envp.
std::vector<char*> NullTerminated(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment,
                           const std::filesystem::path& error_file) {
    int pipe_ends[2];
    // Close-on-exec keeps the read end out of the child; the write end still reaches it through
    // the dup2 action onto standard output, because dup2 clears the flag on the copy. On failure
    // the object stays not Started.
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) {
        return;
    }
    // argv[0] is the program path, and it is also the path posix_spawn runs, so there is no PATH
    // search.
    std::vector<std::string> argv_words{program.string()};
    argv_words.insert(argv_words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env_words = MergedEnvironment(environment);
    std::vector<char*> argv = NullTerminated(argv_words);
    std::vector<char*> envp = NullTerminated(env_words);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    // Each child gets a fresh, owner-only error file, truncated on open.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_file.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Taken before the spawn, so exit times include the spawn itself.
    spawned_ = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    // The parent has already closed its write end, so once the child ends, the pipe ends and
    // ReadLine sees end of file instead of waiting out its limit.
    if (failed != 0) {
        ::close(pipe_ends[0]);
        return;
    }
    pid_ = pid;
    output_ = pipe_ends[0];
}

ChildProcess::~ChildProcess() {
    if (Started() && !exit_) {
        Stop();
    }
    if (output_ >= 0) {
        ::close(output_);
    }
}

// A complete buffered line is returned first. Otherwise poll waits at most the time left; a
// timeout or an interrupted poll loops back to the deadline check. A read of 0 or an error gives
// nullopt, even when pending_ still holds a partial line.
std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (const auto end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (output_ < 0 || left.count() <= 0) {
            return std::nullopt;
        }
        pollfd ready{output_, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char buffer[512];
        const ssize_t n = ::read(output_, buffer, sizeof buffer);
        if (n <= 0) {
            return std::nullopt;
        }
        pending_.append(buffer, static_cast<size_t>(n));
    }
}

// waitpid is retried only when a signal interrupts it. The time is taken after the child is
// reaped, and a child ended by a signal gets code -1.
ChildProcess::Exit ChildProcess::Wait() {
    if (exit_ || !Started()) {
        return exit_.value_or(Exit{});
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    Exit done;
    done.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - spawned_).count();
    done.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    exit_ = done;
    return done;
}

ChildProcess::Exit ChildProcess::Stop() {
    if (exit_ || !Started()) {
        return exit_.value_or(Exit{});
    }
    ::kill(pid_, SIGTERM);
    // 200 checks 10 ms apart give the child about two seconds after SIGTERM; after SIGKILL, Wait
    // reaps it.
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            Exit done;
            done.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - spawned_).count();
            done.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            exit_ = done;
            return done;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    return Wait();
}

}  // namespace mousedeck::bench
