#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace mousedeck::app {

// Hands a closure to the user-interface thread. The front end supplies it (the
// Qt window: QMetaObject::invokeMethod with a queued connection). It may be
// called from several threads at once and must run the closures on the UI
// thread, one at a time, in the order it received them.
using UiPost = std::function<void(std::function<void()>)>;

// What QueuedView and QueuedUpdateObserver share. A call made on the UI
// thread goes straight to the target; a call made on any other thread has its
// arguments copied into a closure that is posted. So the calls of one thread
// keep their order, and calls of different threads run in the order they
// were posted.
class UiCallPoster {
public:
    // `post` must not be empty.
    UiCallPoster(UiPost post, std::thread::id ui_thread);
    // On the UI thread, after the core has stopped making calls. Posted calls
    // that have not run yet do nothing when they do: the target need only
    // outlive this object, and the front end need not drain its queue first.
    ~UiCallPoster();
    UiCallPoster(const UiCallPoster&) = delete;
    UiCallPoster& operator=(const UiCallPoster&) = delete;

    bool OnUiThread() const { return std::this_thread::get_id() == ui_thread_; }

    // `method` is a void member of `target`. The arguments are copied by
    // value (a string or vector passed by reference included) before posting.
    template <typename Target, typename Method, typename... Args>
    void Call(Target& target, Method method, Args&&... args) {
        if (OnUiThread()) {
            (target.*method)(std::forward<Args>(args)...);
            return;
        }
        post_([alive = alive_, &target, method, ... copies = std::forward<Args>(args)] {
            if (*alive) {
                (target.*method)(copies...);
            }
        });
    }

    // A question that arrived off the UI thread and was answered with its
    // safe default instead of being asked.
    void CountUnanswered() { unanswered_.fetch_add(1, std::memory_order_relaxed); }
    std::size_t Unanswered() const { return unanswered_.load(std::memory_order_relaxed); }

private:
    UiPost post_;
    const std::thread::id ui_thread_;
    // Read by the posted closures and cleared by the destructor, both on the
    // UI thread: no lock needed.
    std::shared_ptr<bool> alive_;
    std::atomic<std::size_t> unanswered_{0};
};

}  // namespace mousedeck::app
