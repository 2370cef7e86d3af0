#include "pages/buttons/linux_key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "pages/buttons/key_tables.h"
#include "pages/buttons/usage_table.h"

namespace mousedeck::pages::buttons {

// Readable failures (found by argument lookup, so outside the unnamed namespace).
void PrintTo(const DecodedKey& key, std::ostream* out) {
    *out << "{kind " << key.kind << (key.released ? ", released" : ", pressed") << ", 0x" << std::hex
         << key.virtual_key << std::dec << ", \"" << key.name << "\"}";
}

namespace {

// The X11 key code of an input event code.
std::uint32_t X11(int evdev_code) {
    return static_cast<std::uint32_t>(evdev_code) + 8;
}

struct KeyCase {
    int evdev_code;
    std::string layout_name;
    bool num_lock;
    int virtual_key;
    int usage;
    std::string name;
};

// Letters and digits by their rows on the keyboard, F-keys by their runs of
// input event codes; names as a US layout gives them (Qt's text is lower case).
std::vector<KeyCase> CharacterAndFunctionKeys() {
    std::vector<KeyCase> cases;
    const struct {
        int first_evdev_code;
        std::string letters;
    } rows[] = {{16, "qwertyuiop"}, {30, "asdfghjkl"}, {44, "zxcvbnm"}};
    for (const auto& row : rows) {
        for (std::size_t k = 0; k < row.letters.size(); ++k) {
            const char upper = static_cast<char>(row.letters[k] - 'a' + 'A');
            cases.push_back({row.first_evdev_code + static_cast<int>(k), std::string(1, row.letters[k]),
                             false, upper, 0x04 + (upper - 'A'), std::string(1, upper)});
        }
    }
    const std::string digits = "1234567890";
    for (std::size_t k = 0; k < digits.size(); ++k) {
        const std::string digit(1, digits[k]);
        cases.push_back(
            {2 + static_cast<int>(k), digit, false, digits[k], 0x1E + static_cast<int>(k), digit});
    }
    for (int f = 1; f <= 24; ++f) {
        const int evdev_code = f <= 10 ? 58 + f : f <= 12 ? 76 + f : 170 + f;
        const int usage = f <= 12 ? 0x39 + f : 0x67 + (f - 12);
        cases.push_back({evdev_code, "", false, 0x6F + f, usage, "F" + std::to_string(f)});
    }
    return cases;
}

const std::vector<KeyCase> kOtherKeys = {
    // Main block; the punctuation named by a US layout's text, or by the
    // built-in names when the layout gives none.
    {1, "", false, 0x1B, 0x29, "Esc"},
    {14, "", false, 0x08, 0x2A, "Backspace"},
    {15, "", false, 0x09, 0x2B, "Tab"},
    {28, "", false, 0x0D, 0x28, "Enter"},
    {57, "", false, 0x20, 0x2C, "Space"},
    {12, "-", false, 0xBD, 0x2D, "-"},
    {13, "", false, 0xBB, 0x2E, "="},
    {26, "[", false, 0xDB, 0x2F, "["},
    {27, "", false, 0xDD, 0x30, "]"},
    {43, "\\", false, 0xDC, 0x31, "\\"},
    {39, ";", false, 0xBA, 0x33, ";"},
    {40, "", false, 0xDE, 0x34, "'"},
    {41, "`", false, 0xC0, 0x35, "`"},
    {51, ",", false, 0xBC, 0x36, ","},
    {52, "", false, 0xBE, 0x37, "."},
    {53, "/", false, 0xBF, 0x38, "/"},
    {86, "", false, 0xE2, 0x64, "OEM 102"},
    {58, "", false, 0x14, 0x39, "Caps Lock"},
    {99, "", false, 0x2C, 0x46, "Print Screen"},
    {70, "", false, 0x91, 0x47, "Scroll Lock"},
    {119, "", false, 0x13, 0x48, "Pause"},
    {110, "", false, 0x2D, 0x49, "Insert"},
    {102, "", false, 0x24, 0x4A, "Home"},
    {104, "", false, 0x21, 0x4B, "Page Up"},
    {111, "", false, 0x2E, 0x4C, "Delete"},
    {107, "", false, 0x23, 0x4D, "End"},
    {109, "", false, 0x22, 0x4E, "Page Down"},
    {106, "", false, 0x27, 0x4F, "Right"},
    {105, "", false, 0x25, 0x50, "Left"},
    {108, "", false, 0x28, 0x51, "Down"},
    {103, "", false, 0x26, 0x52, "Up"},
    {127, "", false, 0x5D, 0x65, "Application"},
    {139, "", false, 0x5D, 0x65, "Application"},
    // Keypad with Num Lock on.
    {69, "", true, 0x90, 0x53, "Num Lock"},
    {98, "/", true, 0x6F, 0x54, "Num /"},
    {55, "*", true, 0x6A, 0x55, "Num *"},
    {74, "-", true, 0x6D, 0x56, "Num -"},
    {78, "+", true, 0x6B, 0x57, "Num +"},
    {96, "", true, 0x6C, 0x58, "Num Enter"},
    {79, "1", true, 0x61, 0x59, "Num 1"},
    {80, "2", true, 0x62, 0x5A, "Num 2"},
    {81, "3", true, 0x63, 0x5B, "Num 3"},
    {75, "4", true, 0x64, 0x5C, "Num 4"},
    {76, "5", true, 0x65, 0x5D, "Num 5"},
    {77, "6", true, 0x66, 0x5E, "Num 6"},
    {71, "7", true, 0x67, 0x5F, "Num 7"},
    {72, "8", true, 0x68, 0x60, "Num 8"},
    {73, "9", true, 0x69, 0x61, "Num 9"},
    {82, "0", true, 0x60, 0x62, "Num 0"},
    {83, ".", true, 0x6E, 0x63, "Num Del"},
    // Keypad with Num Lock off: still the keypad's codes, with the names of
    // the navigation keys they act as.
    {79, "", false, 0x61, 0x59, "End"},
    {80, "", false, 0x62, 0x5A, "Down"},
    {81, "", false, 0x63, 0x5B, "Page Down"},
    {75, "", false, 0x64, 0x5C, "Left"},
    {76, "", false, 0x65, 0x5D, "Num 5"},
    {77, "", false, 0x66, 0x5E, "Right"},
    {71, "", false, 0x67, 0x5F, "Home"},
    {72, "", false, 0x68, 0x60, "Up"},
    {73, "", false, 0x69, 0x61, "Page Up"},
    {82, "", false, 0x60, 0x62, "Insert"},
    {83, "", false, 0x6E, 0x63, "Delete"},
    {96, "", false, 0x6C, 0x58, "Num Enter"},
    {98, "", false, 0x6F, 0x54, "Num /"},
    // Japanese keys.
    {93, "", false, 0x88, 0x88, "Katakana/Hiragana"},
    {124, "", false, 0x89, 0x89, "\xEF\xBF\xA5"},
    {92, "", false, 0x8A, 0x8A, "Henkan"},
    {94, "", false, 0x8B, 0x8B, "Muhenkan"},
    // Modifiers take fixed names whatever the layout says.
    {29, "Control", false, 0xA2, 0xE0, "Ctrl"},
    {42, "Shift", false, 0xA0, 0xE1, "Shift"},
    {56, "Alt", false, 0xA4, 0xE2, "Alt"},
    {125, "Meta", false, 0x5B, 0xE3, "Windows"},
    {97, "", false, 0xA3, 0xE4, "RCtrl"},
    {54, "", false, 0xA1, 0xE5, "RShift"},
    {100, "AltGr", false, 0xA5, 0xE6, "RAlt"},
    {126, "", false, 0x5C, 0xE7, "RWindows"},
    // Media and browser keys have virtual keys but no keyboard usage.
    {113, "", false, 0xAD, 0, "Mute"},
    {114, "", false, 0xAE, 0, "Volume Down"},
    {115, "", false, 0xAF, 0, "Volume Up"},
    {163, "", false, 0xB0, 0, "Next Track"},
    {165, "", false, 0xB1, 0, "Previous Track"},
    {166, "", false, 0xB2, 0, "Stop"},
    {164, "", false, 0xB3, 0, "Play/Pause"},
    {158, "", false, 0xA6, 0, "Browser Back"},
    {159, "", false, 0xA7, 0, "Browser Forward"},
    {173, "", false, 0xA8, 0, "Browser Refresh"},
    {128, "", false, 0xA9, 0, "Browser Stop"},
    {217, "", false, 0xAA, 0, "Browser Search"},
    {156, "", false, 0xAB, 0, "Browser Favorites"},
    {172, "", false, 0xAC, 0, "Browser Home"},
    {155, "", false, 0xB4, 0, "Mail"},
    {226, "", false, 0xB5, 0, "Media"},
    {140, "", false, 0xB7, 0, "Calculator"},
    {142, "", false, 0x5F, 0, "Sleep"},
    // Other layouts: the code follows the key's place, the name its character.
    {21, "z", false, 0x59, 0x1C, "Z"},                // German Z, where US has Y
    {16, "a", false, 0x51, 0x14, "A"},                // French A, where US has Q
    {12, "\xC3\x9F", false, 0xBD, 0x2D, "\xC3\x9F"},  // German sharp s
    {104, "PgUp", false, 0x21, 0x4B, "Page Up"},      // navigation keep their names
};

void ExpectDecodes(const KeyCase& key) {
    SCOPED_TRACE(testing::Message() << "input event code " << key.evdev_code << " \"" << key.layout_name
                                    << "\"" << (key.num_lock ? " Num Lock" : ""));
    LinuxKeyDecoder decoder;
    for (const bool released : {false, true}) {
        const DecodedKey decoded =
            decoder.Decode({X11(key.evdev_code), released, key.num_lock, key.layout_name});
        EXPECT_EQ(decoded, (DecodedKey{2, released, key.virtual_key, key.name}));
        EXPECT_EQ(UsageOf(decoded.virtual_key), key.usage);
    }
    EXPECT_EQ(decoder.ModifierState(), 0) << "a press and its release leave no modifier held";
}

TEST(LinuxKeyDecoder, CharacterAndFunctionKeys) {
    for (const KeyCase& key : CharacterAndFunctionKeys()) {
        ExpectDecodes(key);
    }
}

TEST(LinuxKeyDecoder, OtherKeys) {
    for (const KeyCase& key : kOtherKeys) {
        ExpectDecodes(key);
    }
}

// Every key code of the usage table comes from some key, except the extra
// codes and OEM Clear, which only stored data carries.
TEST(LinuxKeyDecoder, EveryUsageTableKeyHasAKey) {
    std::set<int> produced;
    for (std::uint32_t scan_code = 0; scan_code < 300; ++scan_code) {
        for (const bool num_lock : {false, true}) {
            LinuxKeyDecoder decoder;
            const DecodedKey decoded = decoder.Decode({scan_code, false, num_lock, ""});
            EXPECT_EQ(decoded.name.empty(), decoded.virtual_key == 0) << scan_code;
            produced.insert(decoded.virtual_key);
        }
    }
    const std::set<int> only_stored = {666, 301, 302, 0xFE};
    for (const UsageRange& range : kUsageRanges) {
        for (int code = range.first_code; code <= range.last_code; ++code) {
            EXPECT_NE(produced.contains(code), only_stored.contains(code)) << std::hex << code;
        }
    }
}

TEST(LinuxKeyDecoder, UnknownKeysDecodeNothing) {
    LinuxKeyDecoder decoder;
    decoder.Decode({X11(42), false, false, ""});
    // 0: a synthesised event without a key code; 7: below the X11 offset;
    // 8 + 84 and 8 + 300: codes no keyboard key has here.
    for (const std::uint32_t scan_code : {0U, 7U, X11(84), X11(300), 0xFFFFFFFFU}) {
        EXPECT_EQ(decoder.Decode({scan_code, false, true, "x"}), (DecodedKey{2, false, 0, ""})) << scan_code;
        EXPECT_EQ(decoder.Decode({scan_code, true, true, "x"}), (DecodedKey{2, true, 0, ""})) << scan_code;
    }
    EXPECT_EQ(decoder.ModifierState(), 0x02) << "unknown keys leave the held Shift alone";
}

TEST(LinuxKeyDecoder, ModifierStateFollowsPressesAndReleases) {
    const struct {
        int evdev_code;
        bool released;
        int virtual_key;
        const char* name;
        int state_after;
    } steps[] = {
        {42, false, 0xA0, "Shift", 0x02},     // left Shift down
        {42, true, 0xA0, "Shift", 0x00},      // and up
        {97, false, 0xA3, "RCtrl", 0x10},     // right Ctrl down
        {30, false, 0x41, "A", 0x10},         // a key leaves the state as it is
        {29, false, 0xA2, "Ctrl", 0x11},      // both Ctrl keys held
        {97, true, 0xA3, "RCtrl", 0x01},      // the right one's release clears only its bit
        {54, false, 0xA1, "RShift", 0x21},    //
        {100, false, 0xA5, "RAlt", 0x61},     //
        {56, false, 0xA4, "Alt", 0x65},       //
        {56, true, 0xA4, "Alt", 0x61},        //
        {125, false, 0x5B, "Windows", 0x69},  // either Windows key sets 0x08
        {126, false, 0x5C, "RWindows", 0x69},
        {126, true, 0x5C, "RWindows", 0x61},  // and either release clears it
        {125, true, 0x5B, "Windows", 0x61},
        {54, true, 0xA1, "RShift", 0x41},
        {100, true, 0xA5, "RAlt", 0x01},
        {29, true, 0xA2, "Ctrl", 0x00},
        {29, true, 0xA2, "Ctrl", 0x00},  // a release without a press changes nothing
    };
    LinuxKeyDecoder decoder;
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.evdev_code << (step.released ? " up" : " down"));
        EXPECT_EQ(decoder.Decode({X11(step.evdev_code), step.released, false, ""}),
                  (DecodedKey{2, step.released, step.virtual_key, step.name}));
        EXPECT_EQ(decoder.ModifierState(), step.state_after);
    }
    decoder.Decode({X11(42), false, false, ""});
    decoder.ForgetModifiers();
    EXPECT_EQ(decoder.ModifierState(), 0);
}

}  // namespace
}  // namespace mousedeck::pages::buttons
