/*
 * Decides whether a string may name a profile. RefusedProfileName first requires complete UTF-8,
 * then walks the code points to refuse control characters, empty or all-blank text, and more than
 * kMaxProfileNameLength code points.
 */
#include "profile_name_rule.h"

#include "xml/utf8.h"

namespace mousedeck::ctl {
namespace {

// The next code point of valid UTF-8 at `at`, moving past it.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    // Example: "é" is C3 A9. The length is 2 and the lead keeps 0xC3 & 0x1F = 0x03. Shifting in
    // 0xA9 & 0x3F = 0x29 gives 0xC0 | 0x29 = 0xE9.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        code = (code << 6) | (byte(at + k) & 0x3F);
    }
    at += length;
    return code;
}

bool IsControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

bool IsBlank(char32_t code) {
    return code == U' ' || code == 0xA0 || code == 0x3000 || (code >= 0x2000 && code <= 0x200B);
}

}  // namespace

std::optional<std::string> RefusedProfileName(std::string_view name) {
    const xml::Utf8Check check = xml::CheckUtf8(name);
    if (!check.valid || check.truncated_end) {
        return "a profile name must be UTF-8 text";
    }
    std::size_t characters = 0;
    bool blank = true;
    for (std::size_t at = 0; at < name.size();) {
        // NextCodePoint runs only after CheckUtf8 accepted the text with no truncated end, so each
        // lead byte's continuation bytes are there.
        const char32_t code = NextCodePoint(name, at);
        if (IsControl(code)) {
            return "a profile name cannot hold control characters (tabs, line breaks, escapes)";
        }
        // blank stays true only while every code point is blank. An empty name never enters the
        // loop, so it is refused as blank.
        blank = blank && IsBlank(code);
        // Code points are counted, not bytes, so "é" counts as one character against the limit.
        ++characters;
    }
    if (blank) {
        return "a profile name cannot be empty or only blanks";
    }
    if (characters > kMaxProfileNameLength) {
        return "a profile name has at most " + std::to_string(kMaxProfileNameLength) +
               " characters, the most a profile button can show; this one has " + std::to_string(characters);
    }
    return std::nullopt;
}

}  // namespace mousedeck::ctl
