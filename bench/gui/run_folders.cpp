/*
 * Creates a private mkdtemp folder under the system temporary directory, makes the home, XDG and
 * runtime subfolders listed in kFolders inside it, and passes their paths either to children as
 * environment entries or into this process's environment. A failed temporary-directory lookup, a
 * failed mkdtemp or a failed permission change leaves root_ empty; Ok() then reports false and the
 * destructor removes nothing.
 */
#include "run_folders.h"

#include <stdlib.h>

#include <system_error>
#include <utility>

namespace mousedeck::bench {
namespace {

// Environment and Apply both walk this table, so a row added here reaches both.
const std::pair<const char*, const char*> kFolders[] = {
    {"HOME", "home"},
    {"XDG_CONFIG_HOME", "home/.config"},
    {"XDG_DATA_HOME", "home/.local/share"},
    {"XDG_STATE_HOME", "home/.local/state"},
    {"XDG_RUNTIME_DIR", "runtime"},
};

}  // namespace

RunFolders::RunFolders() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "mousedeck-gui-bench-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX inside pattern in place, so afterwards pattern names the folder
    // it created.
    if (ec || ::mkdtemp(pattern.data()) == nullptr) {
        return;
    }
    root_ = pattern;
    for (const auto& [variable, folder] : kFolders) {
        std::filesystem::create_directories(root_ / folder, ec);
    }
    // The lock and the socket refuse a runtime folder others can read.
    std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all, ec);
    if (ec) {
        root_.clear();
    }
}

RunFolders::~RunFolders() {
    if (Ok()) {
        std::error_code ec;
        // Removal errors are ignored.
        std::filesystem::remove_all(root_, ec);
    }
}

std::vector<std::string> RunFolders::Environment() const {
    std::vector<std::string> environment;
    for (const auto& [variable, folder] : kFolders) {
        environment.push_back(std::string(variable) + "=" + (root_ / folder).string());
    }
    return environment;
}

void RunFolders::Apply() const {
    for (const auto& [variable, folder] : kFolders) {
        ::setenv(variable, (root_ / folder).c_str(), 1);
    }
}

}  // namespace mousedeck::bench
