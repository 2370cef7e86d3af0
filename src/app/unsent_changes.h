#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "app/operation.h"
#include "app/pending_writes.h"
#include "app/user_view.h"
#include "shell/app_paths.h"

namespace mousedeck::app {

// The changes the mouse has not acknowledged, per product and profile.
//
// Every page operation is tracked from the moment it is stored until the
// task that sends it ends. When that task is not acknowledged (the mouse is
// away, asleep, out of range, or answers nothing) the change is kept, in a
// file per product, so that it survives the program too. A read-back writes
// the mouse's own values into the current profile; the controller then
// stores the kept changes of that profile again and sends them, so a
// read-back never replaces a choice the mouse has not taken. A change is
// forgotten once a later send of it is acknowledged, or when the whole
// profile is written (task 5) or the mouse is reset to its factory settings
// (task 20).
//
// Threads: Track from the user-interface thread (and from the worker while
// resending), the task calls from the worker; any call from any thread.
// $XDG_DATA_HOME/<device name> Files/mousedeckctl-pending-<device_type>.txt: the
// name is older than the shared core and kept so no kept change is lost.
std::filesystem::path UnsentChangesFile(const shell::AppPaths& paths, int device_type);

class UnsentChanges {
public:
    // The file of one product's kept changes.
    using FileOf = std::function<std::filesystem::path(int device_type)>;

    explicit UnsentChanges(FileOf file_of) : file_of_(std::move(file_of)) {}

    // A page operation was stored in `profile` of product `device_type`
    // and task `code` was queued to send it.
    void Track(int device_type, int profile, const Operation& operation, int code);
    // The worker takes task `code`: what was tracked for it so far is what
    // this run sends (it reads the database when it builds its frames).
    void TaskStarted(int code);
    void TaskFinished(int code, TaskOutcome outcome, int device_type, int profile);

    // Keeps `operations` as not acknowledged (a reset whose result the mouse
    // did not take, for example). False when the file could not be written.
    bool Keep(int device_type, int profile, const std::vector<Operation>& operations);
    // What is kept for the profile, in the order it was made.
    std::vector<Operation> Kept(int device_type, int profile);
    // What a read-back has just overwritten and must be stored again: what
    // is kept, then what was stored but is still waiting for its task.
    std::vector<Operation> ToRestore(int device_type, int profile);
    // The worker stopped: what was stored but never sent is kept for the
    // next start.
    void KeepUnstarted();
    bool IsKept(int device_type, int profile, const Operation& operation);
    // Kept changes that were sent again and acknowledged since the last
    // call (each once, the latest kMaxEntries): a front end may say that they
    // reached the mouse.
    std::vector<Operation> TakeDelivered();

private:
    struct InFlight {
        int device_type = 0;
        int profile = 0;
        Operation operation;
        int code = 0;
        bool started = false;  // the running task covers it
    };

    std::vector<PendingWrites::Entry>& EntriesOf(int device_type);
    void Save(int device_type);

    const FileOf file_of_;
    std::mutex mutex_;
    std::vector<InFlight> in_flight_;
    // Loaded from the product's file when first needed.
    std::map<int, std::vector<PendingWrites::Entry>> kept_;
    std::vector<Operation> delivered_;
};

}  // namespace mousedeck::app
