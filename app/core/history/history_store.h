#pragma once

#include "core/history/history_records.h"
#include "core/history/history_summary.h"
#include "core/models/local_options.h"

#include <QList>
#include <QObject>
#include <QSqlError>
#include <QString>
#include <QTimer>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

class AppLog;

// The connection history: one SQLite file (WAL journal) in the data folder, beside
// settings.json. Writes are queued and committed together in one transaction at the
// next turn of the event loop (or by flush()), so one monitoring step is one commit;
// the store never waits for a lock. SQLite's automatic checkpoint is off: the WAL is
// written back every few commits in a turn of the event loop of its own, so no call holds
// the window long. Old rows are pruned in small slices, one per turn of
// the event loop, so the window never stalls on a large delete.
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

    // Opens (or creates) `dataDir`/history.db. `log` may be null; `clock` gives the time
    // pruning counts from (the local clock when empty).
    explicit HistoryStore(const QString &dataDir, AppLog *log = nullptr,
                          std::function<QDateTime()> clock = {}, QObject *parent = nullptr);
    ~HistoryStore() override;

    QString file() const { return m_file; }
    // False when even a new file could not be made; then every call does nothing.
    bool isOpen() const { return m_open; }

    // --- writing (queued) ---
    void addStep(const StepRecord &step);
    void addStateChange(const StateChangeRecord &change);
    void addDiagnosis(const DiagnosisRecord &diagnosis);
    void addSpeed(const SpeedRecord &speed);
    void addDnsTest(const QList<DnsTestRecord> &results);
    // Opens an outage, closing one still open first (at the same time).
    void beginOutage(const QDateTime &start);
    // Closes the open outage, if any.
    void endOutage(const QDateTime &end);
    // Commits what is queued now; false when the batch was lost.
    bool flush();

    // --- reading, oldest first, of [from, to) ---
    QList<StepRecord> steps(const QDateTime &from, const QDateTime &to);
    QList<StateChangeRecord> stateChanges(const QDateTime &from, const QDateTime &to);
    QList<DiagnosisRecord> diagnoses(const QDateTime &from, const QDateTime &to);
    QList<SpeedRecord> speeds(const QDateTime &from, const QDateTime &to);
    QList<DnsTestRecord> dnsTests(const QDateTime &from, const QDateTime &to);
    // Outages that overlap the range (an open one counts as lasting).
    QList<OutageRecord> outages(const QDateTime &from, const QDateTime &to);
    // The steps' time, state and sample only (what the page and the report use), at most
    // `limit` of them (all when negative): a caller reads a long range in slices, each
    // starting just after the last step of the one before.
    QList<StepRecord> lightSteps(const QDateTime &from, const QDateTime &to, int limit = -1);
    // All of the above for one range; its steps carry no window statistics.
    HistoryData range(const QDateTime &from, const QDateTime &to);
    // The same without the steps (a few rows: what happened, not every check).
    HistoryData rangeWithoutSteps(const QDateTime &from, const QDateTime &to);
    // The time of the store's clock.
    QDateTime now() const;

    // --- keeping ---
    int retentionDays() const { return m_retentionDays; }
    // Limited to 1..365; starts a prune.
    void setRetentionDays(int days);
    // Starts pruning rows older than the retention in the background; pruned() is emitted
    // when it is done.
    void prune();
    // Deletes every row at once (the user asked to clear the history).
    bool clear();

Q_SIGNALS:
    void pruned();

private:
    struct Pending
    {
        QString sql;
        QVariantList values;
    };

    void openFile();
    bool openConnection(QSqlError *error);
    void closeConnection();
    bool prepareSchema(QSqlError *error);
    // Renames the file and its journals aside and starts a new one.
    void keepAsideAndRestart(const QString &why);
    void queue(QString sql, QVariantList values);
    // One transaction with every statement of the batch; the error that ended it.
    QSqlError write(const std::vector<Pending> &batch);
    void pruneSlice();
    // Counts pages waiting in the WAL (by commits of `weight`) and asks for a checkpoint
    // in a turn of its own once there are enough.
    void noteCommit(int weight);
    void checkpoint();
    void closeLeftOpenOutage();
    void logLine(const QString &text, bool warning);
    qint64 nowMs() const;

    QString m_dir;
    QString m_file;
    QString m_connection;
    AppLog *m_log;
    std::function<QDateTime()> m_clock;
    bool m_open = false;
    bool m_writeFailing = false;
    int m_retentionDays = defaultRetentionDays;
    std::vector<Pending> m_pending;
    QTimer m_flushTimer;
    QTimer m_pruneTimer;
    QTimer m_checkpointTimer;
    int m_uncheckpointed = 0;
    QTimer m_periodicPrune;
    qint64 m_pruneBeforeMs = 0;
};
