/*
 * Implements HidHandle over a hidraw node. Writes pad a report to the output length that the
 * node's descriptor gives, and reads wait in poll on the node and a cancel eventfd together. Open
 * creates both descriptors and builds the handle only when both are valid. The report descriptor
 * is read once, in the constructor.
 */
#include "hid/hidraw_handle.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "hid/hidraw_descriptor.h"
#include "hid/report_descriptor.h"

namespace mousedeck::hid {

std::unique_ptr<HidrawHandle> HidrawHandle::Open(const std::string& path) {
    base::UniqueFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    base::UniqueFd cancel_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!fd.valid() || !cancel_fd.valid()) {
        return nullptr;
    }
    return std::unique_ptr<HidrawHandle>(new HidrawHandle(std::move(fd), std::move(cancel_fd)));
}

HidrawHandle::HidrawHandle(base::UniqueFd fd, base::UniqueFd cancel_fd)
    : fd_(std::move(fd)), cancel_fd_(std::move(cancel_fd)), descriptor_(ReadHidrawDescriptor(fd_.get())) {}

HidrawHandle::~HidrawHandle() = default;

int HidrawHandle::Write(std::span<const uint8_t> report) {
    if (report.empty()) {
        return -1;
    }
    std::vector<uint8_t> padded(report.begin(), report.end());
    // report[0] is the report id; when the descriptor gives a length for it, the buffer is
    // zero-filled to that length plus the id byte, e.g. a 3-byte report whose length is 6 is
    // written as 7 bytes.
    if (const auto length = OutputReportLength(descriptor_, report[0]); length && padded.size() < *length + 1) {
        padded.resize(*length + 1, 0);
    }
    ssize_t n;
    do {
        n = ::write(fd_.get(), padded.data(), padded.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return -1;
    }
    // The returned count is capped at the caller's length, so the padding never shows in the
    // result.
    return static_cast<int>(std::min<size_t>(static_cast<size_t>(n), report.size()));
}

int HidrawHandle::Read(std::span<uint8_t> buffer, int timeout_ms) {
    pollfd fds[2] = {{fd_.get(), POLLIN, 0}, {cancel_fd_.get(), POLLIN, 0}};
    int ready;
    do {
        ready = ::poll(fds, 2, timeout_ms);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        return -1;
    }
    if (ready == 0 || (fds[1].revents & POLLIN) != 0) {
        return 0;  // time-out, or cancelled (the eventfd stays signalled)
    }
    if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
        return -1;
    }
    const ssize_t n = ::read(fd_.get(), buffer.data(), buffer.size());
    if (n < 0) {
        // EAGAIN or EINTR counts as no data, like a time-out, rather than as a failure.
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    }
    return static_cast<int>(n);
}

void HidrawHandle::CancelReads() {
    const uint64_t one = 1;
    (void)!::write(cancel_fd_.get(), &one, sizeof one);
}

}  // namespace mousedeck::hid
