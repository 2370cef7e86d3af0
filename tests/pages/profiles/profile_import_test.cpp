/*
 * Checks ImportProfileFile, which reads an XML profile file into an existing profile through a
 * ProfileTarget and names the profile after the file. On success it shows the resulting name on
 * the view and calls write_all_ once. Tests start from the fixture's seeded database, usually
 * export, scramble or write a file, import, and compare raw State dumps to see which rows changed.
 * A malformed file or a write the database refuses part way must leave the profile unchanged, with
 * nothing shown and nothing sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "pages/profiles/profile_export.h"
#include "pages/profiles/profile_import.h"
#include "profile_fixture.h"

namespace mousedeck::pages::profiles {
namespace {

using store::test::RawExec;
using store::test::RawValue;

// The profileinfo name is never used, since the imported name comes from the file name.
std::string Profile(const std::string& sections = "") {
    return "<profile><profileinfo name=\"ignored\">" + sections + "</profileinfo></profile>";
}

class ProfileImportTest : public ProfileFileTest {
protected:
    ProfileFileStatus Import(int profile, const std::string& path, bool lighting = true) {
        // Keeps only the status; tests that need the skipped key codes call ImportProfileFile
        // directly.
        return ImportProfileFile(Target(profile, lighting), path, text_, view_, write_all_).status;
    }
    // Writes `text` as a profile file named `name` and imports it into profile 1.
    ProfileFileStatus ImportText(const std::string& text, bool lighting = true,
                                 const std::string& name = "In.xml") {
        test::WriteFile(FilePath(name), text);
        return Import(1, FilePath(name), lighting);
    }
    std::string Config(int profile, const std::string& key) {
        return db_.GetConfigValue(profile, key).value_or("<none>");
    }

    // Changes every kind of row of profile 1 an import writes.
    void Scramble() {
        // Touches the name, an existing and a new layer-0 assignment, a layer-1 row, the active
        // light, two light rows and four configuration keys, so a restore must rewrite every kind
        // of row.
        ASSERT_TRUE(db_.RenameProfile(1, "Scrambled"));
        ASSERT_TRUE(db_.SaveBinding({.profile = 1, .key_code = 1, .macro_type = 9, .macro_value = 1}));
        Bind(1, 9, 2, 5, 0, "B");
        Bind(1, 2, 1, 2, 0, "Middle", 1);
        ASSERT_TRUE(db_.SetActiveLight(1, 0));
        auto row = db_.GetLightRow(1, 1);
        row->brightness = 0;
        // Index 6 is the seventh colour.
        row->color_values[6] = 42;
        ASSERT_TRUE(db_.UpdateLightRow(*row, 1));
        row = db_.GetLightRow(1, 0);
        row->brightness = 1;
        ASSERT_TRUE(db_.UpdateLightRow(*row, 0));
        for (const char* key : {"report_rate", "dpi_index", "dpi_group5_rgb", "move_closelight"}) {
            ASSERT_TRUE(db_.SetConfigValue(1, key, "77"));
        }
    }
};

// Export, change everything, import: every exported value is back, the
// profile is named after the file, the assignments of other layers are gone
// and the mouse is sent everything once.
TEST_F(ProfileImportTest, ExportThenImportRestoresEveryValueAndTheFileByteForByte) {
    const store::test::Rows original = State(1);
    // Export comes before Scramble, so the file holds the seeded values.
    ASSERT_EQ(ExportProfileFile(Target(1), text_, FilePath("Profile 1.xml")), ProfileFileStatus::kOk);
    Scramble();
    ASSERT_NE(State(1), original);

    // The file is named Profile 1.xml, so the imported name equals the stored one and State can
    // match.
    ASSERT_EQ(Import(1, FilePath("Profile 1.xml")), ProfileFileStatus::kOk);
    EXPECT_EQ(State(1), original);
    // Scramble added a layer-1 row; after the import no layer but 0 has rows.
    EXPECT_EQ(RawValue(DatabaseFile(), "SELECT count(*) FROM t_key_macro_data WHERE fn_layer <> 0"), "0");
    // The view gets the shown form of Profile 1, with the profile word in place of its prefix.
    EXPECT_EQ(view_.shown, std::vector<std::string>{"Profil  1"});
    EXPECT_EQ(writes_, 1);

    ASSERT_EQ(ExportProfileFile(Target(1), text_, FilePath("again.xml")), ProfileFileStatus::kOk);
    // A second export matches the first byte for byte, so nothing the file holds was lost or
    // changed.
    EXPECT_EQ(test::ReadFile(FilePath("again.xml")), test::ReadFile(FilePath("Profile 1.xml")));
}

TEST_F(ProfileImportTest, ImportIntoAnotherProfileCopiesItsSettings) {
    ASSERT_EQ(ExportProfileFile(Target(1), text_, FilePath("Copied.xml")), ProfileFileStatus::kOk);
    ASSERT_EQ(Import(2, FilePath("Copied.xml")), ProfileFileStatus::kOk);
    store::test::Rows copy = State(2);
    store::test::Rows source = State(1);
    ASSERT_FALSE(copy.empty());
    // The first State row is the name, taken from Copied.xml.
    EXPECT_EQ(copy.front(), std::vector<std::string>{"Copied"});
    // Everything after the name equals profile 1, including the assignments, the lighting rows
    // with their active status, and the configuration.
    EXPECT_EQ(std::vector(copy.begin() + 1, copy.end()), std::vector(source.begin() + 1, source.end()));
    EXPECT_EQ(view_.shown, std::vector<std::string>{"Copied"});
}

TEST_F(ProfileImportTest, TheProfileIsNamedAfterTheFile) {
    struct Case {
        std::string path;
        std::string name;
    };
    // Only a final .xml in any case is removed. A path ending in a slash, or a file named only
    // .xml, gives an empty name, and a byte that is not valid UTF-8 is replaced in the result.
    const Case cases[] = {
        {"/home/u/My profile.xml", "My profile"},
        {"UPPER.XML", "UPPER"},
        {"/a/b.c/two.dots.xml", "two.dots"},
        {"/a/no-extension", "no-extension"},
        {"/a/keeps.xml.bak", "keeps.xml.bak"},
        {"/a/\xE9\x85\x8D\xE7\xBD\xAE 2.xml", "\xE9\x85\x8D\xE7\xBD\xAE 2"},
        {"/a/bad\xFF.xml", "bad\xEF\xBF\xBD"},
        {"/a/.xml", ""},
        {"/a/", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImportedProfileName(c.path), c.name) << c.path;
    }

    // A file named only ".xml" keeps the stored name.
    ASSERT_EQ(ImportText(Profile(), true, ".xml"), ProfileFileStatus::kOk);
    EXPECT_EQ(db_.GetProfileName(1), "Profile 1");
    ASSERT_EQ(ImportText(Profile(), true, "Night & Day <\xE5\xA4\x9C>.xml"), ProfileFileStatus::kOk);
    // The name is stored with & and < unescaped.
    EXPECT_EQ(db_.GetProfileName(1), "Night & Day <\xE5\xA4\x9C>");
    // Both imports showed a name; the first shows the kept stored name in its shown form.
    EXPECT_EQ(view_.shown, (std::vector<std::string>{"Profil  1", "Night & Day <\xE5\xA4\x9C>"}));
}

TEST_F(ProfileImportTest, ReportRateWithoutValueStoresEmptyTextAndAMissingOneKeepsIt) {
    // A report_rate element without a value attribute overwrites the key with an empty text.
    ASSERT_EQ(ImportText(Profile("<Mouse><report_rate/></Mouse>")), ProfileFileStatus::kOk);
    EXPECT_EQ(Config(1, "report_rate"), "");
    ASSERT_TRUE(db_.SetConfigValue(1, "report_rate", "8"));
    // This file has no report_rate element, so the 8 set above survives.
    ASSERT_EQ(ImportText(Profile("<Mouse><sensor_flag value=\"4\"/></Mouse>")), ProfileFileStatus::kOk);
    EXPECT_EQ(Config(1, "report_rate"), "8");
    EXPECT_EQ(Config(1, "sensor_flag"), "4");
    // report_rate_wireless, which the exported file does not carry, keeps its seeded value of 1.
    EXPECT_EQ(Config(1, "report_rate_wireless"), "1");
}

TEST_F(ProfileImportTest, AssignmentsAreReplacedAndAnEmptyOneLeavesTheDefault) {
    // Key 5 has family 4, value 0 and no description, and gets no row. Key 8 is stored with every
    // value the file gives, and the three seeded assignments are gone.
    ASSERT_EQ(ImportText(Profile("<keyitems><item key_code=\"5\" macro_type=\"4\" macro_value=\"0\"/>"
                                 "<item key_code=\"8\" macro_type=\"7\" macro_value=\"0\" macro_value2=\"3\" "
                                 "macro_value3=\"9\" macro_desc=\"Rapid\"/></keyitems>")),
              ProfileFileStatus::kOk);
    // State row 1 is the only assignment: layer 0, key 8, layout_value 0, an empty layout_desc,
    // then the macro fields from the file.
    EXPECT_EQ(State(1)[1], (std::vector<std::string>{"0", "8", "0", "", "7", "0", "3", "9", "Rapid"}));
    EXPECT_EQ(RawValue(DatabaseFile(), "SELECT count(*) FROM t_key_macro_data WHERE profile = 1"), "1");
}

// The primary button keeps its default function whatever the file says,
// as on the button page, and buttons the product does not have get nothing
// stored. Both are reported when the file gave them a function.
TEST_F(ProfileImportTest, ThePrimaryButtonAndButtonsTheProductLacksAreSkipped) {
    const auto item = [](int key_code, int family, int value, int value2 = 0) {
        return "<item key_code=\"" + std::to_string(key_code) + "\" macro_type=\"" + std::to_string(family) +
               "\" macro_value=\"" + std::to_string(value) + "\" macro_value2=\"" + std::to_string(value2) +
               "\"/>";
    };
    ASSERT_EQ(ExportProfileFile(Target(1), text_, FilePath("own.xml")), ProfileFileStatus::kOk);
    // Items in file order: key 0 twice, then keys 1, 12, 13, -1 and 9. Key 13 has family 4 with
    // value 0, and in no case is it reported.
    test::WriteFile(FilePath("keys.xml"),
                    Profile("<keyitems>" + item(0, 1, 3) + item(1, 1, 2) + item(12, 2, 4, 2) + item(0, 7, 0) +
                            item(13, 4, 0) + item(-1, 1, 3) + item(9, 6, 1) + "</keyitems>"));
    struct Case {
        std::vector<devices::DescriptionButton> buttons;
        std::vector<std::string> stored;  // key codes of the rows, in order
        std::vector<int> skipped;
    };
    // Key 0 is skipped even when listed as a button, and is reported once though it appears twice.
    // The other skipped codes follow file order, while stored rows are read back ordered by key
    // code.
    const Case cases[] = {
        {Buttons({0, 1, 2, 9}), {"1", "9"}, {0, 12, -1}},
        {Buttons({0, 1, 12, -1}), {"-1", "1", "12"}, {0, 9}},
        {Buttons({}), {}, {0, 1, 12, -1, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.skipped));
        // Target(1) below picks up the new buttons_.
        buttons_ = c.buttons;
        const ProfileImportResult result =
            ImportProfileFile(Target(1), FilePath("keys.xml"), text_, view_, write_all_);
        EXPECT_EQ(result.status, ProfileFileStatus::kOk);
        EXPECT_EQ(result.skipped_key_codes, c.skipped);
        std::vector<std::string> stored;
        for (const auto& row : store::test::RawQuery(
                 DatabaseFile(),
                 "SELECT key_code FROM t_key_macro_data WHERE profile = 1 ORDER BY key_code")) {
            stored.push_back(row.at(0));
        }
        EXPECT_EQ(stored, c.stored);
    }

    // A file of the product's own buttons (1, 5 and 7) skips nothing.
    buttons_ = Buttons({0, 1, 5, 7});
    // ProfileImportResult equality covers the status and the skipped codes together.
    EXPECT_EQ(ImportProfileFile(Target(2), FilePath("own.xml"), text_, view_, write_all_),
              (ProfileImportResult{ProfileFileStatus::kOk, {}}));
}

// Lighting rows are only ever updated: items for effects the profile has no
// row for are skipped, and such an effect does not become the active one.
TEST_F(ProfileImportTest, LightingChangesOnlyExistingRows) {
    // Effect 1 takes the file's values, effect 5 has no row, and lightmode 1 names the active
    // effect.
    ASSERT_EQ(
        ImportText(Profile("<Lightitems lightmode=\"1\"><item light_mode=\"1\" brightness=\"3\" speed=\"4\" "
                           "colorful=\"0\" color_value1=\"16\"/><item light_mode=\"5\" brightness=\"1\"/>"
                           "</Lightitems>")),
        ProfileFileStatus::kOk);
    const auto rows = db_.ListLightRows(1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(db_.GetActiveLightMode(1), 1);
    // Attributes the item leaves out are reset, so the second colour becomes 0. config_func,
    // reserved and name, which the file never carries, keep their seeded values.
    EXPECT_EQ(std::tie(rows[0].brightness, rows[0].speed, rows[0].colorful, rows[0].color_values[0],
                       rows[0].color_values[1], rows[0].config_func, rows[0].reserved, rows[0].name),
              std::make_tuple(3, 4, 0, 16, 0, 0x003, 280, std::string("effect 1")));
    EXPECT_FALSE(db_.GetLightRow(1, 5).has_value());

    // An active effect that has no row leaves the active effect at 1.
    ASSERT_EQ(ImportText(Profile("<Lightitems lightmode=\"5\"/>")), ProfileFileStatus::kOk);
    EXPECT_EQ(db_.GetActiveLightMode(1), 1);
}

TEST_F(ProfileImportTest, WithLightingOffTheLightingSectionIsIgnored) {
    const store::test::Rows before = State(1);
    // The file is named like the stored profile, so the name row stays too.
    ASSERT_EQ(ImportText(Profile("<Lightitems lightmode=\"1\"><item light_mode=\"2\" brightness=\"0\"/>"
                                 "</Lightitems>"),
                         false, "Profile 1.xml"),
              ProfileFileStatus::kOk);
    // Only the assignments went: the file has no keyitems.
    store::test::Rows expected = before;
    // Rows 1 to 3 are the three seeded assignments, dropped because the file has no keyitems; the
    // lighting rows stay despite brightness 0 in the file.
    expected.erase(expected.begin() + 1, expected.begin() + 4);
    EXPECT_EQ(State(1), expected);
}

TEST_F(ProfileImportTest, KeysTheProfileLacksAreNotCreated) {
    const store::ConfigRow few[] = {{"dpi_count", "3"}};
    // The sparse profile has only dpi_count, and no assignments or lighting rows.
    const int sparse = db_.AddProfile({.name = "Sparse"}, few);
    ASSERT_EQ(db_.SetActiveProfile(sparse), true);
    test::WriteFile(FilePath("s.xml"),
                    Profile("<Mouse_DPI dpi_count=\"4\" dpi_index=\"2\"><DPI1 value=\"9\"/>"
                            "</Mouse_DPI><Mouse><report_rate value=\"1\"/></Mouse>"));
    ASSERT_EQ(Import(sparse, FilePath("s.xml")), ProfileFileStatus::kOk);
    // Only dpi_count is updated, to 4; dpi_index, DPI1 and report_rate are not inserted, and the
    // name s comes from s.xml.
    EXPECT_EQ(State(sparse), (store::test::Rows{{"s"}, {"dpi_count", "4"}}));
}

// Nothing changes, nothing is shown and nothing is sent when the file
// cannot be read, whatever point it was cut off at.
TEST_F(ProfileImportTest, FilesThatCannotBeReadChangeNothing) {
    ASSERT_EQ(ExportProfileFile(Target(1), text_, FilePath("whole.xml")), ProfileFileStatus::kOk);
    const std::string whole = test::ReadFile(FilePath("whole.xml"));
    const store::test::Rows before = State(1);

    // Empty text, text that is not XML, a wrong root element and two root elements.
    std::vector<std::string> broken = {"", "not xml", "<macro><profileinfo/></macro>",
                                       "<profile/><profile/>"};
    // Covers every cut shorter than the file minus its last two bytes, because cutting only the
    // closing CRLF still leaves a whole document.
    for (std::size_t length = 0; length + 2 < whole.size(); ++length) {
        broken.push_back(whole.substr(0, length));
    }
    for (const std::string& bytes : broken) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(ImportText(bytes, true, "Broken.xml"), ProfileFileStatus::kMalformed);
    }
    // A missing file and a directory count as unreadable rather than malformed.
    EXPECT_EQ(Import(1, FilePath("missing.xml")), ProfileFileStatus::kUnreadable);
    EXPECT_EQ(Import(1, files_.path().string()), ProfileFileStatus::kUnreadable);
    EXPECT_EQ(State(1), before);
    EXPECT_TRUE(view_.shown.empty());
    EXPECT_EQ(writes_, 0);
}

TEST_F(ProfileImportTest, AProfileWithoutRowIsRefused) {
    ASSERT_EQ(ExportProfileFile(Target(1), text_, FilePath("p.xml")), ProfileFileStatus::kOk);
    // Profile 9 has no row, so the import is refused and no assignment rows are created for it.
    EXPECT_EQ(Import(9, FilePath("p.xml")), ProfileFileStatus::kNoSuchProfile);
    EXPECT_EQ(RawValue(DatabaseFile(), "SELECT count(*) FROM t_key_macro_data WHERE profile = 9"), "0");
    EXPECT_EQ(writes_, 0);
}

// A write the database refuses part way puts the profile back as it was
// and sends nothing. Each trigger refuses one value the file carries, at
// each step of the import, and lets the writes that put rows back through.
TEST_F(ProfileImportTest, AFailedWriteLeavesTheProfileAsItWas) {
    // One trigger per import step: the rename, an assignment insert, the update of effect 0 with
    // the file's brightness 4 (Scramble left it at 1), and any update of move_closelight.
    const char* const triggers[] = {
        "CREATE TRIGGER refuse BEFORE UPDATE ON t_profile_data WHEN NEW.name = 'Other name' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
        "CREATE TRIGGER refuse BEFORE INSERT ON t_key_macro_data WHEN NEW.key_code = 7 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
        "CREATE TRIGGER refuse BEFORE UPDATE ON t_light_data WHEN NEW.mode = 0 AND NEW.brightness = 4 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
        "CREATE TRIGGER refuse BEFORE UPDATE ON t_configdata WHEN NEW.key = 'move_closelight' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
    };
    ASSERT_EQ(ExportProfileFile(Target(1), text_, FilePath("Other name.xml")), ProfileFileStatus::kOk);
    Scramble();
    ASSERT_TRUE(db_.DeleteBindings(1));  // no rows on other layers: only layer 0 can be put back
    // A layer-0 assignment that the import would delete and that a failed import must put back.
    Bind(1, 4, 1, 2, 0, "Middle");
    const store::test::Rows before = State(1);
    for (const char* trigger : triggers) {
        SCOPED_TRACE(trigger);
        // Triggers are created on the database file directly while db_ stays open.
        ASSERT_TRUE(RawExec(DatabaseFile(), trigger));
        EXPECT_EQ(Import(1, FilePath("Other name.xml")), ProfileFileStatus::kDatabaseFailed);
        EXPECT_EQ(State(1), before);
        // Dropping the trigger lets the next case fail only at its own step.
        ASSERT_TRUE(RawExec(DatabaseFile(), "DROP TRIGGER refuse;"));
    }
    EXPECT_TRUE(view_.shown.empty());
    EXPECT_EQ(writes_, 0);
}

}  // namespace
}  // namespace mousedeck::pages::profiles
