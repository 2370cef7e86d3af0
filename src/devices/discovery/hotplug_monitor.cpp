/*
 * Watches udev's netlink stream for hidraw devices on a thread of its own. Each event that
 * HotplugEventFromUevent turns into a hot-plug event goes to the listener, which runs on that
 * thread. Start builds the udev context, the monitor and a stop eventfd into one Resources bundle
 * before it starts the thread. Loop polls the monitor and the eventfd together. Stop signals the
 * eventfd, joins the thread and only then frees the bundle.
 */
#include "devices/discovery/hotplug_monitor.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>

#include "base/unique_fd.h"
#include "devices/discovery/hidraw_usages.h"
#include "devices/discovery/uevent_parser.h"

namespace mousedeck::discovery {
namespace {

struct UdevUnref {
    void operator()(udev* u) const { udev_unref(u); }
};
struct MonitorUnref {
    void operator()(udev_monitor* m) const { udev_monitor_unref(m); }
};
struct DeviceUnref {
    void operator()(udev_device* d) const { udev_device_unref(d); }
};
using UdevDevice = std::unique_ptr<udev_device, DeviceUnref>;

// Turns a null udev string into an empty one, so an absent property reads as an empty field.
std::string Text(const char* value) {
    return value != nullptr ? value : "";
}

// Gathers what the event needs from the node and, on arrival, its parents.
// The parents belong to `device` and are released with it.
UeventFields FieldsOf(udev_device* device) {
    UeventFields fields;
    fields.action = Text(udev_device_get_action(device));
    fields.devpath = Text(udev_device_get_devpath(device));
    fields.devnode = Text(udev_device_get_devnode(device));
    // Only arrivals gather the HID id, the interface number and the descriptor; any other action
    // carries just the action, devpath and devnode.
    if (fields.action != "add") {
        return fields;
    }
    if (udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr)) {
        fields.hid_id = Text(udev_device_get_property_value(hid, "HID_ID"));
        if (const char* syspath = udev_device_get_syspath(hid)) {
            fields.report_descriptor =
                ReadSysfsDescriptor(std::filesystem::path(syspath) / "report_descriptor");
        }
    }
    if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_interface")) {
        fields.interface_number = Text(udev_device_get_sysattr_value(usb, "bInterfaceNumber"));
    }
    // Falls back to the node's own ioctls when sysfs gave nothing, for example when there is no
    // hid parent or the file cannot be read; an empty devnode leaves the descriptor empty.
    if (fields.report_descriptor.empty() && !fields.devnode.empty()) {
        fields.report_descriptor = ReadNodeDescriptor(fields.devnode);
    }
    return fields;
}

}  // namespace

struct HotplugMonitor::Resources {
    std::unique_ptr<udev, UdevUnref> context;
    std::unique_ptr<udev_monitor, MonitorUnref> monitor;
    base::UniqueFd stop_fd;
};

HotplugMonitor::HotplugMonitor(Listener listener) : listener_(std::move(listener)) {}

HotplugMonitor::~HotplugMonitor() {
    Stop();
}

bool HotplugMonitor::Start() {
    // Returns true without building new resources when the thread already runs.
    if (Running()) {
        return true;
    }
    // Everything is built in a local bundle and moved into resources_ only once all three parts
    // exist, so a failed Start leaves resources_ untouched and the deleters release whatever was
    // made.
    auto resources = std::make_unique<Resources>();
    resources->context.reset(udev_new());
    if (!resources->context) {
        return false;
    }
    resources->monitor.reset(udev_monitor_new_from_netlink(resources->context.get(), "udev"));
    if (!resources->monitor ||
        udev_monitor_filter_add_match_subsystem_devtype(resources->monitor.get(), "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(resources->monitor.get()) < 0) {
        return false;
    }
    resources->stop_fd = base::UniqueFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!resources->stop_fd.valid()) {
        return false;
    }
    // resources_ must be set before the thread starts, because Loop reads it at once.
    resources_ = std::move(resources);
    thread_ = std::thread([this] { Loop(); });
    return true;
}

void HotplugMonitor::Stop() {
    // A monitor that was never started, or was already stopped, has no joinable thread, so Stop
    // may be called again, as the destructor does.
    if (!thread_.joinable()) {
        return;
    }
    const uint64_t one = 1;
    // An eventfd write of 1 cannot fail short of overflow; the loop also
    // leaves on any poll error, so the join below never waits for an event.
    [[maybe_unused]] const ssize_t written = ::write(resources_->stop_fd.get(), &one, sizeof one);
    thread_.join();
    // Freed only after the join, because Loop holds raw pointers to the monitor and the eventfd.
    resources_.reset();
}

void HotplugMonitor::Loop() {
    udev_monitor* monitor = resources_->monitor.get();
    // Index 0 is the monitor socket and index 1 the stop eventfd; the stop check comes first, so a
    // stop wins over an event pending at the same time.
    pollfd fds[2] = {{udev_monitor_get_fd(monitor), POLLIN, 0}, {resources_->stop_fd.get(), POLLIN, 0}};
    while (true) {
        fds[0].revents = 0;
        fds[1].revents = 0;
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[1].revents != 0) {
            return;
        }
        // An error or hang-up on the monitor socket ends the thread without telling the listener.
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            return;
        }
        if ((fds[0].revents & POLLIN) == 0) {
            continue;
        }
        // DeviceUnref releases the device at the end of each round, and with it the parents that
        // FieldsOf looked at.
        const UdevDevice device(udev_monitor_receive_device(monitor));
        if (!device) {
            continue;
        }
        // An event that HotplugEventFromUevent does not turn into a hot-plug event is dropped, and
        // so is every event while no listener is set.
        if (const auto event = HotplugEventFromUevent(FieldsOf(device.get())); event && listener_) {
            listener_(*event);
        }
    }
}

}  // namespace mousedeck::discovery
