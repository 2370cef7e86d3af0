/*
 * Decodes Linux key events into Windows virtual-key codes and label names, and tracks which
 * modifiers are held. Decode looks the event up in kEvdevKeys by evdev code and names it from the
 * layout text, a Num-Lock-off substitute key or the built-in names. It then sets or clears that
 * key's bit in modifier_state_ on press or release. An unknown code returns a DecodedKey with only
 * released set and leaves the state unchanged.
 */
#include "pages/buttons/linux_key_decoder.h"

#include <algorithm>
#include <string_view>

#include "pages/buttons/evdev_key_table.h"
#include "pages/buttons/key_names.h"
#include "pages/buttons/key_tables.h"

namespace mousedeck::pages::buttons {
namespace {

const EvdevKey* FindKey(std::uint32_t scan_code) {
    // Codes below the offset would underflow the unsigned subtraction, so they map to no key.
    if (scan_code < kNativeScanCodeOffset) {
        return nullptr;
    }
    const int evdev_code = static_cast<int>(scan_code - kNativeScanCodeOffset);
    const auto* key = std::find_if(kEvdevKeys.begin(), kEvdevKeys.end(),
                                   [&](const EvdevKey& entry) { return entry.evdev_code == evdev_code; });
    return key == kEvdevKeys.end() ? nullptr : key;
}

// Both Windows keys share bit 0x08 in the decoder's state (the mask's 0x80
// for the right one is never tracked), as the Windows program keeps it.
std::uint8_t StateBitOf(int virtual_key) {
    // Both codes set the same bit, so releasing either Windows key clears it even while the other
    // is still held.
    if (virtual_key == 0x5B || virtual_key == 0x5C) {
        return 0x08;
    }
    return IsModifierKey(virtual_key) ? static_cast<std::uint8_t>(ModifierBitOf(virtual_key)) : 0;
}

std::string BuiltInName(int virtual_key) {
    std::string name = KeyNameOf(virtual_key);
    if (!name.empty()) {
        return name;
    }
    // Keys the shared key names lack fall back to kExtraKeyNames; no match gives an empty name,
    // which the result reports as nothing decoded.
    for (const ExtraKeyName& extra : kExtraKeyNames) {
        if (extra.virtual_key == virtual_key) {
            return std::string(extra.name);
        }
    }
    return {};
}

// Single letters are named in capitals, as key labels show them ("A").
std::string CapitalisedLetter(std::string name) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    }
    return name;
}

std::string NameOf(const EvdevKey& key, const NativeKey& native) {
    // The layout text wins only for keys marked kLayout, so a layout's 'q' reads 'Q'; empty layout
    // text falls back to the built-in name.
    if (key.naming == KeyNaming::kLayout && !native.layout_name.empty()) {
        return CapitalisedLetter(native.layout_name);
    }
    // With Num Lock off, such a key is named after its num_lock_off_name_key instead of its own
    // code.
    if (key.num_lock_off_name_key != 0 && !native.num_lock) {
        return BuiltInName(key.num_lock_off_name_key);
    }
    return BuiltInName(key.virtual_key);
}

}  // namespace

DecodedKey LinuxKeyDecoder::Decode(const NativeKey& native) {
    DecodedKey decoded;
    decoded.released = native.released;
    const EvdevKey* key = FindKey(native.scan_code);
    if (key == nullptr) {
        return decoded;
    }
    decoded.virtual_key = key->virtual_key;
    decoded.name = NameOf(*key, native);
    if (const std::uint8_t bit = StateBitOf(key->virtual_key); bit != 0) {
        modifier_state_ = native.released ? static_cast<std::uint8_t>(modifier_state_ & ~bit)
                                          : static_cast<std::uint8_t>(modifier_state_ | bit);
    }
    return decoded;
}

}  // namespace mousedeck::pages::buttons
