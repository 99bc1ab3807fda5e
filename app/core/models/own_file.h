#pragma once

#include <QByteArray>
#include <QString>

// Reading and keeping aside the program's own small files (settings.json, options.json).
//
// A file is read only when it is a regular file: it is opened without waiting (a FIFO
// or a device in its place never holds the start-up) and checked once open, so nothing
// put there meanwhile is read either. A link to a regular file is read like the file.
struct OwnFileRead
{
    enum class Outcome {
        missing,    // nothing there
        read,       // `bytes` holds the whole file
        tooLarge,   // longer than the cap: not read
        notRegular, // a FIFO, a device, a folder or a socket
        unreadable, // there, but it may not be opened (another owner, mode 000)
    };
    Outcome outcome = Outcome::missing;
    QByteArray bytes;
};
OwnFileRead readOwnFile(const QString &path, qint64 cap);

// How many unusable copies of one file are kept: `path`.bad is the latest, `path`.bad.1
// the one before, up to `path`.bad.4; only an older one than that goes.
constexpr int keptBadCopies = 5;
// Renames `path` to `path`.bad, the copies kept before it moving one place down. False
// when the rename failed (and `path` stays); true when `path` was already gone.
bool keepAsideAsBad(const QString &path);
