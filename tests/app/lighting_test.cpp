/*
 * Drives the lighting page through the application fixture against a simulated mouse. Each change
 * is checked in three places: the database's light rows and active mode, the frames written to the
 * mouse, and the calls recorded by the view. Every test connects a product first, then acts
 * through Actions(). It uses WaitForTask and Idle to let the worker finish before inspecting
 * writes.
 */
#include <gtest/gtest.h>

#include "app/task_code.h"
#include "app_fixture.h"
#include "store/settings_database.h"

namespace mousedeck::app::test {
namespace {

class LightingTest : public AppFixture {
protected:
    void Connect(int device_type) { StartConnected(device_type); }
    // The last 0x05 frame the mouse received.
    Bytes LastLightingFrame() {
        // Every write is taken, so writes with other commands are discarded as well. The result is
        // empty when no write has byte 1 equal to 0x05; with several lighting writes only the
        // latest survives.
        Bytes last;
        for (auto& write : TakeWrites(kW1)) {
            if (write.size() > 1 && write[1] == 0x05) {
                last = std::move(write);
            }
        }
        return last;
    }
};

TEST_F(LightingTest, ConnectionMakesOneRowPerEnabledEffectAndTakesTheMouseEffect) {
    Connect(kW1);
    const auto rows = Db().ListLightRows(1);
    // Connecting kW1 creates six rows, ordered with mode 1 first and mode 0 last. Both the stored
    // active mode and the controller then hold kMouseEffect.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows.front().mode, 1);
    EXPECT_EQ(rows.back().mode, 0) << "off comes last";
    EXPECT_EQ(Db().GetActiveLightMode(1), kMouseEffect);
    EXPECT_EQ(controller->CurrentEffect(), kMouseEffect);
}

TEST_F(LightingTest, EffectBrightnessAndColourReachTheMouse) {
    Connect(kW1);
    ASSERT_TRUE(Actions().SetLightingEffect(3));  // steady: one colour
    ASSERT_TRUE(Actions().SetLightingBrightness(1));
    ASSERT_TRUE(Actions().SetLightingColour(4, 0x123456));  // no colour slots: the first colour
    // Each of the three actions queues a lighting send, so the wait is for the third
    // acknowledgement, matching the three SaveWait calls checked below.
    ASSERT_TRUE(WaitForTask(app::kTaskSendLighting, TaskOutcome::kAcknowledged, 3));
    Idle();
    const Bytes frame = LastLightingFrame();
    ASSERT_EQ(frame.size(), 65u);
    // The single-colour frame's length of 5 counts bytes 5 to 9: the effect, the brightness/speed
    // byte and three colour bytes.
    EXPECT_EQ(frame[4], 5);                                                       // length
    EXPECT_EQ(frame[5], 3);                                                       // effect
    // Brightness sits in the high nibble and speed in the low one; speed was not set here, so it
    // keeps 2.
    EXPECT_EQ(frame[6], 0x12);                                                    // brightness 1, speed 2
    // The stored 0x123456 goes out low byte first: 0x56, 0x34, 0x12.
    EXPECT_EQ((Bytes{frame[7], frame[8], frame[9]}), (Bytes{0x56, 0x34, 0x12}));  // red, green, blue
    EXPECT_EQ(Db().GetLightRow(1, 3)->color_values[0], 0x123456);
    EXPECT_EQ(Db().GetActiveLightMode(1), 3);
    EXPECT_EQ(view.Count("SaveWait"), 3);
}

TEST_F(LightingTest, AColourGoesIntoTheChosenSlotOfASevenColourEffect) {
    Connect(kW1);
    ASSERT_TRUE(Actions().SetLightingEffect(2));  // breathing: seven colours
    ASSERT_TRUE(Actions().SetLightingColour(4, 0x0000AA));
    Idle();
    const auto row = Db().GetLightRow(1, 2);
    ASSERT_TRUE(row);
    // Setting slot 4 leaves slot 0's 0x0000FF untouched.
    EXPECT_EQ(row->color_values[0], 0x0000FF) << "the first colour stays";
    EXPECT_EQ(row->color_values[4], 0x0000AA);
    const Bytes frame = LastLightingFrame();
    ASSERT_EQ(frame.size(), 65u);
    EXPECT_EQ(frame[4], 24);
    // Slot index 4 starting at byte 20 puts slot 0 at byte 8, one byte later than in the
    // single-colour frame.
    EXPECT_EQ((Bytes{frame[20], frame[21], frame[22]}), (Bytes{0xAA, 0x00, 0x00}));  // slot 5
}

TEST_F(LightingTest, ResetAsksThenRestoresAndReadsTheEffectBack) {
    Connect(kW1);
    ASSERT_TRUE(Actions().SetLightingEffect(1));
    Idle();
    ASSERT_EQ(Mouse(kW1).State().PayloadOf(0x05)[0], 1);
    // Writes and view calls from setting the effect are dropped, so only the reset's frames and
    // calls are compared below.
    TakeWrites(kW1);
    view.Clear();

    ASSERT_TRUE(Actions().ResetLighting());
    EXPECT_EQ(view.Count("Ask 276 275 ok-cancel"), 1);
    ASSERT_TRUE(WaitForTask(app::kTaskRestoreLighting, TaskOutcome::kAcknowledged));
    Idle();
    Bytes restore(33, 0);
    restore[1] = 0x0E;
    restore[3] = restore[4] = restore[5] = 0x01;
    restore[32] = 0x01;
    Bytes read(33, 0);
    read[1] = 0x15;
    // The reset writes exactly two 33-byte frames and nothing else: the restore frame (byte 1 is
    // 0x0E), then the read frame (byte 1 is 0x15).
    EXPECT_EQ(TakeWrites(kW1), (std::vector<Bytes>{restore, read}));
    // The mouse went back to its own effect, and so did the profile.
    EXPECT_EQ(controller->CurrentEffect(), kMouseEffect);
    EXPECT_EQ(Db().GetActiveLightMode(1), kMouseEffect);
    EXPECT_EQ(view.Count("Refresh Lighting"), 1);

    // Answering with the second button declines the question: ResetLighting returns false and
    // nothing reaches the mouse.
    view.ScriptAnswer(MessageAnswer::kSecondButton);
    EXPECT_FALSE(Actions().ResetLighting());
    Idle();
    EXPECT_TRUE(TakeWrites(kW1).empty());
}

TEST_F(LightingTest, AProductWithoutLightingHasNoRowsAndSendsNothing) {
    Connect(kC2);
    EXPECT_EQ(Db().CountLightRows(1), 0);
    EXPECT_FALSE(Actions().SetLightingBrightness(2)) << "no row for the effect";
    ASSERT_FALSE(Actions().SetLightingEffect(1));
    // The refused effect still ends in a send-lighting task, which reports nothing sent; no frame
    // and no lighting refresh follow.
    ASSERT_TRUE(WaitForTask(app::kTaskSendLighting, TaskOutcome::kNothingSent));
    Idle();
    EXPECT_TRUE(TakeWrites(kC2).empty());
    EXPECT_EQ(view.Count("Refresh Lighting"), 0);
}

}  // namespace
}  // namespace mousedeck::app::test
