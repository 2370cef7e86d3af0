#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mousedeck::ui {

// What the command line asks of the window program.
struct WindowOptions {
    std::optional<std::string> simulate;  // --simulate[=<type or name>]
    bool hide = false;                    // "-hide" anywhere
    bool autorun = false;                 // started by the autostart entry
    bool quit = false;                    // --quit: end the running instance
    bool about = false;                   // --about: show the About box
    bool help = false;
    bool version = false;
    std::string error;  // an argument not understood
};

WindowOptions ParseWindowOptions(const std::vector<std::string>& arguments);

// The --help text.
std::string WindowUsage();

}  // namespace mousedeck::ui
