/*
 * Reads a hidraw node's report descriptor with two ioctls, first its size and then its bytes into
 * the kernel's fixed-size buffer.
 */
#include "hid/hidraw_descriptor.h"

#include <linux/hidraw.h>
#include <sys/ioctl.h>

namespace mousedeck::hid {

std::vector<uint8_t> ReadHidrawDescriptor(int fd) {
    int size = 0;
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE) {
        return {};
    }
    hidraw_report_descriptor descriptor{};
    descriptor.size = static_cast<uint32_t>(size);
    // The size is checked again after the second call, so the copy never reads past that buffer.
    if (::ioctl(fd, HIDIOCGRDESC, &descriptor) < 0 || descriptor.size > HID_MAX_DESCRIPTOR_SIZE) {
        return {};
    }
    return std::vector<uint8_t>(descriptor.value, descriptor.value + descriptor.size);
}

}  // namespace mousedeck::hid
