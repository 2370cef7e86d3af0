#include "firmware_file_check.h"

#include <string_view>

#include "report.h"
#include "update/firmware_reports.h"
#include "xml/utf8.h"

namespace mousedeck::ctl {
namespace {

// An archive may be larger than its image, but not without bound (as the
// unpacking allows).
constexpr std::size_t kMaxFileBytes = 4 * update::kMaxImageBytes;

// Valid UTF-8 with no control character but tab, line breaks and form feed.
bool IsText(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') || byte == 0x7F) {
            return false;
        }
    }
    return xml::CheckUtf8(bytes).valid;
}

bool LooksLikeXml(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '<';
}

FileProblem Refused(const std::string& file, const std::string& why) {
    return {kExitUsage, "'" + file + "' " + why + "; nothing was written"};
}

}  // namespace

std::optional<FileProblem> CheckFirmwareFile(const std::string& file) {
    const InputBytes input = ReadInput(file, kMaxFileBytes);
    if (input.problem) {
        FileProblem problem = *input.problem;
        if (problem.message.find("larger than") != std::string::npos) {
            problem.message = "'" + file + "' is larger than " +
                              std::to_string(kMaxFileBytes / (1024 * 1024)) +
                              " MiB, more than a firmware archive holds; nothing was written";
        }
        return problem;
    }
    const std::string_view bytes = input.bytes;
    if (bytes.empty()) {
        return Refused(file, "is empty");
    }
    // Local file header: an archive with entries. End of central directory
    // first: an archive with none.
    if (bytes.starts_with("PK\x03\x04")) {
        return std::nullopt;
    }
    if (bytes.starts_with("PK\x05\x06")) {
        return Refused(file, "is a zip archive with no files in it");
    }
    if (IsText(bytes)) {
        return Refused(file, LooksLikeXml(bytes) ? "is an XML or HTML file, not a firmware image"
                                                 : "is a text file, not a firmware image");
    }
    if (bytes.size() > update::kMaxImageBytes) {
        return Refused(file, "is larger than the 1 MiB a firmware image may hold");
    }
    return std::nullopt;
}

}  // namespace mousedeck::ctl
