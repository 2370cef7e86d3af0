/*
 * Checks the pure window rules with plain values and no window. The rules are: how the window
 * first shows, given the command-line switches, the autostart minimise setting and whether a tray
 * exists; what closing the window does; how a release number becomes the about-box version text;
 * and how the tray tooltip is cut and joined.
 */
#include "app/window_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mousedeck::app {
namespace {

TEST(WindowStart, HideAnywhereAndAutorunWithStartMinimised) {
    struct Case {
        std::vector<std::string> arguments;
        int autorun_minimize;
        bool tray;
        StartShow expected;
    };
    // A hide switch counts wherever "-hide" appears inside an argument, so "x-hidey" hides and
    // "-hid" does not. Without a tray, every start that would hide shows minimised instead.
    const std::vector<Case> cases = {
        {{}, 0, true, StartShow::kNormal},
        {{"-hide"}, 0, true, StartShow::kTray},
        {{"--simulate", "x-hidey"}, 0, true, StartShow::kTray},  // inside a longer word
        {{"-hid"}, 0, true, StartShow::kNormal},
        {{"-autorun"}, 0, true, StartShow::kNormal},
        {{"-autorun"}, 1, true, StartShow::kTray},
        {{}, 1, true, StartShow::kNormal},  // start minimised is for the autostart entry only
        {{"-hide"}, 0, false, StartShow::kMinimised},
        {{"-autorun"}, 1, false, StartShow::kMinimised},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments) + " minimize=" + std::to_string(c.autorun_minimize) +
                     " tray=" + std::to_string(c.tray));
        EXPECT_EQ(ChooseStartShow(HasHideSwitch(c.arguments), HasAutorunSwitch(c.arguments),
                                  c.autorun_minimize, c.tray),
                  c.expected);
    }
}

TEST(WindowClose, NeverHidesWithoutATray) {
    EXPECT_EQ(ChooseCloseAction(1, true), CloseAction::kHideToTray);
    EXPECT_EQ(ChooseCloseAction(1, false), CloseAction::kMinimise);
    // Only exit mode 1 keeps the program running, so 0, 2 and -1 all exit whether or not there is
    // a tray.
    for (const int exit_mode : {0, 2, -1}) {
        EXPECT_EQ(ChooseCloseAction(exit_mode, true), CloseAction::kExit) << exit_mode;
        EXPECT_EQ(ChooseCloseAction(exit_mode, false), CloseAction::kExit) << exit_mode;
    }
}

TEST(AboutBox, VersionIsFirstAndLastTwoHexDigits) {
    // The cases read as the first digit of the hex text padded to three digits, then a point, then
    // the last two digits: 0x1234 gives "1234", so 1.34, and 0x5 gives "005", so 0.05.
    const std::vector<std::pair<int, std::string>> cases = {
        {0x0123, "1.23"}, {0x1234, "1.34"}, {0, "0.00"}, {0x0105, "1.05"}, {0x5, "0.05"}, {0xABCD, "A.CD"},
    };
    for (const auto& [release, expected] : cases) {
        EXPECT_EQ(AboutVersionDigits(release), expected) << release;
    }
}

TEST(TrayTip, NameCutAt127CharactersNeverInsideOne) {
    const std::string ascii(200, 'm');
    EXPECT_EQ(TrayTip(ascii, "Battery", std::nullopt), std::string(127, 'm'));
    // Three bytes a character: 127 characters, not 127 bytes.
    std::string chinese;
    for (int i = 0; i < 130; ++i) {
        chinese += "鼠";
    }
    // Each 鼠 is three UTF-8 bytes, so 130 of them cut to 127 characters give 381 bytes; a cut at
    // 127 bytes would leave a broken character and a different size.
    EXPECT_EQ(TrayTip(chinese, "Battery", std::nullopt).size(), 127u * 3);
    EXPECT_EQ(TrayTip("Demo", "Battery", std::nullopt), "Demo");
    // The battery line, with its percentage, follows the name on a new line only when a level is
    // given.
    EXPECT_EQ(TrayTip("Demo", "Battery", 80), "Demo\nBattery 80%");
}

}  // namespace
}  // namespace mousedeck::app
