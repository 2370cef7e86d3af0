/*
 * Checks ExportProfileFile, which reads one profile through a ProfileTarget and writes it as XML
 * with CRLF line ends. The file holds the shown name, the layer-0 button assignments, the lighting
 * rows when the target asks for them, then DPI and Mouse sections built from configuration keys.
 * The fixture's profile 1 gives byte-exact expected text, split so the same head and tail serve
 * both with and without lighting. Further cases cover sparse profiles, escaping, the written name,
 * failure statuses, links and FIFOs.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "pages/profiles/profile_export.h"
#include "profile_fixture.h"

namespace mousedeck::pages::profiles {
namespace {

using ProfileExportTest = ProfileFileTest;

// Profile 1 of the fixture, in three parts so the file without lighting
// can be put together from the same lines.
constexpr char kHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<profile>\r\n"
    "<profileinfo name=\"Profil  1\">\r\n"
    "<keyitems>\r\n"
    "<item key_code=\"1\" macro_type=\"1\" macro_value=\"3\" macro_value2=\"0\" macro_value3=\"0\" "
    "macro_desc=\"Right click\"/>\r\n"
    "<item key_code=\"5\" macro_type=\"4\" macro_value=\"3\" macro_value2=\"0\" macro_value3=\"0\" "
    "macro_desc=\"Custom 1\"/>\r\n"
    "<item key_code=\"7\" macro_type=\"2\" macro_value=\"4\" macro_value2=\"2\" macro_value3=\"0\" "
    "macro_desc=\"Shift + A\"/>\r\n"
    "</keyitems>\r\n";
// lightmode is the active effect, 2 in the fixture. The items follow the order the rows were added
// (effects 1, 2, 0), and each colour is the decimal of the seeded hex value, so 0x00FF00 appears
// as 65280. The rows' config_func and reserved values are not written.
constexpr char kLights[] =
    "<Lightitems lightmode=\"2\">\r\n"
    "<item light_mode=\"1\" brightness=\"4\" speed=\"2\" direction=\"0\" colorful=\"1\" colorindex=\"0\" "
    "color_value1=\"255\" color_value2=\"65280\" color_value3=\"16711680\" color_value4=\"16776960\" "
    "color_value5=\"65535\" color_value6=\"16711935\" color_value7=\"16777215\"/>\r\n"
    "<item light_mode=\"2\" brightness=\"4\" speed=\"2\" direction=\"0\" colorful=\"1\" colorindex=\"0\" "
    "color_value1=\"255\" color_value2=\"65280\" color_value3=\"16711680\" color_value4=\"16776960\" "
    "color_value5=\"65535\" color_value6=\"16711935\" color_value7=\"16777215\"/>\r\n"
    "<item light_mode=\"0\" brightness=\"4\" speed=\"2\" direction=\"0\" colorful=\"1\" colorindex=\"0\" "
    "color_value1=\"255\" color_value2=\"65280\" color_value3=\"16711680\" color_value4=\"16776960\" "
    "color_value5=\"65535\" color_value6=\"16711935\" color_value7=\"16777215\"/>\r\n"
    "</Lightitems>\r\n";
// Each configuration key fills its own attribute from the seeded default rows, and DPI1 to DPI6
// are all written.
constexpr char kTail[] =
    "<Mouse_DPI dpi_flag=\"6\" dpi_index=\"1\" dpi_count=\"6\">\r\n"
    "<DPI1 value=\"800\" color=\"255\"/>\r\n"
    "<DPI2 value=\"1600\" color=\"16711680\"/>\r\n"
    "<DPI3 value=\"2400\" color=\"65280\"/>\r\n"
    "<DPI4 value=\"3200\" color=\"65535\"/>\r\n"
    "<DPI5 value=\"6400\" color=\"16711935\"/>\r\n"
    "<DPI6 value=\"26000\" color=\"16776960\"/>\r\n"
    "</Mouse_DPI>\r\n"
    "<Mouse>\r\n"
    "<button_respondtime value=\"8\"/>\r\n"
    "<report_rate value=\"2\"/>\r\n"
    "<sensor_flag value=\"53\"/>\r\n"
    "<liftoff_height value=\"1\"/>\r\n"
    "<scroll_flag value=\"1\"/>\r\n"
    "<e-sports_flag value=\"0\"/>\r\n"
    "<sleep_light value=\"30\"/>\r\n"
    "<move_wakeup value=\"1\"/>\r\n"
    "<move_closelight value=\"1\"/>\r\n"
    "</Mouse>\r\n"
    "</profileinfo>\r\n"
    "</profile>\r\n";

TEST_F(ProfileExportTest, WritesEverySectionInOrderUnderTheDisplayName) {
    // Profile 1 is stored as Profile 1 but written as Profil  1, with text_'s profile word in
    // place of the default prefix.
    ASSERT_EQ(ExportProfileFile(Target(1), text_, FilePath("p.xml")), ProfileFileStatus::kOk);
    EXPECT_EQ(test::ReadFile(FilePath("p.xml")), std::string(kHead) + kLights + kTail);
}

TEST_F(ProfileExportTest, WithoutLightingTheLightingSectionIsLeftOut) {
    ASSERT_EQ(ExportProfileFile(Target(1, false), text_, FilePath("p.xml")), ProfileFileStatus::kOk);
    // Only the Lightitems block drops out; head and tail stay byte for byte.
    EXPECT_EQ(test::ReadFile(FilePath("p.xml")), std::string(kHead) + kTail);
}

// Only layer 0 is written; an empty assignment list and a profile without
// lighting rows give empty sections; keys the profile lacks are written
// empty; names are escaped and Chinese text is written as UTF-8.
TEST_F(ProfileExportTest, EmptySectionsMissingKeysAndSpecialCharacters) {
    // Only three configuration rows, so every other key of the DPI and Mouse sections has no
    // value.
    const store::ConfigRow few[] = {{"dpi_count", "3"}, {"dpi_group0_value", "400"}, {"report_rate", "1"}};
    // The name starts with a UTF-8 word that export replaces with the profile word, as it does
    // Profile; the rest exercises all five XML escapes.
    const int sparse = db_.AddProfile({.name = "\xE9\x85\x8D\xE7\xBD\xAE <3> & \"'"}, few);
    ASSERT_GT(sparse, 0);
    // A layer-1 assignment, which the file must not contain.
    Bind(sparse, 2, 1, 1, 0, "Left", 1);
    // A layer-0 assignment whose description mixes escaped characters with UTF-8 bytes that pass
    // through as they are.
    Bind(sparse, 3, 2, 4, 0, "<Ctrl> & '\xE7\x94\xB2'");

    ASSERT_EQ(ExportProfileFile(Target(sparse), text_, FilePath("p.xml")), ProfileFileStatus::kOk);
    // With no lighting rows, Lightitems is self-closing with lightmode 0. Absent keys give empty
    // attributes, and six DPI entries are written even though dpi_count is 3.
    EXPECT_EQ(test::ReadFile(FilePath("p.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<profile>\r\n"
              "<profileinfo name=\"Profil  &lt;3&gt; &amp; &quot;&apos;\">\r\n"
              "<keyitems>\r\n"
              "<item key_code=\"3\" macro_type=\"2\" macro_value=\"4\" macro_value2=\"0\" macro_value3=\"0\" "
              "macro_desc=\"&lt;Ctrl&gt; &amp; &apos;\xE7\x94\xB2&apos;\"/>\r\n"
              "</keyitems>\r\n"
              "<Lightitems lightmode=\"0\"/>\r\n"
              "<Mouse_DPI dpi_flag=\"\" dpi_index=\"\" dpi_count=\"3\">\r\n"
              "<DPI1 value=\"400\" color=\"\"/>\r\n"
              "<DPI2 value=\"\" color=\"\"/>\r\n"
              "<DPI3 value=\"\" color=\"\"/>\r\n"
              "<DPI4 value=\"\" color=\"\"/>\r\n"
              "<DPI5 value=\"\" color=\"\"/>\r\n"
              "<DPI6 value=\"\" color=\"\"/>\r\n"
              "</Mouse_DPI>\r\n"
              "<Mouse>\r\n"
              "<button_respondtime value=\"\"/>\r\n"
              "<report_rate value=\"1\"/>\r\n"
              "<sensor_flag value=\"\"/>\r\n"
              "<liftoff_height value=\"\"/>\r\n"
              "<scroll_flag value=\"\"/>\r\n"
              "<e-sports_flag value=\"\"/>\r\n"
              "<sleep_light value=\"\"/>\r\n"
              "<move_wakeup value=\"\"/>\r\n"
              "<move_closelight value=\"\"/>\r\n"
              "</Mouse>\r\n"
              "</profileinfo>\r\n"
              "</profile>\r\n");
}

// The file carries the name the profile button shows: the profile word
// takes the place of a default name's prefix, and only of that.
TEST_F(ProfileExportTest, TheNameIsTheShownName) {
    const struct {
        const char* stored;
        const char* written;
    } cases[] = {
        {"Profile 2", "Profil  2"},
        {"\xE9\x85\x8D\xE7\xBD\xAE 2", "Profil  2"},
        {"Profiles B", "Profiles B"},
        {"ProfileB", "ProfileB"},
        {"\xE9\x85\x8D\xE7\xBD\xAE\xE6\x96\x87\xE4\xBB\xB6",
         "\xE9\x85\x8D\xE7\xBD\xAE\xE6\x96\x87\xE4\xBB\xB6"},
        {"Gaming", "Gaming"},
    };
    // Only the default word followed by a space is replaced: Profiles B, ProfileB and the UTF-8
    // word followed directly by more text are written as stored.
    for (const auto& c : cases) {
        // Renames the same profile each time, so every case overwrites p.xml from a fresh name.
        ASSERT_TRUE(db_.RenameProfile(2, c.stored));
        ASSERT_EQ(ExportProfileFile(Target(2), text_, FilePath("p.xml")), ProfileFileStatus::kOk);
        EXPECT_NE(
            test::ReadFile(FilePath("p.xml")).find("<profileinfo name=\"" + std::string(c.written) + "\">"),
            std::string::npos)
            << c.stored;
    }
}

TEST_F(ProfileExportTest, FailuresAreReportedAndWriteNoFile) {
    // A profile id with no row gives kNoSuchProfile and must leave no file behind.
    EXPECT_EQ(ExportProfileFile(Target(9), text_, FilePath("p.xml")), ProfileFileStatus::kNoSuchProfile);
    EXPECT_FALSE(std::filesystem::exists(FilePath("p.xml")));
    // A path inside a directory that does not exist gives kWriteFailed, while a path naming the
    // directory itself gives kNotRegularFile.
    EXPECT_EQ(ExportProfileFile(Target(1), text_, FilePath("missing/p.xml")),
              ProfileFileStatus::kWriteFailed);
    EXPECT_EQ(ExportProfileFile(Target(1), text_, files_.path().string()),
              ProfileFileStatus::kNotRegularFile);
}

// A link is written through and stays a link; a FIFO is neither replaced
// nor written to.
TEST_F(ProfileExportTest, ExportWritesThroughLinksAndRefusesSpecialFiles) {
    ASSERT_EQ(ExportProfileFile(Target(1), text_, FilePath("direct.xml")), ProfileFileStatus::kOk);
    // The link points at target.xml, which does not exist yet, so export has to create it through
    // the link rather than replace the link with a file.
    std::filesystem::create_symlink("target.xml", FilePath("link.xml"));
    ASSERT_EQ(::mkfifo(FilePath("fifo").c_str(), 0600), 0);

    ASSERT_EQ(ExportProfileFile(Target(1), text_, FilePath("link.xml")), ProfileFileStatus::kOk);
    EXPECT_TRUE(std::filesystem::is_symlink(FilePath("link.xml")));
    // Comparing with direct.xml shows that the bytes written through the link equal a plain
    // export.
    EXPECT_EQ(test::ReadFile(FilePath("target.xml")), test::ReadFile(FilePath("direct.xml")));

    EXPECT_EQ(ExportProfileFile(Target(1), text_, FilePath("fifo")), ProfileFileStatus::kNotRegularFile);
    EXPECT_EQ(std::filesystem::status(FilePath("fifo")).type(), std::filesystem::file_type::fifo);
}

}  // namespace
}  // namespace mousedeck::pages::profiles
