// The names users type: key names and their aliases, "color" for "colour",
// the sensor options by name, one word for the debounce time, and the
// simulated product by name.
#include <array>
#include <sstream>
#include <string>

#include "ctl_fixture.h"

namespace mousedeck::ctl::test {
namespace {

using nlohmann::json;

// A command, how it ends and a fragment of what it prints (standard output
// on success, standard error otherwise).
struct CommandCase {
    Words words;
    int exit_code;
    std::string fragment;
};

// The line of `text` on which `word` stands as one of the comma-separated
// words at its start; empty when none.
std::string LineListing(const std::string& text, const std::string& word) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string listed;
        while (words >> listed) {
            const bool more = listed.ends_with(",");
            if (more) {
                listed.pop_back();
            }
            if (listed == word) {
                return line;
            }
            if (!more) {
                break;
            }
        }
    }
    return {};
}

enum class Against { kNothing, kSimulatedMouse };

class CtlNamesTest : public CtlTest {
protected:
    // Runs each case, after --simulate for a simulated mouse.
    void ExpectRuns(const std::vector<CommandCase>& cases, Against mouse) {
        for (const CommandCase& c : cases) {
            std::string trace;
            for (const std::string& word : c.words) {
                trace += word + " ";
            }
            SCOPED_TRACE(trace);
            const CtlRun result = mouse == Against::kSimulatedMouse ? Sim(c.words) : Run(c.words);
            EXPECT_EQ(result.exit_code, c.exit_code) << result.out << result.err;
            const std::string& printed = c.exit_code == 0 ? result.out : result.err;
            EXPECT_NE(printed.find(c.fragment), std::string::npos) << printed;
        }
    }
};

// The three bytes the mouse stores for a button (command 0x09 payload).
std::array<uint8_t, 3> SlotOf(const sim::Payload& payload, int key_code) {
    const auto at = static_cast<std::size_t>(3 * key_code);
    return {payload[at], payload[at + 1], payload[at + 2]};
}

// Every alias `keys` lists names its key there and in a button's key
// function, which the mouse then receives.
TEST_F(CtlNamesTest, KeysListsEveryAliasAndButtonSetAcceptsIt) {
    const struct {
        std::string word;
        std::string name;   // on the word's line of `keys`
        std::string bound;  // the function 'button set' stores, as words
        std::array<uint8_t, 3> slot;
    } cases[] = {
        {"pageup", "Page Up", "key page-up", {0x70, 0x00, 0x4B}},
        {"pgup", "Page Up", "key page-up", {0x70, 0x00, 0x4B}},
        {"pagedown", "Page Down", "key page-down", {0x70, 0x00, 0x4E}},
        {"capslock", "Caps Lock", "key caps-lock", {0x70, 0x00, 0x39}},
        {"print", "Print Screen", "key print-screen", {0x70, 0x00, 0x46}},
        {"printscreen", "Print Screen", "key print-screen", {0x70, 0x00, 0x46}},
        {"kp1", "Num 1", "key num1", {0x70, 0x00, 0x59}},
        {"num1", "Num 1", "key num1", {0x70, 0x00, 0x59}},
        {"kp9", "Num 9", "key num9", {0x70, 0x00, 0x61}},
        // A modifier key goes to the mouse as its bit.
        {"altgr", "RAlt", "key ralt", {0x70, 0x40, 0x00}},
        {"ralt", "RAlt", "key ralt", {0x70, 0x40, 0x00}},
        {"esc", "Esc", "key esc", {0x70, 0x00, 0x29}},
        {"escape", "Esc", "key esc", {0x70, 0x00, 0x29}},
        {"del", "Delete", "key delete", {0x70, 0x00, 0x4C}},
        {"delete", "Delete", "key delete", {0x70, 0x00, 0x4C}},
        {"ins", "Insert", "key insert", {0x70, 0x00, 0x49}},
        // Alone in a key function they are the Windows modifier.
        {"super", "Windows", "key win", {0x70, 0x08, 0x00}},
        {"meta", "Windows", "key win", {0x70, 0x08, 0x00}},
        {"win", "Windows", "key win", {0x70, 0x08, 0x00}},
    };
    const CtlRun keys = Run({"keys"});
    ASSERT_EQ(keys.exit_code, 0) << keys.err;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const std::string line = LineListing(keys.out, c.word);
        EXPECT_TRUE(line.ends_with(" " + c.name)) << "'" << line << "'";
        json doc = SimJson({"button", "set", "3", "key", c.word});
        EXPECT_EQ(doc["button"]["words"], c.bound);
        EXPECT_EQ(SlotOf(PayloadOf(0x09), 3), c.slot);
    }
    // Meta is a modifier word of a combination, beside win and super.
    EXPECT_NE(keys.out.find("  win, super, meta\n"), std::string::npos) << keys.out;
    json doc = SimJson({"button", "set", "3", "key", "meta+pgup"});
    EXPECT_EQ(doc["button"]["words"], "key win+page-up");
    EXPECT_EQ(SlotOf(PayloadOf(0x09), 3), (std::array<uint8_t, 3>{0x70, 0x08, 0x4B}));
}

TEST_F(CtlNamesTest, KeysNeedsNoMouseAndRefusesArguments) {
    ExpectRuns(
        {
            {{"keys"}, 0, "  page-up, pageup, pgup"},
            {{"keys"}, 0, "  num7, kp7"},
            {{"keys", "--help"}, 0, "Usage: mousedeckctl keys"},
            {{"help", "keys"}, 0, "aliases"},
            {{"--help"}, 0, "  keys "},
            {{"button", "--help"}, 0, "mousedeckctl keys"},
            {{"keys", "page"}, 2, "keys takes no arguments"},
            {{"keys", "--slot", "1"}, 2, "keys takes no --slot"},
        },
        Against::kNothing);
    const CtlRun run = Run({"--json", "keys"});
    ASSERT_EQ(run.exit_code, 0);
    json doc = run.Json();
    json page_up = {{"words", {"page-up", "pageup", "pgup"}}, {"name", "Page Up"}, {"usage", 0x4B}};
    EXPECT_NE(std::find(doc["keys"].begin(), doc["keys"].end(), page_up), doc["keys"].end());
    EXPECT_EQ(doc["modifiers"][1], json({"ctrl", "control"}));
    EXPECT_TRUE(TakeWrites().empty());  // no mouse was asked
}

// "color" goes wherever "colour" goes, and the mouse gets the same bytes.
TEST_F(CtlNamesTest, ColorIsTakenForColour) {
    ASSERT_EQ(Sim({"lighting", "effect", "steady"}).exit_code, 0);
    ExpectRuns(
        {
            {{"lighting", "color", "#112233"}, 0, "#112233"},
            {{"set", "dpi-color", "2", "#00ff80"}, 0, "DPI stage 2:"},
            {{"lighting", "color"}, 2, "lighting colour takes one value"},
            {{"set", "dpi-color", "1"}, 2, "set dpi-colour takes <stage 1-6> <#RRGGBB>"},
            {{"set", "dpi-color", "1", "#000000"}, 2, "black"},
            {{"lighting", "colors", "#112233"}, 2, "unknown lighting setting 'colors'"},
        },
        Against::kSimulatedMouse);
    EXPECT_EQ(PayloadOf(0x05)[2], 0x11);
    json dpi = SimJson({"show"})["dpi"]["stages"][1];
    EXPECT_EQ(dpi["colour"], "#00FF80");

    ASSERT_EQ(Sim({"lighting", "effect", "breathing"}).exit_code, 0);
    json slot = SimJson({"lighting", "color", "#445566", "--slot", "3"});
    EXPECT_EQ(slot["setting"], "colour");
    EXPECT_EQ(slot["lighting"]["colours"][2], "#445566");
}

// Each sensor option by its name switches that option alone; the mouse
// gets bit 8 in byte 1 and bit 4 in byte 2 of the sensor payload.
TEST_F(CtlNamesTest, SensorOptionsByNameSwitchOneAndKeepTheOthers) {
    ASSERT_EQ(Sim({"set", "sensor", "off", "off", "off"}).exit_code, 0);
    const struct {
        std::string option;
        std::string value;
        int flags;
    } cases[] = {
        {"ripple", "on", 4},
        {"angle-snapping", "on", 4 + 8},
        {"motion-sync", "on", 4 + 8 + 16},
        // The mouse keeps bits 4 and 8 only: the next run reads motion-sync
        // back as off.
        {"ripple", "off", 8},
        {"motion-sync", "on", 8 + 16},
        {"angle-snapping", "OFF", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option + " " + c.value);
        json doc = SimJson({"set", c.option, c.value});
        EXPECT_EQ(doc["setting"], c.option);
        EXPECT_EQ(doc["sensor"]["flags"], c.flags);
        const sim::Payload payload = PayloadOf(0x06);
        EXPECT_EQ(payload[1], (c.flags & 8) ? 1 : 0);
        EXPECT_EQ(payload[2], (c.flags & 4) ? 1 : 0);
    }
    json options = SimJson({"show"})["sensor"]["options"];
    EXPECT_EQ(options[0]["word"], "ripple");
    EXPECT_EQ(options[1]["word"], "angle-snapping");
    EXPECT_EQ(options[2]["word"], "motion-sync");
}

// set and show name each option by its label and, where the label does not
// already say it, the word set takes.
TEST_F(CtlNamesTest, SetAndShowUseTheSensorWords) {
    ExpectRuns(
        {
            {{"set", "ripple", "on"}, 0, "Ripple control (ripple): on\n"},
            {{"set", "angle-snapping", "on"}, 0, "\nAngle snapping: on\n"},
            {{"set", "motion-sync", "on"}, 0, "\nMotion sync: on\n"},
            {{"show"}, 0, "\nRipple control (ripple): on\nAngle snapping: on\nMotion sync: off\n"},
        },
        Against::kSimulatedMouse);
}

TEST_F(CtlNamesTest, SensorOptionsByNameRefuseWhatTheyDoNotTake) {
    ExpectRuns(
        {
            {{"set", "ripple"}, 2, "set ripple takes <on|off>"},
            {{"set", "motion-sync", "on", "off"}, 2, "set motion-sync takes <on|off>"},
            {{"set", "angle-snapping", "maybe"}, 2, "angle-snapping takes on or off, not 'maybe'"},
            {{"set", "ripple-control", "on"}, 2, "ripple, angle-snapping, motion-sync"},
            {{"set", "--help"}, 0, "  ripple <on|off>"},
            {{"set", "--help"}, 0, "ripple, angle-snapping and motion-sync, in that order"},
            {{"show", "--help"}, 0, "(ripple, angle-snapping, motion-sync)"},
        },
        Against::kSimulatedMouse);
    const CtlRun wired = Sim({"set", "ripple", "on"}, kC2);
    EXPECT_EQ(wired.exit_code, 2);
    EXPECT_NE(wired.err.find("offers no sensor options"), std::string::npos) << wired.err;
}

// The label comes from the interface language, the word 'set' takes stays.
TEST_F(CtlNamesTest, ShowNamesTheSensorWordsInEveryLanguage) {
    environment["LC_ALL"] = "zh_CN.UTF-8";
    const CtlRun run = Sim({"show"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find(LanguageText(2052, 515) + " (ripple): "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(LanguageText(2052, 516) + " (angle-snapping): "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(LanguageText(2052, 517) + " (motion-sync): "), std::string::npos) << run.out;
}

// One word, debounce, in the command, its help and show.
TEST_F(CtlNamesTest, DebounceIsTheOneWordForTheButtonResponseTime) {
    ExpectRuns(
        {
            {{"set", "debounce", "6"}, 0, "Debounce: 6 ms\n"},
            {{"show"}, 0, "Debounce: 6 ms\n"},
            {{"set", "--help"}, 0, "  debounce <0-20>  "},
            {{"show", "--help"}, 0, "debounce time"},
            {{"--help"}, 0, "debounce"},
        },
        Against::kSimulatedMouse);
    for (const Words& words :
         {Words{"show"}, Words{"set", "--help"}, Words{"show", "--help"}, Words{"--help"}}) {
        const CtlRun run = Sim(words);
        EXPECT_EQ(run.out.find("esponse"), std::string::npos) << words.front() << "\n" << run.out;
    }
}

// A product by its name, whole or by words that name only it; the same
// simulated mouse as by its number.
TEST_F(CtlNamesTest, SimulateTakesTheProductsNameAsWellAsItsNumber) {
    const struct {
        std::string option;
        int device_type;
    } chosen[] = {
        {"--simulate=W1", kW1},
        {"--simulate=c2", kC2},
        {"--simulate=Mousedeck Demo C2 Wired", kC2},
        {"--simulate=demo-c2", kC2},
        {"--simulate=WIRELESS", kW1},
        {"--simulate=mousedeck_demo_w1_wireless", kW1},
        {"--simulate=102", kC2},
        {"--simulate", kW1},
    };
    for (const auto& c : chosen) {
        SCOPED_TRACE(c.option);
        const CtlRun run = Run({c.option, "--json", "show"});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.Json()["device"]["device_type"], c.device_type);
    }
    ExpectRuns(
        {
            {{"--simulate=demo", "show"}, 2, "fits more than one product"},
            {{"--simulate=Mousedeck", "show"}, 2, "101 (Mousedeck Demo W1 Wireless)"},
            {{"--simulate=X9", "show"}, 2, "--simulate=X9 names no product by device type or name"},
            {{"--simulate=W1 Wired", "show"}, 2, "names no product"},
            {{"--simulate=", "show"}, 2, "a device type or a product's name"},
            {{"--simulate=0", "show"}, 2, "a device type or a product's name"},
            {{"--simulate=-", "show"}, 2, "names no product"},
            {{"--help"}, 0, "--simulate[=<product>]"},
            {{"sim", "--help"}, 0, "--simulate[=<product>]"},
        },
        Against::kNothing);
    // By name and by number: one mouse.
    ASSERT_EQ(Run({"--simulate=W1", "sim", "battery", "37"}).exit_code, 0);
    EXPECT_EQ(Mouse(kW1).battery[1], 37);
}

}  // namespace
}  // namespace mousedeck::ctl::test
