/*
 * Tests the simulated mouse's state file. A mouse given a state path loads its state from that
 * file and writes each change back, so another mouse opened later or at the same time on that file
 * sees the change. StateToText and StateFromText convert between the state and its text form. A
 * file that cannot be parsed or that belongs to another product yields a factory mouse and is
 * overwritten. The MOUSEDECK_SIM_STATE variable supplies the path for a default-built mouse, and
 * changes made through one file by several mice must be merged, not overwritten.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/command_handler.h"
#include "sim/state_text.h"
#include "sim_test_support.h"
#include "support/temp_home.h"

namespace mousedeck::sim::test {
namespace {

using Bytes = std::vector<uint8_t>;
using mousedeck::test::ReadFile;
using mousedeck::test::TempDir;
using mousedeck::test::WriteFile;

SimOptions WithStateFile(const std::string& path) {
    SimOptions options = QuietOptions();
    options.state_path = path;
    return options;
}

TEST(SimStateTest, SecondMouseOnTheSameFileMeetsWhatTheFirstLeft) {
    TempDir dir;
    const std::string path = (dir / "mouse.state").string();
    MouseState left;
    {
        SimFixture first(DefaultProduct(), WithStateFile(path));
        ASSERT_EQ(StatusOf(Exchange(*first.wired, Frame(0x02, {0x08}))), kStatusOk);
        ASSERT_EQ(StatusOf(Exchange(*first.wired, Frame(0x08, {0x03, 0x30, 0x01, 0x00, 0x04}))), kStatusOk);
        first.mouse.PressDpiButton();
        first.mouse.SetBattery(0x01, 0x33);
        first.mouse.PlugCable(false);
        first.mouse.SetMousePower(false);
        // Copied while the first mouse still lives, for comparison after it is gone.
        left = first.mouse.State();
    }
    SimulatedMouse second(DefaultProduct(), WithStateFile(path));
    EXPECT_EQ(second.State(), left);
    EXPECT_FALSE(second.State().cable_plugged);
    SimulatedHidBackend backend(second);
    // The restored unplugged cable means the wired entries are not enumerated, leaving four.
    EXPECT_EQ(backend.Enumerate(0, 0).size(), 4u);  // only the receiver
}

TEST(SimStateTest, EnvironmentNamesTheStateFile) {
    TempDir dir;
    const std::string path = (dir / "env.state").string();
    // Set only around building the default mouse and unset before the checks, so later tests do
    // not inherit it.
    setenv("MOUSEDECK_SIM_STATE", path.c_str(), 1);
    {
        SimulatedMouse mouse;
        mouse.SetBattery(0x00, 0x07);
    }
    unsetenv("MOUSEDECK_SIM_STATE");
    // The battery is stored as two hex bytes on one line.
    EXPECT_NE(ReadFile(path).find("battery 00 07\n"), std::string::npos);
    SimulatedMouse again(DefaultProduct(), WithStateFile(path));
    EXPECT_EQ(again.State().battery, (std::array<uint8_t, 2>{0x00, 0x07}));
}

TEST(SimStateTest, UnusableFileGivesAFactoryMouseAndIsReplaced) {
    TempDir dir;
    const MouseState factory = MouseState::Factory(DefaultProduct());
    SimProduct other = DefaultProduct();
    other.device_id = "ZZ99";
    // Well-formed text whose device_id differs, so it must be refused as another product's.
    MouseState foreign = MouseState::Factory(other);
    foreign.battery = {9, 9};
    const std::vector<std::pair<const char*, std::string>> files = {
        {"empty", ""},
        {"no header", "battery 00 64\n"},
        {"bad byte", StateToText(factory) + "battery 00 6G\n"},
        {"cut payload", StateToText(factory) + "payload 02 01 00\n"},
        {"other product", StateToText(foreign)},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        const std::string path = (dir / name).string();
        WriteFile(path, text);
        SimulatedMouse mouse(DefaultProduct(), WithStateFile(path));
        EXPECT_EQ(mouse.State(), factory);
        // The bad file is replaced by the factory text, so the problem does not survive into the
        // next run.
        EXPECT_EQ(ReadFile(path), StateToText(factory));
    }
}

TEST(SimStateTest, TextRoundTripKeepsEveryField) {
    MouseState state = MouseState::Factory(DefaultProduct());
    state.macros[3] = {0x30, 0x01, 0x00, 0x04};
    // An empty macro must survive the round trip as its own entry.
    state.macros[7] = {};
    state.payloads[0x02][26] = 0xAB;
    state.firmware = 0x1234;
    state.receiver_firmware = 0x0007;
    state.cable_plugged = false;
    state.mouse_on = false;
    state.device_id = "M\xC3\xA9X";  // bytes beyond ASCII survive
    const auto back = StateFromText(StateToText(state));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, state);
    // Unknown keys are skipped so newer files still load, but a known key with a value outside its
    // range, such as cable 2 or a five-digit firmware, rejects the whole text.
    EXPECT_TRUE(StateFromText("mousedeck-sim-state 1\nfuture_field 1 2 3\n"));
    EXPECT_FALSE(StateFromText("mousedeck-sim-state 1\ncable 2\n"));
    EXPECT_FALSE(StateFromText("mousedeck-sim-state 1\nfirmware 12345\n"));
}

TEST(SimStateTest, TwoLiveMiceOnOneFileFollowEachOther) {
    TempDir dir;
    const std::string path = (dir / "shared.state").string();
    SimFixture here(DefaultProduct(), WithStateFile(path));
    SimulatedMouse there(DefaultProduct(), WithStateFile(path));
    std::vector<PlugEvent::Kind> events;
    here.mouse.AddPlugListener([&](const PlugEvent& e) { events.push_back(e.kind); });

    there.PlugCable(false);
    // The unplug made on `there` reaches `here` through the file: four removal events, fewer
    // devices, and a failed wired write.
    EXPECT_EQ(here.backend.Enumerate(0, 0).size(), 4u);
    EXPECT_EQ(events, std::vector<PlugEvent::Kind>(4, PlugEvent::Kind::kRemoval));
    EXPECT_EQ(here.wired->Write(ReadFrame(0x10)), -1);

    auto receiver = here.OpenCommand(1);
    ASSERT_NE(receiver, nullptr);
    ASSERT_EQ(StatusOf(Exchange(*receiver, Frame(0x02, {0x04}))), kStatusOk);
    // A command sent through `here` changes the state that `there` reads.
    EXPECT_EQ(there.State().PayloadOf(0x02)[0], 0x04);
}

// Mice of separate processes change one file at once; a change made between
// another's read and save must not be lost. Two mice (each with its own
// lock descriptor, as two processes have) press the DPI button in turn-less
// races: every press advances the stage once.
TEST(SimStateTest, ConcurrentChangesThroughOneFileAreNeverLost) {
    TempDir dir;
    const std::string path = (dir / "raced.state").string();
    SimulatedMouse first(DefaultProduct(), WithStateFile(path));
    SimulatedMouse second(DefaultProduct(), WithStateFile(path));
    // The low nibble of the stage byte is the number of stages and the high nibble is the current
    // stage.
    const int count = first.State().StageByte() & 0x0F;
    const int start = first.State().StageByte() >> 4;
    ASSERT_GT(count, 1);
    constexpr int kPressesEach = 150;
    std::map<int, int> stages_seen;
    std::mutex seen_mutex;
    auto press = [&](SimulatedMouse& mouse) {
        for (int i = 0; i < kPressesEach; ++i) {
            const auto stage = mouse.PressDpiButton();
            ASSERT_TRUE(stage.has_value());
            std::lock_guard lock(seen_mutex);
            ++stages_seen[*stage >> 4];
        }
    };
    std::thread one(press, std::ref(first));
    std::thread two(press, std::ref(second));
    one.join();
    two.join();
    const int presses = 2 * kPressesEach;
    // Each of the 300 presses must advance one stage. For example, with start 0 and count 4, the
    // result is 300 % 4 = 0. A press lost between another mouse's read and save would leave it
    // short.
    EXPECT_EQ(second.State().StageByte() >> 4, (start + presses) % count);
    // Each press lands on the next stage, so the stages are visited evenly.
    std::map<int, int> expected;
    // Press n lands on stage (start + n) % count, so this tally is what the threads must have
    // observed.
    for (int press_number = 1; press_number <= presses; ++press_number) {
        ++expected[(start + press_number) % count];
    }
    EXPECT_EQ(stages_seen, expected);
}

TEST(SimStateTest, WithoutAStateFileNothingIsWritten) {
    TempDir dir;
    SimFixture sim;
    ASSERT_EQ(StatusOf(Exchange(*sim.wired, Frame(0x02, {0x04}))), kStatusOk);
    // With no state path nothing is pending, so the mouse reports itself saved.
    EXPECT_TRUE(sim.mouse.StateSaved());
    SimulatedMouse fresh(DefaultProduct(), QuietOptions());
    // The fresh mouse still has the factory 0x01, not the 0x04 written above, so no state was
    // shared.
    EXPECT_EQ(fresh.State().PayloadOf(0x02)[0], 0x01);
}

}  // namespace
}  // namespace mousedeck::sim::test
