/*
 * Estimates how many terminal columns UTF-8 text takes. Each code point is decoded, looked up in
 * two sorted range tables, and counted as 0, 1 or 2 columns. Bytes that do not start a valid
 * sequence count one column each. PadToWidth uses that total to align text with trailing spaces.
 */
#include "base/display_width.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace mousedeck::base {
namespace {

// Both bounds are inclusive, so a single code point has first equal to last.
struct Range {
    char32_t first;
    char32_t last;
};

// Combining marks (general categories Mn, Me) and format characters that
// take no column, in code point order.
constexpr std::array kZeroWidth{
    Range{0x0300, 0x036F}, Range{0x0483, 0x0489},   Range{0x0591, 0x05BD}, Range{0x05BF, 0x05BF},
    Range{0x05C1, 0x05C2}, Range{0x05C4, 0x05C5},   Range{0x05C7, 0x05C7}, Range{0x0610, 0x061A},
    Range{0x064B, 0x065F}, Range{0x0670, 0x0670},   Range{0x06D6, 0x06DC}, Range{0x06DF, 0x06E4},
    Range{0x06E7, 0x06E8}, Range{0x06EA, 0x06ED},   Range{0x0711, 0x0711}, Range{0x0730, 0x074A},
    Range{0x07A6, 0x07B0}, Range{0x07EB, 0x07F3},   Range{0x0816, 0x082D}, Range{0x0859, 0x085B},
    Range{0x08D3, 0x08E1}, Range{0x08E3, 0x0902},   Range{0x093A, 0x093A}, Range{0x093C, 0x093C},
    Range{0x0941, 0x0948}, Range{0x094D, 0x094D},   Range{0x0951, 0x0957}, Range{0x0962, 0x0963},
    Range{0x0981, 0x0981}, Range{0x09BC, 0x09BC},   Range{0x09C1, 0x09C4}, Range{0x09CD, 0x09CD},
    Range{0x0E31, 0x0E31}, Range{0x0E34, 0x0E3A},   Range{0x0E47, 0x0E4E}, Range{0x0EB1, 0x0EB1},
    Range{0x0EB4, 0x0EBC}, Range{0x0EC8, 0x0ECD},   Range{0x1AB0, 0x1AFF}, Range{0x1DC0, 0x1DFF},
    Range{0x200B, 0x200F}, Range{0x202A, 0x202E},   Range{0x2060, 0x2064}, Range{0x20D0, 0x20FF},
    Range{0x302A, 0x302D}, Range{0x3099, 0x309A},   Range{0xFE00, 0xFE0F}, Range{0xFE20, 0xFE2F},
    Range{0xFEFF, 0xFEFF}, Range{0xE0100, 0xE01EF},
};

// East Asian Wide (W) and Fullwidth (F) blocks, in code point order.
constexpr std::array kWide{
    Range{0x1100, 0x115F},   Range{0x231A, 0x231B},   Range{0x2329, 0x232A},   Range{0x23E9, 0x23EC},
    Range{0x23F0, 0x23F0},   Range{0x23F3, 0x23F3},   Range{0x25FD, 0x25FE},   Range{0x2614, 0x2615},
    Range{0x2648, 0x2653},   Range{0x267F, 0x267F},   Range{0x2693, 0x2693},   Range{0x26A1, 0x26A1},
    Range{0x26AA, 0x26AB},   Range{0x26BD, 0x26BE},   Range{0x26C4, 0x26C5},   Range{0x26CE, 0x26CE},
    Range{0x26D4, 0x26D4},   Range{0x26EA, 0x26EA},   Range{0x26F2, 0x26F3},   Range{0x26F5, 0x26F5},
    Range{0x26FA, 0x26FA},   Range{0x26FD, 0x26FD},   Range{0x2705, 0x2705},   Range{0x270A, 0x270B},
    Range{0x2728, 0x2728},   Range{0x274C, 0x274C},   Range{0x274E, 0x274E},   Range{0x2753, 0x2755},
    Range{0x2757, 0x2757},   Range{0x2795, 0x2797},   Range{0x27B0, 0x27B0},   Range{0x27BF, 0x27BF},
    Range{0x2B1B, 0x2B1C},   Range{0x2B50, 0x2B50},   Range{0x2B55, 0x2B55},   Range{0x2E80, 0x3029},
    Range{0x302E, 0x303E},   Range{0x3041, 0x3098},   Range{0x309B, 0x33FF},   Range{0x3400, 0x4DBF},
    Range{0x4E00, 0x9FFF},   Range{0xA000, 0xA4CF},   Range{0xA960, 0xA97F},   Range{0xAC00, 0xD7A3},
    Range{0xF900, 0xFAFF},   Range{0xFE10, 0xFE19},   Range{0xFE30, 0xFE6F},   Range{0xFF00, 0xFF60},
    Range{0xFFE0, 0xFFE6},   Range{0x16FE0, 0x16FE4}, Range{0x17000, 0x18CFF}, Range{0x1B000, 0x1B2FF},
    Range{0x1F004, 0x1F004}, Range{0x1F0CF, 0x1F0CF}, Range{0x1F18E, 0x1F18E}, Range{0x1F191, 0x1F19A},
    Range{0x1F200, 0x1F251}, Range{0x1F300, 0x1F320}, Range{0x1F32D, 0x1F335}, Range{0x1F337, 0x1F37C},
    Range{0x1F37E, 0x1F393}, Range{0x1F3A0, 0x1F3CA}, Range{0x1F3CF, 0x1F3D3}, Range{0x1F3E0, 0x1F3F0},
    Range{0x1F3F4, 0x1F3F4}, Range{0x1F3F8, 0x1F43E}, Range{0x1F440, 0x1F440}, Range{0x1F442, 0x1F4FC},
    Range{0x1F4FF, 0x1F53D}, Range{0x1F54B, 0x1F54E}, Range{0x1F550, 0x1F567}, Range{0x1F57A, 0x1F57A},
    Range{0x1F595, 0x1F596}, Range{0x1F5A4, 0x1F5A4}, Range{0x1F5FB, 0x1F64F}, Range{0x1F680, 0x1F6C5},
    Range{0x1F6CC, 0x1F6CC}, Range{0x1F6D0, 0x1F6D2}, Range{0x1F6D5, 0x1F6D7}, Range{0x1F6DC, 0x1F6DF},
    Range{0x1F6EB, 0x1F6EC}, Range{0x1F6F4, 0x1F6FC}, Range{0x1F7E0, 0x1F7EB}, Range{0x1F7F0, 0x1F7F0},
    Range{0x1F90C, 0x1F93A}, Range{0x1F93C, 0x1F945}, Range{0x1F947, 0x1F9FF}, Range{0x1FA70, 0x1FA7C},
    Range{0x1FA80, 0x1FA88}, Range{0x1FA90, 0x1FABD}, Range{0x1FABF, 0x1FAC5}, Range{0x1FACE, 0x1FADB},
    Range{0x1FAE0, 0x1FAE8}, Range{0x1FAF0, 0x1FAF8}, Range{0x20000, 0x2FFFD}, Range{0x30000, 0x3FFFD},
};

// upper_bound finds the first range that starts after the code point, and only the range before it
// can hold that code point, so the table must be sorted by first with no overlaps. For example,
// 0x0301 lands after {0x0300, 0x036F} and lies inside it, while 0x0041 has no earlier range and is
// outside.
template <std::size_t N>
bool InRanges(const std::array<Range, N>& ranges, char32_t code_point) {
    const auto after =
        std::upper_bound(ranges.begin(), ranges.end(), code_point,
                         [](char32_t value, const Range& range) { return value < range.first; });
    return after != ranges.begin() && code_point <= std::prev(after)->last;
}

// Decodes the UTF-8 sequence at the front of `text` into `code_point`;
// returns its length, or 0 when the front byte does not start a valid one.
std::size_t DecodeFront(std::string_view text, char32_t& code_point) {
    // The text must not be empty, because front() is read without a check.
    const auto lead = static_cast<unsigned char>(text.front());
    std::size_t length = 0;
    if (lead < 0x80) {
        code_point = lead;
        return 1;
    }
    // The lead byte's high bits give the length (110xxxxx two, 1110xxxx three, 11110xxx four) and
    // its low bits the first payload bits; a stray continuation byte, or 0xF8 and above, returns
    // 0.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code_point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code_point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code_point = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid.
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: C3 A9 starts from 0x03 and gives (0x03 << 6) |
        // 0x29 = 0xE9.
        code_point = (code_point << 6) | (next & 0x3F);
    }
    return length;
}

}  // namespace

int CodePointWidth(char32_t code_point) {
    // Zero width is checked first; any other code point is 2 columns inside a wide block and 1
    // otherwise, control characters included.
    if (InRanges(kZeroWidth, code_point)) {
        return 0;
    }
    return InRanges(kWide, code_point) ? 2 : 1;
}

std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    while (!text.empty()) {
        char32_t code_point = 0;
        const std::size_t length = DecodeFront(text, code_point);
        // An invalid byte takes one column and only that byte is skipped, so decoding resumes at
        // the very next byte.
        if (length == 0) {
            ++width;
            text.remove_prefix(1);
            continue;
        }
        // For example, "日a" is U+65E5, which lies in the 0x4E00 to 0x9FFF wide block, plus one
        // ASCII column, giving 3.
        width += static_cast<std::size_t>(CodePointWidth(code_point));
        text.remove_prefix(length);
    }
    return width;
}

std::string PadToWidth(std::string_view text, std::size_t width) {
    std::string padded(text);
    const std::size_t used = DisplayWidth(text);
    // Text already at or past the width comes back unchanged and is never cut.
    if (used < width) {
        padded.append(width - used, ' ');
    }
    return padded;
}

}  // namespace mousedeck::base
