#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mousedeck::base {

// Columns a terminal gives one code point: 0 for combining marks and other
// zero-width characters, 2 for East Asian wide and fullwidth characters,
// 1 otherwise (control characters included; callers do not print them).
int CodePointWidth(char32_t code_point);

// Columns a terminal gives UTF-8 `text`. A byte that does not start a valid
// sequence counts as one column, as terminals show it as one replacement mark.
std::size_t DisplayWidth(std::string_view text);

// `text` followed by spaces up to `width` columns (nothing added when it is
// already as wide).
std::string PadToWidth(std::string_view text, std::size_t width);

}  // namespace mousedeck::base
