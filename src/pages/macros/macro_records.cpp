/*
 * Builds the macro page's record values: key, button and delay records with their list text, the
 * button lookup by mask, the event count and a timestamp from the steady clock. Each builder sets
 * only type, value, delay_time (the timestamp) and desc, and leaves the other fields at their
 * defaults.
 */
#include "pages/macros/macro_records.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "pages/buttons/key_names.h"

namespace mousedeck::pages::macros {
namespace {

constexpr std::string_view kDownArrow = "\xE2\x86\x93  ";  // U+2193 and two spaces
constexpr std::string_view kUpArrow = "\xE2\x86\x91  ";    // U+2191 and two spaces

// Room above a timestamp for the records of the longest macro.
constexpr int kTimestampHeadroom = 4 * kMaxMacroRecords;

int KindOf(RecordKind kind) {
    return static_cast<int>(kind);
}

}  // namespace

const MacroButton* MacroButtonOfMask(int mask) {
    // The projection compares each entry's mask; a mask with several bits or none matches no entry
    // and gives nullptr.
    const auto* found = std::ranges::find(kMacroButtons, mask, &MacroButton::mask);
    return found == std::ranges::end(kMacroButtons) ? nullptr : found;
}

std::string PressText(std::string_view name) {
    return std::string(kDownArrow) + std::string(name);
}

std::string ReleaseText(std::string_view name) {
    return std::string(kUpArrow) + std::string(name);
}

store::MacroRecord KeyRecord(bool press, int virtual_key, int timestamp) {
    const std::string name = buttons::KeyNameOf(virtual_key);
    return {.type = KindOf(press ? RecordKind::kKeyPress : RecordKind::kKeyRelease),
            .value = virtual_key,
            .delay_time = timestamp,
            .desc = press ? PressText(name) : ReleaseText(name)};
}

store::MacroRecord ButtonRecord(bool press, int mask, int timestamp) {
    const MacroButton* button = MacroButtonOfMask(mask);
    // An unknown mask still makes a record, with an empty name, so desc holds only the arrow and
    // two spaces.
    const std::string_view name = button != nullptr ? button->name : std::string_view();
    return {.type = KindOf(press ? RecordKind::kButtonPress : RecordKind::kButtonRelease),
            .value = mask,
            .delay_time = timestamp,
            .desc = press ? PressText(name) : ReleaseText(name)};
}

store::MacroRecord DelayRecord(int milliseconds, int timestamp) {
    return {.type = KindOf(RecordKind::kDelay),
            .value = milliseconds,
            .delay_time = timestamp,
            .desc = std::to_string(milliseconds) + " ms"};
}

int CountEvents(std::span<const store::MacroRecord> records) {
    // The protocol's counter decides which kinds count, so the page's limits agree with what the
    // stream sends.
    return static_cast<int>(protocol::CountMacroEvents(records));
}

int TimestampNow() {
    const auto since_boot = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // The range stops kTimestampHeadroom (800) below the int limit, so a timestamp plus the
    // increments of a 200-record macro still fits in an int.
    constexpr long long kRange = std::numeric_limits<int>::max() - kTimestampHeadroom;
    return static_cast<int>(since_boot.count() % kRange);
}

}  // namespace mousedeck::pages::macros
