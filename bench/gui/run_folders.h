#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mousedeck::bench {

// A fresh home, XDG folders and runtime folder (mode 700) for one run, so
// that runs never share settings, the simulated mouse's state file or the
// single-instance lock. Removed with the object.
class RunFolders {
public:
    RunFolders();
    ~RunFolders();
    RunFolders(const RunFolders&) = delete;
    RunFolders& operator=(const RunFolders&) = delete;

    bool Ok() const { return !root_.empty(); }
    // "NAME=value" for HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_STATE_HOME
    // and XDG_RUNTIME_DIR.
    std::vector<std::string> Environment() const;
    // The same, set in this process (for a run inside the driver).
    void Apply() const;
    std::filesystem::path File(const std::string& name) const { return root_ / name; }

private:
    std::filesystem::path root_;
};

}  // namespace mousedeck::bench
