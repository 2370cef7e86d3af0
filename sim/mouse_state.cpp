/*
 * Builds the mouse's factory state and keeps its stored set-command payloads, its owed
 * notifications and its numbered sent notifications. Factory fills the identity fields from the
 * product and then calls RestoreSettings, which rebuilds every payload from the product's factory
 * settings; RestoreLighting rebuilds only the lighting one. Reads go through PayloadOf, so a code
 * never set reads as all zeros, and SetStageByte writes a whole modified copy back. Owe, TakeOwed,
 * Received and Owes keep the owed list per connection mode and report kind, while RecordSent and
 * LastSerial number the sent list and trim it to kSentKept.
 */
#include "sim/mouse_state.h"

#include <algorithm>

namespace mousedeck::sim {
namespace {

// Writes a 0x00BBGGRR colour as red, green, blue from `at`; e.g. 0x00FF00 gives 00 FF 00. The
// caller keeps `at + 2` inside the 27 bytes.
void PutColour(Payload& p, std::size_t at, uint32_t colour) {
    p[at] = static_cast<uint8_t>(colour & 0xFF);  // red
    p[at + 1] = static_cast<uint8_t>((colour >> 8) & 0xFF);
    p[at + 2] = static_cast<uint8_t>((colour >> 16) & 0xFF);
}

// Default lighting colours of the mouse, 0x00BBGGRR.
constexpr std::array<uint32_t, 7> kLightColours = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFF00,
                                                   0x00FFFF, 0xFF00FF, 0xFFFFFF};

// Byte 0 is the effect and byte 1 packs brightness into the high nibble and speed into the low
// one; e.g. brightness 3, speed 2 gives 0x32.
Payload LightingPayload(const FactorySettings& f) {
    Payload p{};
    p[0] = f.light_effect;
    p[1] = static_cast<uint8_t>((f.light_brightness << 4) | (f.light_speed & 0x0F));
    // Effect 3 carries one colour at bytes 2..4; effect 2 carries a count of 7 at byte 2 and then
    // all seven colours; any other effect leaves the colour bytes zero.
    if (f.light_effect == 3) {
        PutColour(p, 2, kLightColours[0]);
    } else if (f.light_effect == 2) {
        p[2] = 7;
        for (std::size_t i = 0; i < kLightColours.size(); ++i) {
            // Colour i starts at byte 3 + 3i, so the seventh (i = 6) fills bytes 21..23.
            PutColour(p, 3 + 3 * i, kLightColours[i]);
        }
    }
    return p;
}

// Key code k takes bytes 3k..3k+2; the slots after the sixth (from byte 18 on) stay zero.
Payload DefaultButtonSlots() {
    // Key codes 0..5: primary, secondary, middle, backward, forward, DPI cycle.
    Payload p{};
    const uint8_t slots[6][3] = {{0x10, 0x01, 0x00}, {0x10, 0x02, 0x00}, {0x10, 0x04, 0x00},
                                 {0x10, 0x08, 0x00}, {0x10, 0x10, 0x00}, {0x40, 0x01, 0x00}};
    for (std::size_t k = 0; k < 6; ++k) {
        for (std::size_t b = 0; b < 3; ++b) {
            p[3 * k + b] = slots[k][b];
        }
    }
    return p;
}

}  // namespace

MouseState MouseState::Factory(const SimProduct& product) {
    MouseState state;
    state.device_id = product.device_id;
    state.firmware = product.firmware;
    state.receiver_firmware = product.receiver_firmware;
    state.battery = product.battery;
    // A connection counts as plugged only when the product defines that mode.
    state.cable_plugged = product.ModeOf(0) != nullptr;
    state.receiver_plugged = product.ModeOf(1) != nullptr;
    state.mouse_on = true;
    state.RestoreSettings(product);
    return state;
}

void MouseState::RestoreSettings(const SimProduct& product) {
    const FactorySettings& f = product.factory;
    // Cleared first so nothing set since shipping survives; a code not rebuilt below reads back as
    // zeros afterwards.
    payloads.clear();
    macros.clear();

    Payload rate{};
    rate[0] = f.report_rate;
    payloads[kSetReportRate] = rate;

    Payload stages{};
    // Index 1 of 4 stages gives 0x14; the count is masked to its nibble.
    stages[0] = static_cast<uint8_t>((f.stage_index << 4) | (f.stage_count & 0x0F));
    // Stage i fills bytes 1+4i..4+4i with its encoded DPI, low byte first, written twice; e.g.
    // code 0x0640 for stage 0 gives bytes 1..4 = 40 06 40 06.
    for (std::size_t i = 0; i < f.stage_dpi.size(); ++i) {
        const uint16_t code = EncodeDpi(product.sensor_code, f.stage_dpi[i]);
        for (std::size_t copy = 0; copy < 2; ++copy) {
            stages[1 + 4 * i + 2 * copy] = static_cast<uint8_t>(code & 0xFF);
            stages[2 + 4 * i + 2 * copy] = static_cast<uint8_t>(code >> 8);
        }
    }
    payloads[kSetDpiStages] = stages;

    Payload colours{};
    // Three bytes per stage colour, from byte 0, in the same red-first order.
    for (std::size_t i = 0; i < f.stage_colour.size(); ++i) {
        PutColour(colours, 3 * i, f.stage_colour[i]);
    }
    payloads[kSetDpiColours] = colours;

    payloads[kSetLighting] = LightingPayload(f);

    Payload sensor{};
    sensor[0] = f.liftoff;
    sensor[1] = f.sensor_options[0];
    sensor[2] = f.sensor_options[1];
    payloads[kSetSensor] = sensor;

    Payload power{};
    power[0] = f.sleep_time;
    power[1] = f.move_wakeup;
    power[2] = f.move_closelight;
    power[3] = f.debounce_ms;
    payloads[kSetPower] = power;

    payloads[kButtonFunction] = DefaultButtonSlots();
}

void MouseState::RestoreLighting(const SimProduct& product) {
    payloads[kSetLighting] = LightingPayload(product.factory);
}

Payload MouseState::PayloadOf(uint8_t code) const {
    const auto it = payloads.find(code);
    return it == payloads.end() ? Payload{} : it->second;
}

uint8_t MouseState::StageByte() const {
    return PayloadOf(kSetDpiStages)[0];
}

// Goes through a copy so the stage values are kept; when the stages were never set, the other
// bytes are zeros.
void MouseState::SetStageByte(uint8_t stage_byte) {
    Payload stages = PayloadOf(kSetDpiStages);
    stages[0] = stage_byte;
    payloads[kSetDpiStages] = stages;
}

void MouseState::Owe(int mode, std::vector<uint8_t> report) {
    // An empty report has no kind byte, so it is dropped rather than kept.
    if (report.empty()) {
        return;
    }
    const uint8_t kind = report[0];
    // At most one owed report per kind and mode; the new one goes to the end, so the list stays in
    // owing order.
    std::erase_if(owed, [&](const OwedReport& o) { return o.mode == mode && o.bytes.front() == kind; });
    owed.push_back({mode, std::move(report)});
}

std::vector<std::vector<uint8_t>> MouseState::TakeOwed(int mode) {
    std::vector<std::vector<uint8_t>> taken;
    // Bytes are moved out inside the predicate and the same entries erased, so the result keeps
    // list order and other modes stay owed.
    std::erase_if(owed, [&](OwedReport& o) {
        if (o.mode != mode) {
            return false;
        }
        taken.push_back(std::move(o.bytes));
        return true;
    });
    return taken;
}

uint32_t MouseState::RecordSent(int mode, std::vector<uint8_t> report) {
    // Numbered one past the newest kept, which trimming never removes; with an empty list
    // numbering starts again at 1.
    const uint32_t serial = LastSerial() + 1;
    sent.push_back({serial, mode, std::move(report)});
    // E.g. a 17th entry with kSentKept 16 erases only the oldest.
    if (sent.size() > kSentKept) {
        sent.erase(sent.begin(), sent.end() - static_cast<std::ptrdiff_t>(kSentKept));
    }
    return serial;
}

uint32_t MouseState::LastSerial() const {
    return sent.empty() ? 0 : sent.back().serial;
}

void MouseState::Received(int mode, const std::vector<uint8_t>& report) {
    // Matches the whole report, so an owed report since replaced by different bytes of the same
    // kind stays owed.
    std::erase_if(owed, [&](const OwedReport& o) { return o.mode == mode && o.bytes == report; });
}

bool MouseState::Owes(int mode, uint8_t kind) const {
    return std::any_of(owed.begin(), owed.end(),
                       [&](const OwedReport& o) { return o.mode == mode && o.bytes.front() == kind; });
}

}  // namespace mousedeck::sim
