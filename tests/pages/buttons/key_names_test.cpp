/*
 * Tests the key word table in both directions. KeyCodeOfWord turns a typed word into a virtual-key
 * code, accepting either case and several aliases per key, and gives 0 for anything it does not
 * know. KeyNameOf gives a code's display name and KeyWordOf its canonical word, both empty for a
 * code without a key. EveryKeyWords lists each named key with all of its words. The tests check
 * that these four agree for every code up to kMaxKeyCode and that no alias in kNamedKeys is lost.
 */
#include "pages/buttons/key_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pages/buttons/key_name_table.h"
#include "pages/buttons/key_tables.h"

namespace mousedeck::pages::buttons {
namespace {

// Each case is checked both ways, word to code and code to name. Several words (lwin, windows,
// super, meta, win) share code 0x5B, so the name depends only on the code and never on the word
// typed.
TEST(KeyNames, WordsNameKeys) {
    const struct {
        const char* word;
        int virtual_key;
        const char* name;
    } cases[] = {
        {"a", 0x41, "A"},
        {"Z", 0x5A, "Z"},
        {"0", 0x30, "0"},
        {"7", 0x37, "7"},
        {"f1", 0x70, "F1"},
        {"F12", 0x7B, "F12"},
        {"f13", 0x7C, "F13"},
        {"f24", 0x87, "F24"},
        {"num0", 0x60, "Num 0"},
        {"NUM9", 0x69, "Num 9"},
        {"num-enter", 0x6C, "Num Enter"},
        {"return", 0x0D, "Enter"},
        {"esc", 0x1B, "Esc"},
        {"page-up", 0x21, "Page Up"},
        {"pgdn", 0x22, "Page Down"},
        {"del", 0x2E, "Delete"},
        {"-", 0xBD, "-"},
        {"slash", 0xBF, "/"},
        {"lwin", 0x5B, "Windows"},
        {"windows", 0x5B, "Windows"},
        {"rwin", 0x5C, "RWindows"},
        {"rctrl", 0xA3, "RCtrl"},
        {"lshift", 0xA0, "Shift"},
        {"yen", 0x89, "\xEF\xBF\xA5"},
        // The words users of other tools type.
        {"pageup", 0x21, "Page Up"},
        {"pgup", 0x21, "Page Up"},
        {"pagedown", 0x22, "Page Down"},
        {"capslock", 0x14, "Caps Lock"},
        {"print", 0x2C, "Print Screen"},
        {"printscreen", 0x2C, "Print Screen"},
        {"kp1", 0x61, "Num 1"},
        {"KP9", 0x69, "Num 9"},
        {"kp0", 0x60, "Num 0"},
        {"kp-enter", 0x6C, "Num Enter"},
        {"super", 0x5B, "Windows"},
        {"meta", 0x5B, "Windows"},
        {"win", 0x5B, "Windows"},
        {"altgr", 0xA5, "RAlt"},
        {"ralt", 0xA5, "RAlt"},
        {"escape", 0x1B, "Esc"},
        {"delete", 0x2E, "Delete"},
        {"ins", 0x2D, "Insert"},
        {"numlock", 0x90, "Num Lock"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyCodeOfWord(c.word), c.virtual_key) << c.word;
        EXPECT_EQ(KeyNameOf(c.virtual_key), c.name) << c.word;
    }
}

// The words just outside a family's range give 0 just as nonsense does: f0 and f25 outside F1-F24,
// f05 with a leading zero, num10, and bare num or kp. So 0 is the only "no key" answer.
TEST(KeyNames, UnknownWordsNameNoKey) {
    for (const char* word : {"", "f0", "f25", "f05", "f1x", "num", "num10", "num-1", "kp", "kp10", "kp-1",
                             "kp05", "aa", "ctrl", "shift", "+", "é", "f-1"}) {
        EXPECT_EQ(KeyCodeOfWord(word), 0) << "'" << word << "'";
    }
    EXPECT_EQ(KeyWordOf(0), "");
    EXPECT_EQ(KeyNameOf(0xA6), "");
    EXPECT_EQ(KeyWordOf(-1), "");
}

// Every key that has a word has a usage, and its canonical word leads back
// to it, so a stored Keyboard key binding can always be written as words.
TEST(KeyNames, EveryNamedKeyHasAUsageAndItsWordRoundTrips) {
    int named = 0;
    // A code without a canonical word must also have no display name, so the two lookups agree on
    // which codes are keys.
    for (int code = 0; code <= kMaxKeyCode; ++code) {
        const std::string word = KeyWordOf(code);
        if (word.empty()) {
            EXPECT_EQ(KeyNameOf(code), "") << code;
            continue;
        }
        ++named;
        EXPECT_NE(UsageOf(code), 0) << word;
        EXPECT_EQ(KeyCodeOfWord(word), code) << word;
        EXPECT_FALSE(KeyNameOf(code).empty()) << word;
        EXPECT_EQ(word.find('+'), std::string::npos) << "'+' joins combinations";
    }
    // Keeps an empty or cut-short table from passing the loop above vacuously.
    EXPECT_GT(named, 100);
    // If two entries of kNamedKeys shared a word, that word would resolve to only one of their
    // codes, and the other entry would fail here.
    for (const NamedKey& key : kNamedKeys) {
        EXPECT_EQ(KeyCodeOfWord(key.word), key.virtual_key) << key.word << ": alias shadowed";
    }
}

// The list of key words names every key once, with each word that names it;
// each word leads back to its key.
TEST(KeyNames, EveryKeyWordsListsEachKeyOnceWithAllItsWords) {
    const std::vector<KeyWords> keys = EveryKeyWords();
    std::set<int> seen;
    std::set<std::string> words;
    for (const KeyWords& key : keys) {
        EXPECT_TRUE(seen.insert(key.virtual_key).second) << key.virtual_key << " listed twice";
        ASSERT_FALSE(key.words.empty()) << key.virtual_key;
        // The first word listed is the canonical one, the same word KeyWordOf writes.
        EXPECT_EQ(key.words.front(), KeyWordOf(key.virtual_key));
        EXPECT_EQ(key.name, KeyNameOf(key.virtual_key));
        for (const std::string& word : key.words) {
            EXPECT_EQ(KeyCodeOfWord(word), key.virtual_key) << word;
            words.insert(word);
        }
    }
    // The listed keys are exactly the codes that have a canonical word, with none missing and none
    // extra.
    for (int code = 0; code <= kMaxKeyCode; ++code) {
        EXPECT_EQ(seen.contains(code), !KeyWordOf(code).empty()) << code;
    }
    for (const NamedKey& key : kNamedKeys) {
        EXPECT_TRUE(words.contains(std::string(key.word))) << key.word;
    }
    // Spot-checks that the keypad, F-key, letter and digit words also appear in the list, beyond
    // the kNamedKeys aliases checked above.
    for (const char* word : {"kp7", "num7", "f24", "z", "9"}) {
        EXPECT_TRUE(words.contains(word)) << word;
    }
}

}  // namespace
}  // namespace mousedeck::pages::buttons
