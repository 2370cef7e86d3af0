/*
 * Tests the macro commands: making, editing and setting macros from shell words, the records
 * stored and how show renders them, and the frames sent when a macro is bound to a button.
 * CtlMacroTest adds three helpers. Table runs a list of commands in order against one simulated
 * mouse, so each case sees the state left by earlier ones. MacroTraffic picks macro and button
 * reports out of the traffic log. WriteFile puts macro XML under home. Since MacroTraffic drains
 * the log as it reads it, calling it just before a command isolates that command's reports.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ctl_fixture.h"

namespace mousedeck::ctl::test {
namespace {

using nlohmann::json;

struct Expect {
    Words words;
    int exit_code;
    std::string fragment;  // in standard output, or standard error when the run fails
};

class CtlMacroTest : public CtlTest {
protected:
    // The cases share one mouse, so ids made by early cases are the ones later cases edit. The
    // fragment may appear in either stream, because output and error are joined.
    void Table(const std::vector<Expect>& cases) {
        for (const Expect& c : cases) {
            const CtlRun run = Sim(c.words);
            EXPECT_EQ(run.exit_code, c.exit_code) << testing::PrintToString(c.words) << "\n"
                                                  << run.out << run.err;
            EXPECT_NE((run.out + run.err).find(c.fragment), std::string::npos)
                << testing::PrintToString(c.words) << "\n"
                << run.out << run.err;
        }
    }

    // The 0x08 (macro data) and 0x09 (button functions) reports written
    // since the last call.
    std::vector<Bytes> MacroTraffic() {
        std::vector<Bytes> frames;
        for (Bytes& write : TakeWrites()) {
            // The length check comes before reading byte 1, so a short write is skipped rather
            // than read past its end.
            if (write.size() > 1 && (write[1] == 0x08 || write[1] == 0x09)) {
                frames.push_back(std::move(write));
            }
        }
        return frames;
    }

    // Opening truncates any earlier file of that name.
    std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
        const std::filesystem::path file = home.path() / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
};

// For example, Repeated({"macro", "new", "Long"}, "a", 51) appends 51 copies of "a".
Words Repeated(Words words, const std::string& word, int times) {
    for (int k = 0; k < times; ++k) {
        words.push_back(word);
    }
    return words;
}

TEST_F(CtlMacroTest, MakingEditingAndSettingMacrosFromTheShell) {
    // In the limit cases, 51 copies of "a" are each a press and a release, so they make 102
    // events, one over 101. In the same way, 201 delays of t5 make 201 records, one over 200. The
    // ids follow creation order: Tap 1, Empty 2, Dashes 3, One 4.
    Table({
        {{"macro", "list"}, 0, "No macros; make one with 'macro new <name>'"},
        {{"macro", "new", "Tap", "+a", "t50", "-a"}, 0, "made macro 1 Tap"},
        {{"macro", "new", "Empty"}, 0, "made macro 2 Empty"},
        {{"macro", "list"}, 0, "1  Tap  (3 records)"},
        // one dash after 'new' is a release, not an option
        {{"macro", "new", "Dashes", "+h", "-h", "+y", "-y"}, 0, "4 records, 4 key and button events"},
        {{"macro", "edit", "2", "+ctrl", "c", "-ctrl", "+lb", "50ms", "-lb"}, 0, "macro 2: 7 records"},
        {{"macro", "set", "1", "play", "7"}, 0, "macro 1: play 7 times, delay when recording recorded"},
        {{"macro", "set", "1", "play", "once"}, 0, "play once"},
        {{"macro", "set", "1", "play", "mode1"}, 0, "play mode 1 (Repeat while held)"},
        {{"macro", "set", "1", "play", "mode2"}, 0, "play mode 2 (Press to start, press again to stop)"},
        {{"macro", "set", "1", "delay", "fixed", "25"}, 0, "delay when recording fixed 25 ms"},
        {{"macro", "set", "1", "delay", "none"}, 0, "delay when recording none"},
        {{"macro", "set", "1", "play", "999"}, 0, "play 999 times"},
        {{"macro", "new", "One", "+f5"}, 0, "macro 4: 1 record, 1 key and button event"},
        // refusals
        {{"macro", "new", "", "a"}, 2, "a macro name cannot be empty"},
        {{"macro", "new", "Bad", "a", "+nokey"}, 2, "'+nokey': names no key, button or delay"},
        {{"macro", "new", "Bad", "t0"}, 2, "'t0': a delay is 1-10000 ms"},
        {{"macro", "new", "Bad", "10001ms"}, 2, "a delay is 1-10000 ms"},
        {Repeated({"macro", "new", "Long"}, "a", 51), 2,
         "the mouse takes at most 101 key and button events in a macro; these words make 102"},
        {Repeated({"macro", "new", "Long"}, "t5", 201), 2, "a macro holds at most 200 records"},
        {{"macro", "edit", "2"}, 2, "macro takes list, show <id>, new <name> [<event>...]"},
        {{"macro", "edit", "x", "a"}, 2, "macro id 'x' is not a number"},
        {{"macro", "edit", "99", "a"}, 2, "no macro has id 99"},
        {{"macro", "set", "99", "play", "once"}, 2, "no macro has id 99"},
        {{"macro", "set", "1", "play", "0"}, 2, "a play count is 1-999 for this mouse, not 0"},
        {{"macro", "set", "1", "play", "1000"}, 2, "a play count is 1-999 for this mouse, not 1000"},
        {{"macro", "set", "1", "play", "twice"}, 2, "play takes once, a count, mode1"},
        {{"macro", "set", "1", "delay", "fixed", "10001"}, 2, "a fixed delay is 1-10000 ms, not 10001"},
        {{"macro", "set", "1", "delay", "fixed"}, 2, "delay takes none, recorded or fixed <ms>"},
        {{"macro", "set", "1", "speed", "2"}, 2, "a macro setting is play"},
        {{"macro", "set", "1", "play"}, 2, "macro takes list"},
        // nothing refused was stored
        {{"macro", "list"}, 0, "3  Dashes  (4 records)"},
    });
    // The four macros are Tap, Empty, Dashes and One; every refused "Bad" and "Long" left nothing
    // behind.
    EXPECT_EQ(SimJson({"macro", "list"})["macros"].size(), 4u);
    // Macro 1 keeps the last settings the table gave it: play 999 and delay none.
    const json tap = SimJson({"macro", "show", "1"});
    EXPECT_EQ(tap["play_type"], 0);
    EXPECT_EQ(tap["play_times"], 999);
    EXPECT_EQ(tap["delay_type"], 0);
    EXPECT_EQ(tap["delay_time"], 0);
}

// The records are those the window stores: kinds, virtual-key codes and
// masks, the shown text, consecutive timestamps (a pair's press and release
// sharing one), indices from 0. `show` names them in words and keeps the
// timestamp for --json.
TEST_F(CtlMacroTest, RecordsAreThoseTheWindowStoresAndShowNamesThemInWords) {
    // The words cover every form: "+a" presses, "t50" and "120ms" are delays, "-a" and "-back"
    // release, and "lb" on its own gives a press and a release.
    ASSERT_EQ(Sim({"macro", "new", "Mixed", "+a", "t50", "-a", "+rshift", "lb", "-back", "120ms"}).exit_code,
              0);
    const json doc = SimJson({"macro", "show", "1"});
    struct Record {
        int type;
        int value;
        std::string desc;
        int timestamp_step;  // above the first record's
        std::string event;
    };
    const std::vector<Record> expected = {
        {2, 0x41, "↓  A", 0, "press A"},
        {1, 50, "50 ms", 1, "delay 50 ms"},
        {3, 0x41, "↑  A", 2, "release A"},
        {2, 0xA1, "↓  RShift", 3, "press RShift"},
        {4, 1, "↓  LB", 4, "press mouse LB"},
        {5, 1, "↑  LB", 4, "release mouse LB"},
        {5, 8, "↑  Backward", 5, "release mouse Backward"},
        {1, 120, "120 ms", 6, "delay 120 ms"},
    };
    const json& records = doc["records"];
    ASSERT_EQ(records.size(), expected.size()) << doc.dump();
    // Timestamps are compared relative to the first, so the check does not depend on the clock
    // value the program starts from.
    const int first = records[0]["timestamp"];
    EXPECT_GT(first, 0);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(records[k]["index"], static_cast<int>(k));
        EXPECT_EQ(records[k]["type"], expected[k].type) << k;
        EXPECT_EQ(records[k]["value"], expected[k].value) << k;
        EXPECT_EQ(records[k]["desc"], expected[k].desc) << k;
        // The press and release from the single word "lb" share step 4, so the steps run 0 to 6
        // over eight records.
        EXPECT_EQ(records[k]["timestamp"], first + expected[k].timestamp_step) << k;
        EXPECT_EQ(records[k]["event"], expected[k].event) << k;
    }
    EXPECT_EQ(doc["play"], "once");
    EXPECT_EQ(doc["delay"], "recorded");

    const CtlRun shown = Sim({"macro", "show", "1"});
    ASSERT_EQ(shown.exit_code, 0);
    for (const char* line :
         {"1  Mixed", "play: once", "delay when recording: recorded", "  0  press A", "  1  delay 50 ms",
          "  2  release A", "  3  press RShift", "  5  release mouse LB", "  7  delay 120 ms",
          "as words: +a t50 -a +rshift +lb -lb -back t120"}) {
        EXPECT_NE(shown.out.find(line), std::string::npos) << line << "\n" << shown.out;
    }
    // The first timestamp must not appear anywhere in the plain output, since timestamps are only
    // in the JSON.
    EXPECT_EQ(shown.out.find(std::to_string(first)), std::string::npos)
        << shown.out;                                                    // timestamps: JSON only
    EXPECT_EQ(shown.out.find("type "), std::string::npos) << shown.out;  // kinds in words

    // The shown words make the same macro again.
    ASSERT_EQ(
        Sim({"macro", "edit", "1", "+a", "t50", "-a", "+rshift", "+lb", "-lb", "-back", "t120"}).exit_code,
        0);
    // The macro rebuilt from the shown words must match in type, value and desc. Timestamps are
    // new and are not compared.
    const json again = SimJson({"macro", "show", "1"});
    ASSERT_EQ(again["records"].size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(again["records"][k]["type"], expected[k].type) << k;
        EXPECT_EQ(again["records"][k]["value"], expected[k].value) << k;
        EXPECT_EQ(again["records"][k]["desc"], expected[k].desc) << k;
    }
}

// A macro made from words and one read from a file with the same records
// and play count reach the mouse as the same frames.
TEST_F(CtlMacroTest, AMacroFromWordsSendsTheFramesOfTheSameMacroFromAFile) {
    // Six events and two delays are made: lctrl pressed, a 30 ms delay, c tapped, a 20 ms delay,
    // lctrl released, then lb tapped.
    ASSERT_EQ(Sim({"macro", "new", "Words", "+lctrl", "t30", "c", "t20", "-lctrl", "+lb", "-lb"}).exit_code,
              0);
    ASSERT_EQ(Sim({"macro", "set", "1", "play", "3"}).exit_code, 0);
    const std::filesystem::path file =
        WriteFile("same.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>\r\n"
                  "<macroinfo macro_name=\"File\" macro_type=\"0\" play_times=\"3\" delay_type=\"1\" "
                  "delay_time=\"0\"/>\r\n"
                  "<macroitems>\r\n"
                  "<item desc=\"x\" index=\"0\" type=\"2\" value=\"162\" timestamp=\"1\"/>\r\n"
                  "<item desc=\"x\" index=\"1\" type=\"1\" value=\"30\" timestamp=\"2\"/>\r\n"
                  "<item desc=\"x\" index=\"2\" type=\"2\" value=\"67\" timestamp=\"3\"/>\r\n"
                  "<item desc=\"x\" index=\"3\" type=\"3\" value=\"67\" timestamp=\"3\"/>\r\n"
                  "<item desc=\"x\" index=\"4\" type=\"1\" value=\"20\" timestamp=\"4\"/>\r\n"
                  "<item desc=\"x\" index=\"5\" type=\"3\" value=\"162\" timestamp=\"5\"/>\r\n"
                  "<item desc=\"x\" index=\"6\" type=\"4\" value=\"1\" timestamp=\"6\"/>\r\n"
                  "<item desc=\"x\" index=\"7\" type=\"5\" value=\"1\" timestamp=\"7\"/>\r\n"
                  "</macroitems>\r\n</macro>\r\n");
    // Format a holds one macro, and it becomes id 2 after the macro made from words.
    const json imported = SimJson({"macro", "import", file.string(), "--format", "a"});
    ASSERT_EQ(imported["imported"], json::array({2}));
    // Drains the import's traffic so that the next drain holds only the binding's reports.
    MacroTraffic();

    ASSERT_EQ(SimJson({"button", "set", "3", "macro", "1"})["result"], "acknowledged");
    const std::vector<Bytes> from_words = MacroTraffic();
    // The event stream the mouse now stores for button 3 comes from the macro made from words.
    const std::vector<uint8_t> stream_from_words = Mouse().macros.at(3);
    // Binding macro 2 to the same button replaces macro 1 there, and its reports are compared with
    // those of macro 1.
    ASSERT_EQ(SimJson({"button", "set", "3", "macro", "2"})["result"], "acknowledged");
    const std::vector<Bytes> from_file = MacroTraffic();

    ASSERT_FALSE(from_words.empty());
    // Binding sends the macro in exactly one 0x08 report.
    EXPECT_EQ(
        std::count_if(from_words.begin(), from_words.end(), [](const Bytes& b) { return b[1] == 0x08; }), 1);
    // Equal frames show that the names, desc texts and timestamps, which differ between the two
    // macros, never reach the mouse.
    EXPECT_EQ(from_words, from_file);
    EXPECT_EQ(Mouse().macros.at(3), stream_from_words);
    // six events of four bytes: Ctrl (modifier) press, C press and release, Ctrl release, LB press and
    // release
    EXPECT_EQ(stream_from_words.size(), 6u * 4);
}

// Events and play settings of a bound macro go to the mouse at once.
TEST_F(CtlMacroTest, ChangingABoundMacroSendsItAgain) {
    // A bare "a" is a press and a release.
    ASSERT_EQ(Sim({"macro", "new", "Bound", "a"}).exit_code, 0);
    ASSERT_EQ(SimJson({"button", "set", "3", "macro", "1"})["result"], "acknowledged");
    const std::vector<uint8_t> before = Mouse().macros.at(3);
    // Drains the binding's traffic, so that the check after the edit sees only what the edit sent.
    MacroTraffic();

    // The words "b" and "c" each give a press and a release. "t40" adds no event, which gives the
    // 16 bytes checked below.
    const json edited = SimJson({"macro", "edit", "1", "b", "t40", "c"});
    EXPECT_EQ(edited["result"], "acknowledged");
    EXPECT_FALSE(MacroTraffic().empty());
    const std::vector<uint8_t> after = Mouse().macros.at(3);
    EXPECT_NE(after, before);
    EXPECT_EQ(after.size(), 4u * 4);  // four events of four bytes

    const json set = SimJson({"macro", "set", "1", "play", "5"});
    EXPECT_EQ(set["result"], "acknowledged");
    // Bytes 9 to 11 are button 3's slot, since 3 × 3 = 9, checked after the play count was set to
    // 5.
    const sim::Payload slots = PayloadOf(0x09);
    EXPECT_EQ(slots[9], 0x90);
    EXPECT_EQ(slots[10], 0x23);
    EXPECT_EQ(slots[11], 0x05);

    // The delay mode is for recording only: nothing is sent.
    MacroTraffic();
    // The result is "done" rather than "acknowledged", because no report went to the mouse.
    EXPECT_EQ(SimJson({"macro", "set", "1", "delay", "fixed", "10"})["result"], "done");
    EXPECT_TRUE(MacroTraffic().empty());
}

}  // namespace
}  // namespace mousedeck::ctl::test
