/*
 * Runs one probe program as a child in its own RunFolders and reads back the resident-memory
 * figure from its report line. The child's environment is the run folders, an offscreen platform
 * when no display variable is set, and the stay flag the probe reads. Report turns a missing or
 * malformed line into a message on our standard error.
 */
#include "probe_child.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace mousedeck::bench {
namespace {

std::vector<std::string> ChildEnvironment(const RunFolders& folders, bool stay) {
    std::vector<std::string> environment = folders.Environment();
    if (!HaveDisplay()) {
        environment.emplace_back("QT_QPA_PLATFORM=offscreen");
    }
    // Set to 0 explicitly as well, so a value in the driver's own environment cannot make a start
    // run stay.
    environment.emplace_back(stay ? "MOUSEDECK_PROBE_STAY=1" : "MOUSEDECK_PROBE_STAY=0");
    return environment;
}

}  // namespace

bool HaveDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// If resolving /proc/self/exe fails, read_symlink gives an empty path and the result is the bare
// program name.
std::filesystem::path Beside(const std::string& program) {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / program;
}

ProbeChild::ProbeChild(const ProbeProgram& program, bool stay)
    : label_(program.label),
      process_(program.path, program.arguments, ChildEnvironment(folders_, stay),
               folders_.File("stderr.txt")) {}

std::optional<double> ProbeChild::Report(const std::string& word) {
    const std::string prefix = word + " rss_kib=";
    const std::optional<std::string> line = process_.ReadLine(std::chrono::seconds(30));
    // The line "painted rss_kib=1234" with word "painted" gives 1234.0.
    if (line && line->starts_with(prefix)) {
        return std::stod(line->substr(prefix.size()));
    }
    // A child that never started has written nothing to show.
    if (!process_.Started()) {
        std::fprintf(stderr, "%s: cannot start it\n", label_);
        return std::nullopt;
    }
    std::ifstream error_file(folders_.File("stderr.txt"));
    const std::string errors{std::istreambuf_iterator<char>(error_file), std::istreambuf_iterator<char>()};
    std::fprintf(stderr, "%s: no '%s' line; its standard error:\n%s", label_, word.c_str(), errors.c_str());
    return std::nullopt;
}

}  // namespace mousedeck::bench
