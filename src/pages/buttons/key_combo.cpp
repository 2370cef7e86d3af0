/*
 * Turns '+'-joined key combination text into a KeyCombo, and a stored usage and mask back into
 * such text, with one table of modifier words serving both directions. ParseKeyCombo splits the
 * text and tries each part first as a modifier word, with aliases folded onto their canonical
 * word, and otherwise as a key word through KeyCodeOfWord. KeyComboWords walks the same table by
 * mask bit and appends the key's canonical word. KeyComboModifierWords lists that table with its
 * aliases. Every parse error ends with the accepted-form text.
 */
#include "pages/buttons/key_combo.h"

#include <algorithm>
#include <array>
#include <utility>

#include "pages/buttons/ascii_lower.h"
#include "pages/buttons/function_family.h"
#include "pages/buttons/key_names.h"
#include "pages/buttons/key_tables.h"

namespace mousedeck::pages::buttons {
namespace {

constexpr char kSeparator = '+';

struct ToggleWord {
    std::string_view word;
    // Member pointer into ModifierToggles, so parsing can test and set the flag a table entry
    // names without a switch.
    bool ModifierToggles::*toggle;
    // Left-hand mask bit that KeyComboWords reads back; right-hand bits have no word here.
    int bit;
};

// In label order.
constexpr std::array<ToggleWord, 4> kToggleWords{{
    {"shift", &ModifierToggles::shift, modifier::kLeftShift},
    {"ctrl", &ModifierToggles::ctrl, modifier::kLeftCtrl},
    {"win", &ModifierToggles::win, modifier::kLeftGui},
    {"alt", &ModifierToggles::alt, modifier::kLeftAlt},
}};

struct ToggleAlias {
    std::string_view alias;
    std::string_view word;
};
constexpr std::array<ToggleAlias, 3> kToggleAliases{{{"control", "ctrl"}, {"super", "win"}, {"meta", "win"}}};

constexpr std::string_view kAccepted =
    "a key combination is modifier words (ctrl, shift, alt, win) and at most one key, joined by '+', "
    "such as ctrl+alt+f5 or shift+a";

// Aliases are rewritten before the table lookup, so 'control' sets the same flag as 'ctrl' and
// 'ctrl+control' is refused as given twice. Returns nullptr for any non-modifier, letting the
// caller try the part as a key.
const ToggleWord* FindToggle(std::string_view word) {
    for (const ToggleAlias& alias : kToggleAliases) {
        if (alias.alias == word) {
            word = alias.word;
        }
    }
    for (const ToggleWord& toggle : kToggleWords) {
        if (toggle.word == word) {
            return &toggle;
        }
    }
    return nullptr;
}

KeyComboParse Error(std::string what) {
    return {std::nullopt, what + "; " + std::string(kAccepted)};
}

}  // namespace

KeyComboParse ParseKeyCombo(std::string_view text) {
    if (text.empty()) {
        return Error("empty key combination");
    }
    ModifierToggles toggles;
    int virtual_key = 0;
    std::string key_word;
    std::size_t start = 0;
    // The loop runs while start <= size, so a trailing '+' yields one last empty part that is
    // refused: for "ctrl+", after 'ctrl' start is 5, equal to the size, and the empty substring
    // fails the check below.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(kSeparator, start), text.size());
        const std::string part = AsciiLower(text.substr(start, end - start));
        start = end + 1;
        if (part.empty()) {
            return Error("empty part in key combination '" + std::string(text) + "'");
        }
        if (const ToggleWord* toggle = FindToggle(part)) {
            if (toggles.*(toggle->toggle)) {
                return Error("'" + part + "' given twice");
            }
            toggles.*(toggle->toggle) = true;
            continue;
        }
        const int code = KeyCodeOfWord(part);
        if (code == 0) {
            return Error("unknown key '" + part + "'");
        }
        // A second key is refused even when it is the same key, so 'a+a' fails here rather than as
        // a duplicate.
        if (virtual_key != 0) {
            return Error("two keys '" + key_word + "' and '" + part + "'");
        }
        virtual_key = code;
        key_word = part;
    }
    KeyCombo combo;
    combo.virtual_key = virtual_key;
    combo.usage = UsageOf(virtual_key);
    // With modifiers only, such as 'ctrl+win', virtual_key stays 0 and ComposeKeyLabel gets an
    // empty key name.
    combo.label = ComposeKeyLabel(toggles, virtual_key != 0 ? KeyNameOf(virtual_key) : std::string());
    return {combo, {}};
}

std::vector<std::vector<std::string>> KeyComboModifierWords() {
    std::vector<std::vector<std::string>> modifiers;
    for (const ToggleWord& toggle : kToggleWords) {
        std::vector<std::string> words{std::string(toggle.word)};
        for (const ToggleAlias& alias : kToggleAliases) {
            if (alias.word == toggle.word) {
                words.emplace_back(alias.alias);
            }
        }
        modifiers.push_back(std::move(words));
    }
    return modifiers;
}

std::string KeyComboWords(int usage, int mask) {
    // Refuses a mask with any bit outside kToggleBits, and the all-zero binding; usage 0 with the
    // left Shift bit alone gives 'shift'.
    if ((mask & ~modifier::kToggleBits) != 0 || (usage == 0 && mask == 0)) {
        return {};
    }
    std::string words;
    for (const ToggleWord& toggle : kToggleWords) {
        if ((mask & toggle.bit) != 0) {
            if (!words.empty()) {
                words += kSeparator;
            }
            words += toggle.word;
        }
    }
    if (usage != 0) {
        // A usage whose key has no canonical word makes the whole result empty rather than the
        // modifiers alone.
        const std::string key = KeyWordOf(KeyCodeOfUsage(usage));
        if (key.empty()) {
            return {};
        }
        if (!words.empty()) {
            words += kSeparator;
        }
        words += key;
    }
    return words;
}

}  // namespace mousedeck::pages::buttons
