#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace mousedeck::base {

enum class ReadStatus {
    kOk,
    kMissing,  // no such file (or a missing folder on the way)
    kFailed,   // exists but cannot be read: permissions, not a regular file,
               // larger than allowed, I/O error
};

struct FileBytes {
    ReadStatus status = ReadStatus::kFailed;
    std::string bytes;  // empty unless the status is kOk
};

// The whole of a regular file. kFailed when it holds more than max_size
// bytes, also when it grows past that while being read.
FileBytes ReadFileBytes(const std::filesystem::path& file,
                        std::size_t max_size = std::numeric_limits<std::size_t>::max());

enum class ReplaceStatus {
    kOk,
    kNotRegularFile,  // refused: the name, or the file its links lead to, is a
                      // folder, FIFO, device or socket; nothing was written
    kFailed,          // a missing folder, no permission, a full disk, a loop
                      // of links, ...
};

// Replaces a file's contents so that a reader, or the file after a crash,
// holds either the old or the new bytes, never a mix: the bytes go to a
// temporary file in the same folder, are flushed to disk, and the temporary
// file is renamed over the target. A file being replaced keeps its permission
// bits; a new one gets 0666 less the umask. A symbolic link is followed to the
// file it leads to, which is replaced in its own folder, so the link stays a
// link (one that leads to no file yet creates it). Only a regular file or a
// new name is replaced: anything else is refused, since renaming over it
// would take a FIFO, a device or a folder away rather than write to it. On
// failure the old file is untouched and no temporary file is left behind; the
// folder must exist.
ReplaceStatus TryReplaceFileBytes(const std::filesystem::path& file, std::string_view bytes);
// The same, true on kOk.
bool ReplaceFileBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace mousedeck::base
