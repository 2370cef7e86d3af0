/*
 * Holds the help texts, the table that ties each command group's first word to its runner, help
 * and own options, and helpers the runners share. FindCommandGroup searches the table by name, and
 * CommandGroups returns it in order. StartWithDevice chains opening a session, starting it and
 * requiring a device, stopping at the first step that fails. OnlyOptions checks the options of an
 * invocation against a group's blank-separated option list and reports the first foreign one
 * through UsageOf.
 */
#include <array>

#include "commands.h"

namespace mousedeck::ctl {
namespace {

// The command list here is written by hand, so a group added to kGroups does not appear in the
// program's help unless a line is added here too.
constexpr std::string_view kProgramHelp =
    R"(Usage: mousedeckctl [--simulate[=<product>]] [--json] [--yes] <command> [<args>]

Configure a supported mouse from the command line: every change is stored
in the current profile first, then sent to the mouse.

Commands:
  devices                                  products, connections, online state, firmware, battery
  show                                     the current profile: every setting, button and lighting
  set <setting> <value>...                 report-rate, dpi, dpi-count, dpi-active, dpi-colour,
                                           lift-off, sensor, ripple, angle-snapping, motion-sync,
                                           sleep, wake-on-move, lights-off-on-move, debounce
  reset dpi|report-rate                    a setting back to the product's default
  reset --yes                              factory reset of the mouse and all four profiles
  lighting effect|brightness|speed|colour|color|reset ...
  button list|set|reset ...
  keys                                     every key name with its aliases
  profile list|use|rename|export|import ...
  macro list|show|new|edit|set|rename|delete|export|import ...
  monitor [--seconds N]                    print DPI, connection and battery changes as they come
  update check|install --yes               a newer version of this program, and its installer
  firmware check|flash --yes [--file F]    a newer mouse firmware; write it, or an image or archive F
  sim press-dpi|cable|receiver|mouse|battery|sensor|max-rate ...   (with --simulate)

Options:
  --simulate[=<product>]      use the simulated mouse of a product, by its device type
                              (101) or name (W1, demo-c2); default: the first product
  --json                      print one JSON document instead of text
  -y, --yes                   answer every question with yes
  -h, --help                  this help, or a command's help after the command
  --version                   the program's version

Exit status: 0 done and acknowledged by the mouse; 1 stored but not
acknowledged, or the mouse is not connected (the value is kept and goes with
the next write); 2 what was typed cannot be used (usage, a macro or file
that is not there or not such a file); 3 no supported device; 4 this computer
failed (permission, disk, the settings database). For update and
firmware: 0 also when already up to date; 1 when the server is not reachable
or gives no version, the download or the flash failed.
See mousedeckctl(1) and 'mousedeckctl <command> --help'.
)";

// Help for "devices"; the group takes no options of its own, so OnlyOptions with an empty list
// refuses any.
constexpr std::string_view kDevicesHelp = R"(Usage: mousedeckctl devices

Lists every product of the catalogue with its connections (cable and
receiver: USB ids, present, reachable, release number), the product in use,
the mouse firmware and the battery. Exit status 3 when no supported device
is connected.
)";

// Help for "show", which like devices has no group option in kGroups.
constexpr std::string_view kShowHelp = R"(Usage: mousedeckctl show

Prints the current profile of the mouse in use: its name, report rate, DPI
stages with their colours and the active stage, lift-off distance, sensor
options (ripple, angle-snapping, motion-sync), sleep time, wake-on-move,
lights-off-on-move, debounce time, every button's function and the
lighting effect. Sensor options carry the names 'set' takes.
)";

// Help for "set"; the setting names listed are the words users type, so renaming a setting word
// elsewhere needs the same change here.
constexpr std::string_view kSetHelp = R"(Usage: mousedeckctl set <setting> <value>...

  report-rate <125|250|500|1000|2000|4000|8000>   only the rates this mouse offers
  dpi <stage 1-6> <value>          stepped and bounded for the mouse's sensor, printed back
  dpi-count <1-6>                  the active stage stays below the count
  dpi-active <stage>               one of the current stages
  dpi-colour <stage 1-6> <#RRGGBB> any colour but black (also dpi-color)
  lift-off <1|2>                   1.0 mm or 2.0 mm (when the mouse offers it)
  sensor <on|off> <on|off> <on|off>  ripple, angle-snapping and motion-sync, in that order
  ripple <on|off>                  one sensor option by its name (when the mouse offers them)
  angle-snapping <on|off>
  motion-sync <on|off>
  sleep <1|2|5|6|10|20|30>         minutes
  wake-on-move <on|off>
  lights-off-on-move <on|off>
  debounce <0-20>                  the buttons' debounce time in ms; larger values are
                                   bounded to 20

The value is stored in the current profile and sent to the mouse.
)";

// Help for "reset"; --yes is a shared option parsed into Invocation::yes, not an option of this
// group, so kGroups lists none for reset.
constexpr std::string_view kResetHelp = R"(Usage: mousedeckctl reset dpi [--yes]
       mousedeckctl reset report-rate
       mousedeckctl reset --yes

  dpi           the product's default DPI stages and colours (asks: needs --yes)
  report-rate   the product's default report rate
  --yes         factory reset: the mouse and all four profiles go back to their
                defaults (refused without a connected mouse)
)";

// Help for "lighting"; --slot is the one option kGroups allows this group, so other groups refuse
// it as foreign.
constexpr std::string_view kLightingHelp = R"(Usage: mousedeckctl lighting <what> ...

  effect <off|flowing|breathing|steady|neon|wave>   one the mouse offers
  brightness <0-4>          when the effect has a brightness
  speed <0-4>               when the effect has a speed
  colour <#RRGGBB> [--slot <1-7>]   slot 1 unless given; slots only for effects with seven colours
                            (also spelled color)
  reset [--yes]             the lighting the mouse keeps as its default (asks: needs --yes)

Changes apply to the current effect of the current profile.
)";

// Help for "button"; the rules it states about one button or --all, and --yes for a single reset,
// are the ones ResetButtons in the button commands enforces.
constexpr std::string_view kButtonHelp = R"(Usage: mousedeckctl button list
       mousedeckctl button set <button> <function>
       mousedeckctl button reset <button> [--yes] | --all [--yes]

<button> is its number (key code) or its name with '-' for blanks
(left-button). <function> is one of:
  mouse <left|right|middle|back|forward|wheel-up|wheel-down|fire>
  key <combination such as ctrl+alt+f5 or shift+a; see mousedeckctl keys>
  media <volume-up|volume-down|mute|player|play-pause|stop|previous|next>
  shortcut <brightness-up|brightness-down|calculator|computer|home|mail|
            desktop|switch-window|copy|paste|cut>
  dpi <cycle|up|down> | special <1|2> | fire <A 5-255> <B 0-255>
  macro <macro id> | disable
The primary button (0) always keeps its function. Resets ask first: add --yes.
)";

// Help for "keys", the key names also accepted by 'button set ... key' and by macro events.
constexpr std::string_view kKeysHelp = R"(Usage: mousedeckctl keys

Lists every key by the words that name it in a key combination ('button set
<button> key ctrl+pgup'), the canonical word first and its aliases after it
(page-up, pageup, pgup; num1, kp1; ralt, altgr), with the name key labels
show; then the modifier words (ctrl, control; win, super, meta). Case does
not matter. Needs no mouse.
)";

// Help for "profile"; export and import go on to RunProfileFile.
constexpr std::string_view kProfileHelp = R"(Usage: mousedeckctl profile list
       mousedeckctl profile use <1-4>
       mousedeckctl profile rename <1-4> <name>
       mousedeckctl profile export <file|->
       mousedeckctl profile import <file|->

'use' makes the profile current and active and writes all of its settings
to the mouse. 'export' writes the current profile to an XML file; 'import'
reads one into the current profile, renames it after the file and writes
all of its settings to the mouse. An import leaves the primary button (0)
at its function and skips buttons this mouse does not have, and says so.
'-' is standard output for export, standard input for import (which keeps
the profile's name). A name has 1 to 64 characters, not only blanks, and no
control characters. Profiles need a connected mouse.
)";

// Help for "monitor"; --seconds is its own option in kGroups.
constexpr std::string_view kMonitorHelp = R"(Usage: mousedeckctl monitor [--seconds N]

Prints the DPI stage, connection and battery changes the mouse reports, one
line each (one JSON object per line with --json), until N seconds have
passed or the program is interrupted.
)";

// Help for "sim", which acts on the simulated mouse chosen by --simulate.
constexpr std::string_view kSimHelp = R"(Usage: mousedeckctl --simulate[=<product>] sim <action>

  press-dpi                 press the DPI button: the next stage
  cable <plug|unplug>
  receiver <plug|unplug>
  mouse <on|off>            the mouse's power switch (matters behind the receiver)
  battery <0-100>
  sensor <code>             the sensor code the mouse reports (0-255)
  max-rate <none|2000|4000|8000>   the highest report rate it reports

Changes the stored state of the simulated mouse. What it makes the mouse
send (a DPI or connection report) reaches the next run that talks to the
mouse, or a running 'monitor' at once.
)";

// Help for "macro"; the note on one-dash words after new and edit describes the command-line
// parser, where -h there is a release of h, not a request for help.
constexpr std::string_view kMacroHelp = R"(Usage: mousedeckctl macro list
       mousedeckctl macro show <id>
       mousedeckctl macro new <name> [<event>...]
       mousedeckctl macro edit <id> <event>...
       mousedeckctl macro set <id> play once|<count>|mode1|mode2
       mousedeckctl macro set <id> delay none|recorded|fixed <ms>
       mousedeckctl macro rename <id> <name>
       mousedeckctl macro delete <id>
       mousedeckctl macro export <file> [--format a|b] [--macro <id>]
       mousedeckctl macro import <file|-> [--format a|b]

Events, one word each ('edit' replaces all of a macro's events):
  +a  -a  a         press, release, or press and release a key (key names
                    as for 'button set ... key': a, f5, num7, enter, ...)
  +ctrl  -rshift    modifiers by their key names: ctrl, shift, alt, win are
                    the left-hand keys; rctrl, rshift, ralt, rwin the right
  +lb  -lb  lb      a mouse button: lb, rb, mb, back, forward
  t50  50ms         a delay of 1-10000 ms
For example: macro new Paste +ctrl v -ctrl. After 'new' and 'edit' a word of
one dash is an event (-h releases h); options there take two dashes. A macro
holds at most 200 events and delays, and the mouse takes at most 101 key and
button events.

'play' sets how a button plays the macro: once, a count (1-999; 1-255 for
device types above 200), mode1 (repeat while held) or mode2 (press to start,
press again to stop). 'delay' is the delay mode of recording in the window.
Changes reach the mouse through the buttons of the current profile that play
the macro.

Macros are shared by all profiles. 'rename' also renames the buttons of the
current profile that play the macro; after 'delete' buttons bound to it get
their default function. Format a holds one macro (--macro), format b every
macro (the default without --macro); import reads either unless told, and
'-' reads standard input.
)";

// Help for "update"; the exit statuses here add to those in the program's help.
constexpr std::string_view kUpdateHelp = R"(Usage: mousedeckctl update check
       mousedeckctl update install --yes

'check' asks the update server of the product data whether a newer version
of this program exists. 'install' downloads it and starts its installer.
Exit status 0 when answered (also when up to date), 1 when the server is not
reachable or gives no version, or the download or installer failed.
)";

// Help for "firmware"; --file is the group's own option in kGroups.
constexpr std::string_view kFirmwareHelp = R"(Usage: mousedeckctl firmware check
       mousedeckctl firmware flash --yes [--file <zip or image>]

'check' asks the product's firmware server whether a newer mouse firmware
exists. 'flash' downloads a newer one and writes it into the mouse, or with
--file writes a raw image or a zip archive holding one. A flash, once begun,
is never cut short: an interrupt waits until it is done. Progress shows as a
bar on a terminal. Exit status 0 when written (or already up to date), 1 when
the server is not reachable, the download failed or the mouse refused the
image, 2 for a file that holds no image, 3 without a connected mouse. The
image has no header to check: refused before writing are only an empty file,
more than 4 MiB (archive) or 1 MiB (image), a zip archive with no files or
not exactly one .bin image, and text (XML, HTML, a note).
)";

// Row order is the order CommandGroups yields. The last field is the blank-separated list
// OnlyOptions splits, so "format macro" allows both --format and --macro, and {} allows none. The
// array bound has to equal the number of rows: with fewer rows the rest would be value-initialised
// entries with an empty name and a null runner.
constexpr std::array<CommandGroup, 13> kGroups = {{
    {"devices", RunDevices, kDevicesHelp, {}},
    {"show", RunShow, kShowHelp, {}},
    {"set", RunSet, kSetHelp, {}},
    {"reset", RunReset, kResetHelp, {}},
    {"lighting", RunLighting, kLightingHelp, "slot"},
    {"button", RunButton, kButtonHelp, "all"},
    {"keys", RunKeys, kKeysHelp, {}},
    {"profile", RunProfile, kProfileHelp, {}},
    {"monitor", RunMonitor, kMonitorHelp, "seconds"},
    {"macro", RunMacro, kMacroHelp, "format macro"},
    {"update", RunUpdate, kUpdateHelp, {}},
    {"firmware", RunFirmware, kFirmwareHelp, "file"},
    {"sim", RunSim, kSimHelp, {}},
}};

}  // namespace

// A span over the static table, valid for the whole run.
std::span<const CommandGroup> CommandGroups() {
    return kGroups;
}

// Linear search by exact name; an unknown first word gives null, and a returned pointer points
// into the static table.
const CommandGroup* FindCommandGroup(std::string_view name) {
    for (const CommandGroup& group : kGroups) {
        if (group.name == name) {
            return &group;
        }
    }
    return nullptr;
}

std::string_view ProgramHelp() {
    return kProgramHelp;
}

// The steps run in order and stop at the first failure, so RequireDevice is never asked before
// Start has run; the failing step leaves its report, and the caller only sees null.
std::unique_ptr<Session> StartWithDevice(const Invocation& invocation, Report& report, bool hotplug) {
    std::unique_ptr<Session> session = Session::Open(invocation, report);
    if (!session || !session->Start(report, hotplug) || !session->RequireDevice(report)) {
        return nullptr;
    }
    return session;
}

// Only command options are checked; shared ones such as --json or --yes never reach the options
// map. For example, allowed {"format macro"} and option "macro": "format" does not match, then
// "macro" does. The first foreign option is reported and false is returned.
bool OnlyOptions(const Invocation& invocation, std::initializer_list<std::string_view> allowed,
                 std::string_view command, Report& report) {
    for (const auto& [name, value] : invocation.options) {
        bool known = false;
        for (std::string_view options : allowed) {
            while (!options.empty()) {
                const std::size_t blank = options.find(' ');
                known = known || options.substr(0, blank) == name;
                // With no blank left the rest is cleared, which ends the loop after the last name.
                options = blank == std::string_view::npos ? std::string_view() : options.substr(blank + 1);
            }
        }
        if (!known) {
            UsageOf(command, std::string(command) + " takes no --" + name, report);
            return false;
        }
    }
    return true;
}

// For example, UsageOf("button", "x", report) reports "x (see mousedeckctl button --help)".
void UsageOf(std::string_view command, const std::string& message, Report& report) {
    report.Usage(message + " (see mousedeckctl " + std::string(command) + " --help)");
}

}  // namespace mousedeck::ctl
