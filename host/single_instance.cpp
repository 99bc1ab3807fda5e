#include "single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {
const QByteArray raiseRequest = "raise\n";
}

SingleInstance::SingleInstance(const QString &folder, const QString &key, QObject *parent)
    : QObject(parent)
    , m_socketPath(QDir(folder).filePath(QStringLiteral("pelinor-%1.socket").arg(key)))
    , m_lock(QDir(folder).filePath(QStringLiteral("pelinor-%1.lock").arg(key)))
{
    // A lock left by a program that died is taken over at once (QLockFile checks that
    // its owner still runs).
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Claim SingleInstance::claim()
{
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() != QLockFile::LockFailedError) {
            // No lock can be had here at all (the folder is not writable): better a
            // program that runs than one that refuses to start.
            return Claim::first;
        }
        return askRunningToRaise() ? Claim::raisedOther : Claim::otherRunning;
    }
    // Whatever socket is left at this path belongs to a program that has ended: the
    // lock says no other one runs.
    QLocalServer::removeServer(m_socketPath);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Only the one known request; anything else is dropped unread.
                if (socket->bytesAvailable() > raiseRequest.size()) {
                    socket->abort();
                    return;
                }
                if (socket->canReadLine() && socket->readLine() == raiseRequest) {
                    socket->disconnectFromServer();
                    Q_EMIT raiseRequested();
                }
            });
        }
    });
    m_server->listen(m_socketPath);
    return Claim::first;
}

bool SingleInstance::askRunningToRaise() const
{
    // The running program listens right after it took the lock; give a program that is
    // just starting a moment to get there.
    const QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(500)) {
            socket.write(raiseRequest);
            const bool sent = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(100);
    }
    return false;
}

QString SingleInstance::defaultFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return runtime;
    // Qt's per-user fallback: a private folder under the temporary one, created 0700
    // and checked to be ours.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstance::defaultKey()
{
    // Programs of one user with different settings folders (a test, a second profile)
    // are different programs.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QString::fromLatin1(QCryptographicHash::hash(config.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}
