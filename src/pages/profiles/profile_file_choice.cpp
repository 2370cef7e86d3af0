#include "pages/profiles/profile_file_choice.h"

namespace mousedeck::pages::profiles {

std::string ExportPathFor(std::string_view chosen) {
    if (chosen.empty()) {
        return {};
    }
    const std::size_t slash = chosen.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? chosen : chosen.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // A leading dot names a hidden file, not an extension.
    const bool has_extension = dot != std::string_view::npos && dot > 0 && dot + 1 < name.size();
    std::string path(chosen);
    if (!has_extension) {
        if (!path.empty() && path.back() == '.') {
            path.pop_back();
        }
        path += ".xml";
    }
    return path;
}

std::string ProfileFileProblem(ProfileFileStatus status, std::string_view file_name) {
    const std::string file(file_name);
    switch (status) {
        case ProfileFileStatus::kOk:
            return {};
        case ProfileFileStatus::kUnreadable:
            return "Cannot read " + file + ".";
        case ProfileFileStatus::kMalformed:
            return file + " is not a profile file.";
        case ProfileFileStatus::kNoSuchProfile:
            return "The current profile has no stored settings; " + file + " was not used.";
        case ProfileFileStatus::kWriteFailed:
            return "Cannot write " + file + ".";
        case ProfileFileStatus::kNotRegularFile:
            return file + " is not a regular file.";
        case ProfileFileStatus::kDatabaseFailed:
            return "The settings could not be stored from " + file + "; the profile was left as it was.";
    }
    return {};
}

}  // namespace mousedeck::pages::profiles
