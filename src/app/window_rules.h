#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mousedeck::app {

// Decisions of the desktop window that need no window: how it starts, what
// its close button does, and the texts it builds. Kept here so that they are
// tested without a display.

// "-hide" anywhere in the command line, also inside a longer word.
bool HasHideSwitch(std::span<const std::string> arguments);
// "-autorun", the switch the autostart entry passes.
bool HasAutorunSwitch(std::span<const std::string> arguments);

enum class StartShow {
    kNormal,     // the window is shown
    kTray,       // only the tray icon
    kMinimised,  // asked to start hidden, but there is no tray to hide in
};

// A start with "-hide", or by the autostart entry while "start minimised"
// (autorun_minimize) is 1, starts hidden; without a tray the window starts
// minimised instead, so it can always be found again.
StartShow ChooseStartShow(bool hide_switch, bool autorun_switch, int autorun_minimize, bool tray_available);

enum class CloseAction {
    kHideToTray,  // exit_mode 1 with a tray
    kMinimise,    // exit_mode 1 without a tray: never hide to nowhere
    kExit,
};

CloseAction ChooseCloseAction(int exit_mode, bool tray_available);

// The About box's firmware version of a release number (bcdDevice) in
// hexadecimal: the first digit, a point and the last two digits, with at
// least three digits (0x0105 "1.05", 0x1234 "1.34", 0x5 "0.05", 0 "0.00").
std::string AboutVersionDigits(int release_number);

// The tray icon's tip: the device name cut to 127 characters (never inside
// a UTF-8 sequence), and on a second line the battery caption and level
// when the mouse told it.
inline constexpr std::size_t kTrayTipCharacters = 127;
std::string TrayTip(std::string_view device_name, std::string_view battery_caption,
                    std::optional<int> battery_percent);

// At most `characters` code points of UTF-8 `text`.
std::string CutToCharacters(std::string_view text, std::size_t characters);

}  // namespace mousedeck::app
