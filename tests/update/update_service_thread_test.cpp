/*
 * Drives UpdateService through a fake controller. FakeController runs each pushed job code's
 * registered routine in order on one worker thread and keeps the stop guard the service hands it,
 * and Hooks connects the service to it with fixed version and address answers. The tests queue
 * generated firmware images, wait for the worker to go idle, and check the result and the
 * simulated mouse's firmware. A second test calls the stop guard while a long flash is still
 * running.
 */
#include "update/update_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <thread>

#include "recording_observer.h"
#include "sim_rig.h"
#include "support/temp_home.h"

namespace mousedeck::update::test {
namespace {

// The controller's side of the service: one worker thread running the
// registered routine of each pushed code in order, and the stop guard.
class FakeController {
public:
    // worker_ is declared last, so the mutex, queue and flags are built before the thread starts
    // using them.
    FakeController() : worker_([this] { Work(); }) {}
    // Setting stopping_ under the lock and notifying wakes Work even when the queue is empty;
    // codes still queued are dropped.
    ~FakeController() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }

    UpdateHooks Hooks(hid::DeviceManager& devices) {
        return UpdateHooks{
            .register_routine =
                [this](UpdateJob code, std::function<void()> routine) {
                    std::lock_guard lock(mutex_);
                    // Registering the same code again replaces its routine.
                    routines_[code] = std::move(routine);
                    return true;
                },
            .push_task =
                [this](UpdateJob code) {
                    std::lock_guard lock(mutex_);
                    queue_.push_back(code);
                    changed_.notify_all();
                    return true;
                },
            .set_stop_guard =
                [this](std::function<void()> guard) {
                    std::lock_guard lock(mutex_);
                    stop_guard_ = std::move(guard);
                },
            .devices = devices,
            .firmware_address = [] { return std::string(); },
            .mouse_version = [] { return std::string("105"); },
            .update_address = [] { return std::string(); },
            .running_version = [] { return std::string("1.2.0"); },
        };
    }

    // What Stop runs first.
    void RunStopGuard() {
        // The guard is copied under the lock and run without it, so a guard that blocks does not
        // keep the worker from taking the lock.
        std::function<void()> guard;
        {
            std::lock_guard lock(mutex_);
            guard = stop_guard_;
        }
        ASSERT_TRUE(guard);
        guard();
    }

    bool WaitUntilIdle(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        // True once the queue is empty and no routine is running. Work notifies after each
        // routine, so the condition is checked again then.
        return changed_.wait_for(lock, limit, [this] { return queue_.empty() && !busy_; });
    }

private:
    void Work() {
        std::unique_lock lock(mutex_);
        while (true) {
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
            const UpdateJob code = queue_.front();
            queue_.pop_front();
            // operator[] adds an empty routine for a code that was never registered; the check
            // below skips it.
            std::function<void()> routine = routines_[code];
            // busy_ is set before the lock is released, so WaitUntilIdle cannot mistake the empty
            // queue for idle while the routine runs.
            busy_ = true;
            // The routine runs without the lock, so it can push or register codes without
            // deadlocking.
            lock.unlock();
            if (routine) {
                routine();
            }
            lock.lock();
            busy_ = false;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<UpdateJob, std::function<void()>> routines_;
    std::deque<UpdateJob> queue_;
    std::function<void()> stop_guard_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

// The image starts with "MDVER=" and the tag, then filler bytes up to size: byte k is k*11+7 cut
// to 8 bits, so k=10 gives 117. A size of 0 gives an empty image, and a size below the head's
// length keeps the whole head.
std::vector<uint8_t> TaggedImage(const std::string& tag, std::size_t size) {
    if (size == 0) {
        return {};
    }
    const std::string head = "MDVER=" + tag;
    std::vector<uint8_t> image(head.begin(), head.end());
    for (std::size_t k = image.size(); k < size; ++k) {
        image.push_back(static_cast<uint8_t>(k * 11 + 7));
    }
    return image;
}

class UpdateServiceTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the rig, observer, folder and controller exist
    // before the service takes them. The service is destroyed first, before the controller joins
    // its thread.
    UpdateServiceTest()
        : service(controller.Hooks(*rig.manager),
                  UpdateSettings{.observer = observer,
                                 .text = [](int number) { return "text " + std::to_string(number); },
                                 .data_folder = data.path(),
                                 .timing = Timing()}) {}

    // No pause when the firmware dialog closes, to keep the tests quick.
    static UpgradeTiming Timing() {
        UpgradeTiming timing;
        timing.dialog_close_pause = std::chrono::milliseconds(0);
        return timing;
    }

    SimRig rig;
    RecordingObserver observer;
    mousedeck::test::TempDir data;
    FakeController controller;
    UpdateService service;
};

TEST_F(UpdateServiceTest, ALocalImageGoesThroughTheFlashPathIntoTheMouse) {
    struct Case {
        std::size_t size;
        std::string tag;
        UpgradeResult result;
    };
    // One image that is exactly three times 48 bytes, one that is a byte longer, and an empty
    // image that must be refused.
    const std::vector<Case> cases = {
        {48 * 3, "0207", UpgradeResult::kFlashed},
        {48 * 3 + 1, "0301", UpgradeResult::kFlashed},
        {0, "", UpgradeResult::kImageRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const uint16_t before = rig.mouse.State().firmware;
        ASSERT_TRUE(service.QueueLocalImage(TaggedImage(c.tag, c.size)));
        ASSERT_TRUE(controller.WaitUntilIdle(std::chrono::seconds(20)));
        EXPECT_EQ(service.LastUpgrade(), c.result);
        // A flashed image's tag, read as hexadecimal, is the mouse's new firmware number: "0207"
        // gives 0x0207. A refused image leaves the number as it was.
        const uint16_t expected = c.result == UpgradeResult::kFlashed
                                      ? static_cast<uint16_t>(std::stoi(c.tag, nullptr, 16))
                                      : before;
        EXPECT_EQ(rig.mouse.State().firmware, expected);
    }
}

TEST_F(UpdateServiceTest, TheStopGuardWaitsForARunningFlashAndSaysWhy) {
    // Large enough that the flash is still running when the guard runs.
    ASSERT_TRUE(service.QueueLocalImage(TaggedImage("0409", 48 * 600)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls until the flash has taken the guard, or until ten seconds have passed.
    while (!service.Guard().Running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(service.Guard().Running());
    // Runs the guard on the test thread, as Stop would, while the worker thread is still flashing.
    controller.RunStopGuard();
    // The guard returned only once the whole image was in the mouse; the
    // routine may still be closing its dialog and recording the result.
    EXPECT_FALSE(service.Guard().Running());
    // The whole image has arrived: the mouse reports the tag's number.
    EXPECT_EQ(rig.mouse.State().firmware, 0x0409);
    ASSERT_TRUE(controller.WaitUntilIdle(std::chrono::seconds(20)));
    EXPECT_EQ(service.LastUpgrade(), UpgradeResult::kFlashed);
    const auto events = observer.Events();
    // The guard had to wait, so the observer recorded the exit notice.
    EXPECT_NE(std::find(events.begin(), events.end(), "ExitWaitsForFlash()"), events.end());
}

}  // namespace
}  // namespace mousedeck::update::test
