/*
 * Tracks each stored page operation from Track until its task ends, and keeps the ones the mouse
 * did not acknowledge in a per-product list mirrored to that product's file. Track adds an
 * unstarted in-flight entry, TaskStarted marks a code's entries as covered by the running task,
 * and TaskFinished drops them or moves them into the kept list, depending on the outcome. Kept
 * lists are loaded lazily by EntriesOf and written back whole by Save when they change. One mutex
 * guards all three lists, and every public method takes it.
 */
#include "app/unsent_changes.h"

#include <algorithm>
#include <set>
#include <utility>

#include "app/task_code.h"

namespace mousedeck::app {

// The device type is part of the file name, so each product has its own list: device type 101
// gives mousedeckctl-pending-101.txt in the data folder.
std::filesystem::path UnsentChangesFile(const shell::AppPaths& paths, int device_type) {
    return paths.DataFolder() / ("mousedeckctl-pending-" + std::to_string(device_type) + ".txt");
}

void UnsentChanges::Track(int device_type, int profile, const Operation& operation, int code) {
    std::lock_guard lock(mutex_);
    // New entries start unstarted, so a task run already under way does not cover an operation
    // tracked after its TaskStarted.
    in_flight_.push_back({device_type, profile, operation, code, false});
}

void UnsentChanges::TaskStarted(int code) {
    std::lock_guard lock(mutex_);
    // Every entry with this code is marked, so one run of the task covers all operations queued
    // under it so far.
    for (InFlight& entry : in_flight_) {
        if (entry.code == code) {
            entry.started = true;
        }
    }
}

void UnsentChanges::TaskFinished(int code, TaskOutcome outcome, int device_type, int profile) {
    std::lock_guard lock(mutex_);
    const bool acknowledged = outcome == TaskOutcome::kAcknowledged;
    // This phase uses the finished task's own device type and profile: kTaskResetDpi on profile 2
    // drops that profile's DPI value, count, active-stage and colour entries but keeps its
    // lighting entries and other profiles' entries, while kTaskWriteAllSettings falls to the
    // default case and drops all of the profile's entries.
    if (acknowledged && (code == kTaskWriteAllSettings || code == kTaskFactoryReset ||
                         code == kTaskResetDpi || code == kTaskRestoreLighting)) {
        // Every setting of the profile went to the mouse, or the mouse was
        // reset (wholly, its DPI stages or its lighting): what waited for
        // those settings is settled.
        auto& entries = EntriesOf(device_type);
        const std::size_t before = entries.size();
        std::erase_if(entries, [&](const PendingWrites::Entry& entry) {
            using Kind = Operation::Kind;
            const Kind kind = entry.operation.kind;
            switch (code) {
                case kTaskFactoryReset:
                    return true;
                case kTaskResetDpi:
                    return entry.profile == profile && (kind == Kind::kDpiValue || kind == Kind::kDpiCount ||
                                                        kind == Kind::kDpiActive || kind == Kind::kDpiColour);
                case kTaskRestoreLighting:
                    return entry.profile == profile && IsLightingChange(kind);
                default:
                    return entry.profile == profile;
            }
        });
        if (entries.size() != before) {
            Save(device_type);
        }
    }
    std::vector<InFlight> covered;
    // Only started entries of this code are settled; entries tracked after the run began stay in
    // flight for the next run of the code.
    std::erase_if(in_flight_, [&](const InFlight& entry) {
        if (entry.code != code || !entry.started) {
            return false;
        }
        covered.push_back(entry);
        return true;
    });
    std::set<int> changed_products;
    for (const InFlight& sent : covered) {
        auto& entries = EntriesOf(sent.device_type);
        if (acknowledged) {
            const auto same = [&](const PendingWrites::Entry& entry) {
                return entry.profile == sent.profile && entry.operation == sent.operation;
            };
            // An older value of the same setting must not come back with the
            // next read-back either. Lighting changes depend on the effect
            // chosen before them, so only the same change counts there.
            const auto older = [&](const PendingWrites::Entry& entry) {
                return entry.profile == sent.profile && !IsLightingChange(sent.operation.kind) &&
                       SameTarget(entry.operation, sent.operation);
            };
            // Only a kept change that is now acknowledged counts as delivered; delivered_ holds at
            // most kMaxEntries, and the oldest is dropped first.
            const bool was_kept = std::erase_if(entries, same) > 0;
            if (was_kept) {
                delivered_.push_back(sent.operation);
                if (delivered_.size() > PendingWrites::kMaxEntries) {
                    delivered_.erase(delivered_.begin());
                }
            }
            if (was_kept || std::erase_if(entries, older) > 0) {
                changed_products.insert(sent.device_type);
            }
        } else {
            // A change that was not acknowledged or not sent at all is kept, so that a later
            // read-back restores it.
            PendingWrites::Add(entries, {sent.profile, sent.operation});
            changed_products.insert(sent.device_type);
        }
    }
    // Each changed product is written once, after all covered entries have been handled.
    for (const int product : changed_products) {
        Save(product);
    }
}

bool UnsentChanges::Keep(int device_type, int profile, const std::vector<Operation>& operations) {
    std::lock_guard lock(mutex_);
    auto& entries = EntriesOf(device_type);
    for (const Operation& operation : operations) {
        PendingWrites::Add(entries, {profile, operation});
    }
    // Returns whether the product's whole kept list could be written.
    return PendingWrites(file_of_(device_type)).Save(entries);
}

std::vector<Operation> UnsentChanges::Kept(int device_type, int profile) {
    std::lock_guard lock(mutex_);
    std::vector<Operation> operations;
    for (const PendingWrites::Entry& entry : EntriesOf(device_type)) {
        if (entry.profile == profile) {
            operations.push_back(entry.operation);
        }
    }
    return operations;
}

bool UnsentChanges::IsKept(int device_type, int profile, const Operation& operation) {
    std::lock_guard lock(mutex_);
    const auto& entries = EntriesOf(device_type);
    return std::any_of(entries.begin(), entries.end(), [&](const PendingWrites::Entry& entry) {
        return entry.profile == profile && entry.operation == operation;
    });
}

std::vector<Operation> UnsentChanges::ToRestore(int device_type, int profile) {
    // Kept takes the lock itself, and std::mutex is not recursive, so the lock is taken only after
    // Kept returns; unstarted in-flight operations come after the kept ones.
    std::vector<Operation> operations = Kept(device_type, profile);
    std::lock_guard lock(mutex_);
    for (const InFlight& entry : in_flight_) {
        if (!entry.started && entry.device_type == device_type && entry.profile == profile) {
            operations.push_back(entry.operation);
        }
    }
    return operations;
}

void UnsentChanges::KeepUnstarted() {
    std::lock_guard lock(mutex_);
    std::set<int> products;
    // Every entry still in flight, started or not, joins the kept list before in_flight_ is
    // emptied.
    for (const InFlight& entry : in_flight_) {
        PendingWrites::Add(EntriesOf(entry.device_type), {entry.profile, entry.operation});
        products.insert(entry.device_type);
    }
    in_flight_.clear();
    for (const int product : products) {
        Save(product);
    }
}

std::vector<Operation> UnsentChanges::TakeDelivered() {
    std::lock_guard lock(mutex_);
    return std::exchange(delivered_, {});
}

// The caller must hold mutex_; the first call for a product loads its file, and later calls return
// the cached list.
std::vector<PendingWrites::Entry>& UnsentChanges::EntriesOf(int device_type) {
    auto it = kept_.find(device_type);
    if (it == kept_.end()) {
        it = kept_.emplace(device_type, PendingWrites(file_of_(device_type)).Load()).first;
    }
    return it->second;
}

void UnsentChanges::Save(int device_type) {
    PendingWrites(file_of_(device_type)).Save(EntriesOf(device_type));
}

}  // namespace mousedeck::app
