/*
 * Tests MacroRecorder, which turns timed key presses and releases into macro records. The
 * constructor takes the records already in the macro, a delay mode, a fixed delay and a starting
 * stamp. TakeKey is called per key event with a millisecond clock, and Finish closes the recording
 * at a last clock value and returns the whole list. Shape reduces records to kind and value so
 * lists compare at a glance; kind 2 is a press, 3 a release and 1 a delay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/macros/macro_recorder.h"
#include "pages/macros/macro_records.h"

namespace mousedeck::pages::macros {
namespace {

constexpr int kA = 0x41;
constexpr int kB = 0x42;

// Kind and value of each record, for comparing lists at a glance.
std::vector<std::pair<int, int>> Shape(const std::vector<store::MacroRecord>& records) {
    std::vector<std::pair<int, int>> shape;
    for (const store::MacroRecord& record : records) {
        shape.emplace_back(record.type, record.value);
    }
    return shape;
}

TEST(MacroRecorder, RecordedDelaysFollowTheClock) {
    // Stamps count on from 1000, the fourth argument, so the four records get delay_time 1001 to
    // 1004.
    MacroRecorder recorder({}, DelayMode::kRecorded, 0, 1000);
    EXPECT_EQ(recorder.TakeKey(true, kA, 5000), MacroRecorder::Outcome::kRecorded);
    EXPECT_EQ(recorder.TakeKey(false, kA, 5120), MacroRecorder::Outcome::kRecorded);
    const std::vector<store::MacroRecord> records = recorder.Finish(5200);

    // The 120 ms delay is 5120 minus 5000. Finish at 5200 adds a closing 80 ms delay after the
    // release.
    const std::vector<std::pair<int, int>> expected = {{2, kA}, {1, 120}, {3, kA}, {1, 80}};
    EXPECT_EQ(Shape(records), expected);
    EXPECT_EQ(records[0].desc, "\xE2\x86\x93  A");
    EXPECT_EQ(records[1].desc, "120 ms");
    EXPECT_EQ(records[2].desc, "\xE2\x86\x91  A");
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].delay_time, 1001 + static_cast<int>(i)) << "record " << i;
    }
}

// Each mode over the same keys: press A at 0, release A at 40 s, press B
// 10 ms later, stop 5 ms after that.
TEST(MacroRecorder, DelayModes) {
    struct Case {
        const char* name;
        DelayMode mode;
        int fixed;
        std::vector<std::pair<int, int>> expected;
    };
    // Recorded mode caps the 40000 ms gap at kMaxRecordedDelayMs but keeps the 10 ms gap and the 5
    // ms closing delay. Fixed mode puts its value after every key. A fixed value of 0 adds no
    // delay records at all, just like kNone.
    const std::vector<Case> cases = {
        {"none", DelayMode::kNone, 0, {{2, kA}, {3, kA}, {2, kB}}},
        {"recorded, capped",
         DelayMode::kRecorded,
         0,
         {{2, kA}, {1, kMaxRecordedDelayMs}, {3, kA}, {1, 10}, {2, kB}, {1, 5}}},
        {"fixed 25", DelayMode::kFixed, 25, {{2, kA}, {1, 25}, {3, kA}, {1, 25}, {2, kB}, {1, 25}}},
        {"fixed 0", DelayMode::kFixed, 0, {{2, kA}, {3, kA}, {2, kB}}},
    };
    for (const Case& c : cases) {
        MacroRecorder recorder({}, c.mode, c.fixed, 0);
        recorder.TakeKey(true, kA, 100);
        recorder.TakeKey(false, kA, 40100);
        recorder.TakeKey(true, kB, 40110);
        EXPECT_EQ(Shape(recorder.Finish(40115)), c.expected) << c.name;
    }
}

TEST(MacroRecorder, StopsAtTheThirtiethEvent) {
    MacroRecorder recorder({}, DelayMode::kRecorded, 0, 0);
    long long now = 0;
    // Events alternate press and release of A, 7 ms apart, up to one below the limit.
    for (int event = 1; event < kRecordingEventLimit; ++event) {
        ASSERT_EQ(recorder.TakeKey(event % 2 == 1, kA, now += 7), MacroRecorder::Outcome::kRecorded) << event;
    }
    // The event at the limit is reported as kLimitReached yet is still kept, since the final count
    // equals the limit.
    EXPECT_EQ(recorder.TakeKey(false, kA, now += 7), MacroRecorder::Outcome::kLimitReached);
    const std::vector<store::MacroRecord> records = recorder.Finish(now + 50);
    EXPECT_EQ(CountEvents(records), kRecordingEventLimit);
    EXPECT_EQ(Shape(records).back(), (std::pair<int, int>{1, 50}));  // the closing delay
}

TEST(MacroRecorder, KeepsTheRecordsAlreadyThereAndRefusesAKeyBeyondTheLimit) {
    std::vector<store::MacroRecord> full;
    for (int i = 0; i < kRecordingEventLimit; ++i) {
        full.push_back(KeyRecord(i % 2 == 0, kB, i));
    }
    // The recorder starts from a list already at the limit, so any new key is refused.
    MacroRecorder recorder(full, DelayMode::kFixed, 10, 100);
    EXPECT_EQ(recorder.TakeKey(true, kA, 0), MacroRecorder::Outcome::kRefused);
    const std::vector<store::MacroRecord> records = recorder.Finish(0);
    EXPECT_EQ(CountEvents(records), kRecordingEventLimit);  // A was not recorded
    // The existing records stay in place, starting with the first.
    EXPECT_EQ(records.front(), full.front());
}

TEST(MacroRecorder, StopWithoutKeysAddsNothing) {
    // With no keys taken, Finish adds no closing delay in any mode, even with a fixed delay of 25
    // and a large clock value.
    for (DelayMode mode : {DelayMode::kNone, DelayMode::kRecorded, DelayMode::kFixed}) {
        MacroRecorder recorder({}, mode, 25, 0);
        EXPECT_TRUE(recorder.Finish(99999).empty()) << static_cast<int>(mode);
    }
}

}  // namespace
}  // namespace mousedeck::pages::macros
