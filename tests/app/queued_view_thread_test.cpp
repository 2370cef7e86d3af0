#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/queued_update_observer.h"
#include "app/queued_view.h"
#include "every_call_recorder.h"

namespace mousedeck::app::test {
namespace {

constexpr int kCallsPerThread = 300;
constexpr int kThreads = 3;

// The front end's event queue: any thread posts, the UI thread runs the
// closures one by one. Each post gets the next number, which the posting
// thread can read back (LastPostOfThisThread) to know where its call stands.
class UiQueue {
public:
    UiPost Post() {
        return [this](std::function<void()> closure) {
            std::lock_guard lock(mutex_);
            last_post_ = next_post_++;
            closures_.push_back(std::move(closure));
            queued_.notify_one();
        };
    }
    static int LastPostOfThisThread() { return last_post_; }

    // UI thread: runs the next closure; false when none came in time.
    bool RunOne() {
        std::function<void()> closure;
        {
            std::unique_lock lock(mutex_);
            if (!queued_.wait_for(lock, std::chrono::seconds(10), [this] { return !closures_.empty(); })) {
                return false;
            }
            closure = std::move(closures_.front());
            closures_.pop_front();
        }
        closure();
        return true;
    }

private:
    static thread_local int last_post_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::function<void()>> closures_;
    int next_post_ = 0;
};

thread_local int UiQueue::last_post_ = -1;

struct Posted {
    int post = 0;
    std::string line;
};

// The worker, the hot-plug thread and the network thread call at once while
// the UI thread runs the queue and makes calls of its own.
TEST(QueuedViewThreadTest, CallsFromThreeThreadsRunOnTheUiThreadInPostingOrder) {
    const std::thread::id ui_thread = std::this_thread::get_id();
    UiQueue queue;
    EveryCallRecorder target;  // unlocked: a call off the UI thread is a race
    QueuedView view(target, queue.Post());
    QueuedUpdateObserver observer(target, queue.Post());

    std::promise<MessageAnswer> worker_answer;
    std::vector<Posted> posted[kThreads];
    // Joined on every way out, so that a failed assertion ends the test
    // instead of the program.
    auto caller = [&](int thread, const std::function<std::string(int)>& call) {
        return std::jthread([&, thread, call] {
            for (int seq = 0; seq < kCallsPerThread; ++seq) {
                std::string line = call(seq);
                posted[thread].push_back({UiQueue::LastPostOfThisThread(), std::move(line)});
            }
        });
    };
    std::jthread worker = caller(0, [&](int seq) {
        if (seq == 0) {
            worker_answer.set_value(view.AskMessageBox(1, 2, MessageButtons::kOkCancel));
        }
        view.ShowDpiStage(0, seq);
        return "ShowDpiStage 0 " + std::to_string(seq);
    });
    std::jthread hotplug = caller(1, [&](int seq) {
        view.ShowUnsupportedDevice(0x1234, static_cast<uint16_t>(seq));
        return "ShowUnsupportedDevice 4660 " + std::to_string(seq);
    });
    std::jthread network = caller(2, [&](int seq) {
        std::string status = "step " + std::to_string(seq);
        observer.ShowFirmwareStep(seq, status);
        status = "gone";
        return "ShowFirmwareStep " + std::to_string(seq) + " step " + std::to_string(seq);
    });

    // The UI thread does not run its queue yet (as if it waited for the
    // worker): the worker's question must be answered without it.
    auto answer = worker_answer.get_future();
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "the worker waits for the UI";
    EXPECT_EQ(answer.get(), MessageAnswer::kSecondButton);

    for (int run = 0; run < kThreads * kCallsPerThread; ++run) {
        ASSERT_TRUE(queue.RunOne()) << "after " << run << " calls";
        if (run % 100 == 0) {
            const std::size_t before = target.calls.size();
            view.ShowSaveWait();
            EXPECT_EQ(view.AskMessageBox(3, 4, MessageButtons::kOk), MessageAnswer::kFirstButton);
            ASSERT_EQ(target.calls.size(), before + 2) << "UI-thread calls run at once";
            EXPECT_EQ(target.calls[before].line, "ShowSaveWait");
            EXPECT_EQ(target.calls[before + 1].line, "AskMessageBox 3 4 0");
        }
    }
    worker.join();
    hotplug.join();
    network.join();

    std::vector<std::string> expected(kThreads * kCallsPerThread);
    for (const auto& thread_calls : posted) {
        ASSERT_EQ(thread_calls.size(), static_cast<std::size_t>(kCallsPerThread));
        for (const Posted& call : thread_calls) {
            ASSERT_GE(call.post, 0);
            ASSERT_LT(call.post, kThreads * kCallsPerThread);
            expected[call.post] = call.line;
        }
    }
    std::vector<std::string> ran;
    for (const auto& call : target.calls) {
        EXPECT_EQ(call.thread, ui_thread) << call.line;
        if (call.line != "ShowSaveWait" && !call.line.starts_with("AskMessageBox")) {
            ran.push_back(call.line);
        }
    }
    EXPECT_EQ(ran, expected) << "the order of posting";
    for (const auto& thread_calls : posted) {
        const std::string method = thread_calls.front().line.substr(0, thread_calls.front().line.find(' '));
        std::vector<std::string> made, seen;
        for (const Posted& call : thread_calls) {
            made.push_back(call.line);
        }
        for (const auto& line : ran) {
            if (line.starts_with(method + ' ')) {
                seen.push_back(line);
            }
        }
        EXPECT_EQ(seen, made) << "the order of one thread";
    }
    EXPECT_EQ(view.Unanswered(), 1u);
}

}  // namespace
}  // namespace mousedeck::app::test
