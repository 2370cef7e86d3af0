#include "base/display_width.h"

#include <gtest/gtest.h>

#include <string>

namespace mousedeck::base {
namespace {

struct WidthCase {
    const char* text;
    std::size_t columns;
};

TEST(DisplayWidthTest, CountsTerminalColumns) {
    const WidthCase cases[] = {
        {"", 0},
        {"Left button", 11},
        {"\u21bb DPI loop", 10},    // arrow: one column in three bytes
        {"\u5de6\u952e", 4},        // two CJK ideographs
        {"\u4fa7\u952e 1", 6},      // CJK mixed with ASCII
        {"\uff24\uff30\uff29", 6},  // fullwidth Latin letters
        {"\ud55c\uae00", 4},        // Hangul syllables
        {"e\u0301", 1},             // e and a combining acute accent
        {"\u00e9", 1},              // precomposed e acute
        {"a\u200bb", 2},            // zero width space
        {"\U0001F5B1 mouse", 7},    // U+1F5B1 is not wide
        {"\U0001F600", 2},          // emoji face: wide
        {"\U00020000", 2},          // CJK extension B
        {"\xff", 1},                // stray byte
        {"\xe4\xb8", 2},            // cut-off sequence: one per byte
    };
    for (const WidthCase& c : cases) {
        EXPECT_EQ(DisplayWidth(c.text), c.columns) << c.text;
    }
}

TEST(DisplayWidthTest, CodePointWidthsAtRangeEdges) {
    const struct {
        char32_t code_point;
        int width;
    } cases[] = {
        {U'A', 1},   {0x02FF, 1}, {0x0300, 0}, {0x036F, 0}, {0x0370, 1},  {0x10FF, 1}, {0x1100, 2},
        {0x115F, 2}, {0x1160, 1}, {0x4DBF, 2}, {0x4E00, 2}, {0x9FFF, 2},  {0xA000, 2}, {0xD7A3, 2},
        {0xD7A4, 1}, {0xFF01, 2}, {0xFF61, 1}, {0x3099, 0}, {0x2FFFD, 2}, {0x21BB, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodePointWidth(c.code_point), c.width) << std::hex << static_cast<unsigned>(c.code_point);
    }
}

TEST(DisplayWidthTest, PadsByColumnsNotBytes) {
    EXPECT_EQ(PadToWidth("\u5de6\u952e", 6), "\u5de6\u952e  ");
    EXPECT_EQ(PadToWidth("\u21bb", 3), "\u21bb  ");
    EXPECT_EQ(PadToWidth("wide text", 4), "wide text");
}

}  // namespace
}  // namespace mousedeck::base
