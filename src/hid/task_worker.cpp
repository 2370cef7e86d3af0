/*
 * Runs the worker declared in task_worker.h. Each call of Run sleeps on wake_ until a code is
 * queued, polling is on with input pending, the manager's LostCount has moved, or a stop is asked.
 * It then runs at most one routine, chosen in the order queued code, interface-lost, notification,
 * and always outside mutex_. outstanding_ and running_ together tell WaitUntilIdle whether work
 * remains.
 */
#include "hid/task_worker.h"

#include <algorithm>

#include "hid/device_manager.h"

namespace mousedeck::hid {

TaskWorker::TaskWorker(DeviceManager* manager, int highest_code)
    : manager_(manager), highest_code_(highest_code) {
    if (manager_ != nullptr) {
        // Starting from the current LostCount keeps losses from before the worker existed from
        // running the lost routine.
        lost_seen_ = manager_->LostCount();
        // The listener captures this, which is why the destructor clears it first.
        manager_->SetInputListener([this] { OnInput(); });
    }
}

TaskWorker::~TaskWorker() {
    if (manager_ != nullptr) {
        manager_->SetInputListener(nullptr);
    }
    // A zero bound drops the queue without waiting; Join below does the waiting.
    Stop(std::chrono::milliseconds(0));
    Join();
}

bool TaskWorker::SetRoutine(int code, Routine routine) {
    if (code < 1 || code > highest_code_) {
        return false;
    }
    std::lock_guard lock(mutex_);
    if (routine) {
        routines_[code] = std::move(routine);
    } else {
        routines_.erase(code);
    }
    return true;
}

void TaskWorker::SetNotificationRoutine(Routine routine) {
    std::lock_guard lock(mutex_);
    notification_routine_ = std::move(routine);
}

void TaskWorker::SetInterfaceLostRoutine(Routine routine) {
    std::lock_guard lock(mutex_);
    lost_routine_ = std::move(routine);
}

bool TaskWorker::Push(int code) {
    if (code < 1 || code > highest_code_) {
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return false;
        }
        queue_.push_back(code);
        // outstanding_ counts the code from here until RunCounted retires it or Stop drops it.
        ++outstanding_;
    }
    wake_.notify_one();
    return true;
}

bool TaskWorker::RunNow(int code) {
    Routine routine;
    {
        std::lock_guard lock(mutex_);
        routine = RoutineFor(code);
    }
    if (!routine) {
        return false;
    }
    routine();
    return true;
}

std::size_t TaskWorker::QueuedCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void TaskWorker::SetPolling(bool on) {
    {
        std::lock_guard lock(mutex_);
        polling_ = on;
        // Reports that came while polling was off are looked at now.
        input_ = input_ || on;
    }
    wake_.notify_one();
}

bool TaskWorker::Polling() const {
    std::lock_guard lock(mutex_);
    return polling_ && !stopping_;
}

bool TaskWorker::Start() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return false;
        }
    }
    // stopping_ is never cleared, so a worker that has been stopped cannot be started again.
    return CThreadBasic::Start(true, std::chrono::milliseconds(0));
}

bool TaskWorker::Stop(std::chrono::milliseconds wait) {
    const bool left = CThreadBasic::Stop(wait);
    {
        std::lock_guard lock(mutex_);
        // Dropped codes no longer count as work to wait for.
        outstanding_ -= std::min(outstanding_, queue_.size());
        queue_.clear();
    }
    idle_.notify_all();
    return left;
}

void TaskWorker::WakeForStop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

bool TaskWorker::WaitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return outstanding_ == 0 && running_ == 0; });
}

void TaskWorker::OnInput() {
    {
        std::lock_guard lock(mutex_);
        input_ = true;
    }
    wake_.notify_one();
}

TaskWorker::Routine TaskWorker::RoutineFor(int code) const {
    const auto it = routines_.find(code);
    return it == routines_.end() ? Routine{} : it->second;
}

void TaskWorker::RunCounted(const Routine& routine, bool task) {
    if (routine) {
        routine();
    }
    {
        std::lock_guard lock(mutex_);
        --running_;
        // task is false for the lost and notification routines, which were never counted in
        // outstanding_.
        if (task && outstanding_ > 0) {
            --outstanding_;
        }
    }
    idle_.notify_all();
}

void TaskWorker::Run() {
    std::unique_lock lock(mutex_);
    const auto lost_pending = [this] { return manager_ != nullptr && manager_->LostCount() != lost_seen_; };
    // The branches below set the priority, not the order of this predicate: queued codes first,
    // then a lost interface, then input.
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty() || (polling_ && input_) || lost_pending(); });
    if (stopping_) {
        return;
    }
    if (!queue_.empty()) {
        const int code = queue_.front();
        queue_.pop_front();
        const Routine routine = RoutineFor(code);
        ++running_;
        lock.unlock();
        RunCounted(routine, true);
        return;
    }
    if (lost_pending()) {
        // Jumping to the current count means several losses since the last look run the routine
        // once, e.g. seen 1 and count 3 give one run, after which seen is 3.
        lost_seen_ = manager_->LostCount();
        const Routine routine = lost_routine_;
        // Counting the lost routine in running_ before unlocking keeps WaitUntilIdle from
        // reporting idle just before the routine starts.
        ++running_;
        lock.unlock();
        RunCounted(routine, false);
        return;
    }

    // Cleared before the routine runs, so a report arriving meanwhile sets it again through
    // OnInput.
    input_ = false;
    const Routine routine = notification_routine_;
    lock.unlock();
    if (!routine) {
        return;
    }
    if (manager_ != nullptr && !manager_->NotificationPending()) {
        return;  // the report went to an interface nobody listens to now
    }
    // The count read before the routine lets the step after it tell whether a report was taken,
    // e.g. 4 before and 5 after with another still pending sets input_ again.
    const uint64_t before = manager_ != nullptr ? manager_->NotificationsRead() : 0;
    lock.lock();
    ++running_;
    lock.unlock();
    RunCounted(routine, false);
    // Several reports may have come at once: take the next one on the next
    // round, after any task queued meanwhile, as long as the routine takes
    // reports at all.
    if (manager_ != nullptr && manager_->NotificationsRead() != before && manager_->NotificationPending()) {
        lock.lock();
        // Left locked; unique_lock releases the mutex when Run returns.
        input_ = true;
    }
}

}  // namespace mousedeck::hid
