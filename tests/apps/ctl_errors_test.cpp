/*
 * Tests how the control program refuses bad input: unknown macro ids, unreadable or wrong-kind
 * files, a dash for standard input or output, bad profile names, control characters in printed
 * text, the reset question, message wording, and firmware files that cannot be an image.
 * CtlErrorsTest adds ExpectEach on top of the CtlTest fixture. Each test builds its files under
 * home.path() and runs a table of Expected cases through ExpectEach. It then checks that the
 * refusals left the stored macros, the target file or the mouse unchanged. The fixture's
 * standard_input field sets what later runs read.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ctl_fixture.h"

namespace mousedeck::ctl::test {
namespace {

using nlohmann::json;

// Binary mode writes the bytes as given, with no line-end translation. The stream is a temporary,
// so the file is flushed and closed at the end of the statement, before any run reads it.
void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// A command, how it must end, and a fragment its message must hold.
struct Expected {
    Words words;
    // An empty fragment is found at position 0 of any text, so a case with one checks only the
    // exit code.
    int exit_code = 0;
    std::string fragment;
};

class CtlErrorsTest : public CtlTest {
protected:
    // Runs each case against the simulated mouse: its exit code, and its
    // fragment in standard error (standard output for exit 0); `also` in
    // every refusal's message.
    void ExpectEach(const std::vector<Expected>& cases, const std::string& also = {}) {
        for (const Expected& expected : cases) {
            // The words joined with trailing spaces; used only in the failure trace.
            std::string shown;
            for (const std::string& word : expected.words) {
                shown += word + " ";
            }
            SCOPED_TRACE(shown);
            const CtlRun result = Sim(expected.words);
            EXPECT_EQ(result.exit_code, expected.exit_code) << result.out << result.err;
            // Exit 0 is checked against standard output, and any other exit code against standard
            // error.
            const std::string& where = expected.exit_code == 0 ? result.out : result.err;
            EXPECT_NE(where.find(expected.fragment), std::string::npos) << where;
            // `also` is checked only for refusals, and only in standard error.
            if (!also.empty() && expected.exit_code != 0) {
                EXPECT_NE(result.err.find(also), std::string::npos) << result.err;
            }
        }
    }
};

// Exit 1 is kept for "stored, but the mouse did not take it": an id that
// names nothing is the user's mistake (2).
TEST_F(CtlErrorsTest, AMacroIdThatNamesNoMacroIsAUsageError) {
    const std::filesystem::path out = home.path() / "one.xml";
    const std::vector<Expected> cases = {
        {{"macro", "show", "99"}, 2, "no macro has id 99"},
        {{"macro", "rename", "99", "x"}, 2, "no macro has id 99"},
        {{"macro", "delete", "99"}, 2, "no macro has id 99"},
        {{"macro", "export", out.string(), "--macro", "99"}, 2, "no macro has id 99"},
        {{"macro", "list"}, 0, ""},
    };
    ExpectEach(cases);
    // None of the refused commands may create the export file, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(out));
}

// Each file error names the file and the system's own reason.
TEST_F(CtlErrorsTest, FileErrorsNameTheFileAndTheReason) {
    const std::filesystem::path missing = home.path() / "missing.xml";
    const std::filesystem::path folder = home.path() / "folder.xml";
    std::filesystem::create_directory(folder);
    const std::filesystem::path huge = home.path() / "huge.xml";
    { std::ofstream(huge) << "<profile/>"; }
    // Only a few bytes are written, then the file is stretched to 17 MiB, which is past the 16 MiB
    // limit, so size alone is what refuses it.
    std::filesystem::resize_file(huge, 17 * 1024 * 1024);
    const std::filesystem::path notes = home.path() / "notes.txt";
    WriteAll(notes, "not XML at all\n");
    const std::filesystem::path profile = home.path() / "profile.xml";
    // A profile file, handed to macro import as the wrong kind of file.
    WriteAll(profile, "<profile><profileinfo name=\"x\"/></profile>");
    const std::filesystem::path macros_b = home.path() / "macros.xml";
    // A macro file, handed to profile import as the wrong kind. With --format a, macro import
    // reports that it holds no macro.
    WriteAll(macros_b, "<macro><macro_item macro_name=\"m\"/></macro>");
    // The parent folder does not exist, so both exports fail when opening the file.
    const std::string nowhere = (home.path() / "no-folder" / "out.xml").string();
    const std::vector<Expected> cases = {
        {{"profile", "import", missing.string()}, 2, missing.string() + ": No such file or directory"},
        {{"profile", "import", folder.string()}, 2, folder.string() + ": Is a directory"},
        {{"profile", "import", huge.string()}, 2, huge.string() + ": it is larger than 16 MiB"},
        {{"profile", "import", notes.string()}, 2, notes.string() + " is not a profile file"},
        {{"profile", "import", macros_b.string()}, 2, macros_b.string() + " is not a profile file"},
        {{"macro", "import", missing.string()}, 2, missing.string() + ": No such file or directory"},
        {{"macro", "import", folder.string()}, 2, folder.string() + ": Is a directory"},
        {{"macro", "import", huge.string()}, 2, huge.string() + ": it is larger than 16 MiB"},
        {{"macro", "import", profile.string()}, 2, profile.string() + " is not a macro file"},
        {{"macro", "import", macros_b.string(), "--format", "a"}, 2, macros_b.string() + " holds no macro"},
        {{"profile", "export", nowhere}, 2, nowhere + ": No such file or directory"},
        {{"macro", "export", nowhere}, 2, nowhere + ": No such file or directory"},
    };
    ExpectEach(cases);
    // Every macro import above was refused, so no macro was stored.
    EXPECT_EQ(SimJson({"macro", "list"})["macros"].size(), 0u);
}

// profile export - writes the file alone to standard output; both imports
// read standard input.
TEST_F(CtlErrorsTest, ADashIsStandardInputOrOutput) {
    ASSERT_EQ(Sim({"profile", "rename", "1", "Mine"}).exit_code, 0);
    // The name and rate are set so the export carries them. The rate is changed after the export,
    // so the import has to put it back.
    ASSERT_EQ(Sim({"set", "report-rate", "250"}).exit_code, 0);
    const CtlRun exported = Sim({"profile", "export", "-"});
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    // The export must be the file alone on standard output: the XML declaration first, the closing
    // tag and CRLF last, with no status text around it.
    EXPECT_TRUE(exported.out.starts_with("<?xml")) << exported.out;
    EXPECT_TRUE(exported.out.ends_with("</profile>\r\n")) << exported.out;
    EXPECT_NE(exported.out.find("<profileinfo name=\"Mine\">"), std::string::npos);

    const std::filesystem::path saved = home.path() / "saved";
    WriteAll(saved, exported.out);
    ASSERT_EQ(Sim({"set", "report-rate", "1000"}).exit_code, 0);
    // The fixture feeds this file as standard input to the runs that follow.
    standard_input = saved;
    const CtlRun imported = Sim({"profile", "import", "-"});
    EXPECT_EQ(imported.exit_code, 0) << imported.err;
    // Status text from the import goes to standard output and names standard input as its source.
    EXPECT_NE(imported.out.find("read from standard input"), std::string::npos) << imported.out;
    EXPECT_EQ(PayloadOf(0x02)[0], 0x04);                                     // 250 Hz again
    EXPECT_EQ(SimJson({"profile", "list"})["profiles"][0]["name"], "Mine");  // the name stays

    const std::filesystem::path macro = home.path() / "macro";
    WriteAll(macro,
             "<macro><macro_item macro_name=\"From stdin\"><record_item>"
             "<item desc=\"A\" index=\"0\" type=\"1\" value=\"65\" timestamp=\"0\"/>"
             "</record_item></macro_item></macro>");
    standard_input = macro;
    const json doc = SimJson({"macro", "import", "-"});
    ASSERT_EQ(doc["imported"].size(), 1u);
    EXPECT_EQ(SimJson({"macro", "show", std::to_string(int(doc["imported"][0]))})["name"], "From stdin");

    // With empty standard input, both imports have nothing to read, which the last two cases
    // check.
    standard_input = "/dev/null";
    // In the JSON form, exporting to standard output is refused with exit 2, and the error names
    // standard output.
    const json both = SimJson({"profile", "export", "-"}, 2);
    EXPECT_NE(both["error"].get<std::string>().find("standard output"), std::string::npos) << both;
    const std::vector<Expected> refused = {
        {{"profile", "import", "-"}, 2, "standard input is not a profile file"},
        {{"macro", "import", "-"}, 2, "standard input is not a macro file"},
    };
    ExpectEach(refused);
}

TEST_F(CtlErrorsTest, ProfileNamesAreShortPrintableTextAndTheLimitIsNamed) {
    // 64 characters is the limit, and the case below with one more is refused.
    const std::string longest(64, 'n');
    std::string wide;
    for (int k = 0; k < 64; ++k) {
        // 64 characters of three UTF-8 bytes each make 192 bytes, and the name is still accepted.
        wide += "宏";
    }
    // A name made only of blanks, ASCII or wide, counts as empty. C1 controls are refused like C0
    // ones, and a byte that cannot be UTF-8 gets its own message. The last case leaves profile 1
    // named `wide`.
    const std::vector<Expected> cases = {
        {{"profile", "rename", "1", ""}, 2, "cannot be empty or only blanks"},
        {{"profile", "rename", "1", "   "}, 2, "cannot be empty or only blanks"},
        {{"profile", "rename", "1", "\xE3\x80\x80"}, 2, "cannot be empty or only blanks"},  // U+3000
        {{"profile", "rename", "1", "a\tb"}, 2, "control characters"},
        {{"profile", "rename", "1", "a\x1b[2Jb"}, 2, "control characters"},
        {{"profile", "rename", "1",
          "a\xC2\x9B"
          "b"},
         2,
         "control characters"},  // U+009B
        {{"profile", "rename", "1", "a\xFF"}, 2, "UTF-8"},
        {{"profile", "rename", "1", longest + "n"}, 2, "at most 64 characters"},
        {{"profile", "rename", "1", longest}, 0, longest},
        {{"profile", "rename", "1", wide}, 0, wide},  // characters, not bytes
    };
    ExpectEach(cases);

    // A file's name becomes the profile's: the same rules hold.
    const std::filesystem::path named = home.path() / (longest + "x.xml");
    WriteAll(named, "<profile><profileinfo name=\"x\"/></profile>");
    const CtlRun run = Sim({"profile", "import", named.string()});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find("at most 64 characters"), std::string::npos) << run.err;
    // The refused import left profile 1 with the name from the last rename case above.
    EXPECT_EQ(SimJson({"profile", "list"})["profiles"][0]["name"], wide);
}

// What the program prints, it prints with control characters made visible:
// a name from a file or the command line cannot drive the terminal.
TEST_F(CtlErrorsTest, ControlCharactersAreNeverWrittenRaw) {
    // An escape sequence with ESC and BEL bytes, placed in a file name and in a macro id.
    const std::string escape = "\x1b]0;owned\x07";
    const std::filesystem::path file = home.path() / ("p" + escape + ".txt");
    const CtlRun exported = Sim({"profile", "export", file.string()});
    EXPECT_EQ(exported.exit_code, 0) << exported.err;
    // ESC and BEL appear in the output as the four-character texts \x1b and \x07.
    EXPECT_NE(exported.out.find("p\\x1b]0;owned\\x07.txt"), std::string::npos) << exported.out;
    const CtlRun refused = Sim({"macro", "show", "1" + escape});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_NE(refused.err.find("1\\x1b]0;owned\\x07"), std::string::npos) << refused.err;
    for (const CtlRun* run : {&exported, &refused}) {
        // Neither stream of either run may hold a raw ESC or BEL byte.
        EXPECT_EQ((run->out + run->err).find('\x1b'), std::string::npos);
        EXPECT_EQ((run->out + run->err).find('\x07'), std::string::npos);
    }
}

// The question before one button's reset names that button.
TEST_F(CtlErrorsTest, ResettingOneButtonAsksAboutThatButtonAlone) {
    // Button 3 is changed first, so resetting it has something to restore.
    ASSERT_EQ(Sim({"button", "set", "3", "disable"}).exit_code, 0);
    // Text 170 in language 1033 is what the --all question holds, as the third case checks; the
    // single-button question must not contain it.
    const std::string all_buttons = LanguageText(1033, 170);
    const std::vector<Expected> cases = {
        {{"button", "reset", "3"}, 2, "Restore the default function of "},
        {{"button", "reset", "3"}, 2, "(3)? Its assignment ("},
        {{"button", "reset", "--all"}, 2, all_buttons},
    };
    // Every reset question must also say how to confirm it.
    ExpectEach(cases, "add --yes to confirm");
    const CtlRun one = Sim({"button", "reset", "3"});
    EXPECT_EQ(one.err.find(all_buttons), std::string::npos) << one.err;
}

TEST_F(CtlErrorsTest, MessagesSpeakOfTheCommandLineNotOfAWindow) {
    const std::vector<Expected> cases = {
        {{"set", "dpi-colour", "1", "#000000"}, 2, "except black"},
        {{"set", "sensor", "on", "off", "maybe"}, 2, "in the order show lists them"},
    };
    ExpectEach(cases);
    // Each case is run a second time to check that its message avoids the words page and window.
    for (const Expected& expected : cases) {
        const std::string err = Sim(expected.words).err;
        EXPECT_EQ(err.find("page"), std::string::npos) << err;
        EXPECT_EQ(err.find("window"), std::string::npos) << err;
    }
}

// The image carries no header: what surely is not one is refused before
// anything is written.
TEST_F(CtlErrorsTest, FirmwareFlashRefusesFilesThatAreSurelyNoImage) {
    const std::filesystem::path text = home.path() / "readme.bin";
    WriteAll(text, "this is not firmware\n");  // 21 bytes
    const std::filesystem::path xml = home.path() / "page.bin";
    // A UTF-8 byte order mark comes before the XML declaration.
    WriteAll(xml, "\xEF\xBB\xBF<?xml version=\"1.0\"?><html/>");
    const std::filesystem::path empty_zip = home.path() / "empty.zip";
    // Four marker bytes and 18 zero bytes, 22 bytes in all, which the program must report as a zip
    // archive with no files.
    WriteAll(empty_zip, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    const std::filesystem::path huge = home.path() / "huge.bin";
    WriteAll(huge, std::string(1, '\0'));
    // One byte over the 1 MiB limit.
    std::filesystem::resize_file(huge, 1024 * 1024 + 1);
    const std::filesystem::path folder = home.path() / "folder";
    std::filesystem::create_directory(folder);
    const std::filesystem::path fifo = home.path() / "fifo";
    // A FIFO is no regular file, and opening one for reading waits for a writer, which this test
    // never provides.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path missing = home.path() / "none.bin";
    const auto flash = [](const std::filesystem::path& file) {
        return Words{"firmware", "flash", "--yes", "--file", file.string()};
    };
    const std::vector<Expected> cases = {
        {flash(text), 2, text.string() + "' is a text file"},
        {flash(xml), 2, xml.string() + "' is an XML or HTML file"},
        {flash(empty_zip), 2, empty_zip.string() + "' is a zip archive with no files"},
        {flash(huge), 2, "larger than the 1 MiB"},
        {flash(folder), 2, folder.string() + ": Is a directory"},
        {flash(fifo), 2, "not a regular file"},
        {flash(missing), 2, missing.string() + ": No such file or directory"},
        {flash("-"), 2, "not standard input"},
    };
    const uint16_t before = Mouse().firmware;
    // Empties the writes made so far, so the check below sees only the writes from these cases.
    TakeWrites();
    ExpectEach(cases);
    // No refused flash may change the simulated mouse's firmware version.
    EXPECT_EQ(Mouse().firmware, before);
    for (const Bytes& write : TakeWrites()) {
        // An empty write is read as 0, so it passes the check.
        EXPECT_NE(write.size() > 0 ? write[0] : 0, 0x05) << "an upgrade report was written";
    }
}

}  // namespace
}  // namespace mousedeck::ctl::test
