/*
 * Keeps two options in a small JSON file in the data directory. Loading starts from the defaults
 * and replaces each one only with a value of the right type, so one bad key does not cost the
 * other. Saving writes a temporary file that takes the old one's place on commit.
 */
#include "core/models/local_options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

LocalOptionsStore::LocalOptionsStore(const QString &dataDir)
    : m_file(QDir(dataDir).filePath(QStringLiteral("options.json")))
{
}

LocalOptions LocalOptionsStore::load()
{
    LocalOptions options;
    QFile file(m_file);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return options;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(64 * 1024), &error);
    file.close();
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // QFile::rename does not overwrite, so an earlier .bad file has to go first; only the
        // latest damaged file is kept.
        QFile::remove(m_file + QStringLiteral(".bad"));
        QFile::rename(m_file, m_file + QStringLiteral(".bad"));
        return options;
    }
    const QJsonObject map = doc.object();
    const QJsonValue days = map.value(QStringLiteral("historyDays"));
    // Clamped while still a double, because an int cannot hold a value such as 1e12. That one
    // gives 365, and 0.5 is cut to 0 and gives 1.
    if (days.isDouble() && std::isfinite(days.toDouble()))
        options.historyDays = int(std::clamp(std::trunc(days.toDouble()), double(LocalOptions::lowestHistoryDays),
                                             double(LocalOptions::highestHistoryDays)));
    const QJsonValue notifications = map.value(QStringLiteral("notifications"));
    if (notifications.isBool())
        options.notifications = notifications.toBool();
    return options;
}

bool LocalOptionsStore::save(const LocalOptions &options)
{
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSaveFile file(m_file);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QJsonObject map{{QStringLiteral("historyDays"), options.historyDays},
                          {QStringLiteral("notifications"), options.notifications}};
    file.write(QJsonDocument(map).toJson(QJsonDocument::Compact));
    // commit() also fails when an earlier write did, so it reports for both.
    return file.commit();
}
