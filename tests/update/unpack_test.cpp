/*
 * Tests the entry-name rules and Unpack, which writes a zip archive into a target folder. The name
 * functions clean a stored name, split it into parts or refuse it, and convert it to UTF-8; the
 * Unpack tests then check on disk that no entry lands outside the target, that control characters
 * and links are refused, and how permissions, times and damaged entries are handled. Archives come
 * from the zip maker or from raw bytes edited in place, and Tree lists what was actually written.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_home.h"
#include "update/entry_name.h"
#include "update/unpack.h"
#include "zip_maker.h"

namespace mousedeck::update {
namespace {

namespace fs = std::filesystem;
using test::ZipEntry;

// Everything below `root`, as relative paths; folders end in "/", links in "@".
std::set<std::string> Tree(const fs::path& root) {
    std::set<std::string> found;
    // By default the iterator does not descend into linked folders, so a link shows up once,
    // marked, and nothing behind it is listed.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        std::string name = fs::relative(it->path(), root).string();
        // The link test comes first because is_directory follows links and would report a linked
        // folder as a folder.
        if (it->is_symlink()) {
            name += "@";
        } else if (it->is_directory()) {
            name += "/";
        }
        found.insert(name);
    }
    return found;
}

// Decodes standard base64 for the embedded archive; any character outside the alphabet, such as
// padding, ends the input.
std::string FromBase64(std::string_view text) {
    constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        const std::size_t value = kDigits.find(c);
        if (value == std::string_view::npos) {
            break;  // "=" padding
        }
        // Six bits come in per character; high bits shifted out of the 32-bit value are never
        // needed, since at most 13 bits are pending.
        bits = (bits << 6) | static_cast<uint32_t>(value);
        count += 6;
        // Once eight bits are pending, the top eight are emitted. For "QQ": 16, then (16<<6)|16 =
        // 1040 with 12 bits pending; 1040>>4 gives 65, and 4 bits stay behind.
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return bytes;
}

// The archive bytes in base64, turned back into a file by FromBase64 in
// ArchiveWithAZeroByteInANameStaysInside.
constexpr std::string_view kZeroByteNameArchive =
    "UEsDBBQAAAAAAMpTz1I+am3yAQAAAAEAAAAJAAAALi4vdXAudHh0dVBLAwQUAAAAAADKU89SWnra7wEAAAABAAAAEwAAAEM6XFdp"
    "AAAAAAAAAABpbC50eHRlUEsDBBQAAAAAAMpTz1JDvrfoAQAAAAEAAAAMAAAAL2V0Yy9hYnMudHh0YVBLAwQUAAAAAADKU89SgxbcjAEA"
    "AAABAAAADwAAAGEvLi4vLi4vdXAyLnR4dHhQSwMEFAAAAAAAylPPUnE2bOYBewAAAQAAAAsAAAB4XC4uXGluLnR4dGlQSwEC7PzsAwAA"
    "AADKU89SPmpt8gEAAAABAAAACQAAAAAAAAAAAAAAAAAAAAAALy4uAC5cdHh0UEsBAgMUAAAAFAAAylPPUlp62u8BAAAAAQAAABMAAAAA"
    "AAAAAAAAAIABKAAAAEM6XFdpbmRvd3NcZXZpbC50eHRQTwECFAMUAAAAAADKU89SQ7636AEAAAABAAAADAAAAAAAAAAAAAAAgAFaAAAA"
    "L2V0Yy9hYnMudHh0UEsBAhQDFAAAAAAAylPPUoMW3IwBAAAAAQAAAA8AAAAAAAAAAAAAAIABhQAAAGEvLi4vLi4vLi4vLnR4dFBLAQIv"
    "Li4vAAAAAMpTz1JxNmzmAQAAAAEAAAALAAAAAAAAAAAAAACFAbMAAFwAeC4uXGluLnR4dFBLBQYAAAAABQAFACgBAADdAAAAAAA=";

class UnpackTest : public ::testing::Test {
protected:
    // The archive lies beside the target folder, so anything written outside
    // the target shows up in Tree(dir).
    fs::path Archive(const std::vector<ZipEntry>& entries) {
        const fs::path archive = dir / "archive.zip";
        EXPECT_TRUE(test::WriteZip(archive, entries));
        return archive;
    }
    // Each test gets a fresh temporary folder. The target inside it is not created here, so in
    // most tests Unpack must make it.
    mousedeck::test::TempDir dir;
    fs::path target = dir / "target";
};

TEST(EntryNameTest, CleaningAndResolution) {
    struct Case {
        const char* name;
        const char* cleaned;
        const char* resolved;  // parts joined by "/"; nullptr: refused
    };
    // Cleaning keeps backslashes, while resolution splits on both separators, which is why the
    // cleaned and resolved columns can differ.
    const Case cases[] = {
        {"plain.txt", "plain.txt", "plain.txt"},
        {"sub\\win\\file.txt", "sub\\win\\file.txt", "sub/win/file.txt"},
        {"C:\\Windows\\evil.txt", "Windows\\evil.txt", "Windows/evil.txt"},
        {"d:/drive/x.txt", "drive/x.txt", "drive/x.txt"},
        {"/etc/abs.txt", "etc/abs.txt", "etc/abs.txt"},
        {"//server/share/y", "server/share/y", "server/share/y"},  // one separator per round, repeated
        {"c:c:/twice", "twice", "twice"},
        {"x/../inside.txt", "inside.txt", "inside.txt"},
        {"a/b/../c.txt", "c.txt", "c.txt"},  // everything before the first step back goes
        {"a/../../up.txt", "../up.txt", nullptr},
        {"../up.txt", "../up.txt", nullptr},
        {"..\\..\\up.txt", "up.txt", "up.txt"},  // the first "\..\" step takes what precedes it
        {"..\\up.txt", "..\\up.txt", nullptr},
        {"ok/..", "ok/..", ""},  // the target folder itself
        {"./dot/./y.txt", "./dot/./y.txt", "dot/y.txt"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CleanEntryName(c.name), c.cleaned);
        const std::optional<EntryPath> path = ResolveEntryName(c.name);
        // Stops this case if refusal and acceptance disagree, before the parts are read.
        ASSERT_EQ(path.has_value(), c.resolved != nullptr);
        if (path) {
            std::string joined;
            for (const std::string& part : path->parts) {
                // Joins the parts with "/" so they can be compared with the resolved column.
                joined += (joined.empty() ? "" : "/") + part;
            }
            EXPECT_EQ(joined, c.resolved);
        }
    }
    // A trailing backslash marks a folder entry just as "/" does.
    EXPECT_TRUE(ResolveEntryName("folder\\")->is_folder);
}

// A zero byte ends the name the file system sees ("..\0." is ".."), and
// other control characters make names no archive tool would write.
TEST(EntryNameTest, ControlCharactersAreRefused) {
    using namespace std::string_view_literals;
    // The sv literals keep the embedded zero bytes, which a plain character pointer would cut off.
    const struct {
        std::string_view name;
        bool accepted;
    } cases[] = {
        {"/..\0.\\txt"sv, false},  // read as "..", then "txt" beside the target
        {"..\0./x.txt"sv, false},
        {"\0x..\\in.txt"sv, false},
        {"file.txt\0.exe"sv, false},
        {"line\nbreak.txt"sv, false},
        {"tab\t.txt"sv, false},
        {"\x1F.txt"sv, false},
        {"del\x7F.txt"sv, false},
        {"next\xC2\x85line.txt"sv, false},  // U+0085, a control character in UTF-8
        {"no\xC2\xA0space.txt"sv, true},    // U+00A0 is none
        {"\xC3\xBC.txt"sv, true},
        {"sub/plain.txt"sv, true},
    };
    for (const auto& c : cases) {
        // PrintToString on a std::string shows every byte, zero bytes included, in the failure
        // trace.
        SCOPED_TRACE(testing::PrintToString(std::string(c.name)));
        EXPECT_EQ(ResolveEntryName(c.name).has_value(), c.accepted);
    }
}

TEST(EntryNameTest, PlainFileNamesAsTheFileSystemReadsThem) {
    using namespace std::string_view_literals;
    // A single part is checked as the file system would read it: backslash is an ordinary
    // character here, while "/", an empty part, "." and ".." are not plain.
    const struct {
        std::string_view part;
        bool plain;
    } cases[] = {
        {"file.txt"sv, true}, {"..."sv, true},  {"a\\b"sv, true}, {".hidden"sv, true},
        {""sv, false},        {"."sv, false},   {".."sv, false},  {"a/b"sv, false},
        {"..\0."sv, false},   {"x\0"sv, false}, {"\0"sv, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.part)));
        EXPECT_EQ(IsPlainFileName(c.part), c.plain);
    }
}

TEST(EntryNameTest, StoredNamesBecomeUtf8) {
    // Bytes that are already valid UTF-8 pass unchanged even without the UTF-8 mark.
    EXPECT_EQ(EntryNameText("\xE5\x9B\xBA\xE4\xBB\xB6.bin", false), "\xE5\x9B\xBA\xE4\xBB\xB6.bin");
    EXPECT_EQ(EntryNameText("\x81.txt", false), "\xC3\xBC.txt") << "code page 437: u with diaeresis";
    EXPECT_EQ(EntryNameText("\x81.txt", true), "\x81.txt") << "marked UTF-8: taken as it is";
}

TEST_F(UnpackTest, EveryEntryLandsInsideTheTarget) {
    const std::vector<ZipEntry> entries = {
        {"plain.txt", "1"},       {"sub\\win\\file.txt", "2"}, {"C:\\Windows\\evil.txt", "3"},
        {"/etc/abs.txt", "4"},    {"../up.txt", "5"},          {"a/../../up2.txt", "6"},
        {"..\\..\\up3.txt", "7"}, {"x/../inside.txt", "8"},    {"empty-folder/", ""},
    };
    // Unpack still returns true when some entries are refused.
    ASSERT_TRUE(Unpack(Archive(entries), target));
    // The set leaves out up.txt and up2.txt, which are refused, and contains nothing outside
    // target/, only the archive beside it.
    EXPECT_EQ(Tree(dir.path()),
              (std::set<std::string>{"archive.zip", "target/", "target/plain.txt", "target/sub/",
                                     "target/sub/win/", "target/sub/win/file.txt", "target/Windows/",
                                     "target/Windows/evil.txt", "target/etc/", "target/etc/abs.txt",
                                     "target/inside.txt", "target/up3.txt", "target/empty-folder/"}));
    EXPECT_EQ(mousedeck::test::ReadFile(target / "Windows" / "evil.txt"), "3");
    EXPECT_EQ(mousedeck::test::ReadFile(target / "inside.txt"), "8");
}

// One archive, with one character of a stored name (in the local and the
// central header) replaced by a control character, unpacked in a folder of
// its own per character.
TEST_F(UnpackTest, ControlCharacterInAStoredName) {
    // The character at index 3, "@", is the one each loop turn replaces.
    const std::string placeholder_name = "/..@./escaped.txt";
    const std::string original = mousedeck::test::ReadFile(
        Archive({{"plain.txt", "p", 0, 0, /*stored=*/true}, {placeholder_name, "x", 0, 0, /*stored=*/true}}));
    for (const char control : {'\0', '\n', '\x01', '\x7F'}) {
        SCOPED_TRACE(static_cast<int>(control));
        std::string bytes = original;
        int replaced = 0;
        // Restarting one byte past the last match finds every copy of the name in the file.
        for (std::size_t at = bytes.find(placeholder_name); at != std::string::npos;
             at = bytes.find(placeholder_name, at + 1)) {
            // Both copies get the same byte, so the local and central headers still agree on the
            // name.
            bytes[at + 3] = control;
            ++replaced;
        }
        // Exactly two matches confirm that only the two header copies were found and changed.
        ASSERT_EQ(replaced, 2);
        // A separate folder for each control character keeps one case's leftovers out of the next
        // case's tree.
        const fs::path folder = dir / ("case-" + std::to_string(static_cast<int>(control)));
        mousedeck::test::WriteFile(folder / "archive.zip", bytes);

        ASSERT_TRUE(Unpack(folder / "archive.zip", folder / "target"));
        // The changed entry is refused and leaves nothing, while plain.txt is still unpacked.
        EXPECT_EQ(Tree(folder), (std::set<std::string>{"archive.zip", "target/", "target/plain.txt"}));
    }
}

// A fuzzer's find (also in the unpack fuzz corpus): its first entry's
// central name is "/..\0.\txt", which once wrote "txt" beside the target
// folder. Of the rest only "C:\Windows\evil.txt" is read, and lands inside;
// the third central header is damaged, which ends the listing.
TEST_F(UnpackTest, ArchiveWithAZeroByteInANameStaysInside) {
    const fs::path archive = dir / "archive.zip";
    mousedeck::test::WriteFile(archive, FromBase64(kZeroByteNameArchive));
    // The damaged listing ends the reading without making the whole Unpack fail.
    ASSERT_TRUE(Unpack(archive, target));
    EXPECT_EQ(Tree(dir.path()), (std::set<std::string>{"archive.zip", "target/", "target/Windows/",
                                                       "target/Windows/evil.txt"}));
    EXPECT_EQ(mousedeck::test::ReadFile(target / "Windows" / "evil.txt"), "e");
}

TEST_F(UnpackTest, LinksAreNeverCreatedOrFollowed) {
    const fs::path outside = dir / "outside";
    mousedeck::test::WriteFile(outside / "keep.txt", "precious");
    fs::create_directories(target);
    // Links already inside the target point outside it, so writing through them would change the
    // outside folder.
    fs::create_directory_symlink(outside, target / "via-folder");
    fs::create_symlink(outside / "keep.txt", target / "via-file.txt");
    const std::vector<ZipEntry> entries = {
        {"link", "/etc/passwd", test::kMadeOnUnix, test::UnixAttributes(S_IFLNK | 0777)},
        {"via-folder/new.txt", "escaped"},
        {"via-file.txt", "replaced"},
    };
    ASSERT_TRUE(Unpack(Archive(entries), target));
    // symlink_status does not follow the path, so even a link with a missing destination would
    // count as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target / "link"))) << "no link entry is created";
    EXPECT_FALSE(fs::exists(outside / "new.txt")) << "a link on the way is not followed";
    EXPECT_FALSE(fs::is_symlink(target / "via-file.txt")) << "a link in the file's place is replaced";
    // The new content lands in a plain file that replaced the link, while the linked outside file
    // keeps its text.
    EXPECT_EQ(mousedeck::test::ReadFile(target / "via-file.txt"), "replaced");
    EXPECT_EQ(mousedeck::test::ReadFile(outside / "keep.txt"), "precious");
}

TEST_F(UnpackTest, ALinkedTargetFolderIsNotWrittenThrough) {
    fs::create_directories(dir / "real");
    // The target path is itself a link to a real folder.
    fs::create_directory_symlink(dir / "real", target);
    // Unpack reports success because the archive opened, even though nothing was written through
    // the linked target.
    ASSERT_TRUE(Unpack(Archive({{"file.txt", "x"}}), target)) << "the archive itself opened";
    EXPECT_TRUE(fs::is_empty(dir / "real"));
}

TEST_F(UnpackTest, PermissionsAndTimes) {
    const std::vector<ZipEntry> entries = {
        {"installer.run", "#!/bin/sh\n", test::kMadeOnUnix, test::UnixAttributes(S_IFREG | 04755)},
        {"readonly.txt", "r", 0, 0x01},  // DOS read-only attribute
        {"normal.txt", "n", 0, 0x20},    // DOS archive attribute
        {"private.bin", "p", test::kMadeOnUnix, test::UnixAttributes(S_IFREG | 0000)},
    };
    ::umask(022);
    // The process umask was set to 022 just before, so the expected modes below are checked under
    // that mask.
    ASSERT_TRUE(Unpack(Archive(entries), target));
    const auto mode = [&](const char* name) {
        struct stat info {};
        EXPECT_EQ(::stat((target / name).c_str(), &info), 0);
        return info.st_mode & 07777;
    };
    EXPECT_EQ(mode("installer.run"), 0755u) << "permission bits kept, set-user-id dropped";
    EXPECT_EQ(mode("readonly.txt"), 0444u);
    EXPECT_EQ(mode("normal.txt"), 0644u);
    EXPECT_EQ(mode("private.bin"), 0400u) << "the program can still read what it unpacked";

    // The stored local time 2021-06-15 10:30:20.
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0.
    local.tm_year = 121;
    local.tm_mon = 5;
    local.tm_mday = 15;
    local.tm_hour = 10;
    local.tm_min = 30;
    local.tm_sec = 20;
    // -1 lets mktime work out whether daylight saving time applies.
    local.tm_isdst = -1;
    struct stat info {};
    ASSERT_EQ(::stat((target / "normal.txt").c_str(), &info), 0);
    // mktime reads the fields as local time, so this checks that the stored time was applied as
    // local time.
    EXPECT_EQ(info.st_mtime, std::mktime(&local));
}

TEST_F(UnpackTest, DamagedEntryLeavesNoFile) {
    const std::string payload = "INSTALLER-PAYLOAD-0123456789";
    const fs::path archive = Archive(
        {{"first.txt", "fine"}, {"setup.run", payload, 0, 0, /*stored=*/true}, {"last.txt", "fine too"}});
    std::string bytes = mousedeck::test::ReadFile(archive);
    const std::size_t at = bytes.find(payload);
    ASSERT_NE(at, std::string::npos);
    bytes[at + 5] ^= 0x01;  // one flipped bit: the CRC-32 no longer matches
    mousedeck::test::WriteFile(archive, bytes);

    ASSERT_TRUE(Unpack(archive, target));
    // Only the damaged entry is missing; the entries before and after it are still written.
    EXPECT_EQ(Tree(target), (std::set<std::string>{"first.txt", "last.txt"}));
}

TEST_F(UnpackTest, ArchivesThatCannotBeOpened) {
    mousedeck::test::WriteFile(dir / "not-a-zip.zip", "PK but not really");
    // Text that merely starts like a zip fails to open and returns false, as does a path that does
    // not exist.
    EXPECT_FALSE(Unpack(dir / "not-a-zip.zip", target));
    EXPECT_FALSE(Unpack(dir / "missing.zip", target));
    EXPECT_FALSE(fs::exists(target / "not-a-zip.zip"));
}

}  // namespace
}  // namespace mousedeck::update
