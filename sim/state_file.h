#pragma once

#include <optional>
#include <string>

#include "sim/mouse_state.h"

namespace mousedeck::sim {

// The file that lets separate processes meet the same mouse. Saves replace
// the file atomically (write a temporary file beside it, then rename), so a
// reader never sees half a state. A process that reads the state, changes it
// and saves it holds the file's lock (a second file beside it) all the while,
// so two processes never save over each other's change.
class StateFile {
public:
    StateFile() = default;
    // An empty path keeps the state in memory only.
    explicit StateFile(std::string path) : path_(std::move(path)) {}

    bool Enabled() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

    // Exclusive hold on the state across processes, released when destroyed.
    // Holds nothing when the state file is disabled or the lock cannot be made.
    class Lock {
    public:
        Lock() = default;
        explicit Lock(const std::string& lock_path);
        ~Lock();
        Lock(Lock&& other) noexcept;
        Lock& operator=(Lock&& other) noexcept;
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        int fd_ = -1;
    };
    Lock Hold() const;

    // The saved state; nothing when the file is missing or damaged.
    std::optional<MouseState> Load();
    // The saved state when another process replaced the file since our last
    // Load or Save; nothing when it did not (or the file is unusable).
    std::optional<MouseState> LoadIfChanged();
    bool Save(const MouseState& state);

private:
    std::optional<std::string> ReadText() const;

    std::string path_;
    // What the file held after our last Load or Save. Compared by content,
    // since a replaced file may reuse a freed inode within one clock tick.
    std::optional<std::string> seen_;
};

}  // namespace mousedeck::sim
