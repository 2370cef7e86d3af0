/*
 * Picks the command that opens the desktop's own mouse settings. A fixed table maps desktop names
 * to candidate programs in order of preference. The chooser walks the colon-separated entries of
 * XDG_CURRENT_DESKTOP in order, and for every table row naming an entry it takes the first program
 * the caller's `installed` predicate accepts. When no entry yields a program, the whole table is
 * scanned in its own order. The result is the program word followed by an optional argument word.
 */
#include "pages/performance/pointer_settings.h"

#include "pages/performance/value_words.h"

namespace mousedeck::pages::performance {
namespace {

// An empty `argument` means the program is run with no arguments.
struct Command {
    std::string_view program;
    std::string_view argument;  // empty: none
};

struct Desktop {
    std::vector<std::string_view> names;  // as XDG_CURRENT_DESKTOP writes them
    std::vector<Command> commands;        // preferred first
};

// The order of this table is also the fallback order for unknown desktops.
const std::vector<Desktop>& Desktops() {
    // Built once on first call; the string_view members point at string literals, so they stay
    // valid for the whole run.
    static const std::vector<Desktop> kDesktops = {
        {{"GNOME", "Unity", "Budgie"}, {{"gnome-control-center", "mouse"}}},
        {{"KDE"}, {{"systemsettings", "kcm_mouse"}, {"kcmshell6", "mouse"}, {"kcmshell5", "mouse"}}},
        {{"XFCE"}, {{"xfce4-mouse-settings", ""}}},
        {{"X-Cinnamon", "Cinnamon"}, {{"cinnamon-settings", "mouse"}}},
        {{"MATE"}, {{"mate-mouse-properties", ""}}},
        {{"LXQt"}, {{"lxqt-config-input", ""}}},
    };
    return kDesktops;
}

std::vector<std::string> Words(const Command& command) {
    // For example, {"kcmshell6", "mouse"} gives ["kcmshell6", "mouse"], while
    // {"xfce4-mouse-settings", ""} gives one word.
    std::vector<std::string> words{std::string(command.program)};
    if (!command.argument.empty()) {
        words.emplace_back(command.argument);
    }
    return words;
}

std::optional<std::vector<std::string>> FirstInstalled(
    const std::vector<Command>& commands, const std::function<bool(std::string_view)>& installed) {
    // Returns the first command whose program `installed` accepts; nullopt for an empty list or
    // when none is accepted.
    for (const Command& command : commands) {
        if (installed(command.program)) {
            return Words(command);
        }
    }
    return std::nullopt;
}

bool Names(const Desktop& desktop, std::string_view entry) {
    for (std::string_view name : desktop.names) {
        if (SameWord(entry, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::vector<std::string>> ChoosePointerSettingsCommand(
    std::string_view xdg_current_desktop, const std::function<bool(std::string_view program)>& installed) {
    // `rest` loses one entry per pass; "ubuntu:GNOME" yields "ubuntu", which no row names, then
    // "GNOME", which tries gnome-control-center.
    std::string_view rest = xdg_current_desktop;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        // With no colon left, the last entry is taken and `rest` empties, which ends the loop.
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        for (const Desktop& desktop : Desktops()) {
            if (Names(desktop, entry)) {
                if (auto command = FirstInstalled(desktop.commands, installed)) {
                    return command;
                }
            }
        }
    }
    // Reached for an empty or unknown desktop value, or when no named desktop has a program
    // installed; rows earlier in the table win.
    for (const Desktop& desktop : Desktops()) {
        if (auto command = FirstInstalled(desktop.commands, installed)) {
            return command;
        }
    }
    return std::nullopt;
}

}  // namespace mousedeck::pages::performance
