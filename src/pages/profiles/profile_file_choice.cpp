/*
 * Turns the path chosen in the export dialog into the path that is written, and maps profile file
 * statuses to the language text numbers the window shows.
 */
#include "pages/profiles/profile_file_choice.h"

namespace mousedeck::pages::profiles {

std::string ExportPathFor(std::string_view chosen) {
    if (chosen.empty()) {
        return {};
    }
    // Only the part after the last '/' is searched for a dot, so a dot in a folder name is
    // ignored.
    const std::size_t slash = chosen.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? chosen : chosen.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // A leading dot names a hidden file, not an extension.
    const bool has_extension = dot != std::string_view::npos && dot > 0 && dot + 1 < name.size();
    std::string path(chosen);
    if (!has_extension) {
        // The trailing dot is dropped so that "set." becomes "set.xml" rather than "set..xml".
        if (!path.empty() && path.back() == '.') {
            path.pop_back();
        }
        path += ".xml";
    }
    return path;
}

int ProfileFileProblemText(ProfileFileStatus status) {
    switch (status) {
        case ProfileFileStatus::kOk:
            return 0;
        case ProfileFileStatus::kUnreadable:
            return 891;
        case ProfileFileStatus::kMalformed:
            return 892;
        case ProfileFileStatus::kNoSuchProfile:
            return 893;
        case ProfileFileStatus::kWriteFailed:
            return 894;
        case ProfileFileStatus::kNotRegularFile:
            return 895;
        case ProfileFileStatus::kDatabaseFailed:
            return 896;
    }
    // Reached only for a value outside the listed enumerators, which gets 0 like kOk.
    return 0;
}

}  // namespace mousedeck::pages::profiles
