/*
 * Edits a macro's record list in place for the macro page. It inserts press/release pairs and
 * delays built by the macro_records helpers, and retypes a pair found by its shared timestamp. It
 * also bounds typed delays and play counts and moves a single record. Every index is checked with
 * Valid before use, and the move functions return the record's new position or -1 so the caller
 * can keep its selection.
 */
#include "pages/macros/macro_record_edits.h"

#include <algorithm>
#include <utility>

#include "pages/macros/macro_records.h"
#include "pages/macros/macro_setting_words.h"

namespace mousedeck::pages::macros {
namespace {

constexpr int kKind(RecordKind kind) {
    return static_cast<int>(kind);
}

// False for -1, which callers pass as "no selection", and for any index past the end.
bool Valid(const Records& records, int position) {
    return position >= 0 && position < static_cast<int>(records.size());
}

void InsertAt(Records& records, int position, Records inserted) {
    const auto size = static_cast<int>(records.size());
    // Any out-of-range position, -1 included, appends; e.g. with 3 records, position 5 or -1 gives
    // at = 3.
    const int at = position < 0 || position > size ? size : position;
    records.insert(records.begin() + at, std::make_move_iterator(inserted.begin()),
                   std::make_move_iterator(inserted.end()));
}

// Each record that has the timestamp and the press or release kind is rebuilt by make(is_press).
// It then takes back the old record_id, macro_id and record_index, so it keeps its row and place.
// Delays with the same timestamp fail the kind test and stay.
template <class Make>
bool RetypePair(Records& records, int timestamp, int press_kind, int release_kind, Make make) {
    bool changed = false;
    for (store::MacroRecord& record : records) {
        if (record.delay_time != timestamp || (record.type != press_kind && record.type != release_kind)) {
            continue;
        }
        store::MacroRecord made = make(record.type == press_kind);
        made.record_id = record.record_id;
        made.macro_id = record.macro_id;
        made.record_index = record.record_index;
        record = std::move(made);
        changed = true;
    }
    return changed;
}

}  // namespace

void InsertButtonPair(Records& records, int selected, int mask, int t) {
    // selected + 1 puts the pair just below the selected record; e.g. selected 2 fills positions
    // 3..6. The delays take t+1 and t+2, so a later retype by t leaves them alone.
    InsertAt(records, selected < 0 ? -1 : selected + 1,
             {ButtonRecord(true, mask, t), DelayRecord(kInsertedDelayMs, t + 1), ButtonRecord(false, mask, t),
              DelayRecord(kInsertedDelayMs, t + 2)});
}

void InsertKeyPair(Records& records, int selected, int virtual_key, int t) {
    InsertAt(records, selected < 0 ? -1 : selected + 1,
             {KeyRecord(true, virtual_key, t), DelayRecord(kInsertedDelayMs, t + 1),
              KeyRecord(false, virtual_key, t), DelayRecord(kInsertedDelayMs, t + 2)});
}

void InsertDelay(Records& records, int selected, int t) {
    // Unlike the pairs, the delay goes at `selected` itself, above the selected record; -1 reaches
    // InsertAt unchanged and appends.
    InsertAt(records, selected, {DelayRecord(kInsertedDelayMs, t)});
}

bool RetypeKeyPair(Records& records, int timestamp, int virtual_key) {
    return RetypePair(records, timestamp, kKind(RecordKind::kKeyPress), kKind(RecordKind::kKeyRelease),
                      [&](bool press) { return KeyRecord(press, virtual_key, timestamp); });
}

bool RetypeButtonPair(Records& records, int timestamp, int mask) {
    return RetypePair(records, timestamp, kKind(RecordKind::kButtonPress), kKind(RecordKind::kButtonRelease),
                      [&](bool press) { return ButtonRecord(press, mask, timestamp); });
}

int BoundTypedDelay(long long typed) {
    // Clamping as long long before the cast keeps a typed value beyond int range from wrapping;
    // e.g. 99999999999 becomes 10000 and 0 becomes 1.
    return static_cast<int>(std::clamp<long long>(typed, kMinTypedDelayMs, kMaxTypedDelayMs));
}

bool SetDelay(Records& records, int position, int milliseconds) {
    if (!Valid(records, position) ||
        records[static_cast<std::size_t>(position)].type != kKind(RecordKind::kDelay)) {
        return false;
    }
    store::MacroRecord& record = records[static_cast<std::size_t>(position)];
    // DelayRecord is used only for its value and desc; the record keeps its ids, index and
    // timestamp (delay_time).
    store::MacroRecord made = DelayRecord(BoundTypedDelay(milliseconds), record.delay_time);
    record.value = made.value;
    record.desc = std::move(made.desc);
    return true;
}

int BoundPlayTimes(long long typed, int device_type) {
    // The lower bound is 1; e.g. 300 typed for a device type above 200 becomes 255, and 0 becomes
    // 1.
    return static_cast<int>(std::clamp<long long>(typed, 1, MaxPlayTimes(device_type)));
}

int MoveUp(Records& records, int position) {
    if (!Valid(records, position) || position == 0) {
        return -1;
    }
    std::swap(records[static_cast<std::size_t>(position)], records[static_cast<std::size_t>(position - 1)]);
    return position - 1;
}

int MoveDown(Records& records, int position) {
    // Valid(position + 1) rules out the last record. position < 0 catches -1, for which position +
    // 1 is 0 and would pass.
    if (!Valid(records, position + 1) || position < 0) {
        return -1;
    }
    std::swap(records[static_cast<std::size_t>(position)], records[static_cast<std::size_t>(position + 1)]);
    return position + 1;
}

int MoveToTop(Records& records, int position) {
    if (!Valid(records, position) || position == 0) {
        return -1;
    }
    // rotate brings the record to the front and shifts the records above it down by one, keeping
    // their order.
    std::rotate(records.begin(), records.begin() + position, records.begin() + position + 1);
    return 0;
}

int MoveToBottom(Records& records, int position) {
    const auto last = static_cast<int>(records.size()) - 1;
    // On an empty list last is -1, and Valid fails before the comparison matters.
    if (!Valid(records, position) || position == last) {
        return -1;
    }
    std::rotate(records.begin() + position, records.begin() + position + 1, records.end());
    return last;
}

}  // namespace mousedeck::pages::macros
