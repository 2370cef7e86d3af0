/*
 * Computes the window's start mode, close action and texts from plain values: command-line
 * switches, settings, tray availability, and UTF-8-aware trimming for the tray tip.
 */
#include "app/window_rules.h"

#include <cstdio>

namespace mousedeck::app {
namespace {

// Substring match, so "--hide" and "-hidden" also count.
bool CommandLineHolds(std::span<const std::string> arguments, std::string_view word) {
    for (const std::string& argument : arguments) {
        if (argument.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool HasHideSwitch(std::span<const std::string> arguments) {
    return CommandLineHolds(arguments, "-hide");
}

bool HasAutorunSwitch(std::span<const std::string> arguments) {
    for (const std::string& argument : arguments) {
        // Only whole arguments match, unlike the hide switch.
        if (argument == "-autorun" || argument == "--autorun") {
            return true;
        }
    }
    return false;
}

StartShow ChooseStartShow(bool hide_switch, bool autorun_switch, int autorun_minimize, bool tray_available) {
    // Autorun with autorun_minimize 2 starts normally; "-hide" alone starts hidden whatever
    // autorun_minimize is.
    const bool hidden = hide_switch || (autorun_switch && autorun_minimize == 1);
    if (!hidden) {
        return StartShow::kNormal;
    }
    return tray_available ? StartShow::kTray : StartShow::kMinimised;
}

CloseAction ChooseCloseAction(int exit_mode, bool tray_available) {
    if (exit_mode != 1) {
        return CloseAction::kExit;
    }
    return tray_available ? CloseAction::kHideToTray : CloseAction::kMinimise;
}

std::string AboutVersionDigits(int release_number) {
    char hex[16];
    // The value is masked to 16 bits and printed with at least three hex digits: 0x0210 gives
    // "210", so the first digit and the last two make "2.10".
    std::snprintf(hex, sizeof hex, "%03X", static_cast<unsigned>(release_number) & 0xFFFFu);
    const std::string digits = hex;
    return digits.substr(0, 1) + "." + digits.substr(digits.size() - 2);
}

std::string CutToCharacters(std::string_view text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // UTF-8 continuation bytes look like 10xxxxxx; every other byte starts a code point.
        const bool starts_character = (byte & 0xC0) != 0x80;
        // seen++ runs only for starting bytes, and the cut falls before the (characters+1)-th code
        // point: 2 characters of "aéb" stop at byte 3, giving "aé".
        if (starts_character && seen++ == characters) {
            return std::string(text.substr(0, i));
        }
    }
    return std::string(text);
}

std::string TrayTip(std::string_view device_name, std::string_view battery_caption,
                    std::optional<int> battery_percent) {
    std::string tip = CutToCharacters(device_name, kTrayTipCharacters);
    if (battery_percent) {
        tip += "\n" + std::string(battery_caption) + " " + std::to_string(*battery_percent) + "%";
    }
    return tip;
}

}  // namespace mousedeck::app
