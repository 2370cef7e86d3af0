#include "ui/shell/single_instance.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace mousedeck::ui {
namespace {

// Wire words of the local socket: one line each.
constexpr char kRaiseWord[] = "raise\n";
constexpr char kQuitWord[] = "quit\n";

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

SingleInstance::~SingleInstance() {
    if (server_ != nullptr) {
        server_->close();
    }
}

bool SingleInstance::Claim() {
    lock_ = std::make_unique<QLockFile>(lock_path_);
    // Only a dead owner makes a lock stale, however old it is.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socket_path_);  // left by a crash; the lock says it is ours
    if (!server_->listen(socket_path_)) {
        qWarning("mousedeck: cannot listen on %s: %s", qPrintable(socket_path_),
                 qPrintable(server_->errorString()));
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
    return true;
}

void SingleInstance::OnConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequests(*socket); });
        // A short-lived sender's line may be here before readyRead was
        // connected; that signal would not come for it.
        ReadRequests(*socket);
    }
}

void SingleInstance::ReadRequests(QLocalSocket& socket) {
    while (socket.canReadLine()) {
        const QByteArray line = socket.readLine();
        if (line == kRaiseWord) {
            emit raiseRequested();
        } else if (line == kQuitWord) {
            emit quitRequested();
        }
    }
}

bool SingleInstance::Tell(Request request, int timeout_ms) const {
    // The first instance may still be starting: try again until it listens.
    const QDeadlineTimer deadline(timeout_ms);
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(socket_path_);
        if (socket.waitForConnected(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)))) {
            socket.write(request == Request::kRaise ? kRaiseWord : kQuitWord);
            const bool sent = socket.waitForBytesWritten(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
            socket.disconnectFromServer();
            return sent;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(50);
    }
}

}  // namespace mousedeck::ui
