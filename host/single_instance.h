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
    // `folder` holds the lock and the socket (a per-user folder); `key` tells programs
    // with different settings folders apart.
    SingleInstance(const QString &folder, const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        first,        // this process runs the program
        raisedOther,  // another one runs it and was asked to come to the front
        otherRunning, // another one runs it but could not be reached
    };
    Claim claim();

    // The folder and key for this user's environment.
    static QString defaultFolder();
    static QString defaultKey();

Q_SIGNALS:
    // A later start asked for the window.
    void raiseRequested();

private:
    bool askRunningToRaise() const;

    QString m_socketPath;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
