/*
 * Checks and normalises the DPI values and stage choices typed on the performance page. A typed
 * DPI is parsed, cut down to the sensor's step and clamped to where the page's bounds and the
 * sensor's limits overlap. Stage words are 1-based numbers turned into 0-based indices and checked
 * against the protocol's stage maximum or the profile's count. The Shown helpers turn stored
 * values outside their range into defaults for display, and stage colours exclude black.
 */
#include "pages/performance/dpi_values.h"

#include <algorithm>
#include <string>

#include "pages/performance/value_words.h"
#include "protocol/sensor_limits.h"
#include "protocol/value_codecs.h"

namespace mousedeck::pages::performance {
namespace {

// The largest 24-bit RGB value.
constexpr int kMaxColour = 0xFFFFFF;

// The page's own bounds for typed values, before the sensor's range.
DpiRange ScreenRange(int sensor_code) {
    switch (sensor_code) {
        case 4:
            return {100, 8000};
        case 5:
            return {50, 12000};
        case 16:
        case 18:
            return {100, 4800};
        case 17:
            return {50, 24000};
        case 37:
            return {100, 10000};
        case 38:
            return {200, 10000};
        case 53:
            return {100, 16000};
        default:
            // Sensor codes not listed take 50..26000.
            return {50, 26000};
    }
}

int SteppedDpi(int sensor_code, int typed) {
    switch (sensor_code) {
        case 4:
        case 16:
        case 18:
        case 38:
        case 53:
            // Rounds down to a multiple of 100; e.g. 1650 becomes 1600.
            return typed / 100 * 100;
        case 37:
            if (typed < 100) {
                return 100;
            }
            // Steps by 100 up to 5000 and by 1000 above it, counted from 5000; e.g. 4250 becomes
            // 4200 and 7800 becomes 7000.
            return typed <= 5000 ? typed / 100 * 100 : (typed - 5000) / 1000 * 1000 + 5000;
        default:
            // e.g. 1275 becomes 1250.
            return typed / 50 * 50;
    }
}

std::string StageWords(int count) {
    // e.g. 8 gives "1-8" and 1 gives "1".
    return count == 1 ? std::string("1") : "1-" + std::to_string(count);
}

Normalised<int> StageIndex(std::string_view word, int count, std::string_view what) {
    const std::optional<int> number = ParseWholeNumber(word);
    if (!number || *number < 1 || *number > count) {
        return Normalised<int>::Refuse(std::string(what) + " '" + std::string(word) + "' is not one of " +
                                       StageWords(count));
    }
    // The 1-based word becomes a 0-based index; e.g. "3" gives 2.
    return Normalised<int>::Accept(*number - 1);
}

}  // namespace

DpiRange TypedDpiRange(int sensor_code) {
    const DpiRange screen = ScreenRange(sensor_code);
    const protocol::SensorLimits sensor = protocol::LimitsOf(sensor_code);
    // The tighter bound wins on each side; e.g. page bounds of 100..8000 against a sensor taking
    // 50..6000 give 100..6000.
    return {std::max(screen.min, sensor.min_dpi), std::min(screen.max, sensor.max_dpi)};
}

int NormaliseTypedDpi(int sensor_code, int typed) {
    const DpiRange range = TypedDpiRange(sensor_code);
    // Stepping comes before clamping; e.g. for code 4, 8050 steps to 8000 and stays, while 30
    // steps to 0 and is raised to the range's minimum.
    return std::clamp(SteppedDpi(sensor_code, typed), range.min, range.max);
}

Normalised<int> NormaliseTypedDpi(int sensor_code, std::string_view text) {
    const std::optional<int> typed = ParseWholeNumber(text);
    // Only text that is no whole number is refused; a number out of range is clamped, not refused.
    if (!typed) {
        const DpiRange range = TypedDpiRange(sensor_code);
        return Normalised<int>::Refuse("DPI value '" + std::string(text) +
                                       "' is not a whole number; this sensor takes " +
                                       std::to_string(range.min) + "-" + std::to_string(range.max));
    }
    return Normalised<int>::Accept(NormaliseTypedDpi(sensor_code, *typed));
}

Normalised<int> ParseStageNumber(std::string_view word) {
    // Any stage 1..kMaxDpiStages is taken, whatever the profile's stage count.
    return StageIndex(word, protocol::kMaxDpiStages, "stage");
}

Normalised<int> ParseActiveStage(std::string_view word, int stage_count) {
    // A stored count outside 1..kMaxDpiStages is read as the maximum, so the word is checked
    // against the count the page shows.
    const int count = ShownStageCount(stage_count);
    Normalised<int> index = StageIndex(word, count, "stage");
    if (!index) {
        index.error += " (the profile has " + std::to_string(count) + (count == 1 ? " stage)" : " stages)");
    }
    return index;
}

Normalised<int> ParseStageCount(std::string_view word) {
    Normalised<int> index = StageIndex(word, protocol::kMaxDpiStages, "stage count");
    // The index is turned back into a count; e.g. "4" gives index 3 and then count 4.
    return index ? Normalised<int>::Accept(*index.value + 1) : index;
}

int ShownStageCount(int stored_count) {
    return stored_count >= 1 && stored_count <= protocol::kMaxDpiStages ? stored_count
                                                                        : protocol::kMaxDpiStages;
}

int ShownActiveStage(int stored_index, int count) {
    // An index outside 0..count-1 shows as the first stage.
    return stored_index >= 0 && stored_index < count ? stored_index : 0;
}

int ActiveStageAfterCount(int index, int count) {
    // Pulls the active stage into a reduced count; e.g. index 5 with count 3 becomes 2, and an
    // index that fits stays.
    return index > count - 1 ? count - 1 : index;
}

Normalised<int> NormaliseStageColour(int colour) {
    // 0 is black and is refused, as are negatives and values above 0xFFFFFF.
    if (colour <= 0 || colour > kMaxColour) {
        return Normalised<int>::Refuse("a DPI stage takes any colour #RRGGBB except black (#000000)");
    }
    return Normalised<int>::Accept(colour);
}

}  // namespace mousedeck::pages::performance
