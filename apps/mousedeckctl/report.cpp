#include "report.h"

#include <cstdio>

namespace mousedeck::ctl {
namespace {

const char* ResultOfFailure(int code) {
    switch (code) {
        case kExitUsage:
            return "usage";
        case kExitNoDevice:
            return "no_device";
        case kExitSystem:
            return "system";
        default:
            return "failed";
    }
}

// The text with control characters written as \xNN (C1 controls as
// \u00NN), so a name read from a file cannot move the cursor, clear the
// screen or retitle the terminal.
std::string Printable(const std::string& text) {
    std::string shown;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto byte = static_cast<unsigned char>(text[k]);
        const auto next = k + 1 < text.size() ? static_cast<unsigned char>(text[k + 1]) : 0u;
        char escaped[16];
        if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(byte));
            shown += escaped;
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(next));
            shown += escaped;
            ++k;
        } else {
            shown += text[k];
        }
    }
    return shown;
}

}  // namespace

void Report::Fail(int code, std::string message) {
    exit_code_ = code;
    error_ = std::move(message);
    result_ = ResultOfFailure(code);
}

void Report::SetResult(int code, std::string result) {
    exit_code_ = code;
    result_ = std::move(result);
}

void Report::Print(bool json) const {
    if (json) {
        nlohmann::ordered_json document = json_;
        document["result"] = result_;
        document["exit_code"] = exit_code_;
        if (!error_.empty()) {
            document["error"] = error_;
        }
        // Invalid UTF-8 from a damaged file is replaced, never thrown.
        const int indent = compact_ ? -1 : 2;
        std::fputs(
            document.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str(),
            stdout);
        std::fputc('\n', stdout);
        return;
    }
    for (const std::string& line : lines_) {
        std::fputs(Printable(line).c_str(), stdout);
        std::fputc('\n', stdout);
    }
    if (!error_.empty()) {
        std::fprintf(stderr, "mousedeckctl: %s\n", Printable(error_).c_str());
    }
}

}  // namespace mousedeck::ctl
