/*
 * Checks where Simulation::StatePathFor puts the simulated mouse's state file under different HOME
 * and XDG_STATE_HOME settings. ScopedVariable sets or unsets one environment variable and restores
 * its previous value when it goes out of scope, so each case leaves the environment as it found
 * it. The cases expect three things: an unset or empty HOME falls back to the account's home from
 * the password database, a relative XDG_STATE_HOME is ignored, and the state lies below the same
 * home that AppPaths uses for the settings file.
 */
#include "app/simulation.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "shell/app_paths.h"

namespace mousedeck::app {
namespace {

// Sets or unsets an environment variable for one test and puts it back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The pointer from getenv may not survive the setenv or unsetenv below, so the old value
        // is copied into a string first.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value == nullptr) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value, 1);
        }
    }
    ~ScopedVariable() {
        // A variable that was unset before the test is unset again, not set to an empty string.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Copying is deleted because each copy would restore the variable when it is destroyed.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string AccountHome() {
    // getpwuid returns null when the uid has no entry. In that case the result is an empty string,
    // which the test rejects.
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// Without HOME the simulated mouse's state goes below the account's home,
// where the settings go, never into the current folder.
TEST(SimulationStatePathTest, FollowsTheSettingsHome) {
    const std::string account = AccountHome();
    // The cases without HOME expect the account's home, so the test cannot check them without one.
    ASSERT_FALSE(account.empty());
    const struct {
        const char* home;
        const char* state_home;
        std::string expected;
    } cases[] = {
        {"/home/tester", nullptr, "/home/tester/.local/state/mousedeck/simulated-mouse.101.state"},
        {"/home/tester", "/var/state", "/var/state/mousedeck/simulated-mouse.101.state"},
        {"/home/tester", "relative", "/home/tester/.local/state/mousedeck/simulated-mouse.101.state"},
        {nullptr, nullptr, account + "/.local/state/mousedeck/simulated-mouse.101.state"},
        {"", nullptr, account + "/.local/state/mousedeck/simulated-mouse.101.state"},
        {nullptr, "relative", account + "/.local/state/mousedeck/simulated-mouse.101.state"},
    };
    // Declared outside the loop, so it stays unset for every case and is restored only after the
    // last one.
    const ScopedVariable no_explicit_state("MOUSEDECK_SIM_STATE", nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.home ? c.home : "(unset)") + " " +
                     (c.state_home ? c.state_home : "(unset)"));
        // Declared inside the loop, so HOME and XDG_STATE_HOME are put back before the next case
        // sets them again.
        const ScopedVariable home("HOME", c.home);
        const ScopedVariable state_home("XDG_STATE_HOME", c.state_home);
        const std::string path = Simulation::StatePathFor(101);
        EXPECT_EQ(path, c.expected);
        // Only cases without XDG_STATE_HOME are compared with the settings path, since an explicit
        // state home such as /var/state lies apart from it.
        if (c.state_home == nullptr) {
            // Below the same home as the settings.
            const ScopedVariable no_config_home("XDG_CONFIG_HOME", nullptr);
            const std::string settings = shell::AppPaths::FromProcess("Line").SettingsFile().string();
            // Compares the parts before "/.config/" and "/.local/". In the first case both sides
            // are "/home/tester".
            EXPECT_EQ(settings.substr(0, settings.find("/.config/")), path.substr(0, path.find("/.local/")));
        }
    }
}

}  // namespace
}  // namespace mousedeck::app
