#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mousedeck::ctl {

// The longest profile name, in characters, that a profile button can show.
inline constexpr std::size_t kMaxProfileNameLength = 64;

// Why `name` cannot name a profile: empty or only blanks, a control
// character, not UTF-8, or longer than kMaxProfileNameLength characters.
// Nothing when it can.
std::optional<std::string> RefusedProfileName(std::string_view name);

}  // namespace mousedeck::ctl
