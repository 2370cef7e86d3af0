#pragma once

#include <optional>
#include <span>
#include <string>

#include "store/records.h"

namespace mousedeck::pages::macros {

// How the mouse plays a macro and how the macro page records delays, named
// in command-line words:
//   play once | play <count> | play mode1 | play mode2
//   delay none | delay recorded | delay fixed <ms>
// "once" and a count are play mode 0 (a count of 1..999, 1..255 for device
// types above 200); mode1 repeats while the button is held, mode2 starts at
// one press and stops at the next (play count 1). A fixed delay is
// 1..10000 ms; the other delay modes keep no delay time.
struct MacroSettingsParse {
    std::optional<store::MacroEntry> settings;
    std::string error;  // when `settings` is empty: what is wrong and what is accepted
};

// `current` with the named setting changed; words are matched without
// regard to case.
MacroSettingsParse ParseMacroSettingWords(std::span<const std::string> words,
                                          const store::MacroEntry& current, int device_type);

// The largest play count the macro page takes for a device type.
int MaxPlayTimes(int device_type);

// The settings in words: "once", "3 times", "mode 1 (Repeat while held)";
// "none", "recorded", "fixed 25 ms". `held` and `toggle` are the words of
// play modes 1 and 2 (the language texts of their choices).
std::string PlayWords(const store::MacroEntry& macro, const std::string& held, const std::string& toggle);
std::string DelayWords(const store::MacroEntry& macro);

// One record in words: "press A", "release A", "press mouse LB",
// "delay 50 ms"; a kind the mouse does not play is named by its number.
std::string RecordWords(const store::MacroRecord& record);

}  // namespace mousedeck::pages::macros
