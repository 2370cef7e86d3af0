/*
 * Converts command-line event words into macro records, and single records back into words.
 * ParseMacroEvents lowers each word and tries it in turn as a delay, as a mouse-button word from
 * kMacroButtons, and as a key word through KeyCodeOfWord or the modifier fallbacks. Each word
 * yields press and/or release records sharing one timestamp. Record and event limits are enforced
 * only after all words parse, and then the records are numbered. EventWordOf reverses one record
 * and gives empty text for values no word names. Errors quote the word as typed, not its lowered
 * form.
 */
#include "pages/macros/macro_event_words.h"

#include <array>
#include <charconv>
#include <string_view>

#include "pages/buttons/ascii_lower.h"
#include "pages/buttons/key_names.h"
#include "pages/macros/macro_records.h"

namespace mousedeck::pages::macros {
namespace {

constexpr std::string_view kAccepted =
    "an event is +<key> (press), -<key> (release) or <key> (both), the key a key name, a modifier "
    "(ctrl, shift, alt, win, rctrl, ...) or a mouse button (lb, rb, mb, back, forward); "
    "or a delay t<ms> or <ms>ms of 1-10000";

// Modifier words of key combinations (ctrl+c) name the left-hand keys.
struct ModifierWord {
    std::string_view word;
    int virtual_key;
};
// These rows are consulted only when KeyCodeOfWord finds nothing. 'win' and 'super' are already
// table words for 0x5B, so in practice ctrl, control, shift and alt are the rows that matter,
// mapping to the left-hand codes 0xA2, 0xA0 and 0xA4.
constexpr std::array<ModifierWord, 6> kModifierWords{{
    {"ctrl", 0xA2},
    {"control", 0xA2},
    {"shift", 0xA0},
    {"alt", 0xA4},
    {"win", 0x5B},
    {"super", 0x5B},
}};

int VirtualKeyOf(std::string_view word) {
    if (const int key = buttons::KeyCodeOfWord(word)) {
        return key;
    }
    for (const ModifierWord& modifier : kModifierWords) {
        if (modifier.word == word) {
            return modifier.virtual_key;
        }
    }
    return 0;
}

// Exact match; the caller has already lowered the word.
const MacroButton* ButtonOfWord(std::string_view word) {
    for (const MacroButton& button : kMacroButtons) {
        if (button.word == word) {
            return &button;
        }
    }
    return nullptr;
}

// The milliseconds of "t50" or "50ms"; nothing when the word is no delay.
std::optional<long long> DelayOf(std::string_view word) {
    std::string_view digits;
    // Size checks keep a bare 't' or 'ms' from leaving no digits. Words such as 'tab' also take
    // this branch, but their digits fail to parse, so the word is then tried as a key.
    if (word.size() > 1 && word.front() == 't') {
        digits = word.substr(1);
    } else if (word.size() > 2 && word.ends_with("ms")) {
        digits = word.substr(0, word.size() - 2);
    } else {
        return std::nullopt;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars accepts a leading '-' for integers, so signs are refused explicitly, and partial
    // parses such as 't5x' are refused too.
    if (end != digits.data() + digits.size() || digits.front() == '-' || digits.front() == '+') {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        // An overflowing number still counts as a delay: it is mapped just past the limit so the
        // caller refuses it as out of range instead of trying it as a key.
        return kMaxTypedDelayMs + 1LL;
    }
    return error == std::errc{} ? std::optional<long long>(value) : std::nullopt;
}

MacroEventsParse Refuse(const std::string& word, const std::string& what) {
    return {std::nullopt, "'" + word + "': " + what};
}

}  // namespace

MacroEventsParse ParseMacroEvents(std::span<const std::string> words, int first_timestamp) {
    std::vector<store::MacroRecord> records;
    int timestamp = first_timestamp;
    for (const std::string& word : words) {
        const std::string lower = buttons::AsciiLower(word);
        // The timestamp grows once per word, before use, so the first word gets first_timestamp +
        // 1, and a bare key's press and release share one timestamp.
        ++timestamp;
        if (const std::optional<long long> delay = DelayOf(lower)) {
            if (*delay < kMinTypedDelayMs || *delay > kMaxTypedDelayMs) {
                return Refuse(word, "a delay is 1-10000 ms");
            }
            records.push_back(DelayRecord(static_cast<int>(*delay), timestamp));
            continue;
        }
        // "-" and "=" are keys themselves: a sign needs a key after it.
        const bool signed_word = lower.size() > 1 && (lower.front() == '+' || lower.front() == '-');
        // A bare 'a' gives both a press and a release, '+a' only the press and '-a' only the
        // release. A lone '-' has size 1, so it is unsigned and names the minus key.
        const bool press = !signed_word || lower.front() == '+';
        const bool release = !signed_word || lower.front() == '-';
        const std::string_view name = signed_word ? std::string_view(lower).substr(1) : lower;
        // Buttons are tried before keys, so a word in kMacroButtons never reaches the key lookup.
        if (const MacroButton* button = ButtonOfWord(name)) {
            if (press) {
                records.push_back(ButtonRecord(true, button->mask, timestamp));
            }
            if (release) {
                records.push_back(ButtonRecord(false, button->mask, timestamp));
            }
            continue;
        }
        const int virtual_key = VirtualKeyOf(name);
        if (virtual_key == 0) {
            return Refuse(word, "names no key, button or delay; " + std::string(kAccepted));
        }
        if (press) {
            records.push_back(KeyRecord(true, virtual_key, timestamp));
        }
        if (release) {
            records.push_back(KeyRecord(false, virtual_key, timestamp));
        }
    }
    // Checked only after every word has parsed, so the message reports the full count.
    if (records.size() > static_cast<std::size_t>(kMaxMacroRecords)) {
        return {std::nullopt, "a macro holds at most " + std::to_string(kMaxMacroRecords) +
                                  " records; these " + "words make " + std::to_string(records.size())};
    }
    if (const int events = CountEvents(records); events > kMaxMacroEvents) {
        return {std::nullopt, "the mouse takes at most " + std::to_string(kMaxMacroEvents) +
                                  " key and button events in a macro; these words make " +
                                  std::to_string(events)};
    }
    // record_index is assigned from 0 in list order only once every check has passed.
    int index = 0;
    for (store::MacroRecord& record : records) {
        record.record_index = index++;
    }
    return {std::move(records), {}};
}

std::string EventWordOf(const store::MacroRecord& record) {
    switch (static_cast<RecordKind>(record.type)) {
        case RecordKind::kDelay:
            // A stored delay outside the typed range has no word, so it gives empty text, as do
            // keys without a canonical word and masks matching no button.
            if (record.value < kMinTypedDelayMs || record.value > kMaxTypedDelayMs) {
                return {};
            }
            return "t" + std::to_string(record.value);
        case RecordKind::kKeyPress:
        case RecordKind::kKeyRelease: {
            const std::string word = buttons::KeyWordOf(record.value);
            if (word.empty()) {
                return {};
            }
            // A press of 0x41 gives '+a'. A bare word is never produced, so a parsed 'a' comes
            // back as '+a' followed by '-a'.
            return (record.type == static_cast<int>(RecordKind::kKeyPress) ? "+" : "-") + word;
        }
        case RecordKind::kButtonPress:
        case RecordKind::kButtonRelease: {
            const MacroButton* button = MacroButtonOfMask(record.value);
            if (button == nullptr) {
                return {};
            }
            return (record.type == static_cast<int>(RecordKind::kButtonPress) ? "+" : "-") +
                   std::string(button->word);
        }
    }
    // A type the switch does not list falls through to empty text.
    return {};
}

}  // namespace mousedeck::pages::macros
