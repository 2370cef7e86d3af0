#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <string>

#include "base/unique_fd.h"

class QSocketNotifier;

namespace mousedeck::ui {

// One window per user and product line: a lock file and a local socket in
// the runtime folder ($XDG_RUNTIME_DIR), both named by the device name. The
// first start holds the lock and listens; a later start finds the lock held,
// tells the first what it wants over the socket and ends. A lock left by a
// crashed process is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Request { kRaise, kQuit };

    explicit SingleInstance(const QString& device_name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the one instance (and listens).
    bool Claim();
    // Another instance holds the lock: hand it `request`. True when it was
    // delivered.
    bool Tell(Request request, int timeout_ms = 3000) const;

    QString LockPath() const { return lock_path_; }
    QString SocketPath() const { return socket_path_; }
    // The folder both live in: $XDG_RUNTIME_DIR, or a private folder in the
    // temporary folder when it is unset.
    static QString RuntimeFolder();

signals:
    void raiseRequested();
    void quitRequested();

private:
    struct Client {
        base::UniqueFd fd;
        std::unique_ptr<QSocketNotifier> notifier;
        std::string received;
    };

    void OnConnection();
    // Reads what the client sent and acts on every whole line; drops the
    // client at its end.
    void ReadRequests(int fd);

    QString lock_path_;
    QString socket_path_;
    std::unique_ptr<QLockFile> lock_;
    base::UniqueFd listening_;
    std::unique_ptr<QSocketNotifier> listening_notifier_;
    std::map<int, Client> clients_;
};

}  // namespace mousedeck::ui
