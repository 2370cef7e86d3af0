/*
 * Tests the edits the macro editor applies to a record list. These are inserting key pairs, button
 * pairs and delays relative to a selected row, retyping a pair found by its shared timestamp,
 * bounding typed delays and play counts, and moving a row. Two local helpers support the tests:
 * Delays builds one delay record per value, and Values reads each record's value back for
 * comparison. Rows are addressed by index, with -1 meaning nothing is selected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/macros/macro_record_edits.h"
#include "pages/macros/macro_records.h"

namespace mousedeck::pages::macros {
namespace {

Records Delays(std::initializer_list<int> values) {
    Records records;
    int t = 0;
    for (int value : values) {
        // ++t makes the first timestamp 1, so the records are stamped 1, 2, 3 in order.
        records.push_back(DelayRecord(value, ++t));
    }
    return records;
}

std::vector<int> Values(const Records& records) {
    std::vector<int> values;
    for (const store::MacroRecord& record : records) {
        values.push_back(record.value);
    }
    return values;
}

TEST(MacroRecordEdits, InsertedButtonPairGoesAfterTheSelection) {
    Records records = Delays({11, 12, 13, 14});
    // Index 2 is selected, so four records go between the values 13 and 14. They are a press (type
    // 4) and release (type 5) of button 1 sharing timestamp 500, each followed by a 10 ms delay
    // stamped 501 and 502.
    InsertButtonPair(records, 2, 1, 500);
    ASSERT_EQ(records.size(), 8u);
    const std::vector<std::tuple<int, int, int, std::string>> expected = {{4, 1, 500, "\xE2\x86\x93  LB"},
                                                                          {1, 10, 501, "10 ms"},
                                                                          {5, 1, 500, "\xE2\x86\x91  LB"},
                                                                          {1, 10, 502, "10 ms"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const store::MacroRecord& record = records[3 + i];
        EXPECT_EQ(std::tuple(record.type, record.value, record.delay_time, record.desc), expected[i]) << i;
    }
    EXPECT_EQ(records[2].value, 13);
    EXPECT_EQ(records[7].value, 14);

    // The pair shares its timestamp: choosing RB changes both.
    EXPECT_TRUE(RetypeButtonPair(records, 500, 2));
    EXPECT_EQ(records[3].desc, "\xE2\x86\x93  RB");
    EXPECT_EQ(records[5].desc, "\xE2\x86\x91  RB");
    EXPECT_EQ(records[3].value, 2);
    EXPECT_EQ(records[5].value, 2);
    EXPECT_EQ(records[4].value, 10);  // the delays keep theirs
}

TEST(MacroRecordEdits, InsertPositions) {
    struct Case {
        const char* name;
        int selected;
        std::vector<int> key_values;    // after InsertKeyPair of 0x41
        std::vector<int> delay_values;  // after InsertDelay
    };
    // A key pair goes after the selected row, or at the end when none is selected. A delay goes
    // before the selected row, or at the end when none is selected. Each added delay record has
    // the value 10.
    const std::vector<Case> cases = {
        {"none selected", -1, {7, 8, 0x41, 10, 0x41, 10}, {7, 8, 10}},
        {"first", 0, {7, 0x41, 10, 0x41, 10, 8}, {10, 7, 8}},
        {"last", 1, {7, 8, 0x41, 10, 0x41, 10}, {7, 10, 8}},
    };
    for (const Case& c : cases) {
        Records keys = Delays({7, 8});
        InsertKeyPair(keys, c.selected, 0x41, 90);
        EXPECT_EQ(Values(keys), c.key_values) << c.name;
        Records delays = Delays({7, 8});
        InsertDelay(delays, c.selected, 90);
        EXPECT_EQ(Values(delays), c.delay_values) << c.name;
    }
}

TEST(MacroRecordEdits, RetypeKeyChangesOnlyTheAddressedKinds) {
    Records records = {KeyRecord(true, 0x41, 5), KeyRecord(false, 0x41, 6), DelayRecord(5, 5)};
    // Only the key record stamped 5 changes, and its desc follows the new key. The release is
    // stamped 6, and the delay stamped 5 is not a key, so both keep their values.
    EXPECT_TRUE(RetypeKeyPair(records, 5, 0x42));
    EXPECT_EQ(Values(records), (std::vector<int>{0x42, 0x41, 5}));
    EXPECT_EQ(records[0].desc, "\xE2\x86\x93  B");
    // No record is stamped 77, and the records at 5 are keys rather than buttons, so both calls
    // report false and change nothing.
    EXPECT_FALSE(RetypeKeyPair(records, 77, 0x42));
    EXPECT_FALSE(RetypeButtonPair(records, 5, 1));
}

TEST(MacroRecordEdits, Bounds) {
    // Typed delays are clamped to 1 through 10000: 0 and -5 become 1, and 20000 becomes 10000.
    const std::vector<std::pair<long long, int>> delays = {{0, 1},     {-5, 1},        {1, 1},
                                                           {250, 250}, {10000, 10000}, {20000, 10000}};
    for (const auto& [typed, stored] : delays) {
        EXPECT_EQ(BoundTypedDelay(typed), stored) << typed;
        Records records = Delays({3});
        // SetDelay writes the bounded value and its ms text but keeps the record's timestamp, here
        // 1.
        ASSERT_TRUE(SetDelay(records, 0, static_cast<int>(typed)));
        EXPECT_EQ(records[0].value, stored);
        EXPECT_EQ(records[0].desc, std::to_string(stored) + " ms");
        EXPECT_EQ(records[0].delay_time, 1);
    }
    struct Plays {
        long long typed;
        int device_type;
        int stored;
    };
    // Play counts never drop below 1, and the upper cap depends on the device type. Type 201 caps
    // 500 at 255, type 101 caps 1000 at 999, while type 200 keeps 500.
    for (const Plays& p : std::vector<Plays>{{500, 201, 255},
                                             {500, 200, 500},
                                             {0, 101, 1},
                                             {1000, 101, 999},
                                             {255, 300, 255},
                                             {-3, 300, 1}}) {
        EXPECT_EQ(BoundPlayTimes(p.typed, p.device_type), p.stored) << p.typed << " on " << p.device_type;
    }
    Records keys = {KeyRecord(true, 0x41, 1)};
    // SetDelay refuses a key record and an index past the end of the list.
    EXPECT_FALSE(SetDelay(keys, 0, 5));
    EXPECT_FALSE(SetDelay(keys, 3, 5));
}

TEST(MacroRecordEdits, Moves) {
    struct Case {
        const char* name;
        int (*move)(Records&, int);
        int position;
        int moved_to;
        std::vector<int> values;
    };
    // Each move returns the row's new index, or -1 when nothing moved. At an edge or with no
    // selection, the list stays as it was.
    const std::vector<Case> cases = {
        {"up", MoveUp, 2, 1, {1, 3, 2, 4}},
        {"up from top", MoveUp, 0, -1, {1, 2, 3, 4}},
        {"down", MoveDown, 1, 2, {1, 3, 2, 4}},
        {"down from bottom", MoveDown, 3, -1, {1, 2, 3, 4}},
        {"top", MoveToTop, 2, 0, {3, 1, 2, 4}},
        {"bottom", MoveToBottom, 1, 3, {1, 3, 4, 2}},
        {"none selected", MoveDown, -1, -1, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        Records records = Delays({1, 2, 3, 4});
        EXPECT_EQ(c.move(records, c.position), c.moved_to) << c.name;
        EXPECT_EQ(Values(records), c.values) << c.name;
    }
}

}  // namespace
}  // namespace mousedeck::pages::macros
