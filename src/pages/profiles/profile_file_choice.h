#pragma once

#include <string>
#include <string_view>

#include "pages/profiles/profile_file_format.h"

namespace mousedeck::pages::profiles {

// The path an export writes to: the chosen one, with ".xml" added when its
// file name has no extension (a dot inside a folder name does not count;
// a name ending in a dot has none). Empty stays empty (cancelled).
std::string ExportPathFor(std::string_view chosen);

// Why a profile file could not be used, naming the file by `file_name`;
// empty for kOk.
std::string ProfileFileProblem(ProfileFileStatus status, std::string_view file_name);

}  // namespace mousedeck::pages::profiles
