#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "hid/thread_basic.h"

namespace mousedeck::hid {

class DeviceManager;

// The device worker: one thread that takes task codes first in, first out,
// one at a time, and runs the routine registered for each. Codes are never
// merged, and a code without a routine is taken from the queue and does
// nothing (a code nobody handles yet). Between tasks, while the polling
// switch is on, it runs the notification routine whenever the device channel
// holds a notification.
//
// The worker sleeps on one condition, "task queued, report arrived or stop",
// so a queued task starts at once and an idle worker costs no wakeups: the
// device channel's reader threads signal it when a report comes.
//
// Threads: every member may be called from any thread, except RunNow (the
// worker only, from inside a routine) and Stop, Join and WaitUntilIdle
// (never from the worker: they wait for it). Routines, the notification and
// the interface-lost routine run on the worker thread, one at a time,
// without any lock of this object held; they may be registered at any time.
class TaskWorker final : public CThreadBasic {
public:
    using Routine = std::function<void()>;

    // Codes 1..`highest_code` are accepted. `manager` may be null (no device
    // channel); otherwise it must outlive the worker, which listens to its
    // reader threads.
    explicit TaskWorker(DeviceManager* manager, int highest_code = 255);
    // Joins the thread, waiting for a routine still running. At exit, call
    // Stop first: when it reports a routine still busy after its bound, the
    // application may end the process instead of destroying the worker.
    ~TaskWorker() override;

    // Replaces the routine of `code`; an empty routine removes it. False for
    // a code out of range.
    bool SetRoutine(int code, Routine routine);
    // Reads and handles one notification (DeviceManager::ReadNotification).
    void SetNotificationRoutine(Routine routine);
    // Run between tasks after an open interface vanished (read error or
    // hang-up), whatever the polling switch; for example to queue a removal.
    void SetInterfaceLostRoutine(Routine routine);

    // Appends `code` at the tail. False for a code out of range, or once
    // stopped; the code is then not queued.
    bool Push(int code);
    // Runs the routine of `code` at once on the calling thread. False when
    // the code has none.
    bool RunNow(int code);
    std::size_t QueuedCount() const;

    // On while at least one supported interface is open.
    void SetPolling(bool on);
    bool Polling() const;

    bool Start();
    // Takes no more codes and drops those still queued, then waits up to
    // `wait` for the routine in progress; true when the thread has left. A
    // routine still running is not interrupted: Join waits for it.
    bool Stop(std::chrono::milliseconds wait = std::chrono::milliseconds(1000));
    using CThreadBasic::Join;

    // True once the queue is empty and no routine runs (a task, the
    // notification routine or the interface-lost routine); false when
    // `timeout` passed first. A notification that has arrived but whose
    // routine has not yet started does not count.
    bool WaitUntilIdle(std::chrono::milliseconds timeout);

protected:
    void Run() override;
    void WakeForStop() override;

private:
    void OnInput();
    Routine RoutineFor(int code) const;
    // Runs `routine` counted as work in progress; `task` also retires one
    // queued code.
    void RunCounted(const Routine& routine, bool task);

    DeviceManager* manager_;
    const int highest_code_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<int> queue_;
    std::map<int, Routine> routines_;
    Routine notification_routine_;
    Routine lost_routine_;
    bool polling_ = false;
    bool stopping_ = false;
    bool input_ = false;           // a reader queued a report since the last look
    uint64_t lost_seen_ = 0;       // DeviceManager::LostCount already handled
    std::size_t outstanding_ = 0;  // pushed and not yet finished
    int running_ = 0;              // routines in progress (0 or 1)
};

}  // namespace mousedeck::hid
