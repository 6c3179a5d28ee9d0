#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace korvane {

// One running application per store folder. The first start holds a lock file in the folder
// and listens on a local socket; a later start on the same folder asks it to bring its window
// forward instead of opening the store a second time.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        holder,         // this start holds the lock and listens for later starts
        heldElsewhere,  // another start holds the lock
        unavailable,    // no lock could be made (permissions): start alone, without listening
    };

    static constexpr std::chrono::milliseconds raiseDeadline{5000};

    // `storeRoot` is made if missing.
    explicit SingleInstance(QString storeRoot, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and, holding it, listens before the store is opened. Only the holder
    // removes a socket left by a start that died; a start without the lock never touches it.
    Claim claim();

    // For a start without the lock: asks the holder to show, raise and activate its window,
    // retrying until the holder listens, and true once it confirms within the deadline.
    bool askHolderToRaise(std::chrono::milliseconds deadline = raiseDeadline) const;

    // The holder's answer to a raise request: true once the window is shown, raised and
    // activated. Without a handler no request is confirmed.
    void setRaiseHandler(std::function<bool()> handler) { m_raiseHandler = std::move(handler); }

    QString lockFilePath() const;
    // The socket's name: a hash of the user and the canonical store folder, as a full path in
    // $XDG_RUNTIME_DIR when that is set.
    QString serverName() const;

private:
    void answer(QLocalSocket* socket);

    QString m_storeRoot;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
    std::function<bool()> m_raiseHandler;
};

}  // namespace korvane
