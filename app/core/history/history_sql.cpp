#include "core/history/history_sql.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QtEndian>

#include <atomic>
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
// 3: both. 4: checkups. A file of an earlier version gains the tables it lacks and keeps
// every row.
constexpr int schemaVersion = 4;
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
    {"traces", "at"}, {"networks", "at"}, {"checkups", "at"},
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
    query.exec(QStringLiteral("PRAGMA incremental_vacuum(64)"));
    drain(query);
    result.ok = true;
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
    query.exec(QStringLiteral("PRAGMA incremental_vacuum"));
    drain(query);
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
