/*
 * Loads and saves the program's local options as one compact JSON object. Loading starts from the
 * defaults and overwrites only values of the right type, so each early return hands back a usable
 * set. A file that is there but unusable is renamed aside, and the reason stays in m_setAside
 * until the next load() clears it.
 */
#include "core/models/local_options.h"

#include "core/models/own_file.h"
#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {
// Far more than the options ever take, read whole.
constexpr qint64 maxFileBytes = 1024 * 1024;
} // namespace

LocalOptionsStore::LocalOptionsStore(const QString &dataDir)
    : m_file(dataDir.isEmpty() ? QString() : QDir(dataDir).filePath(QStringLiteral("options.json")))
{
}

LocalOptions LocalOptionsStore::load()
{
    LocalOptions options;
    // Cleared before the first return, so a message from an earlier load is not reported for this
    // one.
    m_setAside.clear();
    if (m_file.isEmpty())
        return options;
    const OwnFileRead read = readOwnFile(m_file, maxFileBytes);
    // These two outcomes leave the file where it is and give no message.
    if (read.outcome == OwnFileRead::Outcome::missing || read.outcome == OwnFileRead::Outcome::unreadable)
        return options;
    QJsonParseError error{};
    const QJsonDocument doc = read.outcome == OwnFileRead::Outcome::read ? QJsonDocument::fromJson(read.bytes, &error)
                                                                        : QJsonDocument();
    // The outcome is tested first because error still says NoError when nothing was parsed.
    if (read.outcome != OwnFileRead::Outcome::read || error.error != QJsonParseError::NoError || !doc.isObject()) {
        const QString why = read.outcome == OwnFileRead::Outcome::notRegular ? QCoreApplication::translate("Core", "it is not a regular file")
                            : read.outcome == OwnFileRead::Outcome::tooLarge ? QCoreApplication::translate("Core", "it is too large")
                                                                              : QCoreApplication::translate("Core", "it is damaged");
        // The message claims the file was kept, so it is set only when the rename reports success;
        // the defaults are returned either way.
        if (keepAsideAsBad(m_file))
            m_setAside = QCoreApplication::translate("Core", "options.json kept aside as options.json.bad (%1); the defaults are used.").arg(why);
        return options;
    }
    const QJsonObject map = doc.object();
    const QJsonValue days = map.value(QStringLiteral("historyDays"));
    // Clamped as a double before the conversion, since a huge number would not fit an int: 45.9
    // gives 45, 0.5 truncates to 0 and is raised to 1, 1e12 gives 365.
    if (days.isDouble() && std::isfinite(days.toDouble()))
        options.historyDays = int(std::clamp(std::trunc(days.toDouble()), double(LocalOptions::lowestHistoryDays),
                                             double(LocalOptions::highestHistoryDays)));
    const QJsonValue notifications = map.value(QStringLiteral("notifications"));
    if (notifications.isBool())
        options.notifications = notifications.toBool();
    const QJsonValue englishOnly = map.value(QStringLiteral("englishOnly"));
    if (englishOnly.isBool())
        options.englishOnly = englishOnly.toBool();
    const QJsonValue keep = map.value(QStringLiteral("keepMonitoring"));
    if (keep.isBool())
        options.keepMonitoring = keep.toBool();
    return options;
}

bool LocalOptionsStore::save(const LocalOptions &options)
{
    if (m_file.isEmpty())
        return false;
    // QSaveFile creates its temporary file in the target's folder, so the folder must exist first.
    // A failure here shows up in open().
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSaveFile file(m_file);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QJsonObject map{{QStringLiteral("historyDays"), options.historyDays},
                          {QStringLiteral("notifications"), options.notifications},
                          {QStringLiteral("englishOnly"), options.englishOnly},
                          {QStringLiteral("keepMonitoring"), options.keepMonitoring}};
    file.write(QJsonDocument(map).toJson(QJsonDocument::Compact));
    // A failed write() also makes commit() return false and leaves the old file untouched, so the
    // write needs no check of its own.
    return file.commit();
}
