/*
 * Runs mousedeckctl against the simulated mouse with files on disk: firmware images to flash,
 * profile and macro XML to export and import, and export targets that are links or FIFOs. Each
 * test writes its inputs under the fixture's temporary home and runs the program through Sim or
 * SimJson. It then checks the printed result, the mouse's state file through Mouse or PayloadOf,
 * and the reports in the traffic log. ReadAll and WriteAll move bytes unchanged in binary mode, so
 * the round-trip comparisons are byte for byte.
 */
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ctl_fixture.h"

namespace mousedeck::ctl::test {
namespace {

using nlohmann::json;

// Reads the file through to its end. A missing file leaves the stream failed and gives an empty
// string, which the starts_with checks then reject.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream truncates any earlier content and is flushed and closed at the end of
    // this statement, so the file is complete before the next child run reads it.
    std::ofstream(file, std::ios::binary) << bytes;
}

// The profile file without the value of profileinfo's name.
std::string WithoutProfileName(std::string file) {
    // The marker is 19 characters long, so start + 19 is the first character of the value and end
    // is its closing quote. When the marker is absent, start + 19 wraps round, but the check below
    // leaves the text alone.
    const std::size_t start = file.find("<profileinfo name=\"");
    const std::size_t end = file.find('"', start + 19);
    if (start != std::string::npos && end != std::string::npos) {
        // Only the value goes; both quotes stay, so `<profileinfo name="Fast">` becomes
        // `<profileinfo name="">` and two exports that differ only by name compare equal.
        file.erase(start + 19, end - start - 19);
    }
    return file;
}

// An image of `size` bytes that names release `tag` (MDVER=<hex>) at its start.
std::string TaggedImage(const std::string& tag, std::size_t size) {
    // For tag "0207" and size 240, the image starts with the ten characters MDVER=0207 and is
    // padded to 240 bytes. A size shorter than the prefix leaves the prefix whole.
    std::string image = "MDVER=" + tag;
    for (std::size_t k = image.size(); k < size; ++k) {
        // The filler depends on the offset, so the image is not one repeated byte. The char
        // conversion keeps the low 8 bits, for example offset 10 gives 73 and offset 40 gives 283,
        // stored as 27.
        image.push_back(static_cast<char>(k * 7 + 3));
    }
    return image;
}

TEST_F(CtlTest, FirmwareFlashFromAFileWritesTheImageAndDevicesShowsTheNewRelease) {
    // Sizes on and off the 48-byte report boundary, and one below a report.
    const std::vector<std::pair<std::size_t, std::string>> cases = {
        {48 * 5, "0207"}, {48 * 5 + 1, "0301"}, {40, "0410"}};
    // Each case flashes the same simulated mouse in turn, so each check sees the release written
    // by that case, not the one before.
    for (const auto& [size, tag] : cases) {
        SCOPED_TRACE(size);
        const std::filesystem::path file = home.path() / ("image-" + tag + ".bin");
        WriteAll(file, TaggedImage(tag, size));
        // --yes is given because a flash without it is refused (see the next test).
        const json doc = SimJson({"firmware", "flash", "--yes", "--file", file.string()});
        EXPECT_EQ(doc["flashed"], true);
        EXPECT_EQ(doc["image_bytes"], size);
        // The tag is read as hexadecimal: "0207" gives 0x0207, which is 519.
        EXPECT_EQ(Mouse().firmware, std::stoi(tag, nullptr, 16));

        const CtlRun devices = Sim({"devices"});
        ASSERT_EQ(devices.exit_code, 0);
        // The expected text reads the first two characters as decimal, so the leading zero drops,
        // and keeps the last two as they are: "0207" gives "2.07" and "0410" gives "4.10".
        const std::string shown = std::to_string(std::stoi(tag.substr(0, 2))) + "." + tag.substr(2);
        EXPECT_NE(devices.out.find("mouse firmware " + shown), std::string::npos) << devices.out;
    }
}

// Each case must fail with exit code 2 and a message, and none may change the firmware.
TEST_F(CtlTest, FirmwareFlashRefusesWhatItCannotWrite) {
    const std::filesystem::path empty = home.path() / "empty.bin";
    WriteAll(empty, "");
    const std::filesystem::path not_an_image = home.path() / "broken.zip";
    // The content starts with the ZIP local-header signature and then holds plain text, so it
    // looks like an archive but cannot be read as one. The explicit length of 4 keeps all four
    // signature bytes.
    WriteAll(not_an_image, std::string("PK\x03\x04", 4) + "no archive");
    const std::vector<std::pair<Words, int>> cases = {
        {{"firmware", "flash", "--file", empty.string()}, 2},                      // no --yes
        {{"firmware", "flash", "--yes", "--file", empty.string()}, 2},             // empty image
        {{"firmware", "flash", "--yes", "--file", not_an_image.string()}, 2},      // damaged archive
        {{"firmware", "flash", "--yes", "--file", (home.path() / "none").string()}, 2},
        {{"firmware", "check", "--file", empty.string()}, 2},
        {{"firmware", "erase"}, 2},
    };
    // The release is read before the refusals and compared after them, so a partial write by any
    // of them would show.
    const uint16_t before = Mouse().firmware;
    for (const auto& [words, code] : cases) {
        SCOPED_TRACE(words.back());
        const CtlRun run = Sim(words);
        EXPECT_EQ(run.exit_code, code);
        // A refusal must explain itself on standard error, not only end with code 2.
        EXPECT_FALSE(run.err.empty());
    }
    EXPECT_EQ(Mouse().firmware, before);
}

TEST_F(CtlTest, ProfileFilesRoundTripThroughTheProgramAndAnImportWritesEverything) {
    // A rate of 250 is exported, and then 1000 is set, so only the import can bring 250 back.
    ASSERT_EQ(Sim({"set", "report-rate", "250"}).exit_code, 0);
    const std::filesystem::path first = home.path() / "Fast.xml";
    ASSERT_EQ(SimJson({"profile", "export", first.string()})["result"], "done");
    const std::string exported = ReadAll(first);
    ASSERT_TRUE(exported.starts_with("<?xml")) << exported;

    ASSERT_EQ(Sim({"set", "report-rate", "1000"}).exit_code, 0);
    // Drains the traffic of the earlier runs, so the commands taken below come only from the
    // import.
    TakeWrites();
    const json doc = SimJson({"profile", "import", first.string()});
    EXPECT_EQ(doc["result"], "acknowledged");
    const std::vector<int> commands = TakeCommands();
    // Each of these command codes must appear at least once among the import's reports. Order and
    // repeats are not checked.
    for (const int code : {0x02, 0x03, 0x04, 0x06, 0x07, 0x09}) {
        EXPECT_NE(std::find(commands.begin(), commands.end(), code), commands.end()) << code;
    }
    EXPECT_EQ(PayloadOf(0x02)[0], 0x04);  // 250 Hz again
    // The import must have given the profile the name Fast, which matches the file name Fast.xml.
    EXPECT_EQ(SimJson({"profile", "list"})["profiles"][0]["name"], "Fast");

    // The imported profile, exported again, is the same file byte for byte
    // apart from the name it now carries.
    const std::filesystem::path second = home.path() / "second.xml";
    ASSERT_EQ(Sim({"profile", "export", second.string()}).exit_code, 0);
    // Both files are compared with the profile name blanked, since the name value is the one part
    // allowed to differ.
    EXPECT_EQ(WithoutProfileName(ReadAll(second)), WithoutProfileName(exported));
    EXPECT_NE(ReadAll(second).find("<profileinfo name=\"Fast\">"), std::string::npos);
}

// A file cannot take the primary button's function away, nor store one
// for a button this mouse does not have (the demo has key codes 0 to 5);
// the import says what it left out.
TEST_F(CtlTest, ProfileImportKeepsThePrimaryButtonAndSkipsButtonsTheMouseLacks) {
    const std::filesystem::path file = home.path() / "Keys.xml";
    WriteAll(file,
             "<profile><profileinfo name=\"x\"><keyitems>"
             "<item key_code=\"0\" macro_type=\"1\" macro_value=\"3\"/>"
             "<item key_code=\"2\" macro_type=\"1\" macro_value=\"3\"/>"
             "<item key_code=\"8\" macro_type=\"1\" macro_value=\"3\"/>"
             "</keyitems></profileinfo></profile>");
    // The snapshot is taken before the import, so the check below can require that only key code
    // 2's slot differs.
    const sim::Payload before = PayloadOf(0x09);
    const json doc = SimJson({"profile", "import", file.string()});
    EXPECT_EQ(doc["result"], "acknowledged");
    // Key code 0 (the primary button) and key code 8 (outside 0 to 5) are reported. Key code 2 is
    // applied.
    EXPECT_EQ(doc["skipped_key_codes"], json::array({0, 8}));

    // Of the three-byte slots the mouse stores per key code, only key code
    // 2's (bytes 6 to 8) changed.
    sim::Payload after = PayloadOf(0x09);
    // Key code k's slot is bytes 3k to 3k+2, so key code 2 is bytes 6 to 8.
    EXPECT_FALSE(std::equal(after.begin() + 6, after.begin() + 9, before.begin() + 6));
    // Putting the old slot back lets one whole-payload comparison prove that every other byte is
    // untouched, key code 0's bytes 0 to 2 included.
    std::copy(before.begin() + 6, before.begin() + 9, after.begin() + 6);
    EXPECT_EQ(after, before);
    const json buttons = SimJson({"button", "list"})["buttons"];
    EXPECT_TRUE(buttons[0]["default"]);
    EXPECT_FALSE(buttons[2]["default"]);

    // The same file is imported again without --json, to read the wording of the skipped codes. A
    // repeat import still ends with code 0.
    const CtlRun run = Sim({"profile", "import", file.string()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("key code 0: the primary button keeps its default function"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("key code 8: this mouse has no such button"), std::string::npos) << run.out;
}

TEST_F(CtlTest, MacroFilesRoundTripThroughTheProgram) {
    const std::filesystem::path seed = home.path() / "seed.xml";
    // The seed uses CRLF line ends, an escaped ampersand and a non-ASCII name, so the byte-equal
    // export below shows that the writer reproduces all three.
    WriteAll(seed,
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>\r\n"
             "<macro_item macro_name=\"Copy &amp; paste 宏\" macro_type=\"1\" play_times=\"2\" delay_type=\"0\" "
             "delay_time=\"10\">\r\n<record_item>\r\n"
             "<item desc=\"Ctrl\" index=\"0\" type=\"1\" value=\"17\" timestamp=\"20\"/>\r\n"
             "<item desc=\"Ctrl\" index=\"1\" type=\"2\" value=\"17\" timestamp=\"30\"/>\r\n"
             "</record_item>\r\n</macro_item>\r\n</macro>\r\n");
    json doc = SimJson({"macro", "import", seed.string()});
    ASSERT_EQ(doc["imported"].size(), 1u);
    // The id is whatever the program assigned; later commands use it rather than assuming 1.
    const int id = doc["imported"][0];

    doc = SimJson({"macro", "show", std::to_string(id)});
    // The &amp; in the file is read back as a plain &.
    EXPECT_EQ(doc["name"], "Copy & paste 宏");
    EXPECT_EQ(doc["records"].size(), 2u);

    const std::filesystem::path all = home.path() / "all.xml";
    ASSERT_EQ(Sim({"macro", "export", all.string()}).exit_code, 0);
    // An export with no --macro writes every macro. Because only the seed's macro exists, the
    // export must equal the seed exactly.
    EXPECT_EQ(ReadAll(all), ReadAll(seed));

    const std::filesystem::path one = home.path() / "one.xml";
    // The single-macro file is written before the rename and delete. The re-import therefore shows
    // the original name, not "Other".
    ASSERT_EQ(Sim({"macro", "export", one.string(), "--macro", std::to_string(id)}).exit_code, 0);
    ASSERT_EQ(SimJson({"macro", "rename", std::to_string(id), "Other"})["result"], "done");
    ASSERT_EQ(Sim({"macro", "delete", std::to_string(id)}).exit_code, 0);
    // After the delete no macro is left, so the re-import below cannot find the old one.
    EXPECT_EQ(SimJson({"macro", "list"})["macros"].size(), 0u);

    doc = SimJson({"macro", "import", one.string(), "--format", "a"});
    ASSERT_EQ(doc["imported"].size(), 1u);
    EXPECT_EQ(SimJson({"macro", "show", std::to_string(int(doc["imported"][0]))})["name"], "Copy & paste 宏");
    // Showing the old id fails, so the re-import was given a different id.
    EXPECT_EQ(Sim({"macro", "show", std::to_string(id)}).exit_code, 2);  // deleted

    const std::vector<Words> refused = {
        {"macro", "export", all.string(), "--format", "a"},                  // a needs --macro
        {"macro", "export", all.string(), "--format", "b", "--macro", "1"},  // b holds every macro
        {"macro", "import", all.string(), "--format", "c"},
        {"macro", "list", "--format", "a"},
        {"macro", "import", (home.path() / "none.xml").string()},
    };
    for (const Words& words : refused) {
        // Each case is traced by its second word, the action.
        SCOPED_TRACE(words[1]);
        EXPECT_EQ(Sim(words).exit_code, 2);
    }
}

// An export through a link writes the file the link leads to and keeps the
// link; one to a FIFO is refused, says why, and leaves the FIFO in place.
TEST_F(CtlTest, ExportsWriteThroughLinksAndRefuseWhatIsNotARegularFile) {
    const std::filesystem::path link = home.path() / "link.xml";
    const std::filesystem::path target = home.path() / "target.xml";
    // The relative target resolves against the link's folder, so the link points at target.xml in
    // home.
    std::filesystem::create_symlink("target.xml", link);
    const std::filesystem::path fifo = home.path() / "fifo.xml";
    // mkfifo makes a named pipe readable and writable by the owner only.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const char* group : {"profile", "macro"}) {
        SCOPED_TRACE(group);
        // The target is removed before each group, so finding it afterwards proves that this
        // group's export created it through the link.
        std::filesystem::remove(target);
        const CtlRun through = Sim({group, "export", link.string()});
        EXPECT_EQ(through.exit_code, 0) << through.err;
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_TRUE(ReadAll(target).starts_with("<?xml")) << ReadAll(target);

        const CtlRun refused = Sim({group, "export", fifo.string()});
        EXPECT_EQ(refused.exit_code, 2);
        EXPECT_NE(refused.err.find("not a regular file"), std::string::npos) << refused.err;
        // symlink_status looks at the path itself, so this fails if the FIFO was replaced by a
        // regular file or a link.
        EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
    }
}

}  // namespace
}  // namespace mousedeck::ctl::test
