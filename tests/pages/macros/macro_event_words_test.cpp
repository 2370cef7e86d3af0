/*
 * Tests ParseMacroEvents, which turns typed words into store::MacroRecord lists, and EventWordOf,
 * which writes one record back as a word. A word "+x" presses, "-x" releases, and a bare x gives a
 * press and then a release; "tN" and "Nms" are delays; x is a key word or one of the mouse buttons
 * lb, rb, mb, back and forward. A parse either yields records or has none and carries an error
 * that quotes the faulty word. A parse is also refused past 101 key and button events or 200
 * records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/macros/macro_event_words.h"
#include "pages/macros/macro_records.h"

namespace mousedeck::pages::macros {
namespace {

using Words = std::vector<std::string>;

// Word k (counting from 1) is stamped kBase + k in the record's delay_time, so the first word gets
// 5001. A bare word's press and release share one stamp.
constexpr int kBase = 5000;  // the timestamp before the first word's

struct Expected {
    int type;
    int value;
    int timestamp;
    std::string desc;
};

// Also checks that record_index runs 0, 1, 2, … in order and that macro_id is 0 in every record.
// It then keeps only type, value, delay_time (as the timestamp) and desc, so cases compare just
// those fields.
std::vector<Expected> Simplified(const std::vector<store::MacroRecord>& records) {
    std::vector<Expected> simplified;
    for (std::size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(records[k].record_index, static_cast<int>(k));
        EXPECT_EQ(records[k].macro_id, 0);
        simplified.push_back({records[k].type, records[k].value, records[k].delay_time, records[k].desc});
    }
    return simplified;
}

bool operator==(const Expected& a, const Expected& b) {
    return a.type == b.type && a.value == b.value && a.timestamp == b.timestamp && a.desc == b.desc;
}

void PrintTo(const Expected& e, std::ostream* os) {
    *os << "{" << e.type << ", " << e.value << ", " << e.timestamp << ", \"" << e.desc << "\"}";
}

TEST(MacroEventWords, EachWordGivesTheRecordsTheMacroPageStores) {
    struct Case {
        Words words;
        std::vector<Expected> records;
    };
    // As these cases expect, type 1 is a delay whose value is the milliseconds, 2 and 3 are key
    // down and up with the virtual key, and 4 and 5 are button down and up with values 1, 2, 4, 8
    // and 16. desc is an arrow, two spaces, then the key's display name.
    const std::vector<Case> cases = {
        {{"+a"}, {{2, 0x41, 5001, "↓  A"}}},
        {{"-A"}, {{3, 0x41, 5001, "↑  A"}}},
        // press and release of one word share the timestamp
        {{"a"}, {{2, 0x41, 5001, "↓  A"}, {3, 0x41, 5001, "↑  A"}}},
        {{"t50", "50ms", "T10000"},
         {{1, 50, 5001, "50 ms"}, {1, 50, 5002, "50 ms"}, {1, 10000, 5003, "10000 ms"}}},
        {{"+lb", "-rb", "mb"},
         {{4, 1, 5001, "↓  LB"}, {5, 2, 5002, "↑  RB"}, {4, 4, 5003, "↓  MB"}, {5, 4, 5003, "↑  MB"}}},
        {{"+back", "+forward"}, {{4, 8, 5001, "↓  Backward"}, {4, 16, 5002, "↓  Forward"}}},
        // modifiers: the combination words are the left-hand keys
        {{"+ctrl", "+shift", "+alt", "+win", "-control", "-super"},
         {{2, 0xA2, 5001, "↓  Ctrl"},
          {2, 0xA0, 5002, "↓  Shift"},
          {2, 0xA4, 5003, "↓  Alt"},
          {2, 0x5B, 5004, "↓  Windows"},
          {3, 0xA2, 5005, "↑  Ctrl"},
          {3, 0x5B, 5006, "↑  Windows"}}},
        {{"+rctrl", "-rshift", "+ralt"},
         {{2, 0xA3, 5001, "↓  RCtrl"}, {3, 0xA1, 5002, "↑  RShift"}, {2, 0xA5, 5003, "↓  RAlt"}}},
        {{"+f5", "-num7", "+page-up"},
         {{2, 0x74, 5001, "↓  F5"}, {3, 0x67, 5002, "↑  Num 7"}, {2, 0x21, 5003, "↓  Page Up"}}},
        // '-' and '=' are keys: alone they are pressed and released
        {{"-", "+-", "-="},
         {{2, 0xBD, 5001, "↓  -"},
          {3, 0xBD, 5001, "↑  -"},
          {2, 0xBD, 5002, "↓  -"},
          {3, 0xBB, 5003, "↑  ="}}},
        // "t" is a key, not a delay; "tab" too
        {{"t", "+tab"}, {{2, 0x54, 5001, "↓  T"}, {3, 0x54, 5001, "↑  T"}, {2, 0x09, 5002, "↓  Tab"}}},
        {{}, {}},
    };
    // ASSERT leaves the test at the first case that fails to parse, and prints the parser's own
    // error.
    for (const Case& c : cases) {
        const MacroEventsParse parse = ParseMacroEvents(c.words, kBase);
        ASSERT_TRUE(parse.records.has_value()) << testing::PrintToString(c.words) << ": " << parse.error;
        EXPECT_EQ(Simplified(*parse.records), c.records) << testing::PrintToString(c.words);
    }
}

TEST(MacroEventWords, RefusesWhatNoEventIsAndSaysWhy) {
    struct Case {
        Words words;
        std::string fragment;
    };
    // "t-5" and "t+5" are not read as delays, so they fall through to key lookup and fail there.
    // An overflowing delay still gets the range message, not a crash or a wrapped value.
    const std::vector<Case> cases = {
        {{"a", "+nokey"}, "'+nokey': names no key"},
        {{"50"}, "'50': names no key"},
        {{"+"}, "'+': names no key"},
        {{"++a"}, "'++a': names no key"},
        {{"t0"}, "'t0': a delay is 1-10000 ms"},
        {{"10001ms"}, "'10001ms': a delay is 1-10000 ms"},
        {{"t99999999999999999999"}, "a delay is 1-10000 ms"},
        {{"t-5"}, "'t-5': names no key"},
        {{"t+5"}, "'t+5': names no key"},
        {{"+lbx"}, "names no key, button or delay"},
    };
    for (const Case& c : cases) {
        const MacroEventsParse parse = ParseMacroEvents(c.words, kBase);
        EXPECT_FALSE(parse.records.has_value()) << testing::PrintToString(c.words);
        EXPECT_NE(parse.error.find(c.fragment), std::string::npos)
            << testing::PrintToString(c.words) << ": " << parse.error;
    }
}

// 200 records is what the page holds; 101 events what the mouse takes.
TEST(MacroEventWords, KeepsToTheRecordAndEventLimits) {
    struct Case {
        Words words;
        std::string fragment;  // empty: accepted
    };
    const auto repeat = [](const Words& unit, int times) {
        Words words;
        for (int k = 0; k < times; ++k) {
            words.insert(words.end(), unit.begin(), unit.end());
        }
        return words;
    };
    // Each bare "a" counts as two events, so 50 of them plus "+b" make exactly 101, while 51 bare
    // words make 102.
    Words events_101 = repeat({"a"}, 50);
    events_101.push_back("+b");
    Words events_102 = repeat({"a"}, 51);
    // Each unit is one press and three delays, so 50 units make 200 records but only 50 events.
    // This tests the record limit apart from the event limit, and one more delay makes 201.
    Words records_200 = repeat({"+a", "t5", "t5", "t5"}, 50);
    Words records_201 = records_200;
    records_201.push_back("t5");
    const std::vector<Case> cases = {
        {events_101, ""},
        {events_102, "the mouse takes at most 101 key and button events in a macro; these words make 102"},
        {records_200, ""},
        {records_201, "a macro holds at most 200 records; these words make 201"},
    };
    for (const Case& c : cases) {
        const MacroEventsParse parse = ParseMacroEvents(c.words, kBase);
        if (c.fragment.empty()) {
            EXPECT_TRUE(parse.records.has_value()) << c.words.size() << ": " << parse.error;
        } else {
            EXPECT_FALSE(parse.records.has_value()) << c.words.size();
            EXPECT_NE(parse.error.find(c.fragment), std::string::npos) << parse.error;
        }
    }
}

// The words shown for a macro are read back to the same records.
TEST(MacroEventWords, EventWordsReadBackToTheSameRecords) {
    // Only canonical spellings can round-trip: "+ctrl" also parses to 0xA2, but EventWordOf writes
    // "+lctrl". t10000 is the largest delay a word may give.
    const Words words = {"+a", "t20", "-a", "+lctrl", "+lb", "-back", "t10000", "+num7", "-f24", "+rwin"};
    const MacroEventsParse parse = ParseMacroEvents(words, kBase);
    ASSERT_TRUE(parse.records.has_value()) << parse.error;
    Words back;
    for (const store::MacroRecord& record : *parse.records) {
        back.push_back(EventWordOf(record));
    }
    EXPECT_EQ(back, words);
    // An empty string means the record has no word, as here for type 7, which none of the event
    // words produce.
    EXPECT_EQ(EventWordOf({.type = 7, .value = 1}), "");
    EXPECT_EQ(EventWordOf({.type = 1, .value = 31000}), "");  // a recorded delay no word types
    EXPECT_EQ(EventWordOf({.type = 2, .value = 0xA6}), "");   // a key without a word
}

}  // namespace
}  // namespace mousedeck::pages::macros
