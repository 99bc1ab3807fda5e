#include "core/history/history_sql.h"

#include "core/history/history_rollup.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace history_sql {

namespace {

// 1: the first tables. 2: traces (or, in a file of the speed-under-load line, speed_under_load).
// 3: both. 4: checkups. 5: step_rollups. A file of an earlier version gains the tables it
// lacks and keeps every row.
constexpr int schemaVersion = 5;
// Rows deleted per slice while pruning: a slice stays well under a millisecond even on a
// slow disk, since the deletes only touch a few pages.
constexpr int pruneSliceRows = 400;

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
    // The latency of a speed test under load, for the speed_tests row it belongs to (a
    // test before this table has none).
    "CREATE TABLE IF NOT EXISTS speed_under_load(speed_row INTEGER NOT NULL, at INTEGER NOT NULL, "
    "idle_ms REAL, idle_jitter_ms REAL, down_ms REAL, down_p90_ms REAL, down_added_ms REAL, down_rtt_ms REAL, "
    "up_ms REAL, up_p90_ms REAL, up_added_ms REAL, up_rtt_ms REAL, grade TEXT NOT NULL, rpm INTEGER)",
    "CREATE INDEX IF NOT EXISTS speed_under_load_row ON speed_under_load(speed_row)",
    "CREATE TABLE IF NOT EXISTS dns_tests(at INTEGER NOT NULL, label TEXT NOT NULL, server TEXT NOT NULL, "
    "median_ms REAL, failures INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS outages(id INTEGER PRIMARY KEY, began INTEGER NOT NULL, ended INTEGER)",
    // One path trace: its target, verdict and hops (JSON, see hopsToJson).
    "CREATE TABLE IF NOT EXISTS traces(at INTEGER NOT NULL, target TEXT NOT NULL, port INTEGER NOT NULL, "
    "reached INTEGER NOT NULL, verdict TEXT NOT NULL, hops TEXT NOT NULL)",
    // Added later: a file made before gains it when next opened, and older readers never
    // look at it.
    "CREATE TABLE IF NOT EXISTS networks(at INTEGER NOT NULL, name TEXT NOT NULL, type TEXT NOT NULL)",
    // One finished checkup: its summary and its findings (JSON, see checkupFindingsToJson).
    "CREATE TABLE IF NOT EXISTS checkups(at INTEGER NOT NULL, summary TEXT NOT NULL, findings TEXT NOT NULL)",
    // Five minutes of steps older than a week (see history_rollup.h): `at` is the start of
    // the five minutes, or a millisecond or a few past it for more steps of the same five
    // minutes rolled up later (after the clock was set back); times of the first and last
    // step in ms from there, latencies in microseconds, changes as changesText() writes them.
    "CREATE TABLE IF NOT EXISTS step_rollups(at INTEGER PRIMARY KEY, first_ms INTEGER NOT NULL, "
    "last_ms INTEGER NOT NULL, steps INTEGER NOT NULL, probed INTEGER NOT NULL, lost INTEGER NOT NULL, "
    "min_us INTEGER, median_us INTEGER, p95_us INTEGER, max_us INTEGER, first_state INTEGER NOT NULL, "
    "last_state INTEGER NOT NULL, worst_state INTEGER NOT NULL, changes TEXT NOT NULL)",
    // One row: the writer session and batch number of the last commit.
    "CREATE TABLE IF NOT EXISTS writer_mark(id INTEGER PRIMARY KEY CHECK(id = 1), session INTEGER NOT NULL, "
    "sequence INTEGER NOT NULL)",
};

// SQLite keeps a statement's text without its IF NOT EXISTS: how our objects read in
// sqlite_master.
QString storedText(const char *statement)
{
    return QString::fromLatin1(statement).replace(QLatin1String(" IF NOT EXISTS "), QLatin1String(" "));
}

// The first bytes of a file (SQLite's header is 100), read without following a link or
// waiting on a FIFO; `why` says what else stands there.
struct Header
{
    QByteArray bytes;
    QString why;
};

Header readHeader(const QString &file)
{
    constexpr int headerBytes = 100;
    Header header;
    const QString link = QStringLiteral("it is a link");
    const QString special = QStringLiteral("it is not a regular file");
#ifdef Q_OS_WIN
    const QFileInfo info(file);
    if (info.isSymLink() || info.isJunction())
        header.why = link;
    else if (info.exists() && !info.isFile())
        header.why = special;
    else if (QFile in(file); info.exists() && in.open(QIODevice::ReadOnly))
        header.bytes = in.read(headerBytes);
#else
    const QByteArray path = QFile::encodeName(file);
    struct stat named{};
    // Missing or out of reach: SQLite creates it, or says why it cannot.
    if (::lstat(path.constData(), &named) != 0)
        return header;
    if (S_ISLNK(named.st_mode)) {
        header.why = link;
        return header;
    }
    // Non-blocking and checked once open: a FIFO put there meanwhile never holds us.
    const int fd = S_ISREG(named.st_mode) ? ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC) : -1;
    struct stat opened{};
    if (fd >= 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) {
        header.bytes.resize(headerBytes);
        ssize_t n = -1;
        do
            n = ::read(fd, header.bytes.data(), headerBytes);
        while (n < 0 && errno == EINTR);
        header.bytes.resize(n > 0 ? qsizetype(n) : 0);
    } else if (!S_ISREG(named.st_mode) || fd >= 0) {
        header.why = special;
    }
    if (fd >= 0)
        ::close(fd);
#endif
    return header;
}

const char *const foreignWords = "it belongs to another program";

// What a database without our id in its page-1 header holds, read through a read-only
// connection (the header may be behind the WAL). Nothing when it is ours, new and empty,
// or cannot be read (the open that follows tells why).
std::optional<QString> judgeDatabase(QSqlDatabase db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA application_id")) || !query.next())
        return std::nullopt;
    const qint32 id = query.value(0).toInt();
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return std::nullopt;
    const int version = query.value(0).toInt();
    if (id == applicationId)
        return version > schemaVersion ? std::optional<QString>(QStringLiteral("it was written by a newer version"))
                                       : std::nullopt;
    if (id != 0)
        return QString::fromLatin1(foreignWords);
    // A file without the id: ours when written before the id was given (one of our
    // versions and nothing but our tables, exactly as we create them, steps among them),
    // or a new one.
    if (!query.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")))
        return std::nullopt;
    QStringList ours;
    for (const char *statement : schema)
        ours.append(storedText(statement));
    int objects = 0;
    bool steps = false;
    while (query.next()) {
        ++objects;
        steps = steps || query.value(0).toString() == QLatin1String("steps");
        if (!ours.contains(query.value(1).toString()))
            return QString::fromLatin1(foreignWords);
    }
    if (objects == 0 && version == 0)
        return std::nullopt;
    if (version < 1 || version > schemaVersion || !steps)
        return QString::fromLatin1(foreignWords);
    return std::nullopt;
}

// Tables pruned by time and the column that dates each row.
const char *const prunedTables[][2] = {
    {"steps", "at"}, {"state_changes", "at"}, {"diagnoses", "at"},
    {"speed_tests", "at"}, {"speed_under_load", "at"}, {"dns_tests", "at"}, {"outages", "ended"},
    {"traces", "at"}, {"networks", "at"}, {"checkups", "at"}, {"step_rollups", "at"},
};

// The statements by id, with what each value is (see valueKinds()).
struct Known
{
    const char *sql;
    const char *kinds;
};
const Known statements[] = {
    {"INSERT OR REPLACE INTO steps VALUES(?,?,?,?,?,?,?,?,?,?)", "IIIiIIiiii"},
    {"INSERT INTO state_changes VALUES(?,?,?,?)", "IIIT"},
    {"INSERT INTO diagnoses VALUES(?,?,?,?,?)", "ITTTI"},
    {"INSERT INTO speed_tests VALUES(?,?,?,?,?)", "IrrIT"},
    {"INSERT INTO dns_tests VALUES(?,?,?,?,?)", "ITTrI"},
    {"INSERT INTO outages(began) VALUES(?)", "I"},
    // MAX: a clock set back must not end an outage before it began.
    {"UPDATE outages SET ended = MAX(began, ?) WHERE ended IS NULL", "I"},
    {"INSERT INTO traces VALUES(?,?,?,?,?,?)", "ITIITT"},
    {"INSERT INTO networks VALUES(?,?,?)", "ITT"},
    // Queued right after its speed test's row, in the same batch: the newest row is its own.
    {"INSERT INTO speed_under_load VALUES((SELECT MAX(rowid) FROM speed_tests),?,?,?,?,?,?,?,?,?,?,?,?,?)",
     "IrrrrrrrrrrTi"},
    {"INSERT INTO checkups VALUES(?,?,?)", "ITT"},
};

bool isWhole(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return true;
    default:
        return false;
    }
}

bool suits(char kind, const QVariant &value)
{
    switch (kind) {
    case 'I':
        return isWhole(value) && !value.isNull();
    case 'i':
        return isWhole(value);
    case 'r':
        return value.typeId() == QMetaType::Double;
    case 'T':
        return value.typeId() == QMetaType::QString && !value.isNull();
    default:
        return false;
    }
}

QSqlError markIn(QSqlQuery &query, const Mark &mark)
{
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO writer_mark VALUES(1, ?, ?)"));
    query.bindValue(0, qint64(mark.session));
    query.bindValue(1, qint64(mark.sequence));
    return query.exec() ? QSqlError() : query.lastError();
}

void drain(QSqlQuery &query)
{
    while (query.next()) {
    }
    query.finish();
}

// Gives up to `pages` free pages back to the system (all of them when negative), in one
// transaction. SQLite frees one page per step of incremental_vacuum, and the driver steps
// a statement without columns once: so the statement runs once per page.
void giveBackPages(QSqlDatabase db, int pages)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA freelist_count")) || !query.next())
        return;
    const qint64 free = query.value(0).toLongLong();
    query.finish();
    const qint64 wanted = pages < 0 ? free : std::min<qint64>(free, pages);
    if (wanted <= 0 || !db.transaction())
        return;
    query.prepare(QStringLiteral("PRAGMA incremental_vacuum(1)"));
    for (qint64 i = 0; i < wanted; ++i) {
        if (!query.exec())
            break;
        query.finish();
    }
    if (!db.commit())
        db.rollback();
}

} // namespace

bool knownStatement(int id)
{
    return id >= 0 && id < int(std::size(statements));
}

QByteArray valueKinds(int id)
{
    return knownStatement(id) ? QByteArray(statements[id].kinds) : QByteArray();
}

bool fits(const Item &item)
{
    const QByteArray kinds = valueKinds(int(item.statement));
    if (kinds.isEmpty() || kinds.size() != item.values.size())
        return false;
    for (int i = 0; i < kinds.size(); ++i)
        if (!suits(kinds.at(i), item.values.at(i)))
            return false;
    return true;
}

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

QString troubleWords(Trouble trouble)
{
    if (trouble == Trouble::foreign)
        return QString::fromLatin1(foreignWords);
    return trouble == Trouble::locked ? QStringLiteral("it is locked by another program")
                                      : QStringLiteral("it is damaged");
}

std::optional<QString> refusalOf(const QString &file)
{
    const Header header = readHeader(file);
    if (!header.why.isEmpty())
        return header.why;
    // Missing, empty, unreadable or no database at all: what SQLite says of it decides.
    static const QByteArray magic("SQLite format 3", 16);
    if (header.bytes.size() < 100 || !header.bytes.startsWith(magic))
        return std::nullopt;
    const qint32 id = qFromBigEndian<qint32>(header.bytes.constData() + 68);
    if (id != 0 && id != applicationId)
        return QString::fromLatin1(foreignWords);
    static std::atomic<int> checks{0};
    const QString name = QStringLiteral("pelinor-history-check-%1").arg(++checks);
    std::optional<QString> why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open())
            why = judgeDatabase(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return why;
}

QSqlError prepareConnection(QSqlDatabase db)
{
    QSqlQuery query(db);
    // In WAL mode a commit then writes without waiting for the disk; a power cut may
    // lose the last steps, never the file.
    if (!query.exec(QStringLiteral("PRAGMA synchronous = NORMAL")))
        return query.lastError();
    // The writing side checkpoints itself, a little at a time (see checkpoint()).
    if (!query.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")))
        return query.lastError();
    drain(query);
    return {};
}

QSqlError prepareSchema(QSqlDatabase db)
{
    QSqlQuery query(db);
    // A file that is not a database fails here, on the first read.
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return query.lastError();
    const int version = query.value(0).toInt();
    query.finish();
    // Pruned pages go back to the system in small steps after each prune.
    if (version == 0 && !query.exec(QStringLiteral("PRAGMA auto_vacuum = INCREMENTAL")))
        return query.lastError();
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
        return query.lastError();
    query.finish();
    if (const QSqlError error = prepareConnection(db); error.type() != QSqlError::NoError)
        return error;
    // Taking the write lock once tells a file held by another program apart now, not
    // at the first step.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return query.lastError();
    for (const char *statement : schema) {
        if (!query.exec(QString::fromLatin1(statement))) {
            const QSqlError error = query.lastError();
            query.exec(QStringLiteral("ROLLBACK"));
            return error;
        }
    }
    if (version < schemaVersion && !query.exec(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion)))
        return query.lastError();
    // A file written before the id was given gets it now (see refusalOf()).
    if (!query.exec(QStringLiteral("PRAGMA application_id")) || !query.next())
        return query.lastError();
    const bool marked = query.value(0).toInt() == applicationId;
    query.finish();
    if (!marked && !query.exec(QStringLiteral("PRAGMA application_id = %1").arg(applicationId)))
        return query.lastError();
    return query.exec(QStringLiteral("COMMIT")) ? QSqlError() : query.lastError();
}

std::optional<Mark> readMark(QSqlDatabase db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT session, sequence FROM writer_mark WHERE id = 1")) || !query.next())
        return std::nullopt;
    return Mark{quint64(query.value(0).toLongLong()), quint64(query.value(1).toLongLong())};
}

QSqlError write(QSqlDatabase db, const std::vector<Item> &items, std::optional<Mark> mark)
{
    if (!db.transaction())
        return db.lastError();
    QSqlError failure;
    {
        QSqlQuery query(db);
        for (const Item &item : items) {
            if (!fits(item)) {
                failure = QSqlError(QStringLiteral("a row does not suit its statement"), QString(),
                                    QSqlError::StatementError);
                break;
            }
            query.prepare(QString::fromLatin1(statements[int(item.statement)].sql));
            for (int i = 0; i < item.values.size(); ++i)
                query.bindValue(i, item.values.at(i));
            if (!query.exec()) {
                failure = query.lastError();
                break;
            }
        }
        if (failure.type() == QSqlError::NoError && mark)
            failure = markIn(query, *mark);
    }
    if (failure.type() == QSqlError::NoError && !db.commit())
        failure = db.lastError();
    if (failure.type() != QSqlError::NoError)
        db.rollback();
    return failure;
}

PruneResult pruneSlice(QSqlDatabase db, qint64 beforeMs)
{
    PruneResult result;
    QSqlQuery query(db);
    if (!db.transaction())
        return result;
    for (const auto &table : prunedTables) {
        const QString name = QString::fromLatin1(table[0]);
        const QString column = QString::fromLatin1(table[1]);
        query.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT rowid FROM %1 WHERE %2 < ? LIMIT %3)")
                          .arg(name, column)
                          .arg(pruneSliceRows));
        query.bindValue(0, beforeMs);
        if (!query.exec())
            break;
        result.more = result.more || query.numRowsAffected() >= pruneSliceRows;
    }
    query.finish();
    if (!db.commit()) {
        db.rollback();
        return result;
    }
    query.finish();
    giveBackPages(db, 64);
    result.ok = true;
    return result;
}

namespace {

QVariant microsecondsOf(const std::optional<double> &ms)
{
    return ms ? QVariant(qint64(std::llround(*ms * 1000.0))) : QVariant(QMetaType::fromType<qint64>());
}

// The steps of [fromMs, toMs), oldest first, with what a rollup needs of them.
bool readSteps(QSqlQuery &query, qint64 fromMs, qint64 toMs, QList<StepRecord> *steps)
{
    query.prepare(QStringLiteral("SELECT at, state, probed, sample_us FROM steps WHERE at >= ? AND at < ? ORDER BY at"));
    query.bindValue(0, fromMs);
    query.bindValue(1, toMs);
    if (!query.exec())
        return false;
    while (query.next()) {
        StepRecord step;
        step.at = QDateTime::fromMSecsSinceEpoch(query.value(0).toLongLong(), Qt::UTC);
        step.state = NetState(query.value(1).toInt());
        step.probed = query.value(2).toLongLong() != 0;
        if (!query.value(3).isNull())
            step.sampleMs = double(query.value(3).toLongLong()) / 1000.0;
        steps->append(step);
    }
    query.finish();
    return query.lastError().type() == QSqlError::NoError;
}

bool insertRollup(QSqlQuery &query, const StepRollup &row)
{
    const qint64 start = row.at.toMSecsSinceEpoch();
    // More steps of five minutes already rolled up (the clock went back meanwhile) make
    // a row of their own just after the first.
    query.prepare(QStringLiteral("SELECT MAX(at) FROM step_rollups WHERE at >= ? AND at < ?"));
    query.bindValue(0, start);
    query.bindValue(1, start + history_rollup::windowMs);
    if (!query.exec() || !query.next())
        return false;
    const qint64 key = query.value(0).isNull() ? start : query.value(0).toLongLong() + 1;
    query.finish();
    if (key >= start + history_rollup::windowMs)
        return false;
    // No change at all is an empty text, never a null.
    const QString changes = history_rollup::changesText(row);
    query.prepare(QStringLiteral("INSERT INTO step_rollups VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    const QVariantList values{key,
                              row.first.toMSecsSinceEpoch() - start,
                              row.last.toMSecsSinceEpoch() - start,
                              row.steps,
                              row.probed,
                              row.lost,
                              microsecondsOf(row.minMs),
                              microsecondsOf(row.medianMs),
                              microsecondsOf(row.p95Ms),
                              microsecondsOf(row.maxMs),
                              int(row.firstState),
                              int(row.lastState),
                              int(row.worstState),
                              changes.isNull() ? QString(QLatin1String("")) : changes};

    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    return query.exec();
}

// The end of the next batch: whole five minutes from the oldest step before `lineMs`,
// about compactBatchSteps of them; nothing when no step is left before the line. A step
// dated before 1970 (a clock gone wrong) is left to the pruning.
std::optional<std::pair<qint64, qint64>> nextBatch(QSqlQuery &query, qint64 lineMs, bool *ok)
{
    *ok = false;
    query.prepare(QStringLiteral("SELECT at FROM steps WHERE at >= 0 AND at < ? ORDER BY at LIMIT 1"));
    query.bindValue(0, lineMs);
    if (!query.exec())
        return std::nullopt;
    if (!query.next()) {
        *ok = query.lastError().type() == QSqlError::NoError;
        return std::nullopt;
    }
    const qint64 oldest = query.value(0).toLongLong();
    query.finish();
    query.prepare(QStringLiteral("SELECT at FROM steps WHERE at >= 0 AND at < ? ORDER BY at LIMIT 1 OFFSET ?"));
    query.bindValue(0, lineMs);
    query.bindValue(1, compactBatchSteps);
    if (!query.exec())
        return std::nullopt;
    const qint64 first = history_rollup::windowStart(oldest);
    qint64 end = first + history_rollup::windowMs;
    if (query.next())
        end = std::max(end, history_rollup::windowStart(query.value(0).toLongLong()));
    else
        end = lineMs;
    query.finish();
    *ok = true;
    return std::pair<qint64, qint64>{first, std::min(end, lineMs)};
}

} // namespace

CompactResult compactSlice(QSqlDatabase db, qint64 beforeMs)
{
    CompactResult result;
    const qint64 line = history_rollup::windowStart(beforeMs);
    if (!db.transaction()) {
        result.error = db.lastError();
        return result;
    }
    const auto fail = [&result, &db](const QSqlQuery &query) {
        result.error = query.lastError().type() != QSqlError::NoError ? query.lastError() : db.lastError();
        if (result.error.type() == QSqlError::NoError)
            result.error = QSqlError(QStringLiteral("the steps changed while they were rolled up"), QString(),
                                     QSqlError::StatementError);
        db.rollback();
        result.steps = 0;
        result.rows = 0;
        return result;
    };
    QSqlQuery query(db);
    bool ok = false;
    const std::optional<std::pair<qint64, qint64>> batch = nextBatch(query, line, &ok);
    if (!ok)
        return fail(query);
    if (!batch) {
        db.commit();
        result.ok = true;
        return result;
    }
    const auto [from, to] = *batch;
    QList<StepRecord> steps;
    if (!readSteps(query, from, to, &steps))
        return fail(query);
    for (qsizetype begin = 0; begin < steps.size();) {
        const qint64 start = history_rollup::windowStart(steps.at(begin).at.toMSecsSinceEpoch());
        qsizetype end = begin + 1;
        while (end < steps.size() && history_rollup::windowStart(steps.at(end).at.toMSecsSinceEpoch()) == start)
            ++end;
        if (!insertRollup(query, history_rollup::rollUp(start, steps.mid(begin, end - begin))))
            return fail(query);
        ++result.rows;
        begin = end;
    }
    // Exactly the steps read go: anything else means the file is not what was read.
    query.prepare(QStringLiteral("DELETE FROM steps WHERE at >= ? AND at < ?"));
    query.bindValue(0, from);
    query.bindValue(1, to);
    if (!query.exec() || query.numRowsAffected() != steps.size())
        return fail(query);
    query.finish();
    if (!db.commit())
        return fail(query);
    result.ok = true;
    result.steps = int(steps.size());
    result.more = to < line;
    query.finish();
    giveBackPages(db, 64);
    return result;
}

QSqlError clearAll(QSqlDatabase db, std::optional<Mark> mark)
{
    QSqlQuery query(db);
    bool ok = db.transaction();
    for (const auto &table : prunedTables)
        ok = ok && query.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table[0])));
    QSqlError failure = ok ? QSqlError() : (query.lastError().type() != QSqlError::NoError ? query.lastError()
                                                                                          : db.lastError());
    if (ok && mark)
        failure = markIn(query, *mark);
    query.finish();
    if (failure.type() == QSqlError::NoError && !db.commit())
        failure = db.lastError();
    if (failure.type() != QSqlError::NoError) {
        db.rollback();
        return failure;
    }
    query.finish();
    giveBackPages(db, -1);
    return {};
}

void checkpoint(QSqlDatabase db)
{
    // PASSIVE never waits for a reader or a writer: what a reader still needs is written
    // back at the next one.
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")))
        drain(query);
}

} // namespace history_sql
