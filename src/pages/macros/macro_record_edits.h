#pragma once

#include <vector>

#include "store/records.h"

namespace mousedeck::pages::macros {

// Changes the macro page makes to a macro's record list. Positions are
// 0-based; `selected` is -1 when no record is selected. Inserted pairs and
// edits address records by (timestamp, kind): the press and the release of
// an inserted pair share one timestamp and change together.

using Records = std::vector<store::MacroRecord>;

// The delay between the press and the release of an inserted pair and after it.
inline constexpr int kInsertedDelayMs = 10;

// Press, 10 ms, release, 10 ms at positions selected + 1 .. selected + 4
// (appended without a selection). The press and release take timestamp t,
// the delays t + 1 and t + 2.
void InsertButtonPair(Records& records, int selected, int mask, int t);
void InsertKeyPair(Records& records, int selected, int virtual_key, int t);
// One 10 ms delay at position `selected` (appended without a selection).
void InsertDelay(Records& records, int selected, int t);

// The press and release records with `timestamp` become a press and a
// release of `virtual_key` (or of the button `mask`); records of other
// kinds keep theirs. False when no record changed.
bool RetypeKeyPair(Records& records, int timestamp, int virtual_key);
bool RetypeButtonPair(Records& records, int timestamp, int mask);

// A delay typed into a record or the fixed-delay field, bounded to 1..10000.
int BoundTypedDelay(long long typed);
// The delay record at `position` takes `milliseconds` (bounded), keeping
// its timestamp. False when that record is no delay.
bool SetDelay(Records& records, int position, int milliseconds);

// A repeat count typed into the play-count field, bounded for the device type.
int BoundPlayTimes(long long typed, int device_type);

// Swaps the record at `position` with the one above or below; the new
// position of the record, or -1 when it cannot move.
int MoveUp(Records& records, int position);
int MoveDown(Records& records, int position);
// Moves the record to the first or last position; its new position or -1.
int MoveToTop(Records& records, int position);
int MoveToBottom(Records& records, int position);

}  // namespace mousedeck::pages::macros
