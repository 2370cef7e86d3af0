/*
 * Starts a test program with posix_spawn. Its standard input comes from a file, and standard
 * output and standard error each go through their own pipe, whose text is collected. The
 * constructor spawns the child and keeps the two read ends. Pump polls both ends and appends to
 * out_ and err_ until a condition holds, both streams reach end of file or a deadline passes.
 * WaitForOutput and Finish drive Pump. Finish then reaps the child, clears pid_ and hands the text
 * over, so the destructor kills only a child that Finish never reaped.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

extern char** environ;

namespace mousedeck::ctl::test {
namespace {

// Takes the descriptor by reference and sets it to -1, so a second call, or a later fd >= 0 check,
// sees it as closed.
void CloseFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment,
                           const std::filesystem::path& standard_input) {
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    // O_CLOEXEC keeps the pipe ends out of the child except where the dup2 actions below copy them
    // onto 1 and 2; dup2 copies do not carry the flag.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        CloseFd(out[0]);
        CloseFd(out[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, standard_input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);

    // argv[0] is the program path, and posix_spawn is given that same path, so no PATH search
    // takes place.
    std::vector<std::string> argv_text{program.string()};
    argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : argv_text) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    // The child gets exactly this environment and inherits nothing, so an empty map starts it with
    // none.
    std::vector<std::string> env_text;
    for (const auto& [name, value] : environment) {
        env_text.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& text : env_text) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);

    // When spawning fails, pid_ stays -1, Started() is false and Finish returns exit code -1 with
    // no text.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    out_fd_ = out[0];
    err_fd_ = err[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    CloseFd(out_fd_);
    CloseFd(err_fd_);
}

template <typename Done>
void ChildProcess::Pump(std::chrono::steady_clock::time_point deadline, Done done) {
    std::array<char, 4096> buffer{};
    while ((out_fd_ >= 0 || err_fd_ >= 0) && !done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A deadline that has already passed ends the pump without a last poll.
        if (left.count() <= 0) {
            return;
        }
        // A closed stream stays in the array with fd -1, and poll ignores negative descriptors, so
        // both entries can always be passed.
        std::array<pollfd, 2> fds{{{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}}};
        // A failed poll, for example one cut short by a signal, is simply retried with a freshly
        // computed remaining time.
        if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0) {
            continue;
        }
        for (std::size_t k = 0; k < fds.size(); ++k) {
            int& fd = k == 0 ? out_fd_ : err_fd_;
            if (fd < 0 || fds[k].revents == 0) {
                continue;
            }
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n > 0) {
                (k == 0 ? out_ : err_).append(buffer.data(), static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                CloseFd(fd);
            }
        }
    }
}

void ChildProcess::Signal(int signal_number) {
    if (pid_ > 0) {
        ::kill(pid_, signal_number);
    }
}

bool ChildProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
    // Only standard output is searched, and it holds everything read so far, so text that arrived
    // before this call also counts.
    const auto found = [&] { return out_.find(text) != std::string::npos; };
    Pump(std::chrono::steady_clock::now() + timeout, found);
    return found();
}

ChildResult ChildProcess::Finish(std::chrono::milliseconds timeout) {
    ChildResult result;
    if (pid_ <= 0) {
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A condition that never holds makes Pump run until both streams end or the deadline passes.
    Pump(deadline, [] { return false; });
    if (out_fd_ >= 0 || err_fd_ >= 0) {
        ::kill(pid_, SIGKILL);  // still writing at the deadline
    }
    int status = 0;
    // A child ended by a signal, including the kill just above, leaves exit_code at -1.
    if (::waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    }
    // Clearing pid_ stops the destructor from signalling or waiting on a process id that has
    // already been reaped.
    pid_ = -1;
    CloseFd(out_fd_);
    CloseFd(err_fd_);
    result.out = std::move(out_);
    result.err = std::move(err_);
    return result;
}

ChildResult RunChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& environment, std::chrono::milliseconds timeout,
                     const std::filesystem::path& standard_input) {
    ChildProcess child(program, arguments, environment, standard_input);
    return child.Finish(timeout);
}

}  // namespace mousedeck::ctl::test
