/*
 * Tests a local socket used to pass one text line from a later instance to a first one:
 * ListenLocal creates an owner-only listening socket at a path, SendLocal connects and writes the
 * line before a deadline, and AcceptLocal takes a connection that is already waiting. The listener
 * must exist before AcceptLocal is called, but SendLocal may start first and keeps trying until
 * its deadline. ReadAll drains an accepted descriptor to collect the whole line.
 */
#include "shell/local_socket.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <string>
#include <thread>

#include "support/temp_home.h"

namespace mousedeck::shell {
namespace {

using namespace std::chrono_literals;
using mousedeck::test::TempDir;

// Reads in 64-byte chunks and returns what it has once a poll waits 2 s with nothing ready, or
// read reports end of stream or an error. The text is therefore everything the sender wrote before
// closing.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[64];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 2000) <= 0) {
            return text;
        }
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got <= 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// The first instance listens (owner only, over a file a crash left); a
// later one's line arrives whole.
TEST(LocalSocketTest, LineReachesTheListener) {
    TempDir dir;
    const std::string path = (dir / "app.socket").string();
    // A plain file already sits at the path, so ListenLocal must replace it with a socket rather
    // than fail.
    test::WriteFile(path, "left by a crash");
    std::string error;
    const base::UniqueFd listening = ListenLocal(path, error);
    ASSERT_TRUE(listening.valid()) << error;
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    // Masking with 0077 leaves only the group and other permission bits, and all of them must be
    // clear.
    EXPECT_EQ(status.st_mode & 0077, 0u) << "others could connect";

    EXPECT_TRUE(SendLocal(path, "raise\n", 1s));
    pollfd ready{listening.get(), POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 2000), 1);
    const base::UniqueFd client = AcceptLocal(listening.get());
    ASSERT_TRUE(client.valid());
    EXPECT_EQ(ReadAll(client.get()), "raise\n");
    // With the one connection already taken, AcceptLocal has to return an invalid descriptor here
    // rather than wait.
    EXPECT_FALSE(AcceptLocal(listening.get()).valid()) << "no second connection waits";
}

// Nobody listening: the sender gives up at its deadline; a listener that
// comes late still gets the line.
TEST(LocalSocketTest, SenderWaitsForALateListener) {
    TempDir dir;
    const std::string path = (dir / "late.socket").string();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SendLocal(path, "quit\n", 200ms));
    // The 150 ms lower bound shows SendLocal kept trying for most of its 200 ms deadline instead
    // of failing at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);

    base::UniqueFd listening;
    // The listener appears only after 150 ms on another thread, so the 5 s send succeeds only by
    // retrying. `listening` is read only after join.
    std::thread late([&] {
        std::this_thread::sleep_for(150ms);
        std::string error;
        listening = ListenLocal(path, error);
    });
    EXPECT_TRUE(SendLocal(path, "quit\n", 5s));
    late.join();
    ASSERT_TRUE(listening.valid());
    const base::UniqueFd client = AcceptLocal(listening.get());
    ASSERT_TRUE(client.valid());
    EXPECT_EQ(ReadAll(client.get()), "quit\n");
}

TEST(LocalSocketTest, PathTooLongIsRefused) {
    std::string error;
    // 205 characters is more than the sockaddr_un path field can hold, so both calls fail before
    // touching the filesystem.
    const std::string path = "/tmp/" + std::string(200, 'x');
    EXPECT_FALSE(ListenLocal(path, error).valid());
    EXPECT_NE(error.find("too long"), std::string::npos);
    EXPECT_FALSE(SendLocal(path, "raise\n", 10ms));
}

}  // namespace
}  // namespace mousedeck::shell
