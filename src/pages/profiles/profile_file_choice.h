#pragma once

#include <string>
#include <string_view>

#include "pages/profiles/profile_file_format.h"

namespace mousedeck::pages::profiles {

// The path an export writes to: the chosen one, with ".xml" added when its
// file name has no extension (a dot inside a folder name does not count;
// a name ending in a dot has none). Empty stays empty (cancelled).
std::string ExportPathFor(std::string_view chosen);

// The language text that says why a profile file could not be used (the
// window shows it under the file's name); 0 for kOk.
int ProfileFileProblemText(ProfileFileStatus status);

}  // namespace mousedeck::pages::profiles
