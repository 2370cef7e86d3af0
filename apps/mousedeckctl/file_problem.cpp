/*
 * Reads a named file, or standard input for "-", whole into memory under a size cap. It also
 * explains a failed write after the fact by probing the target's folder. Each system error becomes
 * a FileProblem whose exit code tells a wrong name (usage) from a refusal by the machine (system).
 * ReadInput and WriteProblem both build their messages through SystemProblem.
 */
#include "file_problem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/unique_fd.h"
#include "report.h"

namespace mousedeck::ctl {
namespace {

// Errors of the name the user typed; every other errno is the machine's.
bool IsNameError(int error) {
    // For example ENOENT gives exit usage, while EACCES or ENOSPC, not in this list, give
    // kExitSystem.
    return error == ENOENT || error == ENOTDIR || error == EISDIR || error == ELOOP ||
           error == ENAMETOOLONG || error == ENXIO;
}

FileProblem SystemProblem(const std::string& name, const std::string& doing, int error) {
    // For example "cannot read notes.txt: No such file or directory" with kExitUsage; "-" is named
    // "standard input".
    return {IsNameError(error) ? kExitUsage : kExitSystem,
            "cannot " + doing + " " + ShownFileName(name) + ": " + std::strerror(error)};
}

}  // namespace

std::string ShownFileName(const std::string& name) {
    return name == "-" ? std::string("standard input") : name;
}

InputBytes ReadInput(const std::string& name, std::size_t max_size) {
    InputBytes input;
    base::UniqueFd owned;
    // Standard input is used as is and never closed here; a named file is held by `owned` and
    // closed when it goes out of scope.
    int fd = STDIN_FILENO;
    if (name != "-") {
        owned = base::UniqueFd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (!owned.valid()) {
            input.problem = SystemProblem(name, "read", errno);
            return input;
        }
        fd = owned.get();
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            input.problem = SystemProblem(name, "read", errno);
            return input;
        }
        // A directory is reported through EISDIR, a name error, so the run ends with a usage exit.
        if (S_ISDIR(info.st_mode)) {
            input.problem = SystemProblem(name, "read", EISDIR);
            return input;
        }
        if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) {
            input.problem =
                FileProblem{kExitUsage, "cannot read " + name + ": it is a device or socket, not a file"};
            return input;
        }
        // Opened without blocking so a FIFO with no writer cannot hang the
        // open; reading blocks as usual.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    // Read in 64 KiB chunks until read returns 0 at end of file; an interrupted read is retried.
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            input.problem = SystemProblem(name, "read", errno);
            // Bytes are cleared on any failure, so a caller gets either a problem or the whole
            // content, never part of a file.
            input.bytes.clear();
            return input;
        }
        if (got == 0) {
            return input;
        }
        // Checked before appending, so the bytes never pass `max_size`, and a file of exactly
        // `max_size` is accepted. The MiB figure uses integer division: a 1.5 MiB cap is shown as
        // "1".
        if (input.bytes.size() + static_cast<std::size_t>(got) > max_size) {
            input.problem = FileProblem{
                kExitUsage, "cannot read " + ShownFileName(name) + ": it is larger than " +
                                std::to_string(max_size / (1024 * 1024)) + " MiB, the most a file may hold"};
            input.bytes.clear();
            return input;
        }
        input.bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

FileProblem WriteProblem(const std::string& name) {
    // "out/x.json" checks folder "out"; a bare "x.json" has an empty parent, so the current folder
    // "." is checked.
    std::filesystem::path folder = std::filesystem::path(name).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    struct stat info {};
    // A missing folder (ENOENT) ends as a usage error, while a permission refusal on the way ends
    // as a system error.
    if (::stat(folder.c_str(), &info) != 0) {
        return SystemProblem(name, "write", errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        return SystemProblem(name, "write", ENOTDIR);
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        return SystemProblem(name, "write", errno);
    }
    return {kExitSystem, "cannot write " + name + ": the system refused it (is the disk full?)"};
}

}  // namespace mousedeck::ctl
