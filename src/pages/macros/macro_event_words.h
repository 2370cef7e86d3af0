#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/records.h"

namespace mousedeck::pages::macros {

// The records of a macro named in command-line words, one word per event:
//   +a  -a  a           press, release, press and release a key (key_names.h)
//   +ctrl  -rshift      modifiers by their key names; ctrl, shift, alt and
//                       win (also control, super) are the left-hand keys
//   +lb  -lb  lb        a mouse button: lb, rb, mb, back, forward
//   t50  50ms           a delay of 1..10000 ms
// Words are matched without regard to case. Each word's records take the
// next timestamp from `first_timestamp` on, as recording numbers them; the
// press and release of one word share theirs, so the macro page edits them
// together. record_index counts from 0; macro_id is left 0.
struct MacroEventsParse {
    std::optional<std::vector<store::MacroRecord>> records;
    std::string error;  // when `records` is empty: the word, what is wrong and what is accepted
};

// Refuses a word that names no event, a delay outside 1..10000 ms, more
// records than the macro page holds (200) and more key and button events
// than the mouse takes (101).
MacroEventsParse ParseMacroEvents(std::span<const std::string> words, int first_timestamp);

// The word of one record that ParseMacroEvents reads back to it ("+a",
// "-lb", "t50"); empty for a record no word makes (an unknown kind, a key
// without a word, a delay outside 1..10000 ms).
std::string EventWordOf(const store::MacroRecord& record);

}  // namespace mousedeck::pages::macros
