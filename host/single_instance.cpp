#include "single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray raiseRequest = "raise\n";

// A folder of this user's own that nobody else may enter: none other can put a lock or
// a socket in it.
bool isPrivateFolder(const QString &folder)
{
    struct stat st{};
    return QDir::isAbsolutePath(folder) && ::lstat(QFile::encodeName(folder).constData(), &st) == 0
           && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

// Whether the process at the other end of a local socket is this user's.
bool peerIsOurs(qintptr descriptor)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return descriptor >= 0 && ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && size == sizeof peer && peer.uid == ::geteuid();
}

// Files made while this lives are this user's alone (0600, a socket 0700).
class PrivateFiles
{
public:
    PrivateFiles() : m_old(::umask(077)) {}
    ~PrivateFiles() { ::umask(m_old); }
    PrivateFiles(const PrivateFiles &) = delete;
    PrivateFiles &operator=(const PrivateFiles &) = delete;

private:
    mode_t m_old;
};
} // namespace

SingleInstance::SingleInstance(const QString &folder, const QString &key, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_socketPath(QDir(folder).filePath(QStringLiteral("pelinor-%1.socket").arg(key)))
    , m_lock(QDir(folder).filePath(QStringLiteral("pelinor-%1.lock").arg(key)))
{
    // A lock left by a program that died is taken over at once (QLockFile checks that
    // its owner still runs).
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Claim SingleInstance::claim(bool askToRaise)
{
    // No private folder to hold the lock: better a program that runs than none.
    if (m_folder.isEmpty())
        return Claim::first;
    const PrivateFiles privateFiles;
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() != QLockFile::LockFailedError) {
            // No lock can be had here at all (the folder is not writable): better a
            // program that runs than one that refuses to start.
            return Claim::first;
        }
        return askToRaise && askRunningToRaise() ? Claim::raisedOther : Claim::otherRunning;
    }
    // Whatever socket is left at this path belongs to a program that has ended: the
    // lock says no other one runs.
    QLocalServer::removeServer(m_socketPath);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // Only this user's own programs may ask for the window.
            if (!peerIsOurs(socket->socketDescriptor())) {
                socket->abort();
                continue;
            }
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
    if (m_server->listen(m_socketPath))
        QFile::setPermissions(m_socketPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
            // What listens there and is not ours is no program of ours to defer to.
            if (!peerIsOurs(socket.socketDescriptor()))
                return false;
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
    // The session's runtime folder only when it is ours and closed to everyone else: in a
    // shared one another user could hold the lock or answer on the socket.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime))
        return runtime;
    // Else a private folder of our own under the temporary one, made 0700; one that
    // someone else made first is not used (and the program then runs unguarded).
    const QString own = QDir::tempPath() + QStringLiteral("/pelinor-runtime-%1").arg(::geteuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return isPrivateFolder(own) ? own : QString();
}

QString SingleInstance::defaultKey()
{
    // Programs of one user with different settings folders (a test, a second profile)
    // are different programs.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QString::fromLatin1(QCryptographicHash::hash(config.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}
