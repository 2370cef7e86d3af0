// The window program as a desktop starts it: separate processes meeting
// through the instance lock and the local socket.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <map>
#include <string>
#include <thread>

#include "child_process.h"
#include "support/temp_home.h"
#include "ui/shell/single_instance.h"
#include "window_fixture.h"

namespace mousedeck::test {
namespace {

using ctl::test::ChildProcess;
using ctl::test::ChildResult;
using ctl::test::RunChild;

class WindowStartTest : public ::testing::Test {
protected:
    WindowStartTest() {
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const std::size_t equals = text.find('=');
            if (equals != std::string::npos) {
                environment[text.substr(0, equals)] = text.substr(equals + 1);
            }
        }
        environment.erase("MOUSEDECK_SIM_STATE");
        environment["QT_QPA_PLATFORM"] = "offscreen";
        environment["HOME"] = home.path().string();
        environment["XDG_CONFIG_HOME"] = (home / ".config").string();
        environment["XDG_DATA_HOME"] = (home / ".local/share").string();
        // The runtime folder of the test process (private, made by the fixture).
        instance_socket = ui::SingleInstance(DeviceName()).SocketPath();
    }

    static QString DeviceName() {
        WindowRun::Options options;
        options.start = false;
        WindowRun run(options);
        return QString::fromStdString(run.Session().Paths().DeviceName());
    }

    std::unique_ptr<ChildProcess> StartWindow(const std::vector<std::string>& arguments) {
        auto child = std::make_unique<ChildProcess>(Program(), arguments, environment);
        // Listening on the socket is the last step before the window shows.
        for (int i = 0; i < 600 && !QFile::exists(instance_socket); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(QFile::exists(instance_socket)) << "the first window never listened";
        return child;
    }

    static std::filesystem::path Program() { return ExecutableFolder() / "mousedeck"; }

    TempDir home;
    std::map<std::string, std::string> environment;
    QString instance_socket;
};

// A second start hands over to the first and ends with code 0; --quit then
// ends the first, also with code 0.
TEST_F(WindowStartTest, SecondStartHandsOverAndQuitEndsTheFirst) {
    auto first = StartWindow({"--simulate", "-hide"});
    const ChildResult second = RunChild(Program(), {"--simulate"}, environment, std::chrono::seconds(30));
    EXPECT_EQ(second.exit_code, 0) << second.err;

    const ChildResult quit = RunChild(Program(), {"--quit"}, environment, std::chrono::seconds(30));
    EXPECT_EQ(quit.exit_code, 0) << quit.err;
    const ChildResult ended = first->Finish(std::chrono::seconds(30));
    EXPECT_EQ(ended.exit_code, 0) << ended.err;
    EXPECT_FALSE(QFile::exists(instance_socket));
}

// A lock left by a crashed instance (its process gone) does not keep the
// next start out.
TEST_F(WindowStartTest, StaleLockOfACrashedInstanceIsRecovered) {
    QProcess gone;
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForFinished());
    const qint64 dead_pid = gone.processId() != 0 ? gone.processId() : 999999;
    const QString lock_path = ui::SingleInstance(DeviceName()).LockPath();
    QFile lock(lock_path);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(dead_pid) + "\nmousedeck\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();

    auto first = StartWindow({"--simulate", "-hide"});
    const ChildResult quit = RunChild(Program(), {"--quit"}, environment, std::chrono::seconds(30));
    EXPECT_EQ(quit.exit_code, 0) << quit.err;
    EXPECT_EQ(first->Finish(std::chrono::seconds(30)).exit_code, 0);
}

}  // namespace
}  // namespace mousedeck::test
