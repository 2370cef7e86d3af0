#pragma once

#include <cstdint>
#include <string>

namespace mousedeck::pages::buttons {

// One key event as a Linux desktop delivers it.
struct NativeKey {
    // The X11/Wayland key code: the input event code (KEY_*) plus 8.
    std::uint32_t scan_code = 0;
    bool released = false;
    // Num Lock was on, so the keypad digits typed digits.
    bool num_lock = false;
    // The text the desktop's current layout gives the key; may be empty.
    std::string layout_name;
};

// A decoded keyboard key, as the keyboard decoder of the Windows program
// reports it: the stored values are Windows virtual-key codes. An empty name
// means nothing was decoded (a key no table knows).
struct DecodedKey {
    int kind = 2;  // 2: a keyboard key
    bool released = false;
    int virtual_key = 0;
    std::string name;

    bool operator==(const DecodedKey&) const = default;
};

// Turns key events into virtual keys and names and keeps the modifier state
// between them: 0x01 left Ctrl, 0x02 left Shift, 0x04 left Alt, 0x08 either
// Windows (Super) key, 0x10 right Ctrl, 0x20 right Shift, 0x40 right Alt.
// The key code itself tells left from right, so a release clears exactly the
// bit its press set. Not thread-safe: one decoder lives on the UI thread.
class LinuxKeyDecoder {
public:
    DecodedKey Decode(const NativeKey& key);

    std::uint8_t ModifierState() const { return modifier_state_; }

    // Forgets every held modifier: for when key events stop reaching the
    // decoder (focus left the window), so releases may never arrive.
    void ForgetModifiers() { modifier_state_ = 0; }

private:
    std::uint8_t modifier_state_ = 0;
};

// The offset X11 and Wayland add to the input event code.
inline constexpr std::uint32_t kNativeScanCodeOffset = 8;

}  // namespace mousedeck::pages::buttons
