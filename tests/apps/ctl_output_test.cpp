// What mousedeckctl prints for a person at a terminal and for a program
// reading --json: aligned columns, refusals with their words, one version,
// no battery where there is none.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "base/display_width.h"
#include "ctl_fixture.h"

namespace mousedeck::ctl::test {
namespace {

using nlohmann::json;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Writes a macro file of one key press, named `name`.
std::string WriteMacroFile(const std::filesystem::path& file, const std::string& name) {
    std::ofstream(file, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>\r\n"
           "<macro_item macro_name=\"" +
               name +
               "\" macro_type=\"0\" play_times=\"1\" delay_type=\"1\" "
               "delay_time=\"0\">\r\n<record_item>\r\n"
               "<item desc=\"A\" index=\"0\" type=\"2\" value=\"65\" timestamp=\"20\"/>\r\n"
               "<item desc=\"A\" index=\"1\" type=\"3\" value=\"65\" timestamp=\"20\"/>\r\n"
               "</record_item>\r\n</macro_item>\r\n</macro>\r\n";
    return file.string();
}

// Every button line starts its function, and its words, in one terminal
// column, whatever the names are written in.
TEST_F(CtlTest, ButtonListAlignsColumnsByTerminalWidth) {
    const std::string file = WriteMacroFile(home / "spin.xml", "\u21bb \u8fde\u53d1");
    for (const std::string locale : {"C", "zh_CN.UTF-8"}) {
        SCOPED_TRACE(locale);
        // The language is chosen at a user's first run: one user per locale.
        environment["LC_ALL"] = locale;
        environment["XDG_CONFIG_HOME"] = (home / ("config-" + locale)).string();
        environment["XDG_DATA_HOME"] = (home / ("data-" + locale)).string();
        const json imported = SimJson({"macro", "import", file});
        ASSERT_EQ(imported["imported"].size(), 1u);
        const std::string id = std::to_string(int(imported["imported"][0]));
        ASSERT_EQ(Sim({"button", "set", "3", "macro", id}).exit_code, 0);

        const json rows = SimJson({"button", "list"})["buttons"];
        const CtlRun run = Sim({"button", "list"});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        std::set<std::size_t> function_columns;
        std::set<std::size_t> words_columns;
        for (const json& row : rows) {
            const std::string head = "  " + std::to_string(int(row["key_code"])) + "  ";
            const auto line = std::find_if(lines.begin(), lines.end(),
                                           [&](const std::string& l) { return l.starts_with(head); });
            ASSERT_NE(line, lines.end()) << head << "\n" << run.out;
            const std::string function = row["function"];
            const std::size_t at = line->find(function, head.size() + row["name"].get<std::string>().size());
            ASSERT_NE(at, std::string::npos) << *line;
            function_columns.insert(base::DisplayWidth(line->substr(0, at)));
            if (!row["words"].get<std::string>().empty()) {
                const std::size_t bracket = line->find('[', at + function.size());
                ASSERT_NE(bracket, std::string::npos) << *line;
                words_columns.insert(base::DisplayWidth(line->substr(0, bracket)));
            }
        }
        EXPECT_EQ(function_columns.size(), 1u) << run.out;
        EXPECT_EQ(words_columns.size(), 1u) << run.out;
    }
}

// A refusal the GUI shows in a message box carries its words in --json,
// not only the numbers of its language texts.
TEST_F(CtlTest, JsonRefusalsCarryTitleAndMessage) {
    struct Case {
        Words words;
        int exit_code;
        int title_text;
        int message_text;
    };
    const std::vector<Case> cases = {
        {{"button", "set", "0", "key", "a"}, 2, 177, 175},  // the primary button keeps its function
        {{"button", "reset", "--all"}, 2, 0, 170},          // a question without --yes
        {{"reset"}, 2, 0, 0},                               // the factory reset question
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back());
        const json doc = SimJson(c.words, c.exit_code);
        ASSERT_TRUE(doc.contains("refusal")) << doc.dump();
        const json& refusal = doc["refusal"];
        if (c.message_text != 0) {
            EXPECT_EQ(refusal["message_text"], c.message_text);
        }
        if (c.title_text != 0) {
            EXPECT_EQ(refusal["title_text"], c.title_text);
        }
        EXPECT_EQ(refusal["title"], LanguageText(1033, refusal["title_text"]));
        EXPECT_EQ(refusal["message"], LanguageText(1033, refusal["message_text"]));
        EXPECT_FALSE(refusal["message"].get<std::string>().empty());
        EXPECT_NE(doc["error"].get<std::string>().find(refusal["message"].get<std::string>()),
                  std::string::npos);
    }
}

// The application version is one: the program's, the one the update check
// compares, and the demo's.
TEST_F(CtlTest, EveryProgramSaysTheSameApplicationVersion) {
    const CtlRun version = Run({"--version"});
    ASSERT_EQ(version.exit_code, 0);
    ASSERT_TRUE(version.out.starts_with("mousedeckctl ")) << version.out;
    const std::string number = version.out.substr(13, version.out.find('\n') - 13);

    // No update server answers here (exit 1), but the document names the
    // running version all the same.
    const json check = SimJson({"update", "check"}, 1);
    EXPECT_EQ(check["version"], number);

    const ChildResult demo =
        RunChild(mousedeck::test::ExecutableFolder() / "mousedeck-demo", {}, environment);
    ASSERT_EQ(demo.exit_code, 0) << demo.err;
    EXPECT_NE(demo.out.find("v" + number + "\n"), std::string::npos) << demo.out;
}

// A product that has only a cable runs on the cable's power: no battery in
// any of its outputs.
TEST_F(CtlTest, CableOnlyProductShowsNoBattery) {
    struct Case {
        int device_type;
        Words words;
        int exit_code;
        bool battery;  // "battery" appears in the output
    };
    const std::vector<Case> cases = {
        {kC2, {"devices"}, 0, false}, {kC2, {"--json", "devices"}, 0, false},
        {kC2, {"sim"}, 0, false},     {kC2, {"--json", "sim"}, 0, false},
        {kW1, {"devices"}, 0, true},  {kW1, {"--json", "devices"}, 0, true},
        {kW1, {"sim"}, 0, true},      {kW1, {"--json", "sim"}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.device_type) + " " + c.words.front());
        const CtlRun run = Sim(c.words, c.device_type);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
        EXPECT_EQ(run.out.find("battery") != std::string::npos, c.battery) << run.out;
    }
    const CtlRun refused = Sim({"sim", "battery", "50"}, kC2);
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_NE(refused.err.find("has no battery"), std::string::npos) << refused.err;
}

// The JSON objects a monitor printed, one a line.
std::vector<json> MonitorObjects(const std::string& out) {
    std::vector<json> objects;
    for (const std::string& line : Lines(out)) {
        objects.push_back(json::parse(line, nullptr, false));
        EXPECT_FALSE(objects.back().is_discarded()) << line;
    }
    return objects;
}

std::vector<int> BatteryLevels(const std::vector<json>& objects) {
    std::vector<int> levels;
    for (const json& object : objects) {
        if (object.value("event", "") == "battery") {
            levels.push_back(object["percent"]);
        }
    }
    return levels;
}

class CtlMonitorTest : public CtlTest {
protected:
    std::unique_ptr<ChildProcess> StartMonitor() {
        auto monitor = std::make_unique<ChildProcess>(
            mousedeck::test::ExecutableFolder() / "mousedeckctl",
            Words{"--simulate", "--json", "monitor", "--seconds", "90"}, environment);
        EXPECT_TRUE(monitor->WaitForOutput("\"event\":\"start\"", std::chrono::seconds(30)));
        return monitor;
    }
    static std::vector<json> Stop(ChildProcess& monitor) {
        monitor.Signal(SIGTERM);
        const ChildResult result = monitor.Finish(std::chrono::seconds(20));
        EXPECT_EQ(result.exit_code, 0) << result.err;
        return MonitorObjects(result.out);
    }
};

// After the receiver is pulled and put back, the monitor prints the level
// the mouse reports now, not first the one it had before.
TEST_F(CtlMonitorTest, ReplugPrintsOnlyTheFreshBatteryLevel) {
    ASSERT_EQ(Sim({"sim", "cable", "unplug"}).exit_code, 0);
    auto monitor = StartMonitor();
    struct Step {
        Words words;
        std::string awaited;  // monitor output that shows the step arrived
    };
    const std::vector<Step> steps = {
        {{"sim", "battery", "35"}, "\"percent\":35"},
        {{"sim", "receiver", "unplug"}, "\"connection\":\"none\""},
        {{"sim", "battery", "60"}, ""},  // unplugged: nothing reaches the host
        {{"sim", "receiver", "plug"}, "\"percent\":60"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.words[1]);
        ASSERT_EQ(Sim(step.words).exit_code, 0);
        if (!step.awaited.empty()) {
            EXPECT_TRUE(monitor->WaitForOutput(step.awaited, std::chrono::seconds(20)));
        }
    }
    EXPECT_EQ(BatteryLevels(Stop(*monitor)), (std::vector<int>{35, 60}));
}

// Every running monitor sees every report, not only the first to look.
TEST_F(CtlMonitorTest, TwoMonitorsBothSeeEveryReport) {
    ASSERT_EQ(Sim({"sim", "cable", "unplug"}).exit_code, 0);
    auto first = StartMonitor();
    auto second = StartMonitor();
    struct Step {
        Words words;
        std::string event;  // what each monitor prints for it
    };
    const std::vector<Step> steps = {
        {{"sim", "press-dpi"}, "\"event\":\"dpi_stage\""},
        {{"sim", "battery", "42"}, "\"percent\":42"},
        {{"sim", "mouse", "off"}, "\"event\":\"mouse_lost\""},
        {{"sim", "mouse", "on"}, "\"event\":\"mouse_back\""},
        {{"sim", "battery", "17"}, "\"percent\":17"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.words[1]);
        ASSERT_EQ(Sim(step.words).exit_code, 0);
        EXPECT_TRUE(first->WaitForOutput(step.event, std::chrono::seconds(20)));
        EXPECT_TRUE(second->WaitForOutput(step.event, std::chrono::seconds(20)));
    }
    const std::vector<json> seen_first = Stop(*first);
    const std::vector<json> seen_second = Stop(*second);
    EXPECT_EQ(BatteryLevels(seen_first), (std::vector<int>{42, 17}));
    EXPECT_EQ(BatteryLevels(seen_second), (std::vector<int>{42, 17}));
}

}  // namespace
}  // namespace mousedeck::ctl::test
