#pragma once

#include <optional>
#include <string>

#include "file_problem.h"

namespace mousedeck::ctl {

// What can be known of a firmware file before it is written: the image
// itself carries no header, so only what it surely is not can be refused.
// Refused: a file that cannot be read, an empty one, one larger than an
// archive or image may be, a zip archive with no entries, and text (an
// XML file, a web page, a note) — an image holds bytes no text holds.
// A zip archive with entries is left to the unpacking.
std::optional<FileProblem> CheckFirmwareFile(const std::string& file);

}  // namespace mousedeck::ctl
