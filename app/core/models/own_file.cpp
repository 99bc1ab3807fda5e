/*
 * Reads a small file whole up to a cap, and moves unusable files aside under numbered names.
 * Windows goes through the Qt file classes; elsewhere a descriptor is used, so the type check and
 * the reading concern the same open file. The result starts as missing, and both branches may
 * gather slightly more than the cap, which the common end turns into tooLarge.
 */
#include "core/models/own_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// symlink_status does not follow links, so a link whose target is gone still counts as present.
bool present(const QString &path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(fsPath(path), error));
}

// Replaces `to` with `from` in one step (a link is moved itself, never followed).
bool moveOver(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(fsPath(from), fsPath(to), error);
    return !error;
}
} // namespace

OwnFileRead readOwnFile(const QString &path, qint64 cap)
{
    OwnFileRead result;
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (!info.exists())
        return result;
    if (!info.isFile()) {
        result.outcome = OwnFileRead::Outcome::notRegular;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = OwnFileRead::Outcome::unreadable;
        return result;
    }
    if (file.size() > cap) {
        result.outcome = OwnFileRead::Outcome::tooLarge;
        return result;
    }
    // Asks for one byte beyond the cap, so a file that grew after the size check is still noticed
    // below.
    result.bytes = file.read(cap + 1);
#else
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; an open interrupted by a
    // signal is tried again.
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved at once, because the stat calls below may overwrite errno.
        const int openError = errno;
        struct stat st{};
        // Some non-regular files, such as sockets, cannot be opened at all, so the name is
        // examined instead. ENOENT for a name that is present means a dangling link, reported as
        // unreadable and not as missing.
        if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode))
            result.outcome = OwnFileRead::Outcome::notRegular;
        else if (openError != ENOENT || present(path))
            result.outcome = OwnFileRead::Outcome::unreadable;
        return result;
    }
    struct stat st{};
    // A folder can be opened read-only without error and is caught here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.outcome = OwnFileRead::Outcome::notRegular;
        return result;
    }
    // Read to the end, not to the size stat gave: the file may grow meanwhile.
    QByteArray bytes;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            result.outcome = OwnFileRead::Outcome::unreadable;
            return result;
        }
        if (n == 0)
            break;
        bytes.append(buffer, qsizetype(n));
        // Stopping once past the cap bounds the memory to the cap plus one buffer, however long
        // the file is.
        if (bytes.size() > cap)
            break;
    }
    ::close(fd);
    result.bytes = std::move(bytes);
#endif
    if (result.bytes.size() > cap) {
        result.bytes.clear();
        result.outcome = OwnFileRead::Outcome::tooLarge;
        return result;
    }
    result.outcome = OwnFileRead::Outcome::read;
    return result;
}

bool keepAsideAsBad(const QString &path)
{
    if (!present(path))
        return true;
    const QString bad = path + QStringLiteral(".bad");
    const auto copy = [&bad](int n) { return n == 0 ? bad : bad + QLatin1Char('.') + QString::number(n); };
    // The oldest beyond the count goes; each of the others moves one place down, never
    // onto a name still taken.
    std::error_code error;
    std::filesystem::remove(fsPath(copy(keptBadCopies - 1)), error);
    // Runs from the highest number down so that each target name is free: .bad.4 was removed, then
    // .bad.3 becomes .bad.4, and so on until .bad becomes .bad.1.
    for (int n = keptBadCopies - 2; n >= 0; --n)
        if (present(copy(n)))
            moveOver(copy(n), copy(n + 1));
    return moveOver(path, bad);
}
