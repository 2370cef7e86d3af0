/*
 * Checks the network queue and the flash guard from several threads. NetworkQueue runs posted jobs
 * one at a time on its own thread, and its cancel flag, handed to HttpOptions, lets Stop end a
 * transfer that is stuck. In the wiring test the task worker's routines only post their network
 * part to the queue and return, so later device tasks do not wait for the server. FlashGuard's
 * Scope marks a flash as running, and WaitForFlashBeforeExit blocks on it and records a notice
 * only when it has to wait.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/task_code.h"
#include "hid/device_manager.h"
#include "hid/task_worker.h"
#include "loopback_server.h"
#include "recording_observer.h"
#include "sim/simulated_hid_backend.h"
#include "support/temp_home.h"
#include "update/app_updater.h"
#include "update/firmware_upgrade.h"
#include "update/flash_guard.h"
#include "update/http_client.h"
#include "update/network_queue.h"

namespace mousedeck::update {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::NumberedText;

// Runs in FIFO order on one thread other than the caller's.
TEST(NetworkQueueTest, RunsJobsInOrderOffTheCaller) {
    NetworkQueue queue;
    std::mutex mutex;
    std::vector<int> order;
    std::thread::id job_thread;
    for (int i = 0; i < 5; ++i) {
        // Each job captures its own copy of i and writes the shared vector and thread id under the
        // mutex; the test thread reads them under the same mutex.
        queue.Post([&, i] {
            std::lock_guard lock(mutex);
            order.push_back(i);
            job_thread = std::this_thread::get_id();
        });
    }
    // True only if every posted job has finished within the limit, so the vector is complete
    // before it is read.
    ASSERT_TRUE(queue.WaitUntilIdle(5s));
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    // Only the last job's thread id is kept; it must differ from the thread that posted the jobs.
    EXPECT_NE(job_thread, std::this_thread::get_id());
}

// Closing the program does not wait out a stalled server: Stop ends the
// transfer through the cancel flag and drops the jobs behind it.
TEST(NetworkQueueTest, StopCancelsAStalledRequest) {
    test::LoopbackServer server;
    // The silent stall route leaves the request waiting, so only a timeout or the cancel flag can
    // end it.
    server.ServeStall("/silent", "", 0, /*silent=*/true);
    NetworkQueue queue;
    HttpOptions options;
    // The stall timeout is far longer than the one-second check below, so the cancel flag is what
    // has to end the fetch.
    options.stall_timeout = 30s;
    options.cancel = &queue.CancelFlag();
    std::atomic<bool> started{false};
    // -1 means no answer was stored yet.
    std::atomic<int> answered{-1};
    std::atomic<bool> second_ran{false};
    queue.Post([&] {
        started = true;
        answered = static_cast<int>(FetchText(server.Url("/silent"), options).status);
    });
    queue.Post([&] { second_ran = true; });
    // Waiting until the first job has started, plus 50 ms, puts the request in flight before Stop
    // is called.
    while (!started) {
        std::this_thread::sleep_for(1ms);
    }
    std::this_thread::sleep_for(50ms);
    const auto begin = Clock::now();
    queue.Stop();
    // Stop returned well before the 30 s stall timeout.
    EXPECT_LT(Clock::now() - begin, 1s);
    EXPECT_EQ(answered, static_cast<int>(FetchStatus::kFailed));
    EXPECT_FALSE(second_ran);
    queue.Post([&] { second_ran = true; });
    EXPECT_FALSE(second_ran) << "nothing runs after Stop";
}

// The controller's wiring: the worker's routines for tasks 23 and 27 post
// their network part and return, so a device command queued behind them runs
// at once even while the update server stalls.
TEST(NetworkQueueTest, DeviceTasksDoNotWaitForTheServer) {
    test::LoopbackServer server;
    server.ServeStall("/app/version", "", 0, /*silent=*/true);
    server.ServeStall("/fw//mouse//firmware-106.zip", "", 0, /*silent=*/true);
    mousedeck::test::TempDir data;
    test::RecordingObserver observer;
    FlashGuard guard;
    NetworkQueue network;
    HttpOptions http;
    // 500 ms is above the 400 ms limit checked below, so a device command that waited for even one
    // stalled fetch would fail that check.
    http.stall_timeout = 500ms;
    http.cancel = &network.CancelFlag();
    AppUpdater app(observer, NumberedText, http, UpdateFolder(data.path()), guard);
    app.Configure(server.Url("/app/"), "1.0.1");
    UpgradeTiming timing;
    timing.dialog_close_pause = 1ms;
    FirmwareUpgrade upgrade(observer, NumberedText, http, UpdateFolder(data.path()), guard, timing);

    hid::TaskWorker worker(nullptr);
    std::atomic<int> flash_requests{0};
    Clock::time_point command_ran{};
    std::atomic<bool> command_done{false};
    sim::SimulatedHidBackend no_mouse;  // the flash phase is never reached here
    hid::DeviceManager manager(no_mouse);
    // The routine posts the check to the network queue and returns at once, freeing the worker for
    // the next task.
    worker.SetRoutine(app::kTaskCheckAppUpdate, [&] { network.Post([&] { app.Check(); }); });
    worker.SetRoutine(app::kTaskUpgradeFirmware, [&] {
        // RunTask gets the network queue for its download; the callback only counts how often the
        // flash step is asked for.
        upgrade.RunTask(manager, server.Url("/fw"), "106", network, [&] { ++flash_requests; });
    });
    worker.SetRoutine(app::kTaskSendReportRate, [&] {
        command_ran = Clock::now();
        command_done = true;
    });
    ASSERT_TRUE(worker.Start());
    // Taken before the pushes, so the measured delay covers all three update tasks queued in front
    // of the command.
    const auto queued = Clock::now();
    worker.Push(app::kTaskCheckAppUpdate);
    worker.Push(app::kTaskUpgradeFirmware);
    worker.Push(app::kTaskUpgradeFirmware);  // a second consent while downloading adds nothing
    worker.Push(app::kTaskSendReportRate);
    while (!command_done) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_LT(command_ran - queued, 400ms) << "the command did not wait for the stalled server";

    // Each stalled fetch ends at the 500 ms stall timeout, so the queue drains well inside five
    // seconds.
    ASSERT_TRUE(network.WaitUntilIdle(5s));
    worker.Stop();
    EXPECT_EQ(flash_requests, 0) << "no image came";
    // A single progress step shows that the second upgrade push started no second download.
    EXPECT_EQ(observer.EventsStartingWith("Step("), (std::vector<std::string>{"Step(5|T590: 5%)"}));
    EXPECT_EQ(observer.EventsStartingWith("CloseFirmwareDialog"),
              (std::vector<std::string>{"CloseFirmwareDialog()"}));
    // The failed check leaves the updater in its first state.
    EXPECT_EQ(app.State(), UpdateState::kUnchecked);
}

TEST(FlashGuardTest, ExitWaitsForTheFlash) {
    FlashGuard guard;
    test::RecordingObserver observer;
    // No Scope is held, so the call returns at once.
    WaitForFlashBeforeExit(guard, observer);
    EXPECT_TRUE(observer.Events().empty()) << "no flash, no wait, no notice";

    std::atomic<bool> holding{false};
    std::atomic<bool> released{false};
    std::thread flash([&] {
        // The scope marks the flash as running until it is destroyed at the end of the thread's
        // function, about 150 ms later.
        const FlashGuard::Scope flashing(guard);
        holding = true;
        std::this_thread::sleep_for(150ms);
        released = true;
    });
    while (!holding) {
        std::this_thread::sleep_for(1ms);
    }
    // While the scope is held, the timed wait gives up and returns false.
    EXPECT_FALSE(guard.WaitUntilIdleFor(10ms));
    // Blocks until the scope is released, which is why released is already true on the next line.
    WaitForFlashBeforeExit(guard, observer);
    EXPECT_TRUE(released);
    EXPECT_EQ(observer.Events(), (std::vector<std::string>{"ExitWaitsForFlash()"}));
    flash.join();
    // Once the thread has ended, the guard no longer reports a running flash.
    EXPECT_FALSE(guard.Running());
}

}  // namespace
}  // namespace mousedeck::update
