#pragma once

#include <array>
#include <string_view>

namespace mousedeck::pages::buttons {

// How a key's name is found.
enum class KeyNaming {
    kBuiltIn,  // a fixed English name: navigation, keypad, F-keys, modifiers, locks
    kLayout,   // the character the desktop's layout puts on the key, when it gives one
};

// One key of a PC keyboard by its Linux input event code (KEY_* of
// linux/input-event-codes.h; X11 and Wayland deliver it plus 8) and the
// Windows virtual-key code stored for it. The virtual key follows the key's
// position on a US layout: the mouse sends that position's HID usage and the
// desktop's layout turns it into the same character the user pressed.
struct EvdevKey {
    int evdev_code;
    int virtual_key;
    KeyNaming naming = KeyNaming::kBuiltIn;
    // Keypad digits and decimal: the navigation key whose name they take while
    // Num Lock is off (the stored code stays the keypad's); 0 for other keys.
    int num_lock_off_name_key = 0;
};

inline constexpr auto kEvdevKeys = std::to_array<EvdevKey>({
    {1, 0x1B},                              // Esc
    {2, 0x31, KeyNaming::kLayout},          // 1
    {3, 0x32, KeyNaming::kLayout},          // 2
    {4, 0x33, KeyNaming::kLayout},          // 3
    {5, 0x34, KeyNaming::kLayout},          // 4
    {6, 0x35, KeyNaming::kLayout},          // 5
    {7, 0x36, KeyNaming::kLayout},          // 6
    {8, 0x37, KeyNaming::kLayout},          // 7
    {9, 0x38, KeyNaming::kLayout},          // 8
    {10, 0x39, KeyNaming::kLayout},         // 9
    {11, 0x30, KeyNaming::kLayout},         // 0
    {12, 0xBD, KeyNaming::kLayout},         // - _
    {13, 0xBB, KeyNaming::kLayout},         // = +
    {14, 0x08},                             // Backspace
    {15, 0x09},                             // Tab
    {16, 0x51, KeyNaming::kLayout},         // Q
    {17, 0x57, KeyNaming::kLayout},         // W
    {18, 0x45, KeyNaming::kLayout},         // E
    {19, 0x52, KeyNaming::kLayout},         // R
    {20, 0x54, KeyNaming::kLayout},         // T
    {21, 0x59, KeyNaming::kLayout},         // Y
    {22, 0x55, KeyNaming::kLayout},         // U
    {23, 0x49, KeyNaming::kLayout},         // I
    {24, 0x4F, KeyNaming::kLayout},         // O
    {25, 0x50, KeyNaming::kLayout},         // P
    {26, 0xDB, KeyNaming::kLayout},         // [ {
    {27, 0xDD, KeyNaming::kLayout},         // ] }
    {28, 0x0D},                             // Enter
    {29, 0xA2},                             // left Ctrl
    {30, 0x41, KeyNaming::kLayout},         // A
    {31, 0x53, KeyNaming::kLayout},         // S
    {32, 0x44, KeyNaming::kLayout},         // D
    {33, 0x46, KeyNaming::kLayout},         // F
    {34, 0x47, KeyNaming::kLayout},         // G
    {35, 0x48, KeyNaming::kLayout},         // H
    {36, 0x4A, KeyNaming::kLayout},         // J
    {37, 0x4B, KeyNaming::kLayout},         // K
    {38, 0x4C, KeyNaming::kLayout},         // L
    {39, 0xBA, KeyNaming::kLayout},         // ; :
    {40, 0xDE, KeyNaming::kLayout},         // ' "
    {41, 0xC0, KeyNaming::kLayout},         // ` ~
    {42, 0xA0},                             // left Shift
    {43, 0xDC, KeyNaming::kLayout},         // \ |
    {44, 0x5A, KeyNaming::kLayout},         // Z
    {45, 0x58, KeyNaming::kLayout},         // X
    {46, 0x43, KeyNaming::kLayout},         // C
    {47, 0x56, KeyNaming::kLayout},         // V
    {48, 0x42, KeyNaming::kLayout},         // B
    {49, 0x4E, KeyNaming::kLayout},         // N
    {50, 0x4D, KeyNaming::kLayout},         // M
    {51, 0xBC, KeyNaming::kLayout},         // , <
    {52, 0xBE, KeyNaming::kLayout},         // . >
    {53, 0xBF, KeyNaming::kLayout},         // / ?
    {54, 0xA1},                             // right Shift
    {55, 0x6A},                             // keypad *
    {56, 0xA4},                             // left Alt
    {57, 0x20},                             // Space
    {58, 0x14},                             // Caps Lock
    {59, 0x70},                             // F1
    {60, 0x71},                             // F2
    {61, 0x72},                             // F3
    {62, 0x73},                             // F4
    {63, 0x74},                             // F5
    {64, 0x75},                             // F6
    {65, 0x76},                             // F7
    {66, 0x77},                             // F8
    {67, 0x78},                             // F9
    {68, 0x79},                             // F10
    {69, 0x90},                             // Num Lock
    {70, 0x91},                             // Scroll Lock
    {71, 0x67, KeyNaming::kBuiltIn, 0x24},  // keypad 7 / Home
    {72, 0x68, KeyNaming::kBuiltIn, 0x26},  // keypad 8 / Up
    {73, 0x69, KeyNaming::kBuiltIn, 0x21},  // keypad 9 / Page Up
    {74, 0x6D},                             // keypad -
    {75, 0x64, KeyNaming::kBuiltIn, 0x25},  // keypad 4 / Left
    {76, 0x65},                             // keypad 5 (the same name either way)
    {77, 0x66, KeyNaming::kBuiltIn, 0x27},  // keypad 6 / Right
    {78, 0x6B},                             // keypad +
    {79, 0x61, KeyNaming::kBuiltIn, 0x23},  // keypad 1 / End
    {80, 0x62, KeyNaming::kBuiltIn, 0x28},  // keypad 2 / Down
    {81, 0x63, KeyNaming::kBuiltIn, 0x22},  // keypad 3 / Page Down
    {82, 0x60, KeyNaming::kBuiltIn, 0x2D},  // keypad 0 / Insert
    {83, 0x6E, KeyNaming::kBuiltIn, 0x2E},  // keypad decimal / Delete
    {86, 0xE2, KeyNaming::kLayout},         // the extra key of ISO keyboards
    {87, 0x7A},                             // F11
    {88, 0x7B},                             // F12
    {92, 0x8A},                             // Henkan (International 4)
    {93, 0x88},                             // Katakana/Hiragana (International 2)
    {94, 0x8B},                             // Muhenkan (International 5)
    {96, 0x6C},                             // keypad Enter
    {97, 0xA3},                             // right Ctrl
    {98, 0x6F},                             // keypad /
    {99, 0x2C},                             // Print Screen (SysRq with Alt)
    {100, 0xA5},                            // right Alt (AltGr)
    {102, 0x24},                            // Home
    {103, 0x26},                            // Up
    {104, 0x21},                            // Page Up
    {105, 0x25},                            // Left
    {106, 0x27},                            // Right
    {107, 0x23},                            // End
    {108, 0x28},                            // Down
    {109, 0x22},                            // Page Down
    {110, 0x2D},                            // Insert
    {111, 0x2E},                            // Delete
    {113, 0xAD},                            // Mute
    {114, 0xAE},                            // Volume Down
    {115, 0xAF},                            // Volume Up
    {119, 0x13},                            // Pause
    {124, 0x89},                            // Yen (International 3)
    {125, 0x5B},                            // left Super
    {126, 0x5C},                            // right Super
    {127, 0x5D},                            // Compose: the menu key
    {128, 0xA9},                            // Stop (browser)
    {139, 0x5D},                            // Menu, as some keyboards send the menu key
    {140, 0xB7},                            // Calculator (launch application 2)
    {142, 0x5F},                            // Sleep
    {155, 0xB4},                            // Mail
    {156, 0xAB},                            // Bookmarks (browser favourites)
    {158, 0xA6},                            // Back (browser)
    {159, 0xA7},                            // Forward (browser)
    {163, 0xB0},                            // Next track
    {164, 0xB3},                            // Play/Pause
    {165, 0xB1},                            // Previous track
    {166, 0xB2},                            // Stop (media)
    {172, 0xAC},                            // Home page (browser)
    {173, 0xA8},                            // Refresh (browser)
    {183, 0x7C},                            // F13
    {184, 0x7D},                            // F14
    {185, 0x7E},                            // F15
    {186, 0x7F},                            // F16
    {187, 0x80},                            // F17
    {188, 0x81},                            // F18
    {189, 0x82},                            // F19
    {190, 0x83},                            // F20
    {191, 0x84},                            // F21
    {192, 0x85},                            // F22
    {193, 0x86},                            // F23
    {194, 0x87},                            // F24
    {217, 0xAA},                            // Search (browser)
    {226, 0xB5},                            // Media (select media)
});

// Names of the keys the command-line word table does not name: media and
// browser keys (they have no keyboard usage, so a key binding cannot send
// them; the macro recorder shows them) and the Japanese conversion keys.
struct ExtraKeyName {
    int virtual_key;
    std::string_view name;
};

inline constexpr auto kExtraKeyNames = std::to_array<ExtraKeyName>({
    {0x5F, "Sleep"},
    {0x88, "Katakana/Hiragana"},
    {0x8A, "Henkan"},
    {0x8B, "Muhenkan"},
    {0xA6, "Browser Back"},
    {0xA7, "Browser Forward"},
    {0xA8, "Browser Refresh"},
    {0xA9, "Browser Stop"},
    {0xAA, "Browser Search"},
    {0xAB, "Browser Favorites"},
    {0xAC, "Browser Home"},
    {0xAD, "Mute"},
    {0xAE, "Volume Down"},
    {0xAF, "Volume Up"},
    {0xB0, "Next Track"},
    {0xB1, "Previous Track"},
    {0xB2, "Stop"},
    {0xB3, "Play/Pause"},
    {0xB4, "Mail"},
    {0xB5, "Media"},
    {0xB7, "Calculator"},
});

}  // namespace mousedeck::pages::buttons
