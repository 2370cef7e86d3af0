/*
 * Converts between stored setting values and the bytes the mouse uses: report-rate codes and
 * hertz, colour integers and RGB bytes, the packed DPI stage byte, and sleep units. Rate lookups
 * scan kReportRates linearly in both directions, and each function stands alone.
 */
#include "protocol/value_codecs.h"

#include <algorithm>
#include <array>
#include <utility>

namespace mousedeck::protocol {

std::optional<int> ReportRateHz(int code) {
    for (const ReportRate& rate : kReportRates) {
        if (rate.code == code) {
            return rate.hz;
        }
    }
    return std::nullopt;
}

std::optional<uint8_t> ReportRateCode(int hz) {
    for (const ReportRate& rate : kReportRates) {
        if (rate.hz == hz) {
            return static_cast<uint8_t>(rate.code);
        }
    }
    return std::nullopt;
}

int ReportRateCapability(uint8_t identity_byte_11) {
    switch (identity_byte_11) {
        case 0x10:
            return 5;
        case 0x20:
            return 6;
        case 0x40:
            return 7;
        default:
            return 4;
    }
}

// Red is the lowest byte: 0x00332211 gives red 0x11, green 0x22 and blue 0x33. A negative value is
// reinterpreted as unsigned first.
Rgb ColourToRgb(int64_t colour) {
    const auto bits = static_cast<uint64_t>(colour);
    return Rgb{static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>((bits >> 8) & 0xFF),
               static_cast<uint8_t>((bits >> 16) & 0xFF)};
}

int ColourFromRgb(Rgb rgb) {
    return rgb.red + rgb.green * 256 + rgb.blue * 65536;
}

StageByte DecodeStageByte(uint8_t byte) {
    return StageByte{byte >> 4, byte & 0x0F};
}

bool IsValidStage(StageByte stage) {
    return stage.count >= 1 && stage.count <= kMaxDpiStages && stage.index >= 0 && stage.index < stage.count;
}

// With index 7 and count 9, the count clamps to 6 and index 7 falls outside 0..5 and becomes 0,
// giving byte 0x06.
uint8_t EncodeStageByte(int index, int count) {
    const int n = std::clamp(count, 1, kMaxDpiStages);
    const int i = (index >= 0 && index < n) ? index : 0;
    return static_cast<uint8_t>((i << 4) | n);
}

// Integer division drops the remainder, so 95 s gives 9 units; negative results clamp to 0.
uint8_t SleepUnits(int seconds) {
    return static_cast<uint8_t>(std::clamp(seconds / kSleepUnitSeconds, 0, 255));
}

}  // namespace mousedeck::protocol
