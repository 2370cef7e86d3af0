// mousedeck: the desktop window. Everything lives in src/ui and the core.
#include "ui/shell/window_app.h"

int main(int argc, char** argv) {
    return mousedeck::ui::RunWindow(argc, argv);
}
