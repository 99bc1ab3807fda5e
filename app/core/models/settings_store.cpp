#include "core/models/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#define fsync _commit
#else
#include <unistd.h>
#endif

SettingsStore::SettingsStore(const QString &dataDir)
    : m_file(QDir(dataDir).filePath(QStringLiteral("settings.json")))
{
}

QCoro::Task<Settings> SettingsStore::load()
{
    m_unreadableFileOnDisk = false;
    if (!QFileInfo::exists(m_file))
        co_return Settings{};

    QFile file(m_file);
    if (!QFileInfo(m_file).isFile() || !file.open(QIODevice::ReadOnly)) {
        // A directory or unreadable entry in our place: nothing to keep aside, and
        // save() will report the failure if it is still in the way.
        co_return Settings{};
    }
    const QByteArray text = file.readAll();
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
    const QString bad = m_file + QStringLiteral(".bad");
    QFile::remove(bad);
    if (!QFile::copy(m_file, bad))
        throw SettingsSaveError("could not keep the unreadable settings file as " + bad.toStdString());
    m_unreadableFileOnDisk = false;
}

void SettingsStore::saveNow(const Settings &settings)
{
    const QFileInfo target(m_file);
    if (!QDir().mkpath(target.absolutePath()))
        throw SettingsSaveError("could not create " + target.absolutePath().toStdString());

    keepUnreadableFileAside();

    const QString tmpPath = m_file + QStringLiteral(".tmp");
    QFile tmp(tmpPath);
    if (!tmp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw SettingsSaveError("could not write " + tmpPath.toStdString() + ": " + tmp.errorString().toStdString());

    const QByteArray text = settings.toJsonText();
    const bool written = tmp.write(text) == text.size() && tmp.flush() && ::fsync(tmp.handle()) == 0;
    tmp.close();
    if (!written) {
        QFile::remove(tmpPath);
        throw SettingsSaveError("could not write " + tmpPath.toStdString());
    }

    // rename(2) replaces the old file atomically; QFile::rename refuses to overwrite, and
    // so does the C runtime's rename on Windows.
#ifdef Q_OS_WIN
    if (!MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(tmpPath).utf16()),
                     reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(m_file).utf16()),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
#else
    if (::rename(QFile::encodeName(tmpPath).constData(), QFile::encodeName(m_file).constData()) != 0) {
#endif
        QFile::remove(tmpPath);
        throw SettingsSaveError("could not replace " + m_file.toStdString());
    }
}
