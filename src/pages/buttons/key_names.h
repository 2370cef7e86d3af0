#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mousedeck::pages::buttons {

// The virtual-key code a command-line word names ("a", "f5", "num7" or
// "kp7", "page-up", ...; letters are matched without regard to case); 0 when the
// word names no key.
int KeyCodeOfWord(std::string_view word);

// The canonical command-line word of a virtual-key code; empty when the key
// has none.
std::string KeyWordOf(int virtual_key);

// The name of a virtual-key code as key labels show it ("A", "F5", "Num 7",
// "Page Up"); empty when the key has none.
std::string KeyNameOf(int virtual_key);

// One key with every word that names it, the canonical word first, and
// its name in key labels.
struct KeyWords {
    int virtual_key = 0;
    std::vector<std::string> words;
    std::string name;
};

// Every key a word names: letters, digits, F-keys and keypad digits, then
// the listed keys in table order.
std::vector<KeyWords> EveryKeyWords();

}  // namespace mousedeck::pages::buttons
