/*
 * Exercises the button commands of the control program against the simulated mouse of the CtlTest
 * fixture: list, set and reset, the refusal for the primary button, and the link between a button
 * and a macro. Each test runs commands through Sim or SimJson. It then checks the JSON reply, the
 * exit code and message, and the command 0x09 payload the mouse holds. That payload has three
 * bytes per key code and is read back with SlotOf. State carries from one command to the next
 * within a test, so later checks see earlier changes.
 */
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ctl_fixture.h"

namespace mousedeck::ctl::test {
namespace {

using nlohmann::json;
using Slot = std::array<uint8_t, 3>;

// The three bytes the mouse stores for a key code (command 0x09 payload).
Slot SlotOf(const sim::Payload& payload, int key_code) {
    // Key code k starts at byte 3k, so key 4 reads bytes 12, 13 and 14. There is no range check,
    // so the payload must reach byte 3k+2.
    const auto at = static_cast<std::size_t>(3 * key_code);
    return {payload[at], payload[at + 1], payload[at + 2]};
}

TEST_F(CtlTest, ButtonListNamesEveryButtonOfTheProduct) {
    const json doc = SimJson({"button", "list"});
    ASSERT_EQ(doc["buttons"].size(), 6u);
    // The product has six buttons, listed in key-code order. Each name is text 701 plus the key
    // code in language 1033, so key 3 is named by text 704, and all six are default on a fresh
    // mouse.
    for (int key = 0; key < 6; ++key) {
        const json& button = doc["buttons"][static_cast<std::size_t>(key)];
        EXPECT_EQ(button["key_code"], key);
        EXPECT_EQ(button["name"], LanguageText(1033, 701 + key));
        EXPECT_TRUE(button["default"]);
    }
}

TEST_F(CtlTest, ButtonSetStoresTheFunctionAndSendsItsSlot) {
    struct Case {
        std::string button;
        Words function;
        int key_code;
        std::string words;  // the function as the list shows it
        std::optional<Slot> slot;
    };
    // A button can be named by number or by name, and names match without regard to case, as
    // "Front-Side-Button" shows. Later cases overwrite earlier ones on the same key; this is
    // harmless because each case is checked right after its own command.
    const std::vector<Case> cases = {
        {"3", {"key", "ctrl+alt+f5"}, 3, "key ctrl+alt+f5", Slot{0x70, 0x05, 0x3E}},
        {"rear-side-button", {"disable"}, 3, "disable", Slot{0x60, 0x00, 0x00}},
        {"4", {"fire", "10", "20"}, 4, "fire 10 20", Slot{0x30, 0x0A, 0x14}},
        {"Front-Side-Button", {"dpi", "up"}, 4, "dpi up", Slot{0x40, 0x02, 0x00}},
        {"1", {"mouse", "middle"}, 1, "mouse middle", Slot{0x10, 0x04, 0x00}},
        {"2", {"media", "mute"}, 2, "media mute", std::nullopt},
        {"2", {"shortcut", "copy"}, 2, "shortcut copy", std::nullopt},
    };
    for (const Case& c : cases) {
        Words words{"button", "set", c.button};
        words.insert(words.end(), c.function.begin(), c.function.end());
        SCOPED_TRACE(c.button + " " + c.words);
        const json doc = SimJson(words);
        EXPECT_EQ(doc["result"], "acknowledged");
        EXPECT_EQ(doc["button"]["key_code"], c.key_code);
        EXPECT_EQ(doc["button"]["words"], c.words);
        EXPECT_FALSE(doc["button"]["default"]);
        // The media and shortcut cases check only what the program stores and reports, not the
        // bytes sent to the mouse.
        if (c.slot) {
            EXPECT_EQ(SlotOf(PayloadOf(0x09), c.key_code), *c.slot);
        }
    }
}

TEST_F(CtlTest, PrimaryButtonKeepsItsFunctionAndSaysWhy) {
    // Taken before the refused commands, so the payload can be compared afterwards and shown
    // unchanged.
    const sim::Payload before = PayloadOf(0x09);
    for (const Words& words :
         {Words{"button", "set", "0", "mouse", "right"}, Words{"button", "set", "left-button", "disable"}}) {
        // Key 0 is refused whether it is named by number or by name, and whether the function is a
        // mouse function or disable; each refusal exits 2 and its message holds both texts 177 and
        // 175.
        const CtlRun run = Sim(words);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_NE(run.err.find(LanguageText(1033, 177)), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(LanguageText(1033, 175)), std::string::npos) << run.err;
    }
    // In the JSON form, the same refusal gives its texts as numbers: 177 as title and 175 as
    // message.
    const json doc = SimJson({"button", "set", "0", "key", "a"}, 2);
    EXPECT_EQ(doc["refusal"]["title_text"], 177);
    EXPECT_EQ(doc["refusal"]["message_text"], 175);

    EXPECT_EQ(PayloadOf(0x09), before);
    EXPECT_TRUE(SimJson({"button", "list"})["buttons"][0]["default"]);
}

TEST_F(CtlTest, PrimaryButtonRefusalSpeaksTheLanguageChosenAtTheFirstRun) {
    // The locale is set before the first run in this test, because that first run is where the
    // program picks its language.
    environment["LC_ALL"] = "zh_CN.UTF-8";
    // Guards the test itself: if both languages had the same text, finding it would not show which
    // language was used.
    ASSERT_NE(LanguageText(2052, 175), LanguageText(1033, 175));
    const CtlRun chinese = Sim({"button", "set", "0", "disable"});
    EXPECT_EQ(chinese.exit_code, 2);
    EXPECT_NE(chinese.err.find(LanguageText(2052, 175)), std::string::npos) << chinese.err;
    // The choice is kept, as the GUI keeps it: a later run in another locale
    // still speaks it.
    environment["LC_ALL"] = "C";
    EXPECT_NE(Sim({"button", "set", "0", "disable"}).err.find(LanguageText(2052, 177)), std::string::npos);
}

TEST_F(CtlTest, ButtonSetRefusesUnknownButtonsFunctionsAndMacros) {
    // Each fragment is part of what the refusal prints about accepted input. An unknown button
    // number or name lists the buttons from 0 (left-button) to 5 (dpi-button), a fire value of 3
    // gives the range 5-255, and a lone button asks for both a button and a function.
    const std::vector<std::pair<Words, std::string>> cases = {
        {{"9", "disable"}, "0 (left-button)"},   {{"thumb", "disable"}, "5 (dpi-button)"},
        {{"3", "jump"}, "a function is one of"}, {{"3", "mouse", "sideways"}, "mouse takes one of"},
        {{"3", "fire", "3", "3"}, "5-255"},      {{"3", "macro", "7"}, "no macro has id 7"},
        {{"3"}, "a button and a function"},
    };
    for (const auto& [args, accepted] : cases) {
        Words words{"button", "set"};
        words.insert(words.end(), args.begin(), args.end());
        SCOPED_TRACE(args.front());
        const CtlRun run = Sim(words);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_NE(run.err.find(accepted), std::string::npos) << run.err;
    }
}

TEST_F(CtlTest, ButtonResetAsksThenGivesTheDefaultBack) {
    // Factory slots are read before any change, so resets can be compared against them.
    const Slot factory_back = SlotOf(PayloadOf(0x09), 3);
    const Slot factory_forward = SlotOf(PayloadOf(0x09), 4);
    ASSERT_EQ(Sim({"button", "set", "3", "disable"}).exit_code, 0);
    ASSERT_EQ(Sim({"button", "set", "4", "disable"}).exit_code, 0);

    // Without --yes, the reset only asks, exits 2 and leaves the disabled slot in place.
    const CtlRun asked = Sim({"button", "reset", "3"});
    EXPECT_EQ(asked.exit_code, 2);
    EXPECT_NE(asked.err.find("Restore the default function of"), std::string::npos) << asked.err;
    EXPECT_EQ(SlotOf(PayloadOf(0x09), 3), (Slot{0x60, 0x00, 0x00}));

    // Resetting one button touches only that button, so key 4 keeps its disabled slot.
    const json one = SimJson({"button", "reset", "rear-side-button", "--yes"});
    EXPECT_TRUE(one["button"]["default"]);
    EXPECT_EQ(SlotOf(PayloadOf(0x09), 3), factory_back);
    EXPECT_EQ(SlotOf(PayloadOf(0x09), 4), (Slot{0x60, 0x00, 0x00}));

    // The primary button can always be given its default back.
    EXPECT_EQ(Sim({"button", "reset", "0", "--yes"}).exit_code, 0);

    // --all with --yes restores every button, including key 4, which was left disabled above.
    const json all = SimJson({"button", "reset", "--all", "--yes"});
    for (const json& button : all["buttons"]) {
        EXPECT_TRUE(button["default"]) << button["key_code"];
    }
    EXPECT_EQ(SlotOf(PayloadOf(0x09), 4), factory_forward);
    // Naming one button together with --all is refused with exit 2.
    EXPECT_EQ(Sim({"button", "reset", "3", "--all"}).exit_code, 2);
}

// A button that plays a macro gets its default function back when the macro
// is deleted, on the mouse as well.
TEST_F(CtlTest, DeletingAMacroGivesItsButtonTheDefaultBack) {
    const Slot factory_back = SlotOf(PayloadOf(0x09), 3);
    // A file holding one macro with two record items, written with CRLF line ends.
    const std::filesystem::path file = home.path() / "tap.xml";
    std::ofstream(file, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>\r\n"
           "<macro_item macro_name=\"Tap\" macro_type=\"0\" play_times=\"1\" delay_type=\"1\" "
           "delay_time=\"0\">\r\n<record_item>\r\n"
           "<item desc=\"A\" index=\"0\" type=\"2\" value=\"65\" timestamp=\"20\"/>\r\n"
           "<item desc=\"A\" index=\"1\" type=\"3\" value=\"65\" timestamp=\"20\"/>\r\n"
           "</record_item>\r\n</macro_item>\r\n</macro>\r\n";
    const json imported = SimJson({"macro", "import", file.string()});
    ASSERT_EQ(imported["imported"].size(), 1u);
    // The import reports the new macro's id as a number, which is turned into the text the next
    // commands take.
    const std::string id = std::to_string(int(imported["imported"][0]));
    ASSERT_EQ(SimJson({"button", "set", "3", "macro", id})["result"], "acknowledged");
    // Sets up the state the deletion must undo: the macro slot on key 3, and a macro held by the
    // simulated mouse under 3.
    ASSERT_EQ(SlotOf(PayloadOf(0x09), 3), (Slot{0x90, 0x23, 0x01}));
    ASSERT_TRUE(Mouse().macros.contains(3));

    // Deleting the macro must both write key 3's factory slot back to the mouse and mark the
    // button default again in the list.
    const json deleted = SimJson({"macro", "delete", id});
    EXPECT_EQ(deleted["result"], "acknowledged");
    EXPECT_EQ(SlotOf(PayloadOf(0x09), 3), factory_back);
    EXPECT_TRUE(SimJson({"button", "list"})["buttons"][3]["default"]);
    EXPECT_EQ(Sim({"macro", "delete", id}).exit_code, 2);  // gone: the id names no macro
}

}  // namespace
}  // namespace mousedeck::ctl::test
