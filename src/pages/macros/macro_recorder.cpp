/*
 * Implements MacroRecorder. TakeKey works out the delay owed before a key from the delay mode,
 * appends it as a delay record, then appends the key record. Finish appends a closing delay and
 * hands the list back. Timestamps come from ++timestamp_, so every appended record takes the next
 * number. any_event_ and last_event_ms_ link each recorded delay to the previous key.
 */
#include "pages/macros/macro_recorder.h"

#include <algorithm>
#include <utility>

#include "pages/macros/macro_records.h"

namespace mousedeck::pages::macros {

MacroRecorder::MacroRecorder(std::vector<store::MacroRecord> records, DelayMode mode, int fixed_delay_ms,
                             int timestamp_start)
    : records_(std::move(records)),
      mode_(mode),
      fixed_delay_ms_(fixed_delay_ms),
      timestamp_(timestamp_start) {}

int MacroRecorder::PendingDelay(long long now_ms) {
    switch (mode_) {
        case DelayMode::kRecorded: {
            // The first key of a recording has no delay before it.
            if (!any_event_) {
                return 0;
            }
            // Clamped to 0..31000, so a clock reading below the last one gives no negative delay;
            // e.g. 40000 ms elapsed is stored as 31000.
            const long long elapsed = std::clamp(now_ms - last_event_ms_, 0LL, 1LL * kMaxRecordedDelayMs);
            return static_cast<int>(elapsed);
        }
        case DelayMode::kFixed:
            // A fixed delay goes only after an existing key or button event, so an empty list gets
            // no delay before its first key.
            return CountEvents(records_) > 0 ? fixed_delay_ms_ : 0;
        case DelayMode::kNone:
            break;
    }
    return 0;
}

void MacroRecorder::AppendDelay(int milliseconds) {
    if (milliseconds > 0) {
        records_.push_back(DelayRecord(milliseconds, ++timestamp_));
    }
}

MacroRecorder::Outcome MacroRecorder::TakeKey(bool press, int virtual_key, long long now_ms) {
    const int delay = PendingDelay(now_ms);
    any_event_ = true;
    last_event_ms_ = now_ms;
    AppendDelay(delay);
    // The delay is appended before this check, so a refused key leaves its delay record at the end
    // of the list.
    if (delay > 0 && CountEvents(records_) >= kRecordingEventLimit) {
        return Outcome::kRefused;
    }
    records_.push_back(KeyRecord(press, virtual_key, ++timestamp_));
    // The key that brings the count to the limit returns kLimitReached; e.g. with the limit of 30,
    // the 30th event tells the caller to stop.
    return CountEvents(records_) >= kRecordingEventLimit ? Outcome::kLimitReached : Outcome::kRecorded;
}

std::vector<store::MacroRecord> MacroRecorder::Finish(long long now_ms) {
    if (mode_ == DelayMode::kRecorded) {
        AppendDelay(any_event_ ? PendingDelay(now_ms) : 0);
    } else {
        AppendDelay(PendingDelay(now_ms));
    }
    // Clearing any_event_ lets the next recording's first key again take no delay; exchange leaves
    // records_ empty.
    any_event_ = false;
    return std::exchange(records_, {});
}

}  // namespace mousedeck::pages::macros
