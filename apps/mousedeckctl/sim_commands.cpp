/*
 * Inspects and changes the simulated mouse for the sim command. RunSim needs --simulate, opens a
 * session and, given no words, prints the mouse's present state through PutMouse. Otherwise it
 * records the action word in the JSON and lets Act apply it. Act returns false only when the words
 * match no form, and RunSim then prints the full usage. A form that matches but has a bad value,
 * or names something the product lacks, writes its own usage error and returns true. kMaxRates
 * serves both ways: words to bytes for max-rate, and bytes back to words for display.
 */
#include <array>

#include "commands.h"
#include "pages/performance/value_words.h"

namespace mousedeck::ctl {
namespace {

using pages::performance::ParseWholeNumber;

// Identity byte 11 for each highest rate the mouse can claim.
constexpr std::array<std::pair<std::string_view, uint8_t>, 4> kMaxRates = {{
    {"none", 0x00},
    {"2000", 0x10},
    {"4000", 0x20},
    {"8000", 0x40},
}};

// Reverse lookup in kMaxRates: a byte outside the table, such as 0x30, shows as "none", the same
// as 0x00.
std::string_view RateWord(uint8_t rate_byte) {
    for (const auto& [word, byte] : kMaxRates) {
        if (byte == rate_byte) {
            return word;
        }
    }
    return "none";
}

// The mouse as it is now: a line and the JSON member "simulated".
void PutMouse(Simulation& simulation, Report& report) {
    sim::SimulatedMouse& mouse = simulation.Mouse();
    const sim::MouseState state = mouse.State();
    const sim::SimProduct& product = mouse.product();
    // The stage byte packs the active stage (0-based) in its high nibble and the stage count in
    // its low nibble: 0x24 gives (0x24 >> 4) + 1 = 3 and 0x24 & 0x0F = 4, so "stage 3 of 4".
    const int stage = state.StageByte();
    // Values the sim commands have not set come from the product's defaults.
    const int sensor = state.sensor_code.value_or(product.sensor_code);
    const uint8_t rate = state.highest_rate.value_or(product.highest_rate);
    const auto on = [](bool yes) { return yes ? "plugged" : "unplugged"; };
    report.Json()["simulated"] = {{"name", product.name},
                                  {"device_type", product.device_type},
                                  {"cable", state.cable_plugged},
                                  {"receiver", state.receiver_plugged},
                                  {"mouse_on", state.mouse_on},
                                  {"battery_percent", state.battery[1]},
                                  {"dpi_stage", (stage >> 4) + 1},
                                  {"dpi_stages", stage & 0x0F},
                                  {"sensor_code", sensor},
                                  {"max_rate", RateWord(rate)},
                                  {"state_file", simulation.StatePath()}};
    // A cable-only mouse runs on the cable's power: it has no battery to show.
    const bool battery = product.ModeOf(1) != nullptr;
    // The member is written first and removed here, so the JSON and the text line agree on whether
    // a battery exists.
    if (!battery) {
        report.Json()["simulated"].erase("battery_percent");
    }
    std::string line = "Simulated " + product.name + ":";
    // Mode 0 is the cable and mode 1 the receiver, the same indices Act uses. Only the connections
    // this product has are listed.
    if (product.ModeOf(0) != nullptr) {
        line += std::string(" cable ") + on(state.cable_plugged) + ",";
    }
    if (product.ModeOf(1) != nullptr) {
        line += std::string(" receiver ") + on(state.receiver_plugged) + ",";
    }
    line += std::string(" mouse ") + (state.mouse_on ? "on" : "off") +
            (battery ? ", battery " + std::to_string(state.battery[1]) + " %" : "") + ", DPI stage " +
            std::to_string((stage >> 4) + 1) + " of " + std::to_string(stage & 0x0F) + ", sensor " +
            std::to_string(sensor) + ", highest rate " + std::string(RateWord(rate));
    report.Line(line);
}

// A plug or switch word: true for the first of the pair, false for the second.
std::optional<bool> Either(const std::string& word, std::string_view yes, std::string_view no) {
    if (word == yes) {
        return true;
    }
    if (word == no) {
        return false;
    }
    return std::nullopt;
}

// Performs the action named by `args` on the mouse; false with a usage
// error in `report` when the words name none.
bool Act(Simulation& simulation, std::span<const std::string> args, Report& report) {
    sim::SimulatedMouse& mouse = simulation.Mouse();
    const std::string& what = args[0];
    // press-dpi is the only one-word form. Every other action needs exactly two words, which the
    // size check below enforces.
    if (what == "press-dpi" && args.size() == 1) {
        // An empty result means the press reached nothing: the mouse was off and not on the cable.
        // That case sets a not-acknowledged result but still returns true, so no usage text
        // follows.
        if (const std::optional<uint8_t> stage = mouse.PressDpiButton()) {
            report.Line("DPI button pressed: stage " + std::to_string((*stage >> 4) + 1) + " of " +
                        std::to_string(*stage & 0x0F) + ".");
        } else {
            report.Line("The mouse is switched off and not on the cable: the press did nothing.");
            report.SetResult(kExitNotAcknowledged, "not_connected");
        }
        return true;
    }
    if (args.size() != 2) {
        return false;
    }
    const std::string& value = args[1];
    if (what == "cable" || what == "receiver") {
        // 0 for the cable and 1 for the receiver, matching ModeOf's index.
        const int mode = what == "cable" ? 0 : 1;
        const std::optional<bool> plug = Either(value, "plug", "unplug");
        if (!plug) {
            return false;
        }
        // Asking to plug a connection the product lacks gives a specific usage error. Returning
        // true keeps the general usage text from being added.
        if (mouse.product().ModeOf(mode) == nullptr) {
            report.Usage(mouse.product().name + " has no " + what);
            return true;
        }
        if (mode == 0) {
            mouse.PlugCable(*plug);
        } else {
            mouse.PlugReceiver(*plug);
        }
        return true;
    }
    if (what == "mouse") {
        const std::optional<bool> on = Either(value, "on", "off");
        // A word other than on or off returns false, which leads to the general usage text.
        if (on) {
            mouse.SetMousePower(*on);
        }
        return on.has_value();
    }
    if (what == "battery" || what == "sensor") {
        const std::optional<int> number = ParseWholeNumber(value);
        // These limits keep the uint8_t casts below from wrapping: "sensor 300" is rejected here.
        // The range is checked before the product is, so "battery 150" on a cable-only mouse
        // reports the range.
        const int highest = what == "battery" ? 100 : 255;
        if (!number || *number < 0 || *number > highest) {
            report.Usage("sim " + what + " takes a number from 0 to " + std::to_string(highest));
            return true;
        }
        if (what == "battery" && mouse.product().ModeOf(1) == nullptr) {
            report.Usage(mouse.product().name + " has no battery (it has only a cable)");
            return true;
        }
        if (what == "battery") {
            // Only the second battery byte, the percent PutMouse shows, changes. The first byte is
            // kept as it is.
            mouse.SetBattery(mouse.State().battery[0], static_cast<uint8_t>(*number));
        } else {
            mouse.SetSensorCode(static_cast<uint8_t>(*number));
        }
        return true;
    }
    if (what == "max-rate") {
        // Matching must be exact: "8000" sets 0x40, while "8k" gets the max-rate usage error.
        for (const auto& [word, byte] : kMaxRates) {
            if (value == word) {
                mouse.SetHighestRate(byte);
                return true;
            }
        }
        report.Usage("sim max-rate takes none, 2000, 4000 or 8000");
        return true;
    }
    return false;
}

}  // namespace

void RunSim(const Invocation& invocation, std::span<const std::string> args, Report& report) {
    // No session is opened without --simulate.
    if (!invocation.simulate) {
        UsageOf("sim", "sim commands act on the simulated mouse: add --simulate", report);
        return;
    }
    const auto session = Session::Open(invocation, report);
    if (!session) {
        return;
    }
    Simulation& simulation = *session->Simulated();
    if (args.empty()) {
        PutMouse(simulation, report);
        return;
    }
    // The action is recorded before Act runs, so it appears in the JSON even when a usage error
    // follows.
    report.Json()["action"] = args[0];
    if (!Act(simulation, args, report)) {
        UsageOf("sim",
                "sim takes press-dpi, cable <plug|unplug>, receiver <plug|unplug>, mouse <on|off>, "
                "battery <0-100>, sensor <code>, max-rate <none|2000|4000|8000>",
                report);
        return;
    }
    // The state is printed again only when the report has not failed, so its output shows the
    // action's effect.
    if (!report.Failed()) {
        PutMouse(simulation, report);
    }
}

}  // namespace mousedeck::ctl
