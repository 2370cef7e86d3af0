/*
 * Implements the state file's cross-process lock and its loading and saving. Lock opens the lock
 * file, creating it if needed, and blocks in flock until it holds it exclusively; closing the
 * descriptor lets it go. Load and LoadIfChanged read the whole file and parse it with
 * StateFromText, remembering the text in seen_ so LoadIfChanged parses only when the content
 * differs; Save writes the text to a temporary file, renames it over the path and records the text
 * as seen, so a process's own save never shows up as a change.
 */
#include "sim/state_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

#include "sim/state_text.h"

namespace mousedeck::sim {

StateFile::Lock::Lock(const std::string& lock_path)
    : fd_(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    // An interrupted flock is retried; any other failure closes the descriptor and leaves a Lock
    // that holds nothing, as does a failed open.
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd_);
            fd_ = -1;
        }
    }
}

StateFile::Lock::~Lock() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the last descriptor releases the lock
    }
}

// The source is left at -1, so only one of the two closes the descriptor.
StateFile::Lock::Lock(Lock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

StateFile::Lock& StateFile::Lock::operator=(Lock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

StateFile::Lock StateFile::Hold() const {
    return Enabled() ? Lock(path_ + ".lock") : Lock();
}

std::optional<std::string> StateFile::ReadText() const {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<MouseState> StateFile::Load() {
    if (!Enabled()) {
        return std::nullopt;
    }
    // Kept even when the text fails to parse, so LoadIfChanged does not report the same damaged
    // content again.
    seen_ = ReadText();
    return seen_ ? StateFromText(*seen_) : std::nullopt;
}

std::optional<MouseState> StateFile::LoadIfChanged() {
    if (!Enabled()) {
        return std::nullopt;
    }
    auto text = ReadText();
    // A file still missing compares equal (both nothing); a file that vanished since is recorded
    // as missing and yields nothing.
    if (text == seen_) {
        return std::nullopt;
    }
    seen_ = std::move(text);
    return seen_ ? StateFromText(*seen_) : std::nullopt;
}

bool StateFile::Save(const MouseState& state) {
    if (!Enabled()) {
        return true;
    }
    const std::string text = StateToText(state);
    // Unique per save, so two mice of one process sharing the file never
    // write the same temporary file.
    static std::atomic<unsigned> serial{0};
    // The process id and a process-wide counter keep each temporary name distinct.
    const std::string temp = path_ + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(serial++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    // Partial writes continue from `done`; an interrupted write is retried, while zero or another
    // error stops the loop.
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    // Closed even after a failed write; an error reported by close also fails the save.
    ok = ::close(fd) == 0 && ok;
    // On any failure the temporary file is removed, the target and seen_ are left as they were.
    if (!ok || std::rename(temp.c_str(), path_.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    seen_ = text;
    return true;
}

}  // namespace mousedeck::sim
