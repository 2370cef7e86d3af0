#include "base/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "base/unique_fd.h"

namespace mousedeck::base {
namespace {

// Makes the rename itself durable; a failure here does not undo the write.
void SyncFolder(const std::filesystem::path& folder) {
    const UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) {
        ::fsync(dir.get());
    }
}

// The process's file-creation mask, read without umask(2), which would change
// it for a moment under the feet of other threads.
mode_t ProcessUmask() {
    const FileBytes status = ReadFileBytes("/proc/self/status");
    const std::string_view text = status.bytes;
    const std::size_t at = text.find("\nUmask:");
    if (at == std::string_view::npos) {
        return 022;
    }
    mode_t mask = 0;
    for (std::size_t i = at + 7; i < text.size() && text[i] != '\n'; ++i) {
        if (text[i] >= '0' && text[i] <= '7') {
            mask = static_cast<mode_t>(mask * 8 + static_cast<mode_t>(text[i] - '0'));
        }
    }
    return mask & 0777;
}

// Where a replace writes: the name itself, or the name its chain of
// symbolic links ends at.
struct ReplaceTarget {
    ReplaceStatus status = ReplaceStatus::kOk;
    std::filesystem::path file;
    std::optional<mode_t> mode;  // permission bits of the file there, if any
};

// The kernel gives up on a path after as many links (ELOOP).
constexpr int kMaxLinks = 40;

ReplaceTarget FindReplaceTarget(const std::filesystem::path& file) {
    ReplaceTarget target;
    target.file = file;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info {};
        if (::lstat(target.file.c_str(), &info) != 0) {
            // Nothing there: a new name (a missing folder fails later).
            target.status = errno == ENOENT ? ReplaceStatus::kOk : ReplaceStatus::kFailed;
            return target;
        }
        if (S_ISLNK(info.st_mode)) {
            std::error_code error;
            const std::filesystem::path next = std::filesystem::read_symlink(target.file, error);
            if (error) {
                target.status = ReplaceStatus::kFailed;
                return target;
            }
            // A relative link is read from the folder the link is in.
            target.file = next.is_absolute() ? next : target.file.parent_path() / next;
            continue;
        }
        if (!S_ISREG(info.st_mode)) {
            target.status = ReplaceStatus::kNotRegularFile;
            return target;
        }
        target.mode = info.st_mode & 07777;
        return target;
    }
    target.status = ReplaceStatus::kFailed;
    return target;
}

}  // namespace

FileBytes ReadFileBytes(const std::filesystem::path& file, std::size_t max_size) {
    FileBytes result;
    const UniqueFd in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) {
        result.status = (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::kMissing : ReadStatus::kFailed;
        return result;
    }
    struct stat info {};
    if (::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > max_size) {
        return result;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.bytes.clear();
            return result;
        }
        if (got == 0) {
            break;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(got));
        if (result.bytes.size() > max_size) {
            result.bytes.clear();
            return result;
        }
    }
    result.status = ReadStatus::kOk;
    return result;
}

ReplaceStatus TryReplaceFileBytes(const std::filesystem::path& name, std::string_view bytes) {
    const ReplaceTarget target = FindReplaceTarget(name);
    if (target.status != ReplaceStatus::kOk) {
        return target.status;
    }
    const std::filesystem::path& file = target.file;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::string temp = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    UniqueFd out(::mkostemp(temp.data(), O_CLOEXEC));
    if (!out.valid()) {
        return ReplaceStatus::kFailed;
    }
    const mode_t mode = target.mode.value_or(0666 & ~ProcessUmask());
    const bool ok = ::fchmod(out.get(), mode) == 0 && WriteAll(out.get(), bytes) && ::fsync(out.get()) == 0 &&
                    out.Close() && ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return ReplaceStatus::kFailed;
    }
    SyncFolder(folder);
    return ReplaceStatus::kOk;
}

bool ReplaceFileBytes(const std::filesystem::path& file, std::string_view bytes) {
    return TryReplaceFileBytes(file, bytes) == ReplaceStatus::kOk;
}

}  // namespace mousedeck::base
