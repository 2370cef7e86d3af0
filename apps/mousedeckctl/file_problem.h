#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace mousedeck::ctl {

// Why a file named on the command line could not be used, in words that
// name the file and the system's reason, with the exit code it ends the run
// with: 2 when the name is wrong (missing, a folder, too large, not the
// right kind of file), 4 when the computer refused (permission, disk).
struct FileProblem {
    int exit_code = 0;
    std::string message;
};

// What an import reads: the whole file, or standard input for "-".
struct InputBytes {
    std::string bytes;
    std::optional<FileProblem> problem;  // set when nothing could be read
};

// Reads `name` whole, refusing more than `max_size` bytes; "-" reads
// standard input. A FIFO (a shell's process substitution) is read like a
// file.
InputBytes ReadInput(const std::string& name, std::size_t max_size);

// Why writing `name` failed, found after the fact: a missing folder on the
// way (2), a folder that cannot be written (4), or else the disk (4).
FileProblem WriteProblem(const std::string& name);

// The file's name as messages show it: standard input and output for "-".
std::string ShownFileName(const std::string& name);

}  // namespace mousedeck::ctl
