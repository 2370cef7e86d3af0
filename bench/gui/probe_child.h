#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "run_folders.h"

namespace mousedeck::bench {

// A program the driver compares, as its children run it.
struct ProbeProgram {
    const char* label;
    std::filesystem::path path;
    std::vector<std::string> arguments;
};

// One probe child (probe_report.h) with a fresh home: offscreen unless
// DISPLAY or WAYLAND_DISPLAY is set; `stay` keeps it running once ready.
class ProbeChild {
public:
    ProbeChild(const ProbeProgram& program, bool stay);

    // The rss_kib of the child's report line starting with `word` ("painted"
    // or "ready"); nothing, with its standard error copied to ours, when it
    // does not come within 30 s.
    std::optional<double> Report(const std::string& word);
    ChildProcess& Process() { return process_; }

private:
    const char* label_;
    RunFolders folders_;  // before the process: it runs in them
    ChildProcess process_;
};

bool HaveDisplay();
// A program in the driver's own folder.
std::filesystem::path Beside(const std::string& program);

}  // namespace mousedeck::bench
