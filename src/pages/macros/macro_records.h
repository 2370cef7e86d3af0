#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "protocol/macro_stream.h"
#include "store/records.h"

namespace mousedeck::pages::macros {

// The records of a macro as the macro page makes them: the kind, the value
// (milliseconds, virtual-key code or button mask), the text the record list
// shows and the timestamp that addresses the record in the list.

using protocol::RecordKind;

// What the macro page lets a macro hold.
inline constexpr int kMaxMacroRecords = 200;  // the insert menu is refused from here on
inline constexpr int kMinTypedDelayMs = 1;    // a delay typed into a record
inline constexpr int kMaxTypedDelayMs = 10000;
// Key and button events the mouse takes in one macro.
inline constexpr int kMaxMacroEvents = static_cast<int>(protocol::kMaxMacroEvents);

// The mouse buttons a record can press: mask, command-line word, shown word.
struct MacroButton {
    int mask;
    std::string_view word;
    std::string_view name;
};
inline constexpr MacroButton kMacroButtons[] = {
    {1, "lb", "LB"}, {2, "rb", "RB"}, {4, "mb", "MB"}, {8, "back", "Backward"}, {16, "forward", "Forward"},
};
// The button of a mask; null when no button has it.
const MacroButton* MacroButtonOfMask(int mask);

// "↓  name" for a press, "↑  name" for a release (arrow and two spaces).
std::string PressText(std::string_view name);
std::string ReleaseText(std::string_view name);

// A key press or release: the virtual-key code and its key-label name.
store::MacroRecord KeyRecord(bool press, int virtual_key, int timestamp);
// A mouse-button press or release by mask ("↓  LB").
store::MacroRecord ButtonRecord(bool press, int mask, int timestamp);
// A delay: "50 ms".
store::MacroRecord DelayRecord(int milliseconds, int timestamp);

// Records of the kinds that become events on the mouse (kinds 2..5).
int CountEvents(std::span<const store::MacroRecord> records);

// The timestamp of records made now: a millisecond tick that only grows
// while the machine runs, kept far enough below the int limit that the
// records of one macro count up from it.
int TimestampNow();

}  // namespace mousedeck::pages::macros
