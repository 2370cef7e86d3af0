/*
 * Turns the argument list into WindowOptions: the hide and autorun flags come from the app
 * helpers, and the loop sets the rest. Unrecognised words with two dashes set error, and the last
 * one seen wins. Single-dash and bare words are ignored, so Qt's own options pass through.
 */
#include "ui/shell/window_options.h"

#include "app/window_rules.h"

namespace mousedeck::ui {

WindowOptions ParseWindowOptions(const std::vector<std::string>& arguments) {
    WindowOptions options;
    options.hide = app::HasHideSwitch(arguments);
    options.autorun = app::HasAutorunSwitch(arguments);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--simulate") {
            // A bare --simulate leaves an empty string, which is still distinct from no --simulate
            // at all; "--simulate=" with nothing after it ends the same way.
            options.simulate = std::string();
        } else if (word.starts_with("--simulate=")) {
            options.simulate = word.substr(std::string("--simulate=").size());
        } else if (word == "--quit") {
            options.quit = true;
        } else if (word == "--about") {
            options.about = true;
        } else if (word == "--help" || word == "-h") {
            options.help = true;
        } else if (word == "--version") {
            options.version = true;
        } else if (word.find("-hide") != std::string::npos || word == "-autorun" || word == "--autorun") {
            // taken above
        } else if (word.starts_with("--")) {
            // Qt's own options (-platform, -style, ...) have one dash.
            options.error = "unknown option " + word;
        }
    }
    return options;
}

std::string WindowUsage() {
    // The same text serves --help and also follows the message after a parse error.
    return "Usage: mousedeck [--simulate[=<type or name>]] [-hide] [--about] [--quit]\n"
           "\n"
           "Configures the mice of the product line: DPI, buttons, macros, lighting, profiles.\n"
           "\n"
           "  --simulate[=X]  work with the simulated mouse (product type or name) instead of hidraw\n"
           "  -hide           start hidden in the tray (minimised when there is no tray)\n"
           "  -autorun        started with the desktop session: hidden when \"start minimised\" is on\n"
           "  --about         show the About box\n"
           "  --quit          end the running instance\n"
           "  --version       print the version\n"
           "\n"
           "A second start brings the running window to the front. mousedeckctl does the same\n"
           "from the shell.\n";
}

}  // namespace mousedeck::ui
