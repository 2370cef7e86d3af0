/*
 * Runs the mousedeckctl command line through the CtlTest fixture and checks its help text, usage
 * errors, JSON output and start-up failure. Each run gives back an exit code and the captured out
 * and err text, and the checks work on those three. The help test walks every command name through
 * both the global help and the command's own --help. The usage test expects exit code 2, an empty
 * standard output and the accepted forms on standard error. The last test points XDG_DATA_HOME at
 * a plain file before running.
 */
#include "ctl_fixture.h"

#include <filesystem>
#include <fstream>

namespace mousedeck::ctl::test {
namespace {

using nlohmann::json;

TEST_F(CtlTest, HelpNamesEveryCommandAndEachCommandHasItsOwn) {
    const CtlRun program = Run({"--help"});
    EXPECT_EQ(program.exit_code, 0);
    for (const char* command :
         {"devices", "show", "set", "reset", "lighting", "button", "profile", "monitor", "sim"}) {
        // Each command must appear in the global help indented by two spaces, so the same word
        // turning up inside some other sentence does not count.
        EXPECT_NE(program.out.find(std::string("  ") + command), std::string::npos) << command;
        const CtlRun own = Run({command, "--help"});
        EXPECT_EQ(own.exit_code, 0) << command;
        EXPECT_TRUE(own.out.starts_with("Usage: mousedeckctl")) << own.out;
        const std::string first_line = own.out.substr(0, own.out.find('\n'));
        // Padding the first line with a trailing space and searching for the name between spaces
        // makes the command a whole word of the usage line. For "set", "Usage: mousedeckctl set
        // <...>" matches, but a line naming only "reset" does not, because " set " needs a space
        // before the s.
        EXPECT_NE((first_line + " ").find(std::string(" ") + command + " "), std::string::npos) << first_line;
    }
    const CtlRun version = Run({"--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_TRUE(version.out.starts_with("mousedeckctl ")) << version.out;
    const CtlRun set = Run({"help", "set"});
    // The help command and the command's own --help must print identical text.
    EXPECT_EQ(set.out, Run({"set", "--help"}).out);
    EXPECT_NE(set.out.find("report-rate <125|250|500|1000|2000|4000|8000>"), std::string::npos);
}

TEST_F(CtlTest, UsageErrorsEndWithExitTwoAndSayWhatIsAccepted) {
    const std::vector<std::pair<Words, std::string>> cases = {
        {{}, "a command is needed"},
        {{"frobnicate"}, "unknown command"},
        {{"--verbose", "show"}, "unknown option"},
        {{"--simulate=abc", "show"}, "device type"},
        {{"--simulate=999", "show"}, "101"},
        {{"show", "everything"}, "no arguments"},
        {{"devices", "--slot", "2"}, "no --slot"},
        {{"set", "dpi", "--all", "1", "400"}, "no --all"},
        {{"set"}, "report-rate"},
        {{"set", "dpi", "1"}, "<stage 1-6> <value>"},
        {{"lighting", "colour"}, "one value"},
        {{"lighting", "colour", "#123456", "--slot"}, "needs a value"},
        {{"reset", "everything"}, "dpi, report-rate"},
        {{"button"}, "list, set"},
    };
    for (const auto& [words, accepted] : cases) {
        // Every case except two gets --simulate put in front of its words: the empty case tests a
        // bare call, and the cases that already begin with a --simulate option test that option's
        // own parsing.
        Words all{"--simulate"};
        all.insert(all.end(), words.begin(), words.end());
        SCOPED_TRACE(words.empty() ? "" : words.front());
        const CtlRun run = Run(words.empty() || words.front().starts_with("--simulate") ? words : all);
        EXPECT_EQ(run.exit_code, 2);
        // A usage error writes nothing to standard output.
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_NE(run.err.find(accepted), std::string::npos) << run.err;
    }
}

TEST_F(CtlTest, JsonOutputIsOneDocumentAlsoForErrors) {
    // Sleep 7 is not one of the accepted values, so the single JSON document carries result
    // "usage", exit code 2 and an error that lists the accepted values.
    const json error = SimJson({"set", "sleep", "7"}, 2);
    EXPECT_EQ(error["result"], "usage");
    EXPECT_EQ(error["exit_code"], 2);
    EXPECT_NE(error["error"].get<std::string>().find("1|2|5"), std::string::npos);

    const json done = SimJson({"set", "sleep", "5"});
    EXPECT_EQ(done["command"], "set");
    EXPECT_EQ(done["exit_code"], 0);
    EXPECT_TRUE(done["acknowledged"]);
    // A successful run leaves the error key out entirely rather than setting it to an empty value.
    EXPECT_FALSE(done.contains("error"));
}

// Settings and changes live in the data folder: without one that can be
// written, a command must not look like it ran against an empty mouse.
TEST_F(CtlTest, AnUnusableDataFolderEndsAtStartAndNamesTheFolderAndTheReason) {
    // A plain file stands where the data folder is expected, so the folder cannot be used, and the
    // error must carry the system's "Not a directory" message.
    const std::filesystem::path blocker = home / "blocker";
    { std::ofstream(blocker) << "a file, not a folder"; }
    environment["XDG_DATA_HOME"] = blocker.string();
    for (const Words& words : {Words{"show"}, Words{"set", "debounce", "4"}}) {
        const CtlRun run = Sim(words);
        EXPECT_EQ(run.exit_code, 4) << words[0];  // the machine's failure, not a missing mouse
        EXPECT_NE(run.err.find("cannot use the data folder " + blocker.string()), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("Not a directory"), std::string::npos) << run.err;
        // No "Profile" in the output shows that show printed no settings before failing.
        EXPECT_EQ(run.out.find("Profile"), std::string::npos) << run.out;
    }
}

}  // namespace
}  // namespace mousedeck::ctl::test
