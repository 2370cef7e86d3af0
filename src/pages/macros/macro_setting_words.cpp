/*
 * Parses and prints macro settings in command-line words. ParseMacroSettingWords picks ParsePlay
 * or ParseDelay from the first word. Each takes a copy of the current entry, changes only its own
 * setting's fields and returns that entry or a refusal message. PlayWords, DelayWords and
 * RecordWords turn stored values back into words and name unknown codes by number. MaxPlayTimes
 * holds the device-type cut between three-digit and one-byte play counts.
 */
#include "pages/macros/macro_setting_words.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "pages/buttons/ascii_lower.h"
#include "pages/buttons/key_names.h"
#include "pages/macros/macro_records.h"

namespace mousedeck::pages::macros {
namespace {

// Device types above this one count plays in one byte.
constexpr int kLastWideCountDeviceType = 200;
// The play-count ceiling for device types up to 200.
constexpr int kMaxPlayTimes = 999;
constexpr int kMaxPlayTimesOneByte = 255;

constexpr std::string_view kPlayAccepted =
    "play takes once, a count, mode1 (repeat while held) or mode2 "
    "(press to start, press again to stop)";
constexpr std::string_view kDelayAccepted = "delay takes none, recorded or fixed <ms>";

// A count of plain decimal digits; nothing for any other word.
std::optional<long long> CountOf(std::string_view word) {
    // Requiring a leading digit keeps out a minus sign, which from_chars would accept for long
    // long.
    if (word.empty() || word.front() < '0' || word.front() > '9') {
        return std::nullopt;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Trailing characters, as in "5x", make the word no count.
    if (end != word.data() + word.size()) {
        return std::nullopt;
    }
    // A run of digits too long for long long becomes its maximum instead of failing, so callers
    // refuse it with their own range message.
    return error == std::errc::result_out_of_range ? std::numeric_limits<long long>::max() : value;
}

MacroSettingsParse Refuse(std::string message) {
    return {std::nullopt, std::move(message)};
}

// `macro` is a copy, so a refusal leaves the caller's entry as it was; exactly one value word is
// taken.
MacroSettingsParse ParsePlay(std::span<const std::string> values, store::MacroEntry macro, int device_type) {
    if (values.size() != 1) {
        return Refuse(std::string(kPlayAccepted));
    }
    const std::string word = buttons::AsciiLower(values[0]);
    // play_times is reset to 1 first, so once, mode1 and mode2 all store a count of 1 and only a
    // count word raises it.
    macro.play_times = 1;
    if (word == "once") {
        macro.play_type = 0;
    } else if (word == "mode1") {
        macro.play_type = 1;
    } else if (word == "mode2") {
        macro.play_type = 2;
    } else if (const std::optional<long long> count = CountOf(word)) {
        const int most = MaxPlayTimes(device_type);
        if (*count < 1 || *count > most) {
            // The message quotes the word as typed, not lowered.
            return Refuse("a play count is 1-" + std::to_string(most) + " for this mouse, not " + values[0]);
        }
        macro.play_type = 0;
        macro.play_times = static_cast<int>(*count);
    } else {
        return Refuse("'" + values[0] + "': " + std::string(kPlayAccepted));
    }
    return {macro, {}};
}

MacroSettingsParse ParseDelay(std::span<const std::string> values, store::MacroEntry macro) {
    // No value words give an empty word, which matches no mode and is refused below.
    const std::string word = values.empty() ? std::string() : buttons::AsciiLower(values[0]);
    // delay_time is cleared first, so none and recorded store 0 and only fixed sets a time.
    macro.delay_time = 0;
    if ((word == "none" || word == "recorded") && values.size() == 1) {
        macro.delay_type = word == "none" ? 0 : 1;
        return {macro, {}};
    }
    if (word != "fixed" || values.size() != 2) {
        return Refuse(std::string(kDelayAccepted));
    }
    std::string_view ms = values[1];
    // values[1] is not lowered, so only a lower-case suffix is removed: "50ms" reads 50, while
    // "ms" alone or "50MS" is refused.
    if (ms.size() > 2 && ms.ends_with("ms")) {
        ms.remove_suffix(2);
    }
    const std::optional<long long> delay = CountOf(ms);
    // Out-of-range values are refused here, not clamped; e.g. "0" and "10001" are both refused.
    if (!delay || *delay < kMinTypedDelayMs || *delay > kMaxTypedDelayMs) {
        return Refuse("a fixed delay is 1-10000 ms, not " + values[1]);
    }
    macro.delay_type = 2;
    macro.delay_time = static_cast<int>(*delay);
    return {macro, {}};
}

}  // namespace

int MaxPlayTimes(int device_type) {
    // e.g. device type 201 gives 255, and 200 gives 999.
    return device_type > kLastWideCountDeviceType ? kMaxPlayTimesOneByte : kMaxPlayTimes;
}

MacroSettingsParse ParseMacroSettingWords(std::span<const std::string> words,
                                          const store::MacroEntry& current, int device_type) {
    const std::string what = words.empty() ? std::string() : buttons::AsciiLower(words[0]);
    if (what == "play") {
        // Only a matched first word reaches subspan(1), so words holds at least one element here.
        return ParsePlay(words.subspan(1), current, device_type);
    }
    if (what == "delay") {
        return ParseDelay(words.subspan(1), current);
    }
    return Refuse("a macro setting is play <once|count|mode1|mode2> or delay <none|recorded|fixed <ms>>");
}

std::string PlayWords(const store::MacroEntry& macro, const std::string& held, const std::string& toggle) {
    switch (macro.play_type) {
        case 0:
            // A mode-0 count of 1 reads "once"; e.g. 3 reads "3 times".
            return macro.play_times == 1 ? "once" : std::to_string(macro.play_times) + " times";
        case 1:
            return "mode 1 (" + held + ")";
        case 2:
            return "mode 2 (" + toggle + ")";
        default:
            return "mode " + std::to_string(macro.play_type);
    }
}

std::string DelayWords(const store::MacroEntry& macro) {
    switch (macro.delay_type) {
        case 0:
            return "none";
        case 1:
            return "recorded";
        case 2:
            return "fixed " + std::to_string(macro.delay_time) + " ms";
        default:
            return "mode " + std::to_string(macro.delay_type);
    }
}

std::string RecordWords(const store::MacroRecord& record) {
    // The cast takes any int; a kind that matches no case leaves the switch and gets the numbered
    // text at the end.
    const auto kind = static_cast<RecordKind>(record.type);
    const bool press = kind == RecordKind::kKeyPress || kind == RecordKind::kButtonPress;
    const std::string action = press ? "press " : "release ";
    switch (kind) {
        case RecordKind::kDelay:
            return "delay " + std::to_string(record.value) + " ms";
        case RecordKind::kKeyPress:
        case RecordKind::kKeyRelease: {
            const std::string name = buttons::KeyNameOf(record.value);
            // A key code without a name is shown by its number, as "press key code" followed by
            // the code.
            return action + (name.empty() ? "key code " + std::to_string(record.value) : name);
        }
        case RecordKind::kButtonPress:
        case RecordKind::kButtonRelease: {
            const MacroButton* button = MacroButtonOfMask(record.value);
            return action + "mouse " +
                   (button != nullptr ? std::string(button->name)
                                      : "button mask " + std::to_string(record.value));
        }
    }
    return "kind " + std::to_string(record.type) + " value " + std::to_string(record.value) +
           " (not played by the mouse)";
}

}  // namespace mousedeck::pages::macros
