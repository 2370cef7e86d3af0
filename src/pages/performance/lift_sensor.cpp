/*
 * Converts the words a user types for lift-off distance and sensor options into stored integer
 * values, and turns stored values back into what the page shows. The three sensor options travel
 * as a bool array in page order. SensorFlagOf and SensorOptionsOf map that array to and from a
 * bitmask, slot k to bit kSensorBits[k]. Parsing all three options checks the word count and then
 * each word before any mask is built. Parsing a single option decodes the current mask, switches
 * one slot and encodes the mask again.
 */
#include "pages/performance/lift_sensor.h"

#include <optional>

#include "pages/performance/value_words.h"
#include "protocol/value_codecs.h"

namespace mousedeck::pages::performance {
namespace {

// Indexed like SensorOptions and kSensorOptionWords, so slot k of each array refers to the same
// option.
constexpr std::array<int, 3> kSensorBits = {protocol::kSensorBit4, protocol::kSensorBit8,
                                            protocol::kSensorBit16};

// Matches the plain number or the number with ".0", each with or without the "mm" unit as
// SameWordWithUnit allows; for height 2 that covers "2", "2mm", "2.0" and "2.0mm".
bool NamesHeight(std::string_view word, int height) {
    const std::string whole = std::to_string(height);
    const std::string decimal = whole + ".0";
    return SameWordWithUnit(word, whole, "mm") || SameWordWithUnit(word, decimal, "mm");
}

}  // namespace

Normalised<int> ParseLiftOff(std::string_view word) {
    for (const int height : {protocol::kLiftoffLow, protocol::kLiftoffHigh}) {
        if (NamesHeight(word, height)) {
            return Normalised<int>::Accept(height);
        }
    }
    return Normalised<int>::Refuse("lift-off distance '" + std::string(word) + "' is not 1 or 2 (mm)");
}

int ShownLiftOff(std::string_view stored) {
    // Any other stored text gives the low distance, including empty text and "2.0".
    return stored == "2" ? protocol::kLiftoffHigh : protocol::kLiftoffLow;
}

int SensorFlagOf(const SensorOptions& options) {
    int flags = 0;
    for (std::size_t k = 0; k < options.size(); ++k) {
        flags |= options[k] ? kSensorBits[k] : 0;
    }
    return flags;
}

SensorOptions SensorOptionsOf(int flags) {
    SensorOptions options{};
    for (std::size_t k = 0; k < options.size(); ++k) {
        // Bits of `flags` outside kSensorBits have no slot, so a round trip through SensorFlagOf
        // clears them.
        options[k] = (flags & kSensorBits[k]) != 0;
    }
    return options;
}

Normalised<int> ParseSensorOptions(std::span<const std::string> words) {
    constexpr std::string_view kUsage =
        "the sensor options take three words on|off, in the order show lists them";
    // The count is checked first so that words[k] in the loop stays in range.
    if (words.size() != kSensorBits.size()) {
        return Normalised<int>::Refuse(std::string(kUsage));
    }
    SensorOptions options{};
    for (std::size_t k = 0; k < options.size(); ++k) {
        const std::optional<bool> on = ParseSwitch(words[k]);
        if (!on) {
            // Refuses at the first word that is not a switch; no partial mask is returned.
            return Normalised<int>::Refuse("'" + words[k] + "' is not on or off; " + std::string(kUsage));
        }
        options[k] = *on;
    }
    return Normalised<int>::Accept(SensorFlagOf(options));
}

Normalised<int> ParseSensorOption(int flags, std::size_t option, std::string_view word) {
    // `option` indexes kSensorOptionWords and the options array without a check, so it must be
    // 0..2.
    const std::optional<bool> on = ParseSwitch(word);
    if (!on) {
        return Normalised<int>::Refuse(std::string(kSensorOptionWords[option]) + " takes on or off, not '" +
                                       std::string(word) + "'");
    }
    // The other two options keep their state from `flags`; bits outside the three are dropped by
    // this round trip.
    SensorOptions options = SensorOptionsOf(flags);
    options[option] = *on;
    return Normalised<int>::Accept(SensorFlagOf(options));
}

}  // namespace mousedeck::pages::performance
