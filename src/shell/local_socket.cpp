/*
 * Creates, accepts on and writes to Unix-domain stream sockets bound to a filesystem path, using
 * non-blocking close-on-exec descriptors held in UniqueFd. ListenLocal binds and listens,
 * AcceptLocal takes one pending connection, and SendLocal connects with retries and hands the
 * bytes to WriteAll, which waits with poll while the socket is full. One deadline computed in
 * SendLocal bounds both the connect retries and the write.
 */
#include "shell/local_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace mousedeck::shell {
namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(50);

// Fails on an empty path or on one that leaves no byte for the terminating NUL, which memcpy
// copies along with the text.
bool AddressOf(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool WriteAll(int fd, std::string_view bytes, std::chrono::steady_clock::time_point deadline) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE that would end
        // the process.
        const ssize_t written = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A full socket waits for writability only while time remains; an expired deadline, a poll
        // timeout or error, or a send returning zero all end in failure.
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready{fd, POLLOUT, 0};
            if (left.count() > 0 && ::poll(&ready, 1, static_cast<int>(left.count())) > 0) {
                continue;
            }
        }
        return false;
    }
    return true;
}

}  // namespace

base::UniqueFd ListenLocal(const std::string& path, std::string& error) {
    sockaddr_un address{};
    if (!AddressOf(path, address)) {
        error = "the socket path is too long: " + path;
        return {};
    }
    base::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.valid()) {
        error = std::string("socket: ") + std::strerror(errno);
        return {};
    }
    ::unlink(path.c_str());  // the caller holds the instance lock: any file here is stale
    // Owner only from the first moment: bind creates the file under the umask.
    const mode_t previous = ::umask(0077);
    const int bound = ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // Saved at once so the message reports bind's errno rather than one left by the later calls.
    const int bind_errno = errno;
    ::umask(previous);
    if (bound != 0 || ::listen(fd.get(), 8) != 0) {
        error =
            std::string("cannot listen on ") + path + ": " + std::strerror(bound != 0 ? bind_errno : errno);
        return {};
    }
    return fd;
}

base::UniqueFd AcceptLocal(int listening) {
    return base::UniqueFd(::accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
}

bool SendLocal(const std::string& path, std::string_view line, std::chrono::milliseconds timeout) {
    sockaddr_un address{};
    if (!AddressOf(path, address)) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        base::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (!fd.valid()) {
            return false;
        }
        // A local connect completes at once, or fails at once when nobody listens.
        if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
            return WriteAll(fd.get(), line, deadline);
        }
        // Gives up rather than sleep past the deadline.
        if (std::chrono::steady_clock::now() + kRetryPause > deadline) {
            return false;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

}  // namespace mousedeck::shell
