/*
 * Keeps one running instance per device name. Claim takes a lock file and, once it holds it,
 * listens on a local socket beside it; Tell is the later start's side and sends a single word
 * line. OnConnection accepts connections and keeps each one in clients_, keyed by its descriptor
 * and watched by its own notifier. ReadRequests gathers the bytes, splits whole lines and emits
 * raiseRequested or quitRequested for the two known words. The destructor drops clients and
 * notifiers before it closes the socket and unlinks its file.
 */
#include "ui/shell/single_instance.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <vector>

#include "shell/local_socket.h"

namespace mousedeck::ui {
namespace {

// Wire words of the local socket: one line each.
constexpr char kRaiseWord[] = "raise\n";
constexpr char kQuitWord[] = "quit\n";
// More than 64 buffered bytes end the client's connection.
constexpr std::size_t kMaxPending = 64;

// Replaces '/' and control characters below 0x20 with '_', so the device name makes a single file
// name in the runtime folder; "A/B" becomes "A_B".
QString FileSafe(QString name) {
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c.unicode() < 0x20) {
            c = QLatin1Char('_');
        }
    }
    return name;
}

}  // namespace

QString SingleInstance::RuntimeFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists()) {
        return QString::fromLocal8Bit(runtime);
    }
    // The fallback is the temporary folder plus "/mousedeck-" and the user id, created if needed
    // and then limited to owner read, write and search.
    const QString fallback = QDir::tempPath() + QStringLiteral("/mousedeck-") + QString::number(::getuid());
    QDir().mkpath(fallback);
    QFile::setPermissions(fallback, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return fallback;
}

SingleInstance::SingleInstance(const QString& device_name, QObject* parent) : QObject(parent) {
    const QString base = RuntimeFolder() + QLatin1Char('/') + FileSafe(device_name);
    lock_path_ = base + QStringLiteral(".lock");
    socket_path_ = base + QStringLiteral(".socket");
}

// Client and listening notifiers go first, before their descriptors close; the socket file is
// unlinked only when this process was listening.
SingleInstance::~SingleInstance() {
    clients_.clear();
    listening_notifier_.reset();
    if (listening_.valid()) {
        listening_.Close();
        ::unlink(QFile::encodeName(socket_path_).constData());
    }
}

bool SingleInstance::Claim() {
    lock_ = std::make_unique<QLockFile>(lock_path_);
    // Only a dead owner makes a lock stale, however old it is.
    lock_->setStaleLockTime(0);
    // A timeout of 0 means no waiting. On failure the lock object is dropped, so the lock file
    // stays with its holder.
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    std::string error;
    listening_ = shell::ListenLocal(QFile::encodeName(socket_path_).toStdString(), error);
    if (!listening_.valid()) {
        // Still the one instance; later starts cannot reach it, and say so.
        qWarning("mousedeck: %s", error.c_str());
        return true;
    }
    listening_notifier_ = std::make_unique<QSocketNotifier>(listening_.get(), QSocketNotifier::Read);
    connect(listening_notifier_.get(), &QSocketNotifier::activated, this, &SingleInstance::OnConnection);
    return true;
}

void SingleInstance::OnConnection() {
    // Accepts every waiting connection in one activation, until AcceptLocal returns an invalid
    // descriptor.
    for (base::UniqueFd fd = shell::AcceptLocal(listening_.get()); fd.valid();
         fd = shell::AcceptLocal(listening_.get())) {
        const int key = fd.get();
        Client& client = clients_[key];
        client.fd = std::move(fd);
        client.notifier = std::make_unique<QSocketNotifier>(key, QSocketNotifier::Read);
        connect(client.notifier.get(), &QSocketNotifier::activated, this, [this, key] { ReadRequests(key); });
        ReadRequests(key);  // a short-lived sender's line may be here already
    }
}

void SingleInstance::ReadRequests(int fd) {
    const auto found = clients_.find(fd);
    if (found == clients_.end()) {
        return;
    }
    Client& client = found->second;
    bool ended = false;
    char buffer[256];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got > 0) {
            client.received.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        // A return of 0 or a real error ends the client. EAGAIN or EWOULDBLOCK only means nothing
        // more has arrived for now, so the client stays; EINTR retries the read.
        ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        break;
    }
    // Requests are single short words; a client that sends more is cut off.
    ended = ended || client.received.size() > kMaxPending;
    std::vector<std::string> lines;
    // Lines keep their '\n', which the comparison below needs; a trailing partial word such as
    // "rai" stays in received for the next read.
    for (std::size_t end = client.received.find('\n'); end != std::string::npos;
         end = client.received.find('\n')) {
        lines.push_back(client.received.substr(0, end + 1));
        client.received.erase(0, end + 1);
    }
    if (ended) {
        clients_.erase(found);  // before the signals: a slot may end the program
    }
    for (const std::string& line : lines) {
        if (line == kRaiseWord) {
            emit raiseRequested();
        } else if (line == kQuitWord) {
            emit quitRequested();
        }
    }
}

// Sends the word without a lock check; it fails when nobody listens or the timeout passes.
bool SingleInstance::Tell(Request request, int timeout_ms) const {
    return shell::SendLocal(QFile::encodeName(socket_path_).toStdString(),
                            request == Request::kRaise ? kRaiseWord : kQuitWord,
                            std::chrono::milliseconds(timeout_ms));
}

}  // namespace mousedeck::ui
