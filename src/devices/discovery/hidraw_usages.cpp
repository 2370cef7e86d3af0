/*
 * Reads a HID report descriptor either from an open hidraw node through its ioctls or from a sysfs
 * file, returning an empty vector when the source cannot be opened. It also decides whether a node
 * is accepted by passing the top-level usages of the node's own descriptor to IsAcceptedUsage.
 */
#include "devices/discovery/hidraw_usages.h"

#include <fcntl.h>
#include <linux/hidraw.h>

#include <fstream>

#include "base/unique_fd.h"
#include "devices/discovery/hotplug_decision.h"
#include "hid/hidraw_descriptor.h"
#include "hid/report_descriptor.h"

namespace mousedeck::discovery {

std::vector<uint8_t> ReadNodeDescriptor(const std::string& devnode) {
    // Non-blocking: nothing is read from the node, only its descriptor.
    const base::UniqueFd fd(::open(devnode.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        return {};
    }
    return hid::ReadHidrawDescriptor(fd.get());
}

std::vector<uint8_t> ReadSysfsDescriptor(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {};
    }
    std::vector<uint8_t> bytes;
    char c;
    // Stops at HID_MAX_DESCRIPTOR_SIZE bytes, so a longer file is cut to that size rather than
    // refused.
    while (bytes.size() < HID_MAX_DESCRIPTOR_SIZE && in.get(c)) {
        bytes.push_back(static_cast<uint8_t>(c));
    }
    return bytes;
}

bool IsAcceptedHidPath(const std::string& devnode) {
    // A node that cannot be opened gives an empty descriptor, and that empty descriptor still goes
    // to the usage check.
    return IsAcceptedUsage(hid::TopLevelUsages(ReadNodeDescriptor(devnode)));
}

}  // namespace mousedeck::discovery
