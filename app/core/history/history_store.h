#pragma once

#include "core/history/history_records.h"
#include "core/history/history_sql.h"
#include "core/history/history_wire.h"
#include "core/history/history_summary.h"
#include "core/models/local_options.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QSqlError>
#include <QString>
#include <QTimer>
#include <QVariantList>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppLog;

// The connection history: one SQLite file (WAL journal) in the data folder, beside
// settings.json. Writes are queued and committed together in one transaction at the
// next turn of the event loop (or by flush()), so one monitoring step is one commit.
//
// Where the history writer program is given, the file is opened, checked and given its
// schema here, and from then on every write goes to that process (pelinor-history-writer)
// over its standard input without waiting: this connection only reads, and a WAL reader
// never waits for the writer, so no write() or fsync of SQLite can hold the window. The
// batches it has not acknowledged yet are kept (up to 4 MB; past that the oldest go, with
// a log line) and sent again to a writer started after one that ended, so a crashed
// writer loses nothing; restarts back off from 1 s to a minute. A frame the writer refuses
// (it ends on it, having answered every one before) is left out with a log line, since
// every writer would refuse it again; so it is at the end. A writer that cannot be
// started at all hands the writing back to this process. At the end the writer's
// input is closed and it gets a few seconds to finish; what it has not committed by then
// is written here.
//
// Without the writer (none given or found) the same happens in this process: the store
// never waits for a lock; SQLite's automatic checkpoint is off and the WAL is written back
// every few commits in a turn of the event loop of its own, so no call holds the window
// long. Old rows are pruned in small slices, one per turn of the event loop, so the window
// never stalls on a large delete; steps older than a week are then rolled up into rows of
// five minutes the same way (by the writer where there is one; see history_rollup.h).
//
// Failure: a file that cannot be opened, is not a database, is damaged or held locked by
// someone else is renamed to "history.db.bad-<time>" (its journal files with it) and a
// new one is started, with a log line. A write that fails for another reason (a full
// disk, a read-only folder) drops that batch with one log line until writes succeed
// again. Nothing here throws.
class HistoryStore : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultRetentionDays = LocalOptions::defaultHistoryDays;
    static constexpr int lowestRetentionDays = LocalOptions::lowestHistoryDays;
    static constexpr int highestRetentionDays = LocalOptions::highestHistoryDays;

    // Opens (or creates) `dataDir`/history.db; with an empty `dataDir` nothing is kept
    // (isOpen() is false). `log` may be null; `clock` gives the time pruning counts from
    // (the local clock when empty).
    explicit HistoryStore(const QString &dataDir, AppLog *log = nullptr,
                          std::function<QDateTime()> clock = {}, QObject *parent = nullptr);
    // The same, writing through the writer program at `writer` (an absolute path); in this
    // process where it is empty or no executable file.
    HistoryStore(const QString &dataDir, const QString &writer, AppLog *log = nullptr,
                 std::function<QDateTime()> clock = {}, QObject *parent = nullptr);
    ~HistoryStore() override;

    QString file() const { return m_file; }
    // False when even a new file could not be made; then every call does nothing. A
    // history that does not exist yet is made (and its writer started) with the first
    // row to keep, never at the start: until then it reads as empty and counts as open.
    bool isOpen() const { return m_open || m_deferred; }

    // --- writing (queued) ---
    // Every record is kept within history_limits (see boundedRecord()), whatever it holds.
    void addStep(const StepRecord &step);
    void addStateChange(const StateChangeRecord &change);
    void addDiagnosis(const DiagnosisRecord &diagnosis);
    void addSpeed(const SpeedRecord &speed);
    // A path trace with its verdict (its hops, not what it cost to send).
    void addTrace(const TraceRecord &trace);
    void addNetwork(const NetworkRecord &network);
    // A finished checkup, held within checkup_limits (see boundedCheckup()).
    void addCheckup(const CheckupRecord &checkup);
    void addDnsTest(const QList<DnsTestRecord> &results);
    // Opens an outage, closing one still open first (at the same time).
    void beginOutage(const QDateTime &start);
    // Closes the open outage, if any.
    void endOutage(const QDateTime &end);
    // Commits what is queued now (hands it to the writer, where there is one); false when
    // the batch was lost.
    bool flush();
    // Whether a writer process does the writing.
    bool usesWriter() const { return !m_writerProgram.isEmpty(); }
    // Batches and clear requests handed to the writer and not acknowledged yet.
    int unacknowledged() const { return int(m_outbox.size()); }
    // The writer's process id while one runs, else 0.
    qint64 writerProcessId() const;

    // --- reading, oldest first, of [from, to) ---
    // What is queued is committed (or handed to the writer) first; with a writer, a read
    // sees what it has committed so far, never waiting for the rest.
    QList<StepRecord> steps(const QDateTime &from, const QDateTime &to);
    QList<StateChangeRecord> stateChanges(const QDateTime &from, const QDateTime &to);
    QList<DiagnosisRecord> diagnoses(const QDateTime &from, const QDateTime &to);
    QList<SpeedRecord> speeds(const QDateTime &from, const QDateTime &to);
    // The last network recorded before `from`, then those recorded in the range.
    QList<NetworkRecord> networks(const QDateTime &from, const QDateTime &to);
    QList<DnsTestRecord> dnsTests(const QDateTime &from, const QDateTime &to);
    QList<TraceRecord> traces(const QDateTime &from, const QDateTime &to);
    QList<CheckupRecord> checkups(const QDateTime &from, const QDateTime &to);
    // Outages that overlap the range (an open one counts as lasting).
    QList<OutageRecord> outages(const QDateTime &from, const QDateTime &to);
    // The steps' time, state and sample only (what the page and the report use), at most
    // `limit` of them (all when negative): a caller reads a long range in slices, each
    // starting just after the last step of the one before.
    QList<StepRecord> lightSteps(const QDateTime &from, const QDateTime &to, int limit = -1);
    // The five-minute rows of steps older than a week whose five minutes start in the
    // range, at most `limit` (all when negative), read in slices the same way.
    QList<StepRollup> rollups(const QDateTime &from, const QDateTime &to, int limit = -1);
    // All of the above for one range; its steps carry no window statistics, and the rows of
    // older steps come with them.
    HistoryData range(const QDateTime &from, const QDateTime &to);
    // The same without the steps (a few rows: what happened, not every check).
    HistoryData rangeWithoutSteps(const QDateTime &from, const QDateTime &to);
    // The time of the store's clock.
    QDateTime now() const;

    // --- keeping ---
    int retentionDays() const { return m_retentionDays; }
    // Limited to 1..365; starts a prune.
    void setRetentionDays(int days);
    // Starts pruning rows older than the retention in the background, then rolling up the
    // steps older than a week into rows of five minutes (see history_rollup.h); pruned()
    // and compacted() are emitted when each is done. Both run now and then on their own.
    void prune();
    // Deletes every row at once (the user asked to clear the history); with a writer, asks
    // it to and says whether the request went out (cleared() gives the answer).
    bool clear();
    // Asks to delete every row; cleared() answers with the request's number (never 0), in a
    // later turn of the event loop, once it is done or has failed.
    quint64 requestClear();

Q_SIGNALS:
    void pruned();
    void compacted();
    void cleared(quint64 request, bool ok);

private:
    // Hands the store frames it would never make itself.
    friend class HistoryWriterTest;

    // A message for the writer, kept until it is acknowledged.
    struct Outgoing
    {
        quint64 sequence;
        QByteArray frame;
        bool batch;
        // The statements of a batch, one bit each: what the log names if it is left out.
        quint32 statements = 0;
    };

    // Opens the file; a missing one is made only when `create` (else it waits for the
    // first row: see ensureFile()).
    void openFile(bool create);
    // Makes the file that was waiting for its first row; whether it is open.
    bool ensureFile();
    // Whether there is a file to read: one made meanwhile by another store is opened.
    bool readable();
    bool openConnection(QSqlError *error);
    void closeConnection();
    bool prepareSchema(QSqlError *error);
    // Renames the file and its journals aside and starts a new one.
    void keepAsideAndRestart(const QString &why);
    void queue(history_sql::Statement statement, QVariantList values);
    bool flushInProcess(std::vector<history_sql::Item> batch);
    void pruneSlice();
    void compactSlice();
    void sendCompact();
    // Counts pages waiting in the WAL (by commits of `weight`) and asks for a checkpoint
    // in a turn of its own once there are enough.
    void noteCommit(int weight);
    void checkpoint();
    void closeLeftOpenOutage();
    void logLine(const QString &text, bool warning);
    qint64 nowMs() const;

    // --- the writer process ---
    void startWriter();
    void send(quint64 sequence, const QByteArray &frame, bool batch, quint32 statements = 0);
    // Writes what is not sent yet, as far as the pipe keeps up.
    void pump();
    void sendPrune();
    void readWriter();
    void handleAnswer(const history_wire::Message &answer);
    void acknowledge(quint64 sequence);
    void writerEnded(int code, QProcess::ExitStatus status);
    // Says that `outgoing` was refused and is not written.
    void leaveOut(const Outgoing &outgoing);
    void writerCannotStart();
    // At the end: closes the writer's input and waits for it, a bounded time; what it did
    // not commit is then written here.
    void stopWriter();
    // Writes here what the outbox holds and no writer committed (by the mark in the file).
    void writeLeftovers();

    QString m_dir;
    QString m_file;
    QString m_connection;
    AppLog *m_log;
    std::function<QDateTime()> m_clock;
    bool m_open = false;
    bool m_deferred = false;
    bool m_writeFailing = false;
    int m_retentionDays = defaultRetentionDays;
    std::vector<history_sql::Item> m_pending;
    QTimer m_flushTimer;
    QTimer m_pruneTimer;
    QTimer m_checkpointTimer;
    int m_uncheckpointed = 0;
    QTimer m_periodicPrune;
    qint64 m_pruneBeforeMs = 0;
    quint64 m_nextRequest = 1;

    QString m_writerProgram;
    std::unique_ptr<QProcess> m_writer;
    history_wire::FrameReader m_fromWriter;
    quint64 m_session = 0;
    std::deque<Outgoing> m_outbox;
    qsizetype m_outboxBytes = 0;
    // How many of the outbox's first messages went to the running writer.
    std::size_t m_sent = 0;
    bool m_pruneWanted = false;
    bool m_compactWanted = false;
    qint64 m_compactBeforeMs = 0;
    QTimer m_compactTimer;
    bool m_droppedSaid = false;
    QTimer m_restartTimer;
    int m_restartDelayMs = 0;
    QStringList m_failuresSaid;
    // Why the writer found the file unusable: it is set aside once that writer ended.
    QString m_setAsideWhy;
};

// Clears the history of `store` and completes with its answer: whether every row went,
// or nothing when no answer came within `limit` (or the store went first).
QCoro::Task<std::optional<bool>> clearHistoryAwaited(QPointer<HistoryStore> store, std::chrono::milliseconds limit);
