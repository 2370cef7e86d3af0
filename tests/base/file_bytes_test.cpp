/*
 * Checks ReplaceFileBytes, TryReplaceFileBytes and ReadFileBytes against real files inside a
 * TempDir. After each replace the tests count directory entries, which proves that no temporary
 * file is left beside the target whether the write succeeded or failed. They also compare
 * permission bits read with stat. Links are followed to their final file, which is replaced while
 * the link itself stays a link, and FIFOs, folders and link loops are refused with a
 * ReplaceStatus. The read test shows how a size limit, a missing path and an unreadable path map
 * onto ReadStatus.
 */
#include "base/file_bytes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>

#include "support/temp_home.h"

namespace mousedeck::base {
namespace {

namespace fs = std::filesystem;

// Counts only the entries directly inside folder, not recursively; the replace tests use it to
// spot leftover temporary files.
int EntryCount(const fs::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

// Keeps the permission bits together with setuid, setgid and sticky (07777) and masks off the file
// type. If stat fails, that is recorded as a test failure and the zeroed status gives 0.
mode_t Permissions(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return status.st_mode & 07777;
}

TEST(FileBytesTest, ReplaceWritesWholeAndCleansUp) {
    test::TempDir root;
    const fs::path file = root / "out.txt";
    ASSERT_TRUE(ReplaceFileBytes(file, "first"));
    ASSERT_TRUE(ReplaceFileBytes(file, "second, longer"));
    EXPECT_EQ(test::ReadFile(file), "second, longer");
    // A shorter write after a longer one must not leave the tail of the old contents behind.
    ASSERT_TRUE(ReplaceFileBytes(file, "short"));
    EXPECT_EQ(test::ReadFile(file), "short");
    // Only out.txt remains, so each of the three replaces left no temporary file.
    EXPECT_EQ(EntryCount(root.path()), 1);
}

TEST(FileBytesTest, ReplacedFileKeepsItsPermissionsAndANewOneTakesTheUmask) {
    test::TempDir root;
    const fs::path kept = root / "kept";
    test::WriteFile(kept, "old");
    ASSERT_EQ(::chmod(kept.c_str(), 0600), 0);
    ASSERT_TRUE(ReplaceFileBytes(kept, "new"));
    EXPECT_EQ(Permissions(kept), 0600u);

    // The umask can only be read by setting it, so it is set to 022 and put back at once; mask
    // holds the process's real value.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_TRUE(ReplaceFileBytes(root / "fresh", "new"));
    // A new file gets 0666 less the umask: under a 022 mask that is 0644.
    EXPECT_EQ(Permissions(root / "fresh"), 0666u & ~mask);
}

TEST(FileBytesTest, FailedReplaceLeavesNothingBehind) {
    test::TempDir root;
    fs::create_directories(root / "busy/child");  // rename over a non-empty folder fails
    EXPECT_FALSE(ReplaceFileBytes(root / "busy", "bytes"));
    // The failed attempt leaves only busy in root, with no temporary file next to it.
    EXPECT_EQ(EntryCount(root.path()), 1);
    EXPECT_TRUE(fs::is_directory(root / "busy/child"));
    // A replace whose parent folder does not exist fails as well.
    EXPECT_FALSE(ReplaceFileBytes(root / "missing/out.txt", "bytes"));
    EXPECT_EQ(EntryCount(root.path()), 1);
}

// A link stays a link: the file it leads to is replaced, with its
// temporary file beside that file, and a link to no file yet creates it.
TEST(FileBytesTest, ReplaceWritesThroughLinksToTheFileTheyLeadTo) {
    test::TempDir root;
    fs::create_directories(root / "real");
    test::WriteFile(root / "real/target.txt", "old");
    ASSERT_EQ(::chmod((root / "real/target.txt").c_str(), 0600), 0);
    fs::create_symlink("real/target.txt", root / "relative");
    fs::create_symlink(root / "real/target.txt", root / "absolute");
    fs::create_symlink("relative", root / "chain");
    fs::create_symlink("real/new.txt", root / "dangling");
    const struct {
        const char* link;
        const char* file;
    } cases[] = {
        {"relative", "real/target.txt"},
        {"absolute", "real/target.txt"},
        {"chain", "real/target.txt"},
        {"dangling", "real/new.txt"},
    };
    for (const auto& c : cases) {
        // Each case writes the link's own name as the contents, so the read below shows which
        // write reached which file. The relative, absolute and chain links all land on target.txt
        // in turn, and the dangling link creates new.txt.
        EXPECT_EQ(TryReplaceFileBytes(root / c.link, c.link), ReplaceStatus::kOk) << c.link;
        EXPECT_TRUE(fs::is_symlink(root / c.link)) << c.link;
        EXPECT_EQ(test::ReadFile(root / c.file), c.link) << c.link;
    }
    // target.txt keeps its 0600 after three replaces made through links.
    EXPECT_EQ(Permissions(root / "real/target.txt"), 0600u);
    // Nothing left beside the links or the files.
    EXPECT_EQ(EntryCount(root.path()), 5);
    // real holds only target.txt and new.txt, the second one created through the dangling link.
    EXPECT_EQ(EntryCount(root / "real"), 2);
}

// Renaming over a FIFO, a device or a folder would take it away instead of
// writing to it, so only regular files and new names are replaced.
TEST(FileBytesTest, ReplaceRefusesWhatIsNeitherARegularFileNorANewName) {
    test::TempDir root;
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
    fs::create_directories(root / "folder");
    fs::create_symlink("fifo", root / "to-fifo");
    fs::create_symlink("folder", root / "to-folder");
    // The two links point at each other and never resolve to a file, so a replace through them
    // fails as kFailed rather than kNotRegularFile.
    fs::create_symlink("loop-b", root / "loop-a");
    fs::create_symlink("loop-a", root / "loop-b");
    const struct {
        const char* name;
        ReplaceStatus status;
    } cases[] = {
        {"fifo", ReplaceStatus::kNotRegularFile},
        {"folder", ReplaceStatus::kNotRegularFile},
        {"to-fifo", ReplaceStatus::kNotRegularFile},
        {"to-folder", ReplaceStatus::kNotRegularFile},
        {"loop-a", ReplaceStatus::kFailed},
        {"missing/out.txt", ReplaceStatus::kFailed},
        {"folder/../fifo", ReplaceStatus::kNotRegularFile},
    };
    for (const auto& c : cases) {
        // TryReplaceFileBytes reports the reason, while ReplaceFileBytes gives a plain false for
        // each refused or failed case.
        EXPECT_EQ(TryReplaceFileBytes(root / c.name, "bytes"), c.status) << c.name;
        EXPECT_FALSE(ReplaceFileBytes(root / c.name, "bytes")) << c.name;
    }
    struct stat fifo {};
    ASSERT_EQ(::lstat((root / "fifo").c_str(), &fifo), 0);
    EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
    EXPECT_TRUE(fs::is_directory(root / "folder"));
    // Root still holds the fifo, the folder and the four links, and the folder stays empty, so no
    // refused call left a file behind.
    EXPECT_EQ(EntryCount(root.path()), 6);
    EXPECT_EQ(EntryCount(root / "folder"), 0);
}

TEST(FileBytesTest, ReadTellsMissingFromUnreadable) {
    test::TempDir root;
    // Contents with an embedded NUL, built with an explicit length so the read must give back all
    // three bytes.
    const std::string bytes("a\0b", 3);
    test::WriteFile(root / "f", bytes);
    // With a limit of 3 the 3-byte file is read, and with 2 it fails. A path that runs through a
    // regular file counts as missing, just like an absent name, while a folder fails.
    const struct {
        const char* label;
        fs::path file;
        std::size_t max_size;
        ReadStatus status;
    } cases[] = {
        {"whole file, NUL included", root / "f", SIZE_MAX, ReadStatus::kOk},
        {"exactly at the limit", root / "f", 3, ReadStatus::kOk},
        {"over the limit", root / "f", 2, ReadStatus::kFailed},
        {"no such file", root / "none", SIZE_MAX, ReadStatus::kMissing},
        {"a file on the way", root / "f/below", SIZE_MAX, ReadStatus::kMissing},
        {"a folder", root.path(), SIZE_MAX, ReadStatus::kFailed},
    };
    for (const auto& c : cases) {
        const FileBytes read = ReadFileBytes(c.file, c.max_size);
        EXPECT_EQ(read.status, c.status) << c.label;
        // On any status other than kOk the bytes come back empty.
        EXPECT_EQ(read.bytes, c.status == ReadStatus::kOk ? bytes : "") << c.label;
    }
}

}  // namespace
}  // namespace mousedeck::base
