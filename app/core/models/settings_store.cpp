#include "core/models/settings_store.h"

#include "core/models/own_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {
// Far more than a settings file of ours ever holds.
constexpr qint64 maxFileBytes = 1024 * 1024;

bool flushToDisk(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return ::_commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// Puts from in place of to in one step, replacing to when it exists. Fails with
// NotFound when from is gone.
enum class Replaced { Done, NotFound, Failed };
Replaced replaceFile(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Replaced::Done;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Replaced::NotFound : Replaced::Failed;
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return Replaced::Done;
    return errno == ENOENT ? Replaced::NotFound : Replaced::Failed;
#endif
}
} // namespace

SettingsStore::SettingsStore(const QString &dataDir)
    : m_file(dataDir.isEmpty() ? QString() : QDir(dataDir).filePath(QStringLiteral("settings.json")))
{
}

QCoro::Task<Settings> SettingsStore::load()
{
    m_unreadableFileOnDisk = false;
    if (m_file.isEmpty())
        co_return Settings{};
    const OwnFileRead read = readOwnFile(m_file, maxFileBytes);
    switch (read.outcome) {
    case OwnFileRead::Outcome::missing:
    case OwnFileRead::Outcome::notRegular:
        // A FIFO, a folder or a device in our place: nothing to keep aside, and save()
        // replaces it or reports the failure if it is still in the way.
        co_return Settings{};
    case OwnFileRead::Outcome::unreadable:
    case OwnFileRead::Outcome::tooLarge:
        // A file we may not open (another owner, mode 000) or one far larger than ours
        // may still hold the user's DNS backup: it is kept aside like one we cannot parse.
        m_unreadableFileOnDisk = true;
        co_return Settings{};
    case OwnFileRead::Outcome::read:
        break;
    }
    const QByteArray &text = read.bytes;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        m_unreadableFileOnDisk = true;
        co_return Settings{};
    }
    try {
        co_return Settings::fromJson(doc.object());
    } catch (const SettingsFormatError &) {
        m_unreadableFileOnDisk = true;
        co_return Settings{};
    }
}

QCoro::Task<> SettingsStore::save(Settings settings)
{
    // The write runs to its end without suspending, so on the one event loop two saves
    // can never interleave: each finishes before the next begins, and the file always
    // ends holding the record saved last.
    saveNow(settings);
    co_return;
}

void SettingsStore::keepUnreadableFileAside()
{
    if (!m_unreadableFileOnDisk)
        return;
    // A rename needs no permission to read the file, and a file that has gone since
    // the load needs no copy.
    // Every earlier copy stays (see keepAsideAsBad()): each may hold a DNS backup.
    const QString bad = m_file + QStringLiteral(".bad");
    if (!keepAsideAsBad(m_file))
        throw SettingsSaveError("could not keep the unreadable settings file as " + bad.toStdString());
    m_unreadableFileOnDisk = false;
}

void SettingsStore::saveNow(const Settings &settings)
{
    if (m_file.isEmpty())
        throw SettingsSaveError("there is no private folder to save the settings in");
    const QFileInfo target(m_file);
    if (!QDir().mkpath(target.absolutePath()))
        throw SettingsSaveError("could not create " + target.absolutePath().toStdString());

    keepUnreadableFileAside();

    // The temporary file is always created new: a left-over one is removed first (a
    // link is removed, never followed), and the exclusive create refuses anything that
    // appears in its place meanwhile.
    const QString tmpPath = m_file + QStringLiteral(".tmp");
    QFile::remove(tmpPath);
    QFile tmp(tmpPath);
    if (!tmp.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw SettingsSaveError("could not write " + tmpPath.toStdString() + ": " + tmp.errorString().toStdString());

    const QByteArray text = settings.toJsonText();
    const bool written = tmp.write(text) == text.size() && flushToDisk(tmp);
    tmp.close();
    if (!written) {
        QFile::remove(tmpPath);
        throw SettingsSaveError("could not write " + tmpPath.toStdString());
    }

    // QFile::rename refuses to overwrite; rename(2) and MoveFileEx replace in one step.
    if (replaceFile(tmpPath, m_file) != Replaced::Done) {
        QFile::remove(tmpPath);
        throw SettingsSaveError("could not replace " + m_file.toStdString());
    }
}
