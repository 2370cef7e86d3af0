/*
 * Checks ParseMacroSettingWords and the helpers that turn settings and recorded steps back into
 * words. ParseMacroSettingWords reads a setting's words against the stored macro and a device
 * type, and returns either a changed copy of the entry or an error text. PlayWords, DelayWords and
 * RecordWords do the reverse. Every parse case starts from kCurrent, so a passing case shows which
 * fields a word changes and which it keeps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/macros/macro_setting_words.h"

namespace mousedeck::pages::macros {
namespace {

using Words = std::vector<std::string>;

// A macro with a play count of 5 and a fixed delay, as a change finds it.
const store::MacroEntry kCurrent{
    .macro_id = 4, .name = "Tap", .play_type = 0, .play_times = 5, .delay_type = 2, .delay_time = 30};

// The mode words reset the play count to 1 (kCurrent has 5), while count words keep play_type 0.
// Words match in any case, and device 201 allows counts up to 255 where device 101 allows 999.
TEST(MacroSettingWords, ChangesOnlyTheNamedSetting) {
    struct Case {
        Words words;
        int device_type;
        int play_type, play_times, delay_type, delay_time;
    };
    const std::vector<Case> cases = {
        {{"play", "once"}, 101, 0, 1, 2, 30},
        {{"play", "7"}, 101, 0, 7, 2, 30},
        {{"play", "999"}, 101, 0, 999, 2, 30},
        {{"play", "255"}, 201, 0, 255, 2, 30},
        {{"play", "200"}, 200, 0, 200, 2, 30},
        {{"play", "mode1"}, 101, 1, 1, 2, 30},
        {{"PLAY", "Mode2"}, 101, 2, 1, 2, 30},
        {{"delay", "none"}, 101, 0, 5, 0, 0},
        {{"delay", "recorded"}, 101, 0, 5, 1, 0},
        {{"delay", "fixed", "1"}, 101, 0, 5, 2, 1},
        {{"delay", "fixed", "10000ms"}, 101, 0, 5, 2, 10000},
    };
    for (const Case& c : cases) {
        const MacroSettingsParse parse = ParseMacroSettingWords(c.words, kCurrent, c.device_type);
        // ASSERT rather than EXPECT, because the dereference below needs a value; the error text
        // is printed to show why there is none.
        ASSERT_TRUE(parse.settings.has_value()) << testing::PrintToString(c.words) << ": " << parse.error;
        // macro_id and name come from kCurrent unchanged; only the four play and delay fields vary
        // per case.
        const store::MacroEntry expected{.macro_id = 4,
                                         .name = "Tap",
                                         .play_type = c.play_type,
                                         .play_times = c.play_times,
                                         .delay_type = c.delay_type,
                                         .delay_time = c.delay_time};
        EXPECT_EQ(*parse.settings, expected) << testing::PrintToString(c.words);
    }
}

TEST(MacroSettingWords, RefusesValuesOutsideTheRangesAndSaysThem) {
    struct Case {
        Words words;
        int device_type;
        std::string fragment;
    };
    // Each fragment only needs to occur somewhere in the error. A sign makes the word unreadable
    // as a count, so -3 gets the usage text, while a count too large for an int still gets the
    // range text. Missing or extra words, an unknown setting and no words at all get the usage
    // texts.
    const std::vector<Case> cases = {
        {{"play", "0"}, 101, "a play count is 1-999 for this mouse, not 0"},
        {{"play", "1000"}, 101, "1-999"},
        {{"play", "256"}, 201, "a play count is 1-255 for this mouse, not 256"},
        {{"play", "-3"}, 101, "play takes once, a count, mode1"},
        {{"play", "99999999999999999999"}, 101, "1-999"},
        {{"play", "twice"}, 101, "'twice': play takes once"},
        {{"play"}, 101, "play takes once"},
        {{"play", "once", "more"}, 101, "play takes once"},
        {{"delay", "fixed", "0"}, 101, "a fixed delay is 1-10000 ms, not 0"},
        {{"delay", "fixed", "10001"}, 101, "not 10001"},
        {{"delay", "fixed"}, 101, "delay takes none, recorded or fixed <ms>"},
        {{"delay", "none", "5"}, 101, "delay takes none"},
        {{"delay", "sometimes"}, 101, "delay takes none"},
        {{"speed", "2"}, 101, "a macro setting is play"},
        {{}, 101, "a macro setting is play"},
    };
    for (const Case& c : cases) {
        const MacroSettingsParse parse = ParseMacroSettingWords(c.words, kCurrent, c.device_type);
        EXPECT_FALSE(parse.settings.has_value()) << testing::PrintToString(c.words);
        EXPECT_NE(parse.error.find(c.fragment), std::string::npos)
            << testing::PrintToString(c.words) << ": " << parse.error;
    }
}

TEST(MacroSettingWords, SettingsAndRecordsInWords) {
    // The two labels passed in appear only for modes 1 and 2; play type 0 is worded from the count
    // alone, with 1 as once.
    EXPECT_EQ(PlayWords({.play_type = 0, .play_times = 1}, "held", "toggle"), "once");
    EXPECT_EQ(PlayWords({.play_type = 0, .play_times = 3}, "held", "toggle"), "3 times");
    EXPECT_EQ(PlayWords({.play_type = 1, .play_times = 1}, "held", "toggle"), "mode 1 (held)");
    EXPECT_EQ(PlayWords({.play_type = 2, .play_times = 1}, "held", "toggle"), "mode 2 (toggle)");
    EXPECT_EQ(DelayWords({.delay_type = 0}), "none");
    EXPECT_EQ(DelayWords({.delay_type = 1}), "recorded");
    EXPECT_EQ(DelayWords({.delay_type = 2, .delay_time = 25}), "fixed 25 ms");

    struct Case {
        store::MacroRecord record;
        std::string words;
    };
    // Types 2 and 3 press and release a key, 1 is a delay, and 4 and 5 press and release mouse
    // buttons. A button value with no single name (3) is shown as a mask. A key with no name is
    // shown as its decimal code, so 0xA6 gives 166. An unknown type is shown as its raw numbers.
    const std::vector<Case> cases = {
        {{.type = 2, .value = 0x41}, "press A"},
        {{.type = 3, .value = 0x41}, "release A"},
        {{.type = 1, .value = 50}, "delay 50 ms"},
        {{.type = 4, .value = 1}, "press mouse LB"},
        {{.type = 5, .value = 8}, "release mouse Backward"},
        {{.type = 5, .value = 3}, "release mouse button mask 3"},
        {{.type = 2, .value = 0xA6}, "press key code 166"},
        {{.type = 7, .value = 9}, "kind 7 value 9 (not played by the mouse)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecordWords(c.record), c.words);
    }
}

}  // namespace
}  // namespace mousedeck::pages::macros
