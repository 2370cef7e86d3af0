/*
 * Runs a TaskWorker with polling on against SimFixture's simulated mouse. It checks that
 * DPI-button reports reach the notification routine even while a task is sending commands and
 * waiting for replies. The notification routine stores each nonzero report's first two bytes under
 * a mutex. The report-rate routine sends five command frames and counts the sends that succeed, so
 * a report taken as an acknowledgement shows up as a short count.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "hid/task_worker.h"
#include "sim_fixture.h"

namespace mousedeck::hid::test {
namespace {

using namespace std::chrono_literals;

// Task codes as the application numbers them; the worker only sees numbers.
constexpr int kTaskSendDpiStages = 9;
constexpr int kTaskSendReportRate = 11;
constexpr int kTaskUpgradeFirmware = 27;

class SimWorkerTest : public SimFixture {
protected:
    void SetUp() override {
        Open();
        worker = std::make_unique<TaskWorker>(manager.get());
        worker->SetNotificationRoutine([this] {
            std::array<uint8_t, 65> buffer{};
            int type = 0;
            manager->ReadNotification(buffer, type);
            std::lock_guard lock(mutex);
            if (buffer[0] != 0) {
                // Packs the first byte high and the second low: bytes 0xC2 and 0x03 give 0xC203.
                seen.push_back(buffer[0] << 8 | buffer[1]);
            }
        });
        worker->SetRoutine(kTaskSendReportRate, [this] {
            for (int i = 0; i < 5; ++i) {
                CommandFrame frame;
                frame[1] = 0x02;
                frame[3] = 0x01;
                frame[4] = 1;
                frame[5] = 0x02;
                // Atomic because this runs on the worker thread while the test thread polls it.
                sent += manager->Send(frame, 65) ? 1 : 0;
            }
        });
        worker->SetPolling(true);
        worker->Start();
    }
    // Releases the worker in TearDown, before the fixture's own teardown.
    void TearDown() override { worker.reset(); }

    std::vector<int> Seen() {
        std::lock_guard lock(mutex);
        return seen;
    }
    // Gives up after about two seconds without failing; the assertions that follow catch a
    // shortfall.
    void WaitFor(size_t count) {
        for (int i = 0; i < 2000 && Seen().size() < count; ++i) {
            std::this_thread::sleep_for(1ms);
        }
    }

    std::unique_ptr<TaskWorker> worker;
    std::mutex mutex;
    std::vector<int> seen;
    std::atomic<int> sent{0};
};

TEST_F(SimWorkerTest, DpiButtonPressesReachTheNotificationRoutineAroundCommands) {
    const auto first = mouse.PressDpiButton();
    ASSERT_TRUE(first);
    WaitFor(1);
    worker->Push(kTaskSendReportRate);
    // Pressed right after the push, so it usually lands while the five sends are in flight.
    const auto second = mouse.PressDpiButton();  // likely while the commands run
    ASSERT_TRUE(second);
    WaitFor(2);
    for (int i = 0; i < 2000 && sent.load() < 5; ++i) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(sent.load(), 5) << "no DPI report was taken for an acknowledgement";
    // Both presses must appear, in order, as 0xC2 reports carrying the value each press returned.
    EXPECT_EQ(Seen(), (std::vector<int>{0xC200 | *first, 0xC200 | *second}));
}

}  // namespace
}  // namespace mousedeck::hid::test
