#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mousedeck::pages::performance {

// The desktop's own mouse settings, which the performance page offers to
// open beside the mouse's settings (pointer speed and acceleration belong
// to the desktop, not to the mouse).
//
// `xdg_current_desktop` is XDG_CURRENT_DESKTOP: desktop names separated by
// ':' ("ubuntu:GNOME"), matched without regard to ASCII case. The first
// named desktop with an installed settings program wins; otherwise the
// first installed program of every known desktop, in a fixed order. The
// result is the program followed by its arguments; nullopt when no known
// program is installed. `installed` answers whether a program is on PATH.
std::optional<std::vector<std::string>> ChoosePointerSettingsCommand(
    std::string_view xdg_current_desktop, const std::function<bool(std::string_view program)>& installed);

}  // namespace mousedeck::pages::performance
