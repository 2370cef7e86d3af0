#pragma once

#include <functional>

namespace mousedeck::discovery {

// How discovery reaches the device worker; the controller passes the
// worker's own calls. Either may be empty (nothing is queued or switched).
// Both are called from the UI thread, the worker and the hot-plug thread.
// The worker tasks discovery asks for; the controller runs each as a task
// code of its own.
enum class DeviceTask {
    kDeviceArrived,        // a supported interface arrived: enumerate and read the mouse
    kDeviceRemoved,        // a supported interface went away
    kReadThroughReceiver,  // the user chose a mouse that is behind its receiver
};

struct TaskSink {
    std::function<void(DeviceTask task)> push_task;  // appends the task's code
    std::function<void(bool on)> set_polling;  // the idle worker reads notifications while on
};

}  // namespace mousedeck::discovery
