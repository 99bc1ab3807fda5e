#include "core/history/history_store.h"

#include "core/models/app_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr int schemaVersion = 1;
// Rows deleted per turn of the event loop while pruning: a slice stays well under a
// millisecond even on a slow disk, since the deletes only touch a few pages.
constexpr int pruneSliceRows = 400;
constexpr qint64 dayMs = 24LL * 3600 * 1000;
// Commits between two checkpoints. SQLite's own checkpoint waits for 1000 pages and then
// writes them all back inside the commit that crossed the line. Here it runs in a turn
// of its own with a few dozen pages; what it costs is then mostly its two fsyncs, so it
// does not run after every commit either.
constexpr int commitsPerCheckpoint = 32;

// SQLite's primary result codes, as the Qt driver reports them.
enum class Trouble { none, damaged, locked, other };

Trouble troubleOf(const QSqlError &error)
{
    if (error.type() == QSqlError::NoError)
        return Trouble::none;
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (!ok)
        return Trouble::other;
    switch (code) {
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return Trouble::damaged;
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return Trouble::locked;
    default:
        return Trouble::other;
    }
}

QVariant microseconds(const std::optional<double> &ms)
{
    if (!ms || !std::isfinite(*ms))
        return QVariant(QMetaType::fromType<qint64>());
    return QVariant(qint64(std::llround(*ms * 1000.0)));
}

std::optional<double> milliseconds(const QVariant &us)
{
    if (us.isNull())
        return std::nullopt;
    return double(us.toLongLong()) / 1000.0;
}

// A null text would be stored as NULL.
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(value);
}

QVariant real(const std::optional<double> &value)
{
    if (!value || !std::isfinite(*value))
        return QVariant(QMetaType::fromType<double>());
    return QVariant(*value);
}

std::optional<double> realOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

qint64 msOf(const QDateTime &time)
{
    return time.toMSecsSinceEpoch();
}

QDateTime timeOf(const QVariant &ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms.toLongLong(), Qt::UTC);
}

NetState stateOf(const QVariant &value)
{
    const int n = value.toInt();
    return n >= int(NetState::stopped) && n <= int(NetState::offline) ? NetState(n) : NetState::stopped;
}

const char *const schema[] = {
    "CREATE TABLE IF NOT EXISTS steps(at INTEGER PRIMARY KEY, state INTEGER NOT NULL, probed INTEGER NOT NULL, "
    "sample_us INTEGER, sent INTEGER NOT NULL, answered INTEGER NOT NULL, median_us INTEGER, min_us INTEGER, "
    "max_us INTEGER, jitter_us INTEGER)",
    "CREATE TABLE IF NOT EXISTS state_changes(at INTEGER NOT NULL, from_state INTEGER NOT NULL, "
    "to_state INTEGER NOT NULL, reason TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS state_changes_at ON state_changes(at)",
    "CREATE TABLE IF NOT EXISTS diagnoses(at INTEGER NOT NULL, router TEXT NOT NULL, dns TEXT NOT NULL, "
    "recommendations TEXT NOT NULL, beyond_home INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS speed_tests(at INTEGER NOT NULL, down_mbps REAL, up_mbps REAL, "
    "bytes_used INTEGER NOT NULL, error TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS dns_tests(at INTEGER NOT NULL, label TEXT NOT NULL, server TEXT NOT NULL, "
    "median_ms REAL, failures INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS outages(id INTEGER PRIMARY KEY, began INTEGER NOT NULL, ended INTEGER)",
};

// Tables pruned by time and the column that dates each row.
const char *const prunedTables[][2] = {
    {"steps", "at"}, {"state_changes", "at"}, {"diagnoses", "at"},
    {"speed_tests", "at"}, {"dns_tests", "at"}, {"outages", "ended"},
};

} // namespace

HistoryStore::HistoryStore(const QString &dataDir, AppLog *log, std::function<QDateTime()> clock, QObject *parent)
    : QObject(parent)
    , m_dir(dataDir)
    , m_file(QDir(dataDir).filePath(QStringLiteral("history.db")))
    , m_connection(QStringLiteral("pelinor-history-%1").arg(quintptr(this)))
    , m_log(log)
    , m_clock(std::move(clock))
{
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(0);
    connect(&m_flushTimer, &QTimer::timeout, this, [this] { flush(); });
    m_checkpointTimer.setSingleShot(true);
    m_checkpointTimer.setInterval(0);
    connect(&m_checkpointTimer, &QTimer::timeout, this, [this] { checkpoint(); });
    m_pruneTimer.setSingleShot(true);
    m_pruneTimer.setInterval(0);
    connect(&m_pruneTimer, &QTimer::timeout, this, [this] { pruneSlice(); });
    // Old rows go once an hour, so a long session keeps to its retention too.
    m_periodicPrune.setInterval(3600 * 1000);
    connect(&m_periodicPrune, &QTimer::timeout, this, [this] { prune(); });
    m_periodicPrune.start();
    openFile();
}

HistoryStore::~HistoryStore()
{
    flush();
    closeConnection();
}

// ---------------------------------------------------------------- the file

void HistoryStore::openFile()
{
    QDir().mkpath(m_dir);
    QSqlError failure;
    if (openConnection(&failure) && prepareSchema(&failure)) {
        m_open = true;
        closeLeftOpenOutage();
        prune();
        return;
    }
    const Trouble trouble = QFile::exists(m_file) ? troubleOf(failure) : Trouble::other;
    if (trouble == Trouble::damaged || trouble == Trouble::locked) {
        keepAsideAndRestart(trouble == Trouble::damaged ? QStringLiteral("it is damaged")
                                                        : QStringLiteral("it is locked by another program"));
        return;
    }
    closeConnection();
    logLine(QStringLiteral("History is not kept: %1").arg(failure.text()), true);
}

bool HistoryStore::openConnection(QSqlError *error)
{
    closeConnection();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_file);
    // Never wait for a lock: the window would wait with it.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    if (db.open())
        return true;
    *error = db.lastError();
    return false;
}

void HistoryStore::closeConnection()
{
    m_open = false;
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool HistoryStore::prepareSchema(QSqlError *error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    // A file that is not a database fails here, on the first read.
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        *error = query.lastError();
        return false;
    }
    const int version = query.value(0).toInt();
    query.finish();
    const auto run = [&](const QString &sql) {
        if (query.exec(sql))
            return true;
        *error = query.lastError();
        return false;
    };
    // Pruned pages go back to the system in small steps after each prune.
    if (version == 0 && !run(QStringLiteral("PRAGMA auto_vacuum = INCREMENTAL")))
        return false;
    if (!run(QStringLiteral("PRAGMA journal_mode = WAL")))
        return false;
    query.finish();
    // In WAL mode a commit then writes without waiting for the disk; a power cut may
    // lose the last steps, never the file.
    if (!run(QStringLiteral("PRAGMA synchronous = NORMAL")))
        return false;
    // The store checkpoints itself, a little at a time (see checkpoint()).
    if (!run(QStringLiteral("PRAGMA wal_autocheckpoint = 0")))
        return false;
    query.finish();
    // Taking the write lock once tells a file held by another program apart now, not
    // at the first step.
    if (!run(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    for (const char *statement : schema) {
        if (!run(QString::fromLatin1(statement))) {
            query.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    if (version == 0 && !run(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion)))
        return false;
    return run(QStringLiteral("COMMIT"));
}

void HistoryStore::keepAsideAndRestart(const QString &why)
{
    closeConnection();
    const QString aside =
        m_file + QStringLiteral(".bad-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    bool moved = QFile::rename(m_file, aside);
    // The journals belong to the file kept aside; left here they would be applied to
    // the new one.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(m_file + suffix) && !QFile::rename(m_file + suffix, aside + suffix))
            QFile::remove(m_file + suffix);
    }
    if (!moved) {
        logLine(QStringLiteral("History is not kept: %1 could not be set aside (%2).").arg(m_file, why), true);
        return;
    }
    logLine(QStringLiteral("History file kept aside as %1 (%2); a new history was started.")
                .arg(QFileInfo(aside).fileName(), why),
            true);
    QSqlError error;
    if (openConnection(&error) && prepareSchema(&error)) {
        m_open = true;
        return;
    }
    closeConnection();
    logLine(QStringLiteral("History is not kept: %1").arg(error.text()), true);
}

void HistoryStore::closeLeftOpenOutage()
{
    // A program ended without stopping (a crash, a power cut) leaves its outage open:
    // it lasted at least until the last step seen after its start.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.exec(QStringLiteral("UPDATE outages SET ended = COALESCE((SELECT MAX(at) FROM steps "
                              "WHERE steps.at >= outages.began), began) WHERE ended IS NULL"));
}

// ---------------------------------------------------------------- writing

void HistoryStore::queue(QString sql, QVariantList values)
{
    if (!m_open)
        return;
    m_pending.push_back(Pending{std::move(sql), std::move(values)});
    if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

void HistoryStore::addStep(const StepRecord &step)
{
    queue(QStringLiteral("INSERT OR REPLACE INTO steps VALUES(?,?,?,?,?,?,?,?,?,?)"),
          {msOf(step.at), int(step.state), step.probed ? 1 : 0, microseconds(step.sampleMs), step.stats.sent,
           step.stats.answered, microseconds(step.stats.medianMs), microseconds(step.stats.minMs),
           microseconds(step.stats.maxMs), microseconds(step.stats.jitterMs)});
}

void HistoryStore::addStateChange(const StateChangeRecord &change)
{
    queue(QStringLiteral("INSERT INTO state_changes VALUES(?,?,?,?)"),
          {msOf(change.at), int(change.from), int(change.to), text(change.reason)});
}

void HistoryStore::addDiagnosis(const DiagnosisRecord &diagnosis)
{
    queue(QStringLiteral("INSERT INTO diagnoses VALUES(?,?,?,?,?)"),
          {msOf(diagnosis.at), text(diagnosis.router), text(diagnosis.dns),
           text(diagnosis.recommendations.join(QLatin1Char('\n'))), diagnosis.beyondHomeNetwork ? 1 : 0});
}

void HistoryStore::addSpeed(const SpeedRecord &speed)
{
    queue(QStringLiteral("INSERT INTO speed_tests VALUES(?,?,?,?,?)"),
          {msOf(speed.at), real(speed.downMbps), real(speed.upMbps), speed.bytesUsed, text(speed.error)});
}

void HistoryStore::addDnsTest(const QList<DnsTestRecord> &results)
{
    for (const DnsTestRecord &result : results)
        queue(QStringLiteral("INSERT INTO dns_tests VALUES(?,?,?,?,?)"),
              {msOf(result.at), text(result.label), text(result.server), real(result.medianMs), result.failures});
}

void HistoryStore::beginOutage(const QDateTime &start)
{
    endOutage(start);
    queue(QStringLiteral("INSERT INTO outages(began) VALUES(?)"), {msOf(start)});
}

void HistoryStore::endOutage(const QDateTime &end)
{
    // MAX: a clock set back must not end an outage before it began.
    queue(QStringLiteral("UPDATE outages SET ended = MAX(began, ?) WHERE ended IS NULL"), {msOf(end)});
}

bool HistoryStore::flush()
{
    m_flushTimer.stop();
    if (m_pending.empty() || !m_open)
        return true;
    const std::vector<Pending> batch = std::exchange(m_pending, {});
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QSqlError failure = write(batch);
        if (failure.type() == QSqlError::NoError) {
            noteCommit(1);
            if (std::exchange(m_writeFailing, false))
                logLine(QStringLiteral("History is written again."), false);
            return true;
        }
        const Trouble trouble = troubleOf(failure);
        if (attempt == 0 && (trouble == Trouble::damaged || trouble == Trouble::locked)) {
            // The batch is written again into the new file.
            keepAsideAndRestart(trouble == Trouble::damaged ? QStringLiteral("it is damaged")
                                                            : QStringLiteral("it is locked by another program"));
            if (m_open)
                continue;
            return false;
        }
        if (!std::exchange(m_writeFailing, true))
            logLine(QStringLiteral("History could not be written: %1").arg(failure.text()), true);
        return false;
    }
    return false;
}

QSqlError HistoryStore::write(const std::vector<Pending> &batch)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction())
        return db.lastError();
    QSqlError failure;
    {
        QSqlQuery query(db);
        for (const Pending &item : batch) {
            query.prepare(item.sql);
            for (int i = 0; i < item.values.size(); ++i)
                query.bindValue(i, item.values.at(i));
            if (!query.exec()) {
                failure = query.lastError();
                break;
            }
        }
    }
    if (failure.type() == QSqlError::NoError && !db.commit())
        failure = db.lastError();
    if (failure.type() != QSqlError::NoError)
        db.rollback();
    return failure;
}

void HistoryStore::noteCommit(int weight)
{
    m_uncheckpointed += weight;
    if (m_uncheckpointed >= commitsPerCheckpoint && !m_checkpointTimer.isActive())
        m_checkpointTimer.start();
}

void HistoryStore::checkpoint()
{
    if (!m_open)
        return;
    m_uncheckpointed = 0;
    // PASSIVE never waits for a reader or a writer: what a reader still needs is written
    // back at the next one.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (query.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")))
        while (query.next()) {
        }
}

// ---------------------------------------------------------------- reading

namespace {

// `limit`, where given, is bound after the range.
template<typename Row, typename Read>
QList<Row> readRows(const QString &connection, bool open, const QString &sql, const QDateTime &from,
                    const QDateTime &to, Read read, std::optional<int> limit = std::nullopt)
{
    QList<Row> rows;
    if (!open)
        return rows;
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.setForwardOnly(true);
    query.prepare(sql);
    query.bindValue(0, msOf(from));
    query.bindValue(1, msOf(to));
    if (limit)
        query.bindValue(2, *limit);
    if (!query.exec())
        return rows;
    while (query.next())
        rows.append(read(query));
    return rows;
}

} // namespace

QList<StepRecord> HistoryStore::steps(const QDateTime &from, const QDateTime &to)
{
    flush();
    return readRows<StepRecord>(
        m_connection, m_open,
        QStringLiteral("SELECT at, state, probed, sample_us, sent, answered, median_us, min_us, max_us, jitter_us "
                       "FROM steps WHERE at >= ? AND at < ? ORDER BY at"),
        from, to, [](const QSqlQuery &q) {
            StepRecord step;
            step.at = timeOf(q.value(0));
            step.state = stateOf(q.value(1));
            step.probed = q.value(2).toInt() != 0;
            step.sampleMs = milliseconds(q.value(3));
            step.stats.sent = q.value(4).toInt();
            step.stats.answered = q.value(5).toInt();
            step.stats.medianMs = milliseconds(q.value(6));
            step.stats.minMs = milliseconds(q.value(7));
            step.stats.maxMs = milliseconds(q.value(8));
            step.stats.jitterMs = milliseconds(q.value(9));
            return step;
        });
}

QList<StateChangeRecord> HistoryStore::stateChanges(const QDateTime &from, const QDateTime &to)
{
    flush();
    return readRows<StateChangeRecord>(
        m_connection, m_open,
        QStringLiteral("SELECT at, from_state, to_state, reason FROM state_changes WHERE at >= ? AND at < ? "
                       "ORDER BY at, rowid"),
        from, to, [](const QSqlQuery &q) {
            return StateChangeRecord{timeOf(q.value(0)), stateOf(q.value(1)), stateOf(q.value(2)),
                                     q.value(3).toString()};
        });
}

QList<DiagnosisRecord> HistoryStore::diagnoses(const QDateTime &from, const QDateTime &to)
{
    flush();
    return readRows<DiagnosisRecord>(
        m_connection, m_open,
        QStringLiteral("SELECT at, router, dns, recommendations, beyond_home FROM diagnoses WHERE at >= ? AND at < ? "
                       "ORDER BY at, rowid"),
        from, to, [](const QSqlQuery &q) {
            const QString advice = q.value(3).toString();
            return DiagnosisRecord{timeOf(q.value(0)), q.value(1).toString(), q.value(2).toString(),
                                   advice.isEmpty() ? QStringList() : advice.split(QLatin1Char('\n')),
                                   q.value(4).toInt() != 0};
        });
}

QList<SpeedRecord> HistoryStore::speeds(const QDateTime &from, const QDateTime &to)
{
    flush();
    return readRows<SpeedRecord>(
        m_connection, m_open,
        QStringLiteral("SELECT at, down_mbps, up_mbps, bytes_used, error FROM speed_tests WHERE at >= ? AND at < ? "
                       "ORDER BY at, rowid"),
        from, to, [](const QSqlQuery &q) {
            return SpeedRecord{timeOf(q.value(0)), realOf(q.value(1)), realOf(q.value(2)), q.value(3).toLongLong(),
                               q.value(4).toString()};
        });
}

QList<DnsTestRecord> HistoryStore::dnsTests(const QDateTime &from, const QDateTime &to)
{
    flush();
    return readRows<DnsTestRecord>(
        m_connection, m_open,
        QStringLiteral("SELECT at, label, server, median_ms, failures FROM dns_tests WHERE at >= ? AND at < ? "
                       "ORDER BY at, rowid"),
        from, to, [](const QSqlQuery &q) {
            return DnsTestRecord{timeOf(q.value(0)), q.value(1).toString(), q.value(2).toString(),
                                 realOf(q.value(3)), q.value(4).toInt()};
        });
}

QList<OutageRecord> HistoryStore::outages(const QDateTime &from, const QDateTime &to)
{
    flush();
    QList<OutageRecord> rows;
    if (!m_open)
        return rows;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT began, ended FROM outages WHERE began < ? AND (ended IS NULL OR ended >= ?) ORDER BY began, id"));
    query.bindValue(0, msOf(to));
    query.bindValue(1, msOf(from));
    if (!query.exec())
        return rows;
    while (query.next()) {
        OutageRecord outage{timeOf(query.value(0)), std::nullopt};
        if (!query.value(1).isNull())
            outage.end = timeOf(query.value(1));
        rows.append(outage);
    }
    return rows;
}

QList<StepRecord> HistoryStore::lightSteps(const QDateTime &from, const QDateTime &to, int limit)
{
    flush();
    // `at` is the row id: each slice starts with a seek, however far into the range.
    return readRows<StepRecord>(
        m_connection, m_open,
        QStringLiteral("SELECT at, state, probed, sample_us FROM steps WHERE at >= ? AND at < ? ORDER BY at LIMIT ?"),
        from, to,
        [](const QSqlQuery &q) {
            StepRecord step;
            step.at = timeOf(q.value(0));
            step.state = stateOf(q.value(1));
            step.probed = q.value(2).toInt() != 0;
            step.sampleMs = milliseconds(q.value(3));
            return step;
        },
        limit < 0 ? -1 : limit);
}

HistoryData HistoryStore::range(const QDateTime &from, const QDateTime &to)
{
    HistoryData data = rangeWithoutSteps(from, to);
    // The page and the report use a step's time, state and sample only: reading just
    // those columns makes a month (half a million steps) several times quicker to open.
    data.steps = lightSteps(from, to);
    return data;
}

HistoryData HistoryStore::rangeWithoutSteps(const QDateTime &from, const QDateTime &to)
{
    return HistoryData{from,           to, {}, stateChanges(from, to), diagnoses(from, to), speeds(from, to),
                       outages(from, to), dnsTests(from, to)};
}

// ---------------------------------------------------------------- keeping

void HistoryStore::setRetentionDays(int days)
{
    m_retentionDays = std::clamp(days, lowestRetentionDays, highestRetentionDays);
    prune();
}

void HistoryStore::prune()
{
    if (!m_open)
        return;
    m_pruneBeforeMs = nowMs() - qint64(m_retentionDays) * dayMs;
    m_pruneTimer.start();
}

void HistoryStore::pruneSlice()
{
    if (!m_open)
        return;
    flush();
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    bool more = false;
    db.transaction();
    for (const auto &table : prunedTables) {
        const QString name = QString::fromLatin1(table[0]);
        const QString column = QString::fromLatin1(table[1]);
        query.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT rowid FROM %1 WHERE %2 < ? LIMIT %3)")
                          .arg(name, column)
                          .arg(pruneSliceRows));
        query.bindValue(0, m_pruneBeforeMs);
        if (!query.exec())
            break;
        more = more || query.numRowsAffected() >= pruneSliceRows;
    }
    query.finish();
    if (!db.commit()) {
        db.rollback();
        return;
    }
    query.exec(QStringLiteral("PRAGMA incremental_vacuum(64)"));
    while (query.next()) {
    }
    query.finish();
    // A slice touches many pages: they go back before the next slice adds more.
    noteCommit(commitsPerCheckpoint);
    if (more)
        m_pruneTimer.start();
    else
        Q_EMIT pruned();
}

bool HistoryStore::clear()
{
    m_pending.clear();
    if (!m_open)
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    bool ok = db.transaction();
    for (const auto &table : prunedTables)
        ok = ok && query.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table[0])));
    query.finish();
    if (!ok || !db.commit()) {
        db.rollback();
        logLine(QStringLiteral("History could not be cleared: %1").arg(db.lastError().text()), true);
        return false;
    }
    query.exec(QStringLiteral("PRAGMA incremental_vacuum"));
    while (query.next()) {
    }
    return true;
}

// ---------------------------------------------------------------- helpers

void HistoryStore::logLine(const QString &text, bool warning)
{
    if (m_log)
        m_log->add(text, warning ? LogLevel::warn : LogLevel::info);
    else
        qWarning("%s", qPrintable(text));
}

QDateTime HistoryStore::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

qint64 HistoryStore::nowMs() const
{
    return msOf(now());
}
