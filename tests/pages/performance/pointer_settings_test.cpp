#include "pages/performance/pointer_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mousedeck::pages::performance {
namespace {

using Words = std::vector<std::string>;

const std::vector<std::string> kEveryProgram = {
    "gnome-control-center", "systemsettings",        "kcmshell6",         "kcmshell5", "xfce4-mouse-settings",
    "cinnamon-settings",    "mate-mouse-properties", "lxqt-config-input",
};

TEST(PointerSettingsCommand, ChoosesByDesktopAmongInstalledPrograms) {
    const struct {
        std::string desktop;
        std::vector<std::string> installed;
        std::optional<Words> command;
    } cases[] = {
        // Each desktop's own program when everything is installed.
        {"GNOME", kEveryProgram, Words{"gnome-control-center", "mouse"}},
        {"ubuntu:GNOME", kEveryProgram, Words{"gnome-control-center", "mouse"}},
        {"Unity", kEveryProgram, Words{"gnome-control-center", "mouse"}},
        {"Budgie:GNOME", kEveryProgram, Words{"gnome-control-center", "mouse"}},
        {"KDE", kEveryProgram, Words{"systemsettings", "kcm_mouse"}},
        {"XFCE", kEveryProgram, Words{"xfce4-mouse-settings"}},
        {"X-Cinnamon", kEveryProgram, Words{"cinnamon-settings", "mouse"}},
        {"Cinnamon", kEveryProgram, Words{"cinnamon-settings", "mouse"}},
        {"MATE", kEveryProgram, Words{"mate-mouse-properties"}},
        {"LXQt", kEveryProgram, Words{"lxqt-config-input"}},
        // Case does not matter; any entry of the list may name the desktop.
        {"kde", kEveryProgram, Words{"systemsettings", "kcm_mouse"}},
        {"xfce", kEveryProgram, Words{"xfce4-mouse-settings"}},
        {"foo:MATE", kEveryProgram, Words{"mate-mouse-properties"}},
        {"::lxqt:", kEveryProgram, Words{"lxqt-config-input"}},
        // The first entry with an installed program wins.
        {"XFCE:GNOME", kEveryProgram, Words{"xfce4-mouse-settings"}},
        {"XFCE:KDE", {"systemsettings"}, Words{"systemsettings", "kcm_mouse"}},
        // KDE falls back through its older tools.
        {"KDE", {"kcmshell6", "kcmshell5"}, Words{"kcmshell6", "mouse"}},
        {"KDE", {"kcmshell5", "gnome-control-center"}, Words{"kcmshell5", "mouse"}},
        // Unknown desktop, or its program missing: the first installed in table order.
        {"", kEveryProgram, Words{"gnome-control-center", "mouse"}},
        {"sway", {"lxqt-config-input", "mate-mouse-properties"}, Words{"mate-mouse-properties"}},
        {"GNOME", {"kcmshell5", "xfce4-mouse-settings"}, Words{"kcmshell5", "mouse"}},
        {"KDE", {"cinnamon-settings"}, Words{"cinnamon-settings", "mouse"}},
        // A name only part of a desktop's name does not count.
        {"GNOME-Flashback",
         {"xfce4-mouse-settings", "gnome-control-center"},
         Words{"gnome-control-center", "mouse"}},
        {"KDEx", {"lxqt-config-input", "systemsettings"}, Words{"systemsettings", "kcm_mouse"}},
        // Nothing known installed.
        {"GNOME", {}, std::nullopt},
        {"", {"xterm", "mouse"}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        const auto installed = [&](std::string_view program) {
            asked.emplace_back(program);
            return std::find(c.installed.begin(), c.installed.end(), program) != c.installed.end();
        };
        EXPECT_EQ(ChoosePointerSettingsCommand(c.desktop, installed), c.command) << "'" << c.desktop << "'";
        EXPECT_FALSE(asked.empty()) << "'" << c.desktop << "' chose without asking what is installed";
    }
}

TEST(PointerSettingsCommand, ChoosesOnlyProgramsItFoundInstalled) {
    // A desktop's program is never offered unasked: with one program
    // installed at a time, every desktop name leads to exactly that one.
    for (const std::string& only : kEveryProgram) {
        for (std::string_view desktop : {"GNOME", "KDE", "XFCE", "X-Cinnamon", "MATE", "LXQt", "other"}) {
            const auto command = ChoosePointerSettingsCommand(
                desktop, [&](std::string_view program) { return program == only; });
            ASSERT_TRUE(command.has_value()) << only << " on " << desktop;
            EXPECT_EQ(command->front(), only) << desktop;
        }
    }
}

}  // namespace
}  // namespace mousedeck::pages::performance
