#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

// What the history file holds and every write made to it, shared by the store (which
// writes in its own process where no writer is running) and the history writer process.
// Writes are named by a statement id from one fixed table: nothing outside this file
// ever supplies SQL text.
namespace history_sql {

// New statements go at the end: a writer process and its program agree on the numbers.
// They are in the order of the statements' table in history_sql.cpp.
enum class Statement : quint8 { step, stateChange, diagnosis, speed, dnsTest, beginOutage, endOutage, trace,
                                network, speedUnderLoad, checkup };

// One row's worth of work: a statement of the table and its values, in order.
struct Item
{
    Statement statement;
    QVariantList values;
};

// Whether `id` names a statement of the table.
bool knownStatement(int id);
// What each value of the statement is, one letter a value: I a whole number, i the same
// or null, r a real or null, T a text. Empty for an unknown id.
QByteArray valueKinds(int id);
// Whether the values suit the statement: their number, and for each a whole number, a
// real, a text, or a null where the column allows one.
bool fits(const Item &item);

// SQLite's primary result codes, as the Qt driver reports them; `foreign` is a file that
// is not a history of this program (see refusalOf()).
enum class Trouble : quint8 { none, damaged, locked, other, foreign };
Trouble troubleOf(const QSqlError &error);
// The words the log uses for a file kept aside for `trouble`.
QString troubleWords(Trouble trouble);

// The id every history file carries in its header (PRAGMA application_id).
constexpr qint32 applicationId = 0x506c6e52;

// Why the file at `file` must not be opened as the history, in the log's words, or
// nothing when it may be: it is missing, empty, or a history of this program. Told
// without following a link and without writing: a link, a FIFO, a device or a folder,
// a database with another application id, one of ours from a newer schema, and one
// without an id whose tables are not exactly ours are all refused. A file whose header
// is not SQLite's is left to SQLite, which finds it damaged on the first read.
std::optional<QString> refusalOf(const QString &file);

// The tables, WAL journal and pragmas of a connection that writes; the error that stopped
// it. Takes the write lock once, so a file held by another program shows now.
QSqlError prepareSchema(QSqlDatabase db);
// The pragmas every writing connection sets for itself (the schema's are kept in the file).
QSqlError prepareConnection(QSqlDatabase db);

// Which writer session wrote the last batch, and its number: a batch sent again after a
// writer ended before its answer arrived is then recognised instead of written twice.
struct Mark
{
    quint64 session = 0;
    quint64 sequence = 0;
};
std::optional<Mark> readMark(QSqlDatabase db);

// One transaction with every item, and the mark when given; the error that ended it.
QSqlError write(QSqlDatabase db, const std::vector<Item> &items, std::optional<Mark> mark = std::nullopt);

// Deletes up to a slice of rows older than `beforeMs` from each table in one transaction
// and gives pages back. `more` when a table had a full slice.
struct PruneResult
{
    bool ok = false;
    bool more = false;
};
PruneResult pruneSlice(QSqlDatabase db, qint64 beforeMs);

// Rolls up the oldest steps before `beforeMs` (held to the start of its five minutes, so
// only whole five minutes go), up to about a batch of them, into rows of step_rollups,
// and deletes those steps, all in one transaction: a batch cut short by a crash leaves
// the steps as they were, and a batch done leaves no step counted twice. Steps already
// rolled up are gone, so running it again does nothing. `more` while steps remain before
// the line; `error` says why a batch failed (the file is then left as it was).
struct CompactResult
{
    bool ok = false;
    bool more = false;
    int steps = 0;
    int rows = 0;
    QSqlError error;
};
CompactResult compactSlice(QSqlDatabase db, qint64 beforeMs);
// About how many steps one batch rolls up (whole five minutes: a batch never stops inside
// one, so a five minutes with more steps than this is one batch of its own).
constexpr int compactBatchSteps = 2048;
// What a batch counts for towards the next checkpoint: it writes some dozens of pages, so
// the WAL goes back every few batches.
constexpr int compactCommitWeight = 8;

// Deletes every row in one transaction (with the mark when given).
QSqlError clearAll(QSqlDatabase db, std::optional<Mark> mark = std::nullopt);

// Writes the WAL back without waiting for readers or writers.
void checkpoint(QSqlDatabase db);

// Commits between two checkpoints. SQLite's own checkpoint waits for 1000 pages and then
// writes them all back inside the commit that crossed the line; this writes a few dozen
// at a time, and not after every commit either, since what it costs is mostly its fsyncs.
constexpr int commitsPerCheckpoint = 32;

} // namespace history_sql
