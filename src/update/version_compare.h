#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mousedeck::update {

// Version comparison: -1 when `current` is newer than `latest`, 1 when it
// is older, 0 when they are equal, 2 when they cannot be compared.
// When both texts are hexadecimal numbers (digits 0-9, A-F in either case,
// no dot), as firmware release texts are, they compare as such numbers:
// "10A" is newer than "109" and older than "10B". Texts of decimal digits
// only order the same either way.
// Otherwise both texts are split at every "." (empty parts count); a
// different number of parts gives 2. Else the parts are compared in order
// by their leading decimal digits (none counts as 0) and the first differing
// part decides. Callers take any result above 0 as "newer", so a different
// number of parts counts as newer too.
int CompareVersions(std::string_view current, std::string_view latest);

// Longest version answers the checks accept.
inline constexpr std::size_t kMaxAppVersionChars = 10;
inline constexpr std::size_t kMaxFirmwareVersionChars = 9;

// The version in an update server's answer, when it is one: trailing white
// space (a line break) removed, then 1 to `max_chars` characters, each a
// letter, a digit or one of ". _ + -". The text names downloaded files and
// addresses, so anything that could leave a folder or break a URL ("/",
// "\", control characters, spaces) makes the answer unusable; so does an
// error page, which is longer.
std::optional<std::string> VersionFromAnswer(std::string_view answer, std::size_t max_chars);

// True for a text VersionFromAnswer would return as it stands.
bool IsSafeVersionText(std::string_view text);

}  // namespace mousedeck::update
