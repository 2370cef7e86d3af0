/*
 * Checks the two XML export formats of the macros page against exact file text. Format A writes
 * one macro under the name the macro list shows, built with texts_, while format B writes every
 * stored macro under its stored name. Both start with the same declaration and end every line with
 * CR LF. Each test stores macros into db_ through the MacroFileTest fixture's Store helper,
 * exports to a path from FilePath, and compares the bytes read back. Further cases cover XML
 * escaping, a copy name surviving repeated export and import, failures that leave no file,
 * symbolic links and FIFOs.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "macro_fixture.h"
#include "pages/macros/macro_export.h"

namespace mousedeck::pages::macros {
namespace {

using MacroExportTest = MacroFileTest;

// Every exported file begins with this declaration, and the expected texts below are built on it;
// its CR LF line end matches the rest of the file.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

TEST_F(MacroExportTest, FormatAWritesTheShownNameAndEveryRecordInOrder) {
    // Store saves these settings and the records from KeyA(). The expected text shows those
    // records as a press of A (type 2), a 120 ms delay (type 1) and a release of A (type 3).
    const int id = Store(
        db_,
        {{.name = "Custom 1", .play_type = 2, .play_times = 7, .delay_type = 2, .delay_time = 25}, KeyA()});
    // The stored name Custom 1 is written as Macro 1 because format A carries the name the list
    // shows. play_type appears as macro_type.
    ASSERT_EQ(ExportMacroFileA(db_, id, texts_, FilePath("a.xml")), MacroFileStatus::kOk);
    EXPECT_EQ(
        test::ReadFile(FilePath("a.xml")),
        std::string(kDeclaration) +
            "<macro>\r\n"
            "<macroinfo macro_name=\"Macro 1\" macro_type=\"2\" play_times=\"7\" delay_type=\"2\" "
            "delay_time=\"25\"/>\r\n"
            "<macroitems>\r\n"
            "<item desc=\"\xE2\x86\x93  A\" index=\"0\" type=\"2\" value=\"65\" timestamp=\"7340033\"/>\r\n"
            "<item desc=\"120 ms\" index=\"1\" type=\"1\" value=\"120\" timestamp=\"7340034\"/>\r\n"
            "<item desc=\"\xE2\x86\x91  A\" index=\"2\" type=\"3\" value=\"65\" timestamp=\"7340035\"/>\r\n"
            "</macroitems>\r\n"
            "</macro>\r\n");
}

// The copy word of a shown name follows the text before it after exactly
// one space.
TEST_F(MacroExportTest, FormatAJoinsTheCopyWordWithOneSpace) {
    // Each stored name is paired with the name format A must write. The second ends in non-ASCII
    // bytes that are replaced just like Copy. The third shows a run of spaces shrinking to one.
    // The fourth shows that only the trailing Copy is taken as the copy word, with a space
    // inserted where there was none.
    const struct {
        const char* stored;
        const char* written;
    } cases[] = {
        {"Custom 1 Copy", "Macro 1 Duplicate"},
        {"Custom 2 \xE5\xA4\x8D\xE5\x88\xB6", "Macro 2 Duplicate"},
        {"Mine   Copy", "Mine Duplicate"},
        {"CopyCopy", "Copy Duplicate"},
    };
    for (const auto& c : cases) {
        // Each case is stored as a new macro without records, and its own id is exported, so
        // earlier cases do not interfere.
        const int id = Store(db_, {{.name = c.stored, .play_times = 1}, {}});
        ASSERT_EQ(ExportMacroFileA(db_, id, texts_, FilePath("a.xml")), MacroFileStatus::kOk);
        // The search includes the closing quote and the following space, so a longer name that
        // merely starts with the expected one does not pass.
        EXPECT_NE(test::ReadFile(FilePath("a.xml")).find("macro_name=\"" + std::string(c.written) + "\" "),
                  std::string::npos)
            << c.stored;
    }
}

// In a language whose words are the stored ones, a copy exported and
// imported again keeps its name, however often that is done.
TEST_F(MacroExportTest, ACopyKeepsItsNameThroughExportAndImport) {
    // The language file maps entries 31 and 351 to exactly the stored words, so in this language
    // the shown name equals the stored name.
    test::WriteFile(app_ / "language/1028.lan", "[LAN]\n31=Copy\n351=Custom\n");
    language_.SetCurrent(1028);
    int id = Store(db_, {{.name = "Custom 1 Copy", .play_times = 1}, KeyA()});
    // Three rounds would catch a name that grows or shifts on each pass. Each round exports the
    // copy made by the round before.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(ExportMacroFileA(db_, id, texts_, FilePath("a.xml")), MacroFileStatus::kOk);
        const MacroImportResult imported =
            ImportMacroFile(db_, FilePath("a.xml"), MacroFileFormat::kA, texts_, view_);
        ASSERT_EQ(imported.imported.size(), 1u);
        // id moves to the new copy, so the next round exports the import rather than the first
        // macro.
        id = imported.imported.front();
        // value_or supplies an empty entry when the macro is missing, so the check fails on the
        // name instead of on an empty optional.
        EXPECT_EQ(db_.GetMacro(id).value_or(store::MacroEntry{}).name, "Custom 1 Copy");
    }
}

TEST_F(MacroExportTest, FormatAOfAMacroWithoutRecordsHasAnEmptyItemList) {
    // A macro with no records and delay_time left unset, which is written as 0.
    const int id = Store(db_, {{.name = "Empty", .play_type = 0, .play_times = 1, .delay_type = 1}, {}});
    ASSERT_EQ(ExportMacroFileA(db_, id, texts_, FilePath("a.xml")), MacroFileStatus::kOk);
    // With no records, the item list is a single self-closing element rather than an open and
    // close pair.
    EXPECT_EQ(test::ReadFile(FilePath("a.xml")),
              std::string(kDeclaration) +
                  "<macro>\r\n"
                  "<macroinfo macro_name=\"Empty\" macro_type=\"0\" play_times=\"1\" delay_type=\"1\" "
                  "delay_time=\"0\"/>\r\n"
                  "<macroitems/>\r\n"
                  "</macro>\r\n");
}

TEST_F(MacroExportTest, FormatBWritesEveryMacroWithItsStoredName) {
    // Format B covers the whole database, and the expected text lists the macros in the order they
    // were stored.
    Store(db_, {{.name = "Custom 1", .play_type = 0, .play_times = 3, .delay_type = 1}, KeyA()});
    Store(db_, {{.name = "Custom 2 Copy", .play_type = 1, .play_times = 1, .delay_type = 0}, {}});
    // This record holds unusual values: type 7, index 4, a negative value, delay_time -1 and an
    // empty desc. Together they show that format B writes stored fields unchanged, with
    // record_index as index and delay_time as timestamp.
    Store(db_, {{.name = "Last", .play_type = 0, .play_times = 1, .delay_type = 2, .delay_time = 10},
                {{.type = 7, .record_index = 4, .value = -3, .delay_time = -1, .desc = ""}}});
    ASSERT_EQ(ExportMacroFileB(db_, FilePath("b.xml")), MacroFileStatus::kOk);
    // Unlike format A, names are written as stored, so Custom 1 and Custom 2 Copy keep their
    // words. A macro without records closes its macro_item at once.
    EXPECT_EQ(
        test::ReadFile(FilePath("b.xml")),
        std::string(kDeclaration) +
            "<macro>\r\n"
            "<macro_item macro_name=\"Custom 1\" macro_type=\"0\" play_times=\"3\" delay_type=\"1\" "
            "delay_time=\"0\">\r\n"
            "<record_item>\r\n"
            "<item desc=\"\xE2\x86\x93  A\" index=\"0\" type=\"2\" value=\"65\" timestamp=\"7340033\"/>\r\n"
            "<item desc=\"120 ms\" index=\"1\" type=\"1\" value=\"120\" timestamp=\"7340034\"/>\r\n"
            "<item desc=\"\xE2\x86\x91  A\" index=\"2\" type=\"3\" value=\"65\" timestamp=\"7340035\"/>\r\n"
            "</record_item>\r\n"
            "</macro_item>\r\n"
            "<macro_item macro_name=\"Custom 2 Copy\" macro_type=\"1\" play_times=\"1\" delay_type=\"0\" "
            "delay_time=\"0\"/>\r\n"
            "<macro_item macro_name=\"Last\" macro_type=\"0\" play_times=\"1\" delay_type=\"2\" "
            "delay_time=\"10\">\r\n"
            "<record_item>\r\n"
            "<item desc=\"\" index=\"4\" type=\"7\" value=\"-3\" timestamp=\"-1\"/>\r\n"
            "</record_item>\r\n"
            "</macro_item>\r\n"
            "</macro>\r\n");
}

TEST_F(MacroExportTest, FormatBOfAnEmptyDatabaseIsAnEmptyRoot) {
    // With no macros, the root closes itself and nothing else follows the declaration.
    ASSERT_EQ(ExportMacroFileB(db_, FilePath("b.xml")), MacroFileStatus::kOk);
    EXPECT_EQ(test::ReadFile(FilePath("b.xml")), std::string(kDeclaration) + "<macro/>\r\n");
}

// XML's special characters are escaped in names and descriptions; other
// text, Chinese included, is written as UTF-8 unchanged.
TEST_F(MacroExportTest, SpecialCharactersAreEscapedAndChineseIsWrittenAsUtf8) {
    // The name holds each of the five XML special characters plus non-ASCII bytes. The record's
    // desc mixes specials with more such bytes.
    const int id = Store(db_, {{.name = "A<b>&\"c\" 'd' \xE5\xAE\x8F", .play_times = 1},
                               {{.type = 1, .value = 5, .desc = "<&>\xE5\xBB\xB6\xE6\x97\xB6"}}});
    ASSERT_EQ(ExportMacroFileA(db_, id, texts_, FilePath("a.xml")), MacroFileStatus::kOk);
    // Each special character becomes its entity, including the apostrophe as &apos;, while the
    // non-ASCII bytes pass through byte for byte.
    EXPECT_EQ(test::ReadFile(FilePath("a.xml")),
              std::string(kDeclaration) +
                  "<macro>\r\n"
                  "<macroinfo macro_name=\"A&lt;b&gt;&amp;&quot;c&quot; &apos;d&apos; \xE5\xAE\x8F\" "
                  "macro_type=\"0\" play_times=\"1\" delay_type=\"0\" delay_time=\"0\"/>\r\n"
                  "<macroitems>\r\n"
                  "<item desc=\"&lt;&amp;&gt;\xE5\xBB\xB6\xE6\x97\xB6\" index=\"0\" type=\"1\" value=\"5\" "
                  "timestamp=\"0\"/>\r\n"
                  "</macroitems>\r\n"
                  "</macro>\r\n");
}

TEST_F(MacroExportTest, FailuresAreReportedAndWriteNoFile) {
    // Id 42 was never stored in this fresh database, so the export stops before any file is
    // created.
    EXPECT_EQ(ExportMacroFileA(db_, 42, texts_, FilePath("none.xml")), MacroFileStatus::kNoSuchMacro);
    EXPECT_FALSE(std::filesystem::exists(FilePath("none.xml")));

    const int id = Store(db_, {{.name = "M", .play_times = 1}, KeyA()});
    // The folder missing does not exist and is not created, so both formats report a failed write.
    const std::string no_folder = FilePath("missing/a.xml");
    EXPECT_EQ(ExportMacroFileA(db_, id, texts_, no_folder), MacroFileStatus::kWriteFailed);
    EXPECT_EQ(ExportMacroFileB(db_, no_folder), MacroFileStatus::kWriteFailed);
    // The fixture's temporary folder exists but is not a regular file, which is reported apart
    // from a failed write.
    EXPECT_EQ(ExportMacroFileB(db_, files_.path().string()), MacroFileStatus::kNotRegularFile);  // a folder
}

// A link is written through and stays a link; a FIFO is neither replaced
// nor written to.
TEST_F(MacroExportTest, ExportsWriteThroughLinksAndRefuseSpecialFiles) {
    // These direct exports give the bytes that a write through the link must reproduce.
    const int id = Store(db_, {{.name = "M", .play_times = 1}, KeyA()});
    ASSERT_EQ(ExportMacroFileA(db_, id, texts_, FilePath("direct-a.xml")), MacroFileStatus::kOk);
    ASSERT_EQ(ExportMacroFileB(db_, FilePath("direct-b.xml")), MacroFileStatus::kOk);
    // The link's relative target resolves beside the link. target.xml does not exist yet, so the
    // first export through the link creates it.
    std::filesystem::create_symlink("target.xml", FilePath("link.xml"));
    // mkfifo creates a named pipe readable and writable only by the owner. Opening a pipe for
    // writing waits for a reader, so this test only finishes if export turns the pipe away first.
    ASSERT_EQ(::mkfifo(FilePath("fifo").c_str(), 0600), 0);

    ASSERT_EQ(ExportMacroFileA(db_, id, texts_, FilePath("link.xml")), MacroFileStatus::kOk);
    // The path is still a link after the export, so the file was written through it rather than
    // replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(FilePath("link.xml")));
    EXPECT_EQ(test::ReadFile(FilePath("target.xml")), test::ReadFile(FilePath("direct-a.xml")));
    ASSERT_EQ(ExportMacroFileB(db_, FilePath("link.xml")), MacroFileStatus::kOk);
    EXPECT_TRUE(std::filesystem::is_symlink(FilePath("link.xml")));
    // Format B through the same link overwrites the target with its own bytes.
    EXPECT_EQ(test::ReadFile(FilePath("target.xml")), test::ReadFile(FilePath("direct-b.xml")));

    EXPECT_EQ(ExportMacroFileA(db_, id, texts_, FilePath("fifo")), MacroFileStatus::kNotRegularFile);
    EXPECT_EQ(ExportMacroFileB(db_, FilePath("fifo")), MacroFileStatus::kNotRegularFile);
    // The pipe keeps its type, so neither format replaced it.
    EXPECT_EQ(std::filesystem::status(FilePath("fifo")).type(), std::filesystem::file_type::fifo);
}

}  // namespace
}  // namespace mousedeck::pages::macros
