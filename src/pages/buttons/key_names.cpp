/*
 * Maps between virtual-key codes, their command-line words and their label names. Letters, digits,
 * F1..F24 and keypad digits are computed from fixed code ranges, and every other key comes from
 * kNamedKeys, where the first row for a code gives its canonical word and name. KeyCodeOfWord
 * lowers the word and tries the ranges before the table. NamingOf serves KeyWordOf and KeyNameOf
 * in the other direction, and EveryKeyWords merges both sources into one entry per key.
 */
#include "pages/buttons/key_names.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

#include "pages/buttons/ascii_lower.h"
#include "pages/buttons/key_name_table.h"

namespace mousedeck::pages::buttons {
namespace {

// The number after `prefix` in `word` when it lies in first..last, else -1.
int NumberAfter(std::string_view word, std::string_view prefix, int first, int last) {
    // A bare prefix such as 'num' has no number and names no key through this path.
    if (!word.starts_with(prefix) || word.size() == prefix.size()) {
        return -1;
    }
    const std::string_view digits = word.substr(prefix.size());
    // A single '0' still passes, so 'num0' is valid while each number keeps one spelling.
    if (digits.front() == '0' && digits.size() > 1) {
        return -1;  // "f05" is not a key
    }
    int number = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars stops at the first non-digit, so the end check refuses 'f5x'; a leading '-'
    // parses but falls below first, and an overflow sets error.
    if (error != std::errc{} || end != digits.data() + digits.size() || number < first || number > last) {
        return -1;
    }
    return number;
}

// The keypad digits' words: "num7" (canonical) and "kp7".
constexpr std::string_view kKeypadDigitPrefixes[] = {"num", "kp"};

struct Naming {
    std::string word;
    std::string name;
};

Naming NamingOf(int virtual_key) {
    // The ranges are tested before the table, so a code in a range never reaches kNamedKeys; 0x45
    // is index 4, which gives word 'e' and name 'E'.
    if (virtual_key >= kFirstLetterKey && virtual_key < kFirstLetterKey + 26) {
        const int index = virtual_key - kFirstLetterKey;
        return {std::string(1, static_cast<char>('a' + index)),
                std::string(1, static_cast<char>('A' + index))};
    }
    if (virtual_key >= kFirstDigitKey && virtual_key < kFirstDigitKey + 10) {
        const std::string digit(1, static_cast<char>('0' + virtual_key - kFirstDigitKey));
        return {digit, digit};
    }
    if (virtual_key >= kFirstFunctionKey && virtual_key < kFirstFunctionKey + kFunctionKeyCount) {
        // F-keys count from 1: 0x74 is offset 4, which gives 'f5' and 'F5'.
        const std::string number = std::to_string(virtual_key - kFirstFunctionKey + 1);
        return {"f" + number, "F" + number};
    }
    if (virtual_key >= kFirstKeypadDigitKey && virtual_key < kFirstKeypadDigitKey + 10) {
        const std::string number = std::to_string(virtual_key - kFirstKeypadDigitKey);
        return {"num" + number, "Num " + number};
    }
    // The first matching row wins, so a code's first table entry is its canonical word. A code in
    // no range and no row gives an empty word and name.
    for (const NamedKey& key : kNamedKeys) {
        if (key.virtual_key == virtual_key) {
            return {std::string(key.word), std::string(key.name)};
        }
    }
    return {};
}

}  // namespace

int KeyCodeOfWord(std::string_view word) {
    const std::string lower = AsciiLower(word);
    // Single letters and digits are handled first, so one-character table words such as '-' and
    // '=' are found only by the table scan below.
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') {
        return kFirstLetterKey + (lower[0] - 'a');
    }
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') {
        return kFirstDigitKey + (lower[0] - '0');
    }
    // 'f5' gives 0x70 + 5 - 1 = 0x74; 'f25' is out of range and falls through to the later
    // lookups.
    if (const int number = NumberAfter(lower, "f", 1, kFunctionKeyCount); number > 0) {
        return kFirstFunctionKey + number - 1;
    }
    for (const std::string_view keypad : kKeypadDigitPrefixes) {
        if (const int number = NumberAfter(lower, keypad, 0, 9); number >= 0) {
            return kFirstKeypadDigitKey + number;
        }
    }
    // Every alias row returns its code, so 'return' and 'enter' both give 0x0D; no match returns
    // 0.
    for (const NamedKey& key : kNamedKeys) {
        if (key.word == lower) {
            return key.virtual_key;
        }
    }
    return 0;
}

std::string KeyWordOf(int virtual_key) {
    return NamingOf(virtual_key).word;
}

std::string KeyNameOf(int virtual_key) {
    return NamingOf(virtual_key).name;
}

std::vector<KeyWords> EveryKeyWords() {
    std::vector<KeyWords> keys;
    const auto add_range = [&](int first, int count) {
        for (int code = first; code < first + count; ++code) {
            const Naming naming = NamingOf(code);
            keys.push_back({code, {naming.word}, naming.name});
        }
    };
    // Range keys come first with only their canonical word; keypad digits get both prefix words,
    // 'num7' before 'kp7'.
    add_range(kFirstLetterKey, 26);
    add_range(kFirstDigitKey, 10);
    add_range(kFirstFunctionKey, kFunctionKeyCount);
    for (int digit = 0; digit < 10; ++digit) {
        KeyWords key{kFirstKeypadDigitKey + digit, {}, KeyNameOf(kFirstKeypadDigitKey + digit)};
        for (const std::string_view prefix : kKeypadDigitPrefixes) {
            key.words.push_back(std::string(prefix) + std::to_string(digit));
        }
        keys.push_back(std::move(key));
    }
    // Table rows are merged by code. The first row for a code adds an entry carrying its name, and
    // later rows append their word in table order, so the canonical word stays first.
    for (const NamedKey& named : kNamedKeys) {
        const auto same = [&](const KeyWords& key) { return key.virtual_key == named.virtual_key; };
        auto key = std::find_if(keys.begin(), keys.end(), same);
        if (key == keys.end()) {
            keys.push_back({named.virtual_key, {}, std::string(named.name)});
            key = std::prev(keys.end());
        }
        key->words.emplace_back(named.word);
    }
    return keys;
}

}  // namespace mousedeck::pages::buttons
