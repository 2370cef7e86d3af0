/*
 * Prints the key-name table. Each key shows every word that names it, aligned in a column before
 * the key's name, followed by the modifier words of a key combination. Both lists also go into the
 * JSON document as "keys" and "modifiers".
 */
#include <algorithm>

#include "commands.h"
#include "pages/buttons/key_combo.h"
#include "pages/buttons/key_names.h"
#include "pages/buttons/key_tables.h"

namespace mousedeck::ctl {
namespace {

namespace buttons = pages::buttons;

// {"a", "b"} gives "a, b"; an empty list gives "".
std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) {
        joined += (joined.empty() ? "" : ", ") + word;
    }
    return joined;
}

}  // namespace

// Needs no mouse: the words come from the key-name table alone.
void RunKeys(const Invocation&, std::span<const std::string> args, Report& report) {
    if (!args.empty()) {
        UsageOf("keys", "keys takes no arguments", report);
        return;
    }
    const std::vector<buttons::KeyWords> keys = buttons::EveryKeyWords();
    // A first pass finds the longest joined word list so the second pass can align the names after
    // it.
    std::size_t width = 0;
    for (const buttons::KeyWords& key : keys) {
        width = std::max(width, Joined(key.words).size());
    }
    nlohmann::ordered_json listed = nlohmann::ordered_json::array();
    report.Line("Keys, with every word that names one (the first is the one 'button list' writes):");
    for (const buttons::KeyWords& key : keys) {
        listed.push_back(
            {{"words", key.words}, {"name", key.name}, {"usage", buttons::UsageOf(key.virtual_key)}});
        const std::string words = Joined(key.words);
        // Pads to the width plus two spaces: with width 10 and words 6 long, 6 spaces follow.
        // Width is a maximum, so the subtraction never goes below zero.
        report.Line("  " + words + std::string(width - words.size() + 2, ' ') + key.name);
    }
    nlohmann::ordered_json modifiers = nlohmann::ordered_json::array();
    report.Line("Modifiers of a key combination (held with its key, as in ctrl+alt+f5):");
    for (const std::vector<std::string>& words : buttons::KeyComboModifierWords()) {
        modifiers.push_back(words);
        report.Line("  " + Joined(words));
    }
    report.Json()["keys"] = listed;
    report.Json()["modifiers"] = modifiers;
}

}  // namespace mousedeck::ctl
