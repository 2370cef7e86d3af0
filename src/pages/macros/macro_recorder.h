#pragma once

#include <vector>

#include "store/records.h"

namespace mousedeck::pages::macros {

// How a recording puts delays between the keys (the macro's delay_type).
enum class DelayMode { kNone = 0, kRecorded = 1, kFixed = 2 };

// A recording stops once the list holds this many key and button events.
inline constexpr int kRecordingEventLimit = 30;
// The longest delay a recording keeps between two keys.
inline constexpr int kMaxRecordedDelayMs = 31000;

// Appends recorded keys to a macro's records. Times are milliseconds of a
// monotonic clock the caller reads; records take consecutive timestamps
// from one above `timestamp_start`. The records already in the list stay
// and count towards the event limit.
class MacroRecorder {
public:
    enum class Outcome {
        kRecorded,      // the key was appended; recording goes on
        kLimitReached,  // the key was appended and the list is full of events: stop
        kRefused,       // the list was full before the key: stop, key not recorded
    };

    MacroRecorder(std::vector<store::MacroRecord> records, DelayMode mode, int fixed_delay_ms,
                  int timestamp_start);

    Outcome TakeKey(bool press, int virtual_key, long long now_ms);
    // Appends the closing delay (the time since the last key, or the fixed
    // delay) and hands the records over.
    std::vector<store::MacroRecord> Finish(long long now_ms);

    const std::vector<store::MacroRecord>& Records() const { return records_; }

private:
    // The delay before the next event; 0 for none.
    int PendingDelay(long long now_ms);
    void AppendDelay(int milliseconds);

    std::vector<store::MacroRecord> records_;
    DelayMode mode_;
    int fixed_delay_ms_;
    int timestamp_;
    long long last_event_ms_ = 0;
    bool any_event_ = false;
};

}  // namespace mousedeck::pages::macros
