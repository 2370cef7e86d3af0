/*
 * Uses TaskWorker as a bare queue with no device manager and a highest accepted code of 27. Record
 * registers a routine that appends its code to a mutex-guarded list. Gate holds a routine until
 * the test opens it, so the tests can observe a worker that is busy. The tests cover ordering,
 * idleness, codes without a routine or out of range, nested RunNow, stopping and concurrent
 * pushes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "hid/task_worker.h"

namespace mousedeck::hid::test {
namespace {

using std::chrono::milliseconds;

// Passed to the worker as the top of the accepted range; the test checks that kHighestCode + 1 is
// refused.
constexpr int kHighestCode = 27;

// A routine that holds the worker until released.
class Gate {
public:
    // Sets entered_ and notifies before blocking, so WaitEntered learns the routine has started.
    // Both waits share one condition variable, and each predicate guards against spurious wakeups.
    void Wait() {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void WaitEntered() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
};

class TaskQueueTest : public ::testing::Test {
protected:
    void Record(int code) {
        runner.SetRoutine(code, [this, code] {
            std::lock_guard lock(mutex);
            ran.push_back(code);
        });
    }
    std::vector<int> Ran() {
        std::lock_guard lock(mutex);
        return ran;
    }

    // A null manager means no device and no notification reads; only queued routines run.
    TaskWorker runner{nullptr, kHighestCode};
    std::mutex mutex;
    std::vector<int> ran;
};

TEST_F(TaskQueueTest, RunsEveryCodeInOrderWithoutMerging) {
    Record(9);
    Record(11);
    ASSERT_TRUE(runner.Start());
    std::vector<int> expected;
    for (int i = 0; i < 10; ++i) {
        // Pushes 9, 9, 11, repeated. Equal codes in a row must each run, not collapse into one.
        const int code = i % 3 == 2 ? 11 : 9;
        ASSERT_TRUE(runner.Push(code));
        expected.push_back(code);
    }
    ASSERT_TRUE(runner.WaitUntilIdle(milliseconds(5000)));
    EXPECT_EQ(Ran(), expected);
}

TEST_F(TaskQueueTest, IdleOnlyWhenTheQueueIsEmptyAndNoRoutineRuns) {
    Gate gate;
    runner.SetRoutine(5, [&] { gate.Wait(); });
    Record(6);
    ASSERT_TRUE(runner.Start());
    // A zero timeout succeeds right after Start because nothing is queued or running.
    EXPECT_TRUE(runner.WaitUntilIdle(milliseconds(0))) << "nothing queued yet";

    runner.Push(5);
    runner.Push(6);
    gate.WaitEntered();
    // Code 5 is blocked in the gate and code 6 waits behind it, so the worker is busy and one code
    // is still queued.
    EXPECT_FALSE(runner.WaitUntilIdle(milliseconds(50))) << "a routine runs";
    EXPECT_EQ(runner.QueuedCount(), 1u);
    gate.Open();
    EXPECT_TRUE(runner.WaitUntilIdle(milliseconds(5000)));
    // Only 6 is recorded; the routine for 5 waits at the gate but records nothing.
    EXPECT_EQ(Ran(), std::vector<int>{6});
}

TEST_F(TaskQueueTest, CodesWithoutRoutineAreConsumedAndRoutinesCanComeLater) {
    ASSERT_TRUE(runner.Start());
    // No routine is registered for 23 yet; the code is consumed and the worker still becomes idle.
    ASSERT_TRUE(runner.Push(23));
    EXPECT_TRUE(runner.WaitUntilIdle(milliseconds(5000)));

    Record(23);  // registered while the worker runs, as the update layer does
    ASSERT_TRUE(runner.Push(23));
    EXPECT_TRUE(runner.WaitUntilIdle(milliseconds(5000)));
    EXPECT_EQ(Ran(), std::vector<int>{23});

    // Zero, negative and above-range codes are refused both as pushes and as routine
    // registrations.
    for (int code : {0, -1, kHighestCode + 1}) {
        EXPECT_FALSE(runner.Push(code)) << code;
        EXPECT_FALSE(runner.SetRoutine(code, [] {})) << code;
    }
    EXPECT_TRUE(runner.WaitUntilIdle(milliseconds(0)));
}

TEST_F(TaskQueueTest, RunNowRunsARoutineInsideAnother) {
    Record(24);
    runner.SetRoutine(1, [this] {
        // RunNow runs a registered routine at once inside the current one, and returns false when
        // the code has none.
        EXPECT_TRUE(runner.RunNow(24));
        EXPECT_FALSE(runner.RunNow(26)) << "no routine";
    });
    ASSERT_TRUE(runner.Start());
    runner.Push(1);
    ASSERT_TRUE(runner.WaitUntilIdle(milliseconds(5000)));
    EXPECT_EQ(Ran(), std::vector<int>{24});
}

TEST_F(TaskQueueTest, StopLetsTheRoutineFinishDropsTheRestAndRefusesNewCodes) {
    Gate gate;
    std::atomic<bool> finished{false};
    runner.SetRoutine(5, [&] {
        gate.Wait();
        finished = true;
    });
    Record(9);
    ASSERT_TRUE(runner.Start());
    runner.Push(5);
    runner.Push(9);
    gate.WaitEntered();

    // Join waits for the routine, so it must be able to end meanwhile.
    std::thread opener([&] {
        // Opens the gate well after the 20 ms stop timeout, so Stop must give up first.
        std::this_thread::sleep_for(milliseconds(100));
        gate.Open();
    });
    // Stop returns false when the running routine outlasts its timeout; it does not interrupt the
    // routine.
    EXPECT_FALSE(runner.Stop(milliseconds(20))) << "the routine outlasted the wait";
    runner.Join();
    opener.join();
    EXPECT_TRUE(finished) << "Join returned only after the routine";
    EXPECT_FALSE(runner.Push(9));
    EXPECT_TRUE(runner.Stop()) << "stopped already";
    // Code 9 was queued behind the blocked routine and never ran after Stop.
    EXPECT_TRUE(Ran().empty()) << "the queued code was dropped";
    EXPECT_TRUE(runner.WaitUntilIdle(milliseconds(0)));
}

TEST_F(TaskQueueTest, PushesFromManyThreadsAllRun) {
    std::atomic<int> count{0};
    runner.SetRoutine(9, [&] { ++count; });
    ASSERT_TRUE(runner.Start());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this] {
            for (int i = 0; i < 50; ++i) {
                runner.Push(9);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(runner.WaitUntilIdle(milliseconds(10000)));
    // Four threads times 50 pushes each must all run: 200.
    EXPECT_EQ(count.load(), 200);
}

}  // namespace
}  // namespace mousedeck::hid::test
