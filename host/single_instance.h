#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running program per user and settings folder. The first start holds a lock for as
// long as it runs and listens on a local socket; a later start finds the lock taken, asks
// the running one to bring its window to the front, and ends. So the settings file is
// only ever written by one process.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // `folder` holds the lock and the socket (a per-user folder; none when empty: every
    // start is then the first); `key` tells programs with different settings folders
    // apart. The lock and the socket are the user's alone (0600), and only a peer of the
    // same user is asked or obeyed.
    SingleInstance(const QString &folder, const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        first,        // this process runs the program
        raisedOther,  // another one runs it and was asked to come to the front
        otherRunning, // another one runs it but could not be reached
    };
    // `askToRaise` false (a start at login): a running program is left as it is.
    Claim claim(bool askToRaise = true);

    // The folder and key for this user's environment: XDG_RUNTIME_DIR when it is the
    // user's own with mode 0700, else a private folder of the user's under the temporary
    // one; empty when neither can be had.
    static QString defaultFolder();
    static QString defaultKey();

Q_SIGNALS:
    // A later start asked for the window.
    void raiseRequested();

private:
    bool askRunningToRaise() const;

    QString m_folder;
    QString m_socketPath;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
