#pragma once

namespace mousedeck::ui {

// The desktop program: arguments, one instance, the session against hidraw
// or the simulated mouse, the main window and its event loop. Returns the
// process's exit code.
int RunWindow(int argc, char** argv);

}  // namespace mousedeck::ui
