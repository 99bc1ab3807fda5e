/*
 * Keeps the history in one SQLite file: queues rows, writes them in batches, reads ranges back,
 * and removes or rolls up old ones. Each add call puts rows in m_pending, and flush(), run by a
 * zero timer, either writes them in a transaction here or turns them into numbered frames in
 * m_outbox for a writer process. A frame stays in the outbox until it is answered, so a restarted
 * writer gets it again. Reads use this store's own connection in both cases. The file is made with
 * the first row, and one that is damaged, locked or not ours is renamed and replaced.
 */
#include "core/history/history_store.h"

#include "core/history/history_rollup.h"
#include "core/models/app_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QCoreApplication>
#include <QCoroSignal>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <map>

namespace {

using history_sql::Statement;
using history_sql::Trouble;
using history_wire::Kind;

// Kept in 64 bits because a few weeks of it no longer fit a 32-bit int: 25 days are already
// 2,160,000,000 ms.
constexpr qint64 dayMs = 24LL * 3600 * 1000;
// What the store keeps for the writer at most; past it the oldest batches go.
constexpr qsizetype outboxCapBytes = 4 * 1024 * 1024;
// What may wait in the pipe's buffer at once: the rest stays in the outbox until the
// writer reads, so a stopped writer costs no more memory than the outbox.
constexpr qint64 inFlightBytes = 256 * 1024;
// A batch's frame stays well under the longest the writer accepts.
constexpr qsizetype batchFrameBytes = history_wire::maxFrameBytes / 4;
constexpr int firstRestartDelayMs = 1000;
constexpr int longestRestartDelayMs = 60 * 1000;
// How long the end of the program waits for the writer to commit what it was sent.
constexpr int quitWaitMs = 3000;

// Times go into the file as whole microseconds: 12.3456 ms becomes 12346. An absent, infinite or
// NaN value becomes a null that still carries the integer type.
QVariant microseconds(const std::optional<double> &ms)
{
    if (!ms || !std::isfinite(*ms))
        return QVariant(QMetaType::fromType<qint64>());
    return QVariant(qint64(std::llround(*ms * 1000.0)));
}

// The way back from microseconds(): 12346 gives 12.346 ms, so a value keeps three decimals through
// the file. A null stays absent and does not turn into 0 ms.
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

// NaN and infinity are stored as null, like an absent value, so realOf() reads all of them back as
// absent.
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

// Only milliseconds since the epoch are stored, so times come back in UTC whatever zone they went
// in with.
QDateTime timeOf(const QVariant &ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms.toLongLong(), Qt::UTC);
}

// The range is checked before the cast, so a number in the file that names no state reads as
// stopped. This relies on stopped being the lowest state and offline the highest.
NetState stateOf(const QVariant &value)
{
    const int n = value.toInt();
    return n >= int(NetState::stopped) && n <= int(NetState::offline) ? NetState(n) : NetState::stopped;
}

} // namespace

// With an empty writer path the store writes in its own process.
HistoryStore::HistoryStore(const QString &dataDir, AppLog *log, std::function<QDateTime()> clock, QObject *parent)
    : HistoryStore(dataDir, QString(), log, std::move(clock), parent)
{
}

// The timers are set up before the file is opened, because openFile() can already call prune(),
// which may start them. The connection name holds this object's address, so two stores in one
// process do not share an entry in Qt's table of connections.
HistoryStore::HistoryStore(const QString &dataDir, const QString &writer, AppLog *log,
                           std::function<QDateTime()> clock, QObject *parent)
    : QObject(parent)
    , m_dir(dataDir)
    , m_file(dataDir.isEmpty() ? QString() : QDir(dataDir).filePath(QStringLiteral("history.db")))
    , m_connection(QStringLiteral("pelinor-history-%1").arg(quintptr(this)))
    , m_log(log)
    , m_clock(std::move(clock))
{
    // Only a program named by its full path runs: never one found in PATH or the
    // working folder.
    const QFileInfo program(writer);
    if (!writer.isEmpty() && program.isAbsolute() && program.isFile() && program.isExecutable())
        m_writerProgram = program.absoluteFilePath();
    // Zero single-shot timers fire once control is back in the event loop. Pruning and rolling up
    // start theirs again after each slice, which lets the window handle its events in between.
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(0);
    connect(&m_flushTimer, &QTimer::timeout, this, [this] { flush(); });
    m_checkpointTimer.setSingleShot(true);
    m_checkpointTimer.setInterval(0);
    connect(&m_checkpointTimer, &QTimer::timeout, this, [this] { checkpoint(); });
    m_pruneTimer.setSingleShot(true);
    m_pruneTimer.setInterval(0);
    connect(&m_pruneTimer, &QTimer::timeout, this, [this] { pruneSlice(); });
    m_compactTimer.setSingleShot(true);
    m_compactTimer.setInterval(0);
    connect(&m_compactTimer, &QTimer::timeout, this, [this] { compactSlice(); });
    m_restartTimer.setSingleShot(true);
    connect(&m_restartTimer, &QTimer::timeout, this, [this] { startWriter(); });
    // Old rows go once an hour, so a long session keeps to its retention too.
    m_periodicPrune.setInterval(3600 * 1000);
    connect(&m_periodicPrune, &QTimer::timeout, this, [this] { prune(); });
    m_periodicPrune.start();
    // The low bit is set so that the session is never 0, the value a Mark has when nothing was
    // filled in. Such a mark can then not pass for one of this run in writeLeftovers().
    m_session = QRandomGenerator::system()->generate64() | 1;
    // When there is no history file yet, this leaves m_open false and no writer starts.
    // ensureFile() makes up for both with the first row.
    openFile(false);
    if (usesWriter() && m_open)
        startWriter();
}

HistoryStore::~HistoryStore()
{
    // The order matters: flush() turns the last rows into frames, stopWriter() gets them committed
    // or writes them here itself, and for that the connection must still be open.
    flush();
    stopWriter();
    closeConnection();
}

// ---------------------------------------------------------------- the file

void HistoryStore::openFile(bool create)
{
    // No folder to keep it in: the program runs without a history (it says why).
    if (m_file.isEmpty())
        return;
    // Another program's database, a link or a FIFO in our place is set aside untouched.
    if (const std::optional<QString> why = history_sql::refusalOf(m_file)) {
        QDir().mkpath(m_dir);
        keepAsideAndRestart(*why);
        return;
    }
    // symlink_status() looks at the entry itself, so a link whose target is gone still counts as
    // present. If something other than a folder sits at the folder's path, opening goes on instead
    // of being put off, and the failure is logged now and not with the first row.
    std::error_code missing;
    const QFileInfo folder(m_dir);
    if (!create && (folder.isDir() || !folder.exists())
        && !std::filesystem::exists(std::filesystem::symlink_status(m_file.toStdU16String(), missing))) {
        // Nothing recorded yet: the file (its WAL, its writer) comes with the first row.
        m_deferred = true;
        return;
    }
    QDir().mkpath(m_dir);
    QSqlError failure;
    if (openConnection(&failure) && prepareSchema(&failure)) {
        // Must be set before prune(), which does nothing on a closed store. With a writer program,
        // prune() finds no writer running yet and leaves its requests for startWriter() to send.
        m_open = true;
        closeLeftOpenOutage();
        prune();
        return;
    }
    // The error is a reason to set the file aside only if there is a file. Without one, for
    // instance when the folder cannot be written, the error is logged and the store stays closed.
    const Trouble trouble = QFile::exists(m_file) ? history_sql::troubleOf(failure) : Trouble::other;
    if (trouble == Trouble::damaged || trouble == Trouble::locked) {
        keepAsideAndRestart(history_sql::troubleWords(trouble));
        return;
    }
    closeConnection();
    logLine(QCoreApplication::translate("History", "History is not kept: %1").arg(failure.text()), true);
}

// Closes an earlier connection of the same name first. `error` is filled in only on failure, which
// lets the callers pass one variable through this and prepareSchema() in turn.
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
    // Set before the early return too, so the store counts as closed even when there was no
    // connection to remove.
    m_open = false;
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        // The handle lives in a block of its own because Qt wants no QSqlDatabase copy left when
        // removeDatabase() runs; otherwise it warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool HistoryStore::prepareSchema(QSqlError *error)
{
    *error = history_sql::prepareSchema(QSqlDatabase::database(m_connection, false));
    return error->type() == QSqlError::NoError;
}

// Renames the history within its folder and opens an empty file under the old name; no rows are
// carried over. m_open tells afterwards whether that worked, and callers such as flushInProcess()
// go by it.
void HistoryStore::keepAsideAndRestart(const QString &why)
{
    closeConnection();
    const QString aside =
        m_file + QStringLiteral(".bad-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    // A link is renamed itself, never what it points to.
    const auto renamed = [](const QString &from, const QString &to) {
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                                error);
        return !error;
    };
    const bool moved = renamed(m_file, aside);
    // The journals belong to the file kept aside; left here they would be applied to
    // the new one.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        std::error_code error;
        const bool present = std::filesystem::exists(
            std::filesystem::symlink_status(std::filesystem::path((m_file + suffix).toStdU16String()), error));
        if (present && !renamed(m_file + suffix, aside + suffix))
            QFile::remove(m_file + suffix);
    }
    if (!moved) {
        logLine(QCoreApplication::translate("History", "History is not kept: %1 could not be set aside (%2).").arg(m_file, why), true);
        return;
    }
    logLine(QCoreApplication::translate("History", "History file kept aside as %1 (%2); a new history was started.")
                .arg(QFileInfo(aside).fileName(), why),
            true);
    // The new file needs neither closeLeftOpenOutage() nor prune(), having no rows yet.
    QSqlError error;
    if (openConnection(&error) && prepareSchema(&error)) {
        m_open = true;
        return;
    }
    closeConnection();
    logLine(QCoreApplication::translate("History", "History is not kept: %1").arg(error.text()), true);
}

void HistoryStore::closeLeftOpenOutage()
{
    // A program ended without stopping (a crash, a power cut) leaves its outage open:
    // it lasted at least until the last step seen after its start.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // An outage begun at 1000 with steps at 1000, 6000 and 11000 is ended at 11000. With no step
    // at or after its start, COALESCE falls back to the start itself and the outage gets a length
    // of zero.
    query.exec(QStringLiteral("UPDATE outages SET ended = COALESCE((SELECT MAX(at) FROM steps "
                              "WHERE steps.at >= outages.began), began) WHERE ended IS NULL"));
}

// ---------------------------------------------------------------- writing

bool HistoryStore::ensureFile()
{
    // The flag is taken down before the attempt, so the file is created at most once on this path.
    // If that fails, later calls return false straight away and do not repeat the attempt and its
    // log line for each row.
    if (!std::exchange(m_deferred, false))
        return m_open;
    openFile(true);
    if (usesWriter() && m_open)
        startWriter();
    return m_open;
}

// Tells whether there is a file to read, opening one that has appeared since. Unlike ensureFile()
// it does not create one, so merely looking at the history leaves no file behind.
bool HistoryStore::readable()
{
    // Another store (another program's run) may have made the file meanwhile.
    if (m_deferred && QFileInfo::exists(m_file)) {
        // Taken down first because openFile() sets it again if the file has gone in the meantime.
        m_deferred = false;
        openFile(false);
        if (usesWriter() && m_open)
            startWriter();
    }
    return m_open;
}

// A row is dropped here when the file cannot be opened. The others wait for the zero timer, so
// what is added within one turn of the event loop is written together and not in a transaction for
// each row.
void HistoryStore::queue(Statement statement, QVariantList values)
{
    if (!ensureFile())
        return;
    m_pending.push_back(history_sql::Item{statement, std::move(values)});
    if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

void HistoryStore::addStep(const StepRecord &step)
{
    // Values reach their columns by position alone, so this list has to keep the order of the
    // statement's columns. The flag goes in as 1 or 0 because the statements know no boolean kind.
    queue(Statement::step,
          {msOf(step.at), int(step.state), step.probed ? 1 : 0, microseconds(step.sampleMs), step.stats.sent,
           step.stats.answered, microseconds(step.stats.medianMs), microseconds(step.stats.minMs),
           microseconds(step.stats.maxMs), microseconds(step.stats.jitterMs)});
}

void HistoryStore::addStateChange(const StateChangeRecord &record)
{
    // boundedRecord() is applied before a record is written and again in stateChanges() when it is
    // read, so both directions keep to the same limits.
    const StateChangeRecord change = boundedRecord(record);
    queue(Statement::stateChange, {msOf(change.at), int(change.from), int(change.to), text(change.reason)});
}

void HistoryStore::addDiagnosis(const DiagnosisRecord &record)
{
    const DiagnosisRecord diagnosis = boundedRecord(record);
    // The recommendations share one text column, one to a line; diagnoses() splits them at the
    // same character.
    queue(Statement::diagnosis,
          {msOf(diagnosis.at), text(diagnosis.router), text(diagnosis.dns),
           text(diagnosis.recommendations.join(QLatin1Char('\n'))), diagnosis.beyondHomeNetwork ? 1 : 0});
}

void HistoryStore::addTrace(const TraceRecord &record)
{
    const TraceRecord trace = boundedRecord(record);
    queue(Statement::trace, {msOf(trace.at), text(trace.trace.target), trace.trace.port, trace.trace.reached ? 1 : 0,
                             text(trace.verdict), text(hopsToJson(trace.trace.hops))});
}

void HistoryStore::addSpeed(const SpeedRecord &record)
{
    const SpeedRecord speed = boundedRecord(record);
    queue(Statement::speed,
          {msOf(speed.at), real(speed.downMbps), real(speed.upMbps), speed.bytesUsed, text(speed.error)});
    // The figures under load are a second row in a table of their own, queued right behind the
    // test they belong to. speeds() joins the two, and a test without latency simply has no second
    // row.
    if (const auto &l = speed.latency) {
        // An absent rpm is stored as a null of integer type, an absent grade as an empty text,
        // which speeds() turns back into an absent grade.
        const QVariant rpm = l->rpm ? QVariant(qint64(*l->rpm)) : QVariant(QMetaType::fromType<qint64>());
        queue(Statement::speedUnderLoad,
              {msOf(speed.at), real(l->idleMs), real(l->idleJitterMs), real(l->downMs), real(l->downP90Ms),
               real(l->downAddedMs), real(l->downStreamRttMs), real(l->upMs), real(l->upP90Ms), real(l->upAddedMs),
               real(l->upStreamRttMs), text(l->grade.value_or(QString())), rpm});
    }
}

void HistoryStore::addNetwork(const NetworkRecord &record)
{
    const NetworkRecord network = boundedRecord(record);
    queue(Statement::network, {msOf(network.at), text(network.name), text(network.type)});
}

void HistoryStore::addCheckup(const CheckupRecord &checkup)
{
    const CheckupRecord kept = boundedCheckup(checkup);
    queue(Statement::checkup, {msOf(kept.at), text(kept.summary), text(checkupFindingsToJson(kept.findings))});
}

void HistoryStore::addDnsTest(const QList<DnsTestRecord> &results)
{
    // Each result is a row of its own, so an empty list writes nothing.
    for (const DnsTestRecord &record : results) {
        const DnsTestRecord result = boundedRecord(record);
        queue(Statement::dnsTest,
              {msOf(result.at), text(result.label), text(result.server), real(result.medianMs), result.failures});
    }
}

void HistoryStore::beginOutage(const QDateTime &start)
{
    // The end is queued before the begin, with the same time, and items keep their order on the
    // way to the file. The other way round, the end would come after the new outage had begun.
    endOutage(start);
    queue(Statement::beginOutage, {msOf(start)});
}

void HistoryStore::endOutage(const QDateTime &end)
{
    queue(Statement::endOutage, {msOf(end)});
}

bool HistoryStore::flush()
{
    // Also called directly by the reads and the destructor, so the timer may still be pending.
    // With a writer, a result of true means the rows were handed over, not that they are
    // committed.
    m_flushTimer.stop();
    if (m_pending.empty() || !m_open)
        return true;
    std::vector<history_sql::Item> batch = std::exchange(m_pending, {});
    if (!usesWriter())
        return flushInProcess(std::move(batch));
    // A batch too long for one frame goes as several, each one transaction.
    history_wire::Message message;
    message.kind = Kind::batch;
    qsizetype bytes = 0;
    // Numbers the collected items and sends them as one frame. Batches and clear requests take
    // their numbers from the same counter, so one rising sequence orders both.
    const auto hand = [this, &message, &bytes] {
        message.sequence = m_nextRequest++;
        // One bit for each statement id found in the frame, so leaveOut() can name the contents
        // even when the frame itself cannot be decoded. Steps (0) and DNS tests (4) together give
        // 1 + 16 = 17.
        quint32 statements = 0;
        for (const history_sql::Item &item : message.items)
            statements |= 1u << unsigned(item.statement);
        send(message.sequence, history_wire::encode(message), true, statements);
        message.items.clear();
        bytes = 0;
    };
    for (history_sql::Item &item : batch) {
        const qsizetype size = history_wire::encodedSize(item);
        // The frame goes out before the item that would take it over the limit. An empty frame
        // accepts its item whatever the size, so an oversized item travels alone and no empty
        // frame is sent.
        if (!message.items.empty() && bytes + size > batchFrameBytes)
            hand();
        bytes += size;
        message.items.push_back(std::move(item));
    }
    // The last item is always still in `message` here, as the loop sends only before adding.
    hand();
    return true;
}

// Writes the batch in one transaction. A damaged or locked file gets a second attempt on a fresh
// file; on other errors the batch is given up, since m_pending was already emptied by flush().
bool HistoryStore::flushInProcess(std::vector<history_sql::Item> batch)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QSqlError failure = history_sql::write(QSqlDatabase::database(m_connection, false), batch);
        if (failure.type() == QSqlError::NoError) {
            noteCommit(1);
            if (std::exchange(m_writeFailing, false))
                logLine(QCoreApplication::translate("History", "History is written again."), false);
            return true;
        }
        const Trouble trouble = history_sql::troubleOf(failure);
        if (attempt == 0 && (trouble == Trouble::damaged || trouble == Trouble::locked)) {
            // The batch is written again into the new file.
            keepAsideAndRestart(history_sql::troubleWords(trouble));
            if (m_open)
                continue;
            return false;
        }
        // Only the first failure of a row of them is logged. The next success resets the flag and
        // says that writing works again.
        if (!std::exchange(m_writeFailing, true))
            logLine(QCoreApplication::translate("History", "History could not be written: %1").arg(failure.text()), true);
        return false;
    }
    return false;
}

// Adds up the work since the last checkpoint. A plain batch counts 1 and a roll-up 8, so 32
// batches or 4 roll-ups reach the limit; a pruning slice counts the full 32 and asks for a
// checkpoint at once. The timer moves that work out of the call that committed.
void HistoryStore::noteCommit(int weight)
{
    m_uncheckpointed += weight;
    if (m_uncheckpointed >= history_sql::commitsPerCheckpoint && !m_checkpointTimer.isActive())
        m_checkpointTimer.start();
}

void HistoryStore::checkpoint()
{
    if (!m_open)
        return;
    m_uncheckpointed = 0;
    history_sql::checkpoint(QSqlDatabase::database(m_connection, false));
}

// ---------------------------------------------------------------- the writer process

qint64 HistoryStore::writerProcessId() const
{
    // 0 stands for no running writer.
    return m_writer && m_writer->state() != QProcess::NotRunning ? m_writer->processId() : 0;
}

void HistoryStore::startWriter()
{
    m_restartTimer.stop();
    // One writer at a time: a second process on the same file would compete for the write lock.
    // The connection here must be open first, because opening is what checks the file and prepares
    // its tables.
    if (!m_open || m_writer)
        return;
    m_writer = std::make_unique<QProcess>();
    QProcess *writer = m_writer.get();
    writer->setProgram(m_writerProgram);
    writer->setArguments({m_file});
    // Its stdout carries the answers; what Qt or SQLite might print goes to ours.
    writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(writer, &QProcess::readyReadStandardOutput, this, [this] { readWriter(); });
    connect(writer, &QProcess::bytesWritten, this, [this] { pump(); });
    connect(writer, &QProcess::finished, this,
            [this](int code, QProcess::ExitStatus status) { writerEnded(code, status); });
    connect(writer, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            writerCannotStart();
    });
    // A half-read frame of the previous writer must not run into the first answer of this one.
    // With m_sent back at 0 the whole outbox is sent again; the writer can recognise what was
    // already committed by session and sequence.
    m_fromWriter = history_wire::FrameReader();
    m_sent = 0;
    // start() may report FailedToStart before it returns. writerCannotStart() has then already
    // released m_writer, hence the test that follows.
    writer->start();
    if (!m_writer)
        return;
    history_wire::Message hello;
    hello.kind = Kind::hello;
    hello.session = m_session;
    hello.parent = QCoreApplication::applicationPid();
    // The hello goes first, ahead of all frames from the outbox, because it carries the session
    // their sequence numbers belong to.
    m_writer->write(history_wire::encode(hello));
    if (m_pruneWanted)
        sendPrune();
    if (m_compactWanted)
        sendCompact();
    pump();
}

// Adds the frame to the outbox, makes room if needed and passes on what the pipe takes. With
// 4,190,000 bytes waiting, a frame of 10,000 makes 4,200,000, over the limit of 4,194,304, so the
// oldest batch goes.
void HistoryStore::send(quint64 sequence, const QByteArray &frame, bool batch, quint32 statements)
{
    m_outbox.push_back(Outgoing{sequence, frame, batch, statements});
    m_outboxBytes += frame.size();
    std::size_t dropped = 0;
    while (m_outboxBytes > outboxCapBytes) {
        // Clear requests are a few bytes each and stay; the oldest batch goes.
        const auto last = m_outbox.end() - 1;
        // The search stops before the last element, so the frame just added is never the one
        // dropped. If there are only clear requests ahead of it, the outbox stays above the limit.
        const auto oldest = std::find_if(m_outbox.begin(), last, [](const Outgoing &o) { return o.batch; });
        if (oldest == last)
            break;
        // m_sent counts the frames at the front already given to this writer. Removing one of them
        // moves the rest forward: with m_sent at 3, dropping index 0 makes it 2, which still
        // points at the same next frame. Without this, one frame would be skipped.
        if (std::size_t(oldest - m_outbox.begin()) < m_sent)
            --m_sent;
        m_outboxBytes -= oldest->frame.size();
        m_outbox.erase(oldest);
        ++dropped;
    }
    if (dropped > 0 && !std::exchange(m_droppedSaid, true))
        logLine(QCoreApplication::translate("History", "History writer is behind: the oldest unwritten checks were dropped to keep "
                               "memory in bounds."),
                true);
    pump();
}

void HistoryStore::pump()
{
    // While the writer is down or waiting to be restarted, frames simply collect in the outbox;
    // startWriter() calls this again.
    if (!m_writer || m_writer->state() == QProcess::NotRunning)
        return;
    // The limit is looked at before each frame, so the buffer can exceed it by part of one frame.
    // The bytesWritten signal brings control back here as the writer reads.
    while (m_sent < m_outbox.size() && m_writer->bytesToWrite() < inFlightBytes)
        m_writer->write(m_outbox[m_sent++].frame);
}

void HistoryStore::readWriter()
{
    if (!m_writer)
        return;
    // One read can hold several answers or only part of one. The frame reader keeps the remainder
    // until more bytes arrive.
    m_fromWriter.append(m_writer->readAllStandardOutput());
    for (;;) {
        history_wire::Message answer;
        const auto next = m_fromWriter.next(&answer);
        if (next == history_wire::FrameReader::Next::incomplete)
            return;
        if (next == history_wire::FrameReader::Next::bad) {
            // Nothing more it says can be trusted: a new writer takes over.
            logLine(QCoreApplication::translate("History", "History writer answered with %1; it is started again.").arg(m_fromWriter.why()),
                    true);
            m_writer->kill();
            return;
        }
        // Answers can emit signals that run other code, so m_writer is looked at again before the
        // next frame.
        handleAnswer(answer);
        if (!m_writer)
            return;
    }
}

void HistoryStore::handleAnswer(const history_wire::Message &answer)
{
    switch (answer.kind) {
    case Kind::committed:
        // A commit proves that writing works, so it also ends a run of failures, as a success does
        // in flushInProcess().
        acknowledge(answer.sequence);
        if (std::exchange(m_writeFailing, false))
            logLine(QCoreApplication::translate("History", "History is written again."), false);
        return;
    case Kind::failed:
        // These troubles lie in the file and not in the batch, so nothing is acknowledged and no
        // new file is opened yet. The reason is stored in m_setAsideWhy, and writerEnded() acts on
        // it once the process no longer holds the file.
        if (answer.trouble == Trouble::damaged || answer.trouble == Trouble::locked
            || answer.trouble == Trouble::foreign) {
            // The batch stays for the new file; the writer ends next, and then the file
            // goes aside.
            m_setAsideWhy = answer.trouble == Trouble::foreign ? answer.text : history_sql::troubleWords(answer.trouble);
            return;
        }
        // With other errors the batch is given up: acknowledging it takes it out of the outbox, so
        // it is not sent again.
        acknowledge(answer.sequence);
        if (!std::exchange(m_writeFailing, true))
            logLine(QCoreApplication::translate("History", "History could not be written: %1").arg(answer.text), true);
        return;
    case Kind::cleared:
        // A failed clear is acknowledged as well. It is reported once through the signal and not
        // repeated by the next writer.
        acknowledge(answer.sequence);
        if (!answer.ok)
            logLine(QCoreApplication::translate("History", "History could not be cleared: %1").arg(answer.text), true);
        Q_EMIT cleared(answer.sequence, answer.ok);
        return;
    case Kind::pruned:
        // Until this answer comes, the request is sent again to each new writer.
        m_pruneWanted = false;
        Q_EMIT pruned();
        return;
    case Kind::compacted:
        m_compactWanted = false;
        Q_EMIT compacted();
        return;
    case Kind::log:
        logLine(answer.text, answer.warning);
        return;
    default:
        return;
    }
}

// Removes all frames up to and including `sequence`. With 5, 6 and 7 in the outbox and two of them
// sent, an answer to 6 leaves 7 and sets m_sent to 0, so 7 is the next to go. The counter stops at
// 0 because it is unsigned.
void HistoryStore::acknowledge(quint64 sequence)
{
    while (!m_outbox.empty() && m_outbox.front().sequence <= sequence) {
        m_outboxBytes -= m_outbox.front().frame.size();
        m_outbox.pop_front();
        m_sent = m_sent > 0 ? m_sent - 1 : 0;
    }
    if (!m_outbox.empty())
        return;
    m_droppedSaid = false;
    // A writer that has caught up is well: the next failure starts the back-off afresh. One
    // that keeps ending before it gets through (on a batch it cannot take) backs off further.
    m_restartDelayMs = 0;
    m_failuresSaid.clear();
}

// Decides what follows the end of a writer: a new file, a frame left out, or just a pause and
// another start.
void HistoryStore::writerEnded(int code, QProcess::ExitStatus status)
{
    if (!m_writer)
        return;
    // Answers still in the pipe count: a commit it told of is not sent again.
    readWriter();
    if (!m_writer)
        return;
    // Every writer after it would refuse that frame too and never get past it.
    const bool refused =
        status == QProcess::NormalExit && code == history_wire::refusedFrameExitCode && m_sent > 0;
    // This runs inside a signal of the process, so the object must not be deleted here;
    // deleteLater() waits until the event loop is reached. Releasing it first lets startWriter()
    // create the next one.
    m_writer->disconnect(this);
    m_writer.release()->deleteLater();
    // Has to come after `refused` was worked out, which depends on the old count. The next writer
    // is given the outbox from its start.
    m_sent = 0;
    // The outbox is kept as it is, so the batch that failed on the old file goes into the new one.
    // The restart is immediate, as the cause has been moved away.
    if (!m_setAsideWhy.isEmpty()) {
        closeConnection();
        keepAsideAndRestart(std::exchange(m_setAsideWhy, QString()));
        if (m_open)
            startWriter();
        return;
    }
    // The pause doubles from 1 s to 2, 4, 8, 16 and 32 s, then stays at 60 s. acknowledge() sets
    // it back to 0 when the outbox has been emptied.
    m_restartDelayMs = m_restartDelayMs == 0 ? firstRestartDelayMs : std::min(2 * m_restartDelayMs, longestRestartDelayMs);
    if (refused) {
        // readWriter() has already removed what this writer committed, so the front frame is the
        // one it stopped on. The sent count above 0 also guarantees that there is a front frame.
        leaveOut(m_outbox.front());
        m_outboxBytes -= m_outbox.front().frame.size();
        m_outbox.pop_front();
        // With nothing left, acknowledge(0) removes no frame and only resets the pause and the
        // notes about failures, so the next writer starts without delay.
        if (m_outbox.empty())
            acknowledge(0);
        m_restartTimer.start(m_restartDelayMs);
        return;
    }
    const QString kind = status == QProcess::CrashExit
                             ? QCoreApplication::translate("History", "it crashed")
                             : QCoreApplication::translate("History", "it ended with code %1").arg(code);
    // The first three words serve as the key: "it ended with code 3" and "it ended with code 4"
    // both give "it ended with" and are logged once between them. A crash has its own key.
    const QString what = kind.section(QLatin1Char(' '), 0, 2);
    if (!m_failuresSaid.contains(what)) {
        m_failuresSaid.append(what);
        logLine(QCoreApplication::translate("History", "History writer stopped (%1); it is started again in %2 s.")
                    .arg(kind)
                    .arg(m_restartDelayMs / 1000),
                true);
    }
    m_restartTimer.start(m_restartDelayMs);
}

// Only writes the log line; taking the frame out of the outbox is left to the caller. A new
// statement needs its word at the end of the table, or rows of it would go unnamed.
void HistoryStore::leaveOut(const Outgoing &outgoing)
{
    // In the order of history_sql::Statement.
    static constexpr const char *kinds[] = {
        QT_TRANSLATE_NOOP("HistoryStore", "steps"),         QT_TRANSLATE_NOOP("HistoryStore", "state changes"),
        QT_TRANSLATE_NOOP("HistoryStore", "diagnoses"),     QT_TRANSLATE_NOOP("HistoryStore", "speed tests"),
        QT_TRANSLATE_NOOP("HistoryStore", "DNS tests"),     QT_TRANSLATE_NOOP("HistoryStore", "outages"),
        QT_TRANSLATE_NOOP("HistoryStore", "outages"),       QT_TRANSLATE_NOOP("HistoryStore", "traces"),
        QT_TRANSLATE_NOOP("HistoryStore", "networks"),      QT_TRANSLATE_NOOP("HistoryStore", "speed tests"),
        QT_TRANSLATE_NOOP("HistoryStore", "checkups")};
    QStringList what;
    // Beginning and ending an outage share a word, as do a speed test and its figures under load,
    // so a word already listed is skipped. Bits 5 and 6 together give "outages" once.
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        const QString kind = QCoreApplication::translate("HistoryStore", kinds[i]);
        if ((outgoing.statements & (1u << i)) != 0 && !what.contains(kind))
            what.append(kind);
    }
    // What the writer found wrong with it, as far as this side can tell.
    history_wire::FrameReader reader;
    // The frame is decoded a second time to learn the reason. If it decodes well here, the log can
    // only say that the writer stopped on it.
    reader.append(outgoing.frame);
    history_wire::Message message;
    const QString why = reader.next(&message) == history_wire::FrameReader::Next::bad
                            ? reader.why()
                            : QCoreApplication::translate("HistoryStore", "the writer stopped on it");
    logLine(QCoreApplication::translate("HistoryStore",
                                        "History left out a batch of %1 bytes (%2) that could not be written: %3. "
                                        "What came after it was kept.")
                .arg(outgoing.frame.size())
                .arg(what.isEmpty() ? QCoreApplication::translate("HistoryStore", "no rows") : what.join(QStringLiteral(", ")),
                     why),
            true);
}

// Returns the store to writing in its own process for the rest of the run: the waiting frames are
// written here, and pruning and rolling up move to their timers.
void HistoryStore::writerCannotStart()
{
    if (!m_writer)
        return;
    // A program that cannot be run at all will not run after a pause either: the writing
    // comes back here rather than waiting for a writer that never answers.
    const QString why = m_writer->errorString();
    m_writer->disconnect(this);
    m_writer.release()->deleteLater();
    m_writerProgram.clear();
    logLine(QCoreApplication::translate("History", "History writer could not be started (%1); the program writes the history itself.")
                .arg(why),
            true);
    writeLeftovers();
    // Both wishes are taken down, but only one timer starts: pruneSlice() starts the rolling up
    // itself when pruning is done.
    const bool compact = std::exchange(m_compactWanted, false);
    if (std::exchange(m_pruneWanted, false))
        m_pruneTimer.start();
    else if (compact)
        m_compactTimer.start();
}

// Gives the writer a bounded time to commit everything, then writes here what it did not. The
// waits add up to at most about 7 s: 3 to start, 3 to finish and 1 after a kill.
void HistoryStore::stopWriter()
{
    if (!usesWriter())
        return;
    m_restartTimer.stop();
    // One that has ended without its end being seen yet counts as gone.
    if (m_writer && m_writer->state() == QProcess::NotRunning) {
        m_writer->disconnect(this);
        m_writer.reset();
    }
    // A writer backing off is started once more, for what it was not given yet.
    if (!m_writer && !m_outbox.empty() && m_open)
        startWriter();
    if (m_writer) {
        // From here on no slot may run, or writerEnded() would schedule a restart in the middle of
        // the shutdown. Answers go unread as a result, and writeLeftovers() relies on the mark in
        // the file instead.
        m_writer->disconnect(this);
        if (m_writer->waitForStarted(quitWaitMs)) {
            // The inFlightBytes limit is ignored because no bytesWritten signal will call pump()
            // again. waitForFinished() below moves the buffered bytes along.
            while (m_sent < m_outbox.size())
                m_writer->write(m_outbox[m_sent++].frame);
            // The channel closes once the buffered frames are written, and the writer then sees
            // the end of its input.
            m_writer->closeWriteChannel();
            // Bounded: a writer that hangs is killed.
            if (!m_writer->waitForFinished(quitWaitMs)) {
                logLine(QCoreApplication::translate("History", "History writer did not finish in time; it was stopped."), true);
                m_writer->kill();
                m_writer->waitForFinished(1000);
            }
        }
        m_writer.reset();
    }
    writeLeftovers();
}

void HistoryStore::writeLeftovers()
{
    // On a closed store the outbox is left as it is.
    if (m_outbox.empty() || !m_open)
        return;
    // The mark tells what the writer committed before it ended, answered or not; the
    // rest is written here, the program being at its end anyway.
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // A mark from another session says nothing about this run's numbers, so it counts as 0 and
    // everything is written. With frames 7, 8 and 9 waiting and this session's mark at 8, only 9
    // is written.
    const std::optional<history_sql::Mark> mark = history_sql::readMark(db);
    const quint64 done = mark && mark->session == m_session ? mark->sequence : 0;
    const std::deque<Outgoing> outbox = std::exchange(m_outbox, {});
    m_outboxBytes = 0;
    m_sent = 0;
    for (const Outgoing &outgoing : outbox) {
        // Each frame on its own: one the writer would refuse is left out, not the rest.
        history_wire::FrameReader reader;
        reader.append(outgoing.frame);
        history_wire::Message message;
        // A frame that cannot be decoded has only the number in its Outgoing entry to go by. It is
        // reported as left out only if the writer had not got past it.
        if (reader.next(&message) != history_wire::FrameReader::Next::message) {
            if (outgoing.sequence > done)
                leaveOut(outgoing);
            continue;
        }
        if (message.sequence <= done)
            continue;
        // Each frame writes its own mark in the same transaction, so the file keeps telling
        // exactly how far this session got.
        const history_sql::Mark at{m_session, message.sequence};
        if (message.kind == Kind::batch) {
            history_sql::write(db, message.items, at);
            continue;
        }
        if (message.kind != Kind::clear)
            continue;
        const quint64 request = message.sequence;
        // Clears run in their place among the batches: rows sent before one are erased and rows
        // sent after it remain.
        const bool ok = history_sql::clearAll(db, at).type() == QSqlError::NoError;
        // Emitted from the event loop and not from here. With the store as context, the call is
        // dropped if the store is destroyed first, as at the end of the program.
        QTimer::singleShot(0, this, [this, request, ok] { Q_EMIT cleared(request, ok); });
    }
}

// ---------------------------------------------------------------- reading

namespace {

// `limit`, where given, is bound after the range.
template<typename Row, typename Read>
QList<Row> readRows(const QString &connection, bool open, const QString &sql, const QDateTime &from,
                    const QDateTime &to, Read read, std::optional<int> limit = std::nullopt)
{
    // Runs one query over a range that includes `from` and excludes `to`, so neighbouring ranges
    // share no row. A closed store or a failing query gives an empty list.
    QList<Row> rows;
    if (!open)
        return rows;
    QSqlQuery query(QSqlDatabase::database(connection, false));
    // Each row is read once and in order, so the driver need not keep the earlier rows of a long
    // result in memory.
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

// Reads all columns of the steps; lightSteps() is the cheaper choice where the statistics are not
// needed.
QList<StepRecord> HistoryStore::steps(const QDateTime &from, const QDateTime &to)
{
    // Rows still queued should be part of the answer. In process they are written by now; with a
    // writer they are only handed over and show up once it has committed them.
    flush();
    return readRows<StepRecord>(
        m_connection, readable(),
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
        m_connection, readable(),
        QStringLiteral("SELECT at, from_state, to_state, reason FROM state_changes WHERE at >= ? AND at < ? "
                       "ORDER BY at, rowid"),
        from, to, [](const QSqlQuery &q) {
            return boundedRecord(StateChangeRecord{timeOf(q.value(0)), stateOf(q.value(1)), stateOf(q.value(2)),
                                                   q.value(3).toString()});
        });
}

QList<DiagnosisRecord> HistoryStore::diagnoses(const QDateTime &from, const QDateTime &to)
{
    flush();
    return readRows<DiagnosisRecord>(
        m_connection, readable(),
        QStringLiteral("SELECT at, router, dns, recommendations, beyond_home FROM diagnoses WHERE at >= ? AND at < ? "
                       "ORDER BY at, rowid"),
        from, to, [](const QSqlQuery &q) {
            // Splitting an empty text would give a list with one empty entry, so no advice is
            // mapped to an empty list by hand.
            const QString advice = q.value(3).toString();
            return boundedRecord(DiagnosisRecord{timeOf(q.value(0)), q.value(1).toString(), q.value(2).toString(),
                                                 advice.isEmpty() ? QStringList() : advice.split(QLatin1Char('\n')),
                                                 q.value(4).toInt() != 0});
        });
}

QList<TraceRecord> HistoryStore::traces(const QDateTime &from, const QDateTime &to)
{
    flush();
    return readRows<TraceRecord>(
        m_connection, m_open,
        QStringLiteral("SELECT at, target, port, reached, verdict, hops FROM traces WHERE at >= ? AND at < ? "
                       "ORDER BY at, rowid"),
        from, to, [](const QSqlQuery &q) {
            TraceRecord record;
            record.at = timeOf(q.value(0));
            // One time is stored for both the record and the trace inside it.
            record.trace.at = record.at;
            record.trace.target = q.value(1).toString();
            record.trace.port = q.value(2).toInt();
            record.trace.reached = q.value(3).toInt() != 0;
            record.verdict = q.value(4).toString();
            record.trace.hops = hopsFromJson(q.value(5).toString());
            return boundedRecord(std::move(record));
        });
}

QList<CheckupRecord> HistoryStore::checkups(const QDateTime &from, const QDateTime &to)
{
    flush();
    return readRows<CheckupRecord>(
        m_connection, readable(),
        QStringLiteral("SELECT at, summary, findings FROM checkups WHERE at >= ? AND at < ? ORDER BY at, rowid"),
        from, to, [](const QSqlQuery &q) {
            // Read back within the same limits: the file may have been changed by hand.
            return boundedCheckup({timeOf(q.value(0)), q.value(1).toString(),
                                   checkupFindingsFromJson(q.value(2).toString())});
        });
}

// The left join keeps tests that have no figures under load; an inner join would leave them out.
QList<SpeedRecord> HistoryStore::speeds(const QDateTime &from, const QDateTime &to)
{
    flush();
    return readRows<SpeedRecord>(
        m_connection, readable(),
        QStringLiteral("SELECT s.at, s.down_mbps, s.up_mbps, s.bytes_used, s.error, l.speed_row, l.idle_ms, "
                       "l.idle_jitter_ms, l.down_ms, l.down_p90_ms, l.down_added_ms, l.down_rtt_ms, l.up_ms, "
                       "l.up_p90_ms, l.up_added_ms, l.up_rtt_ms, l.grade, l.rpm FROM speed_tests s "
                       "LEFT JOIN speed_under_load l ON l.speed_row = s.rowid "
                       "WHERE s.at >= ? AND s.at < ? ORDER BY s.at, s.rowid"),
        from, to, [](const QSqlQuery &q) {
            SpeedRecord record{timeOf(q.value(0)), realOf(q.value(1)), realOf(q.value(2)), q.value(3).toLongLong(),
                               q.value(4).toString()};
            // speed_row is null exactly when the join found no partner. The figures themselves
            // cannot tell, as each of them may be null in a row that does exist.
            if (!q.value(5).isNull()) {
                const QString grade = q.value(16).toString();
                record.latency = SpeedLatencyRecord{
                    realOf(q.value(6)), realOf(q.value(7)), realOf(q.value(8)), realOf(q.value(9)),
                    realOf(q.value(10)), realOf(q.value(11)), realOf(q.value(12)), realOf(q.value(13)),
                    realOf(q.value(14)), realOf(q.value(15)),
                    grade.isEmpty() ? std::nullopt : std::optional<QString>(grade),
                    q.value(17).isNull() ? std::nullopt : std::optional<int>(q.value(17).toInt())};
            }
            return boundedRecord(std::move(record));
        });
}

QList<NetworkRecord> HistoryStore::networks(const QDateTime &from, const QDateTime &to)
{
    flush();
    const auto row = [](const QSqlQuery &q) {
        return boundedRecord(NetworkRecord{timeOf(q.value(0)), q.value(1).toString(), q.value(2).toString()});
    };
    // The last network noted before the range comes first, so a reader knows which one was in use
    // when it began. The lower limit of 100 years back merely fills the range readRows() asks for.
    QList<NetworkRecord> rows = readRows<NetworkRecord>(
        m_connection, m_open,
        QStringLiteral("SELECT at, name, type FROM networks WHERE at >= ? AND at < ? ORDER BY at DESC, rowid DESC "
                       "LIMIT 1"),
        from.addYears(-100), from, row);
    // This range starts at `from`, where the first one stopped short of it, so a row at exactly
    // that time is not listed twice.
    rows += readRows<NetworkRecord>(
        m_connection, m_open,
        QStringLiteral("SELECT at, name, type FROM networks WHERE at >= ? AND at < ? ORDER BY at, rowid"), from, to,
        row);
    return rows;
}

QList<DnsTestRecord> HistoryStore::dnsTests(const QDateTime &from, const QDateTime &to)
{
    flush();
    return readRows<DnsTestRecord>(
        m_connection, readable(),
        QStringLiteral("SELECT at, label, server, median_ms, failures FROM dns_tests WHERE at >= ? AND at < ? "
                       "ORDER BY at, rowid"),
        from, to, [](const QSqlQuery &q) {
            return boundedRecord(DnsTestRecord{timeOf(q.value(0)), q.value(1).toString(), q.value(2).toString(),
                                               realOf(q.value(3)), q.value(4).toInt()});
        });
}

QList<OutageRecord> HistoryStore::outages(const QDateTime &from, const QDateTime &to)
{
    flush();
    QList<OutageRecord> rows;
    if (!readable())
        return rows;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    // Takes outages that overlap the range, not only those that began in it. For 1000 to 2000, one
    // from 900 to 1000 counts, one from 900 to 999 does not, nor does one begun at 2000. One still
    // open counts if it began before the end.
    query.prepare(QStringLiteral(
        "SELECT began, ended FROM outages WHERE began < ? AND (ended IS NULL OR ended >= ?) ORDER BY began, id"));
    // The end of the range is bound first, in the order of the placeholders. That differs from
    // readRows(), so this query is run on its own.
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

// Reads time, state, probed and sample, leaving the other statistics at their defaults. A caller
// reading in slices can go on from the last time plus 1 ms, since no two steps share a time. A
// negative limit becomes -1, which SQLite takes as no limit.
QList<StepRecord> HistoryStore::lightSteps(const QDateTime &from, const QDateTime &to, int limit)
{
    flush();
    // `at` is the row id: each slice starts with a seek, however far into the range.
    return readRows<StepRecord>(
        m_connection, readable(),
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

QList<StepRollup> HistoryStore::rollups(const QDateTime &from, const QDateTime &to, int limit)
{
    flush();
    return readRows<StepRollup>(
        m_connection, readable(),
        QStringLiteral("SELECT at, first_ms, last_ms, steps, probed, lost, min_us, median_us, p95_us, max_us, "
                       "first_state, last_state, worst_state, changes FROM step_rollups WHERE at >= ? AND at < ? "
                       "ORDER BY at LIMIT ?"),
        from, to,
        [](const QSqlQuery &q) {
            StepRollup row;
            // first_ms and last_ms are offsets from the start of the five minutes, not from `at`.
            // In a window starting at 600000, a first_ms of 5000 means 605000. The state changes
            // are decoded against the same start.
            const qint64 start = history_rollup::windowStart(q.value(0).toLongLong());
            row.at = timeOf(q.value(0));
            row.first = QDateTime::fromMSecsSinceEpoch(start + q.value(1).toLongLong(), Qt::UTC);
            row.last = QDateTime::fromMSecsSinceEpoch(start + q.value(2).toLongLong(), Qt::UTC);
            row.steps = q.value(3).toInt();
            row.probed = q.value(4).toInt();
            row.lost = q.value(5).toInt();
            row.minMs = milliseconds(q.value(6));
            row.medianMs = milliseconds(q.value(7));
            row.p95Ms = milliseconds(q.value(8));
            row.maxMs = milliseconds(q.value(9));
            row.firstState = stateOf(q.value(10));
            row.lastState = stateOf(q.value(11));
            row.worstState = stateOf(q.value(12));
            row.changes = history_rollup::changesFromText(q.value(13).toString(), start);
            return row;
        },
        limit < 0 ? -1 : limit);
}

HistoryData HistoryStore::range(const QDateTime &from, const QDateTime &to)
{
    // The rolled-up rows cover the older part and the single steps the rest; a step is deleted
    // when it goes into a roll-up, so the two do not count it twice.
    HistoryData data = rangeWithoutSteps(from, to);
    data.rollups = rollups(from, to);
    // The page and the report use a step's time, state and sample only: reading just
    // those columns makes a month (half a million steps) several times quicker to open.
    data.steps = lightSteps(from, to);
    return data;
}

HistoryData HistoryStore::rangeWithoutSteps(const QDateTime &from, const QDateTime &to)
{
    // The fields are filled by position. The two empty braces are the steps and the roll-ups,
    // which range() adds.
    return HistoryData{from,           to, {}, stateChanges(from, to), diagnoses(from, to), speeds(from, to),
                       outages(from, to), dnsTests(from, to), traces(from, to), networks(from, to),
                       checkups(from, to), {}};
}

// ---------------------------------------------------------------- keeping

void HistoryStore::setRetentionDays(int days)
{
    // Pruning follows at once, so a shorter retention takes effect without waiting for the hourly
    // timer.
    m_retentionDays = std::clamp(days, lowestRetentionDays, highestRetentionDays);
    prune();
}

void HistoryStore::prune()
{
    if (!m_open)
        return;
    // Both lines are worked out anew on each call, so slices still to come use the later ones. A
    // retention of 30 days puts the first 30 × 86,400,000 = 2,592,000,000 ms before now.
    m_pruneBeforeMs = nowMs() - qint64(m_retentionDays) * dayMs;
    m_compactBeforeMs = nowMs() - qint64(history_rollup::rawDays) * dayMs;
    if (!usesWriter()) {
        // Rolling up follows pruning, which leaves it less to do.
        m_compactTimer.stop();
        m_pruneTimer.start();
        return;
    }
    // Sent again to a writer started after this one ended, until one says it is done.
    m_pruneWanted = true;
    m_compactWanted = true;
    // Without a running writer the two wishes are enough: startWriter() sends them right after its
    // hello.
    if (m_writer) {
        sendPrune();
        sendCompact();
    }
}

// Needs a writer. The request goes straight into the pipe and not through the outbox, so it has no
// number and no acknowledgement; m_compactWanted is what gets it repeated.
void HistoryStore::sendCompact()
{
    history_wire::Message compact;
    compact.kind = Kind::compact;
    compact.beforeMs = m_compactBeforeMs;
    m_writer->write(history_wire::encode(compact));
}

// Rolls up one batch and starts the timer again while there is more, as one long run would hold up
// the window.
void HistoryStore::compactSlice()
{
    if (!m_open)
        return;
    flush();
    const history_sql::CompactResult slice =
        history_sql::compactSlice(QSqlDatabase::database(m_connection, false), m_compactBeforeMs);
    // A slice that found nothing to roll up adds nothing towards the next checkpoint.
    if (slice.steps > 0)
        noteCommit(history_sql::compactCommitWeight);
    if (slice.ok && slice.more) {
        m_compactTimer.start();
        return;
    }
    if (!slice.ok)
        logLine(QCoreApplication::translate("HistoryStore", "Old checks could not be rolled up: %1")
                    .arg(slice.error.text()),
                true);
    // Emitted after a failure too, so whoever waits for the end of the work is not left waiting.
    Q_EMIT compacted();
}

void HistoryStore::sendPrune()
{
    history_wire::Message prune;
    prune.kind = Kind::prune;
    prune.beforeMs = m_pruneBeforeMs;
    m_writer->write(history_wire::encode(prune));
}

// Deletes one slice and starts the timer again while some table has more. Only the last slice
// emits pruned() and lets the rolling up begin.
void HistoryStore::pruneSlice()
{
    if (!m_open)
        return;
    flush();
    const history_sql::PruneResult slice =
        history_sql::pruneSlice(QSqlDatabase::database(m_connection, false), m_pruneBeforeMs);
    // A failed slice ends this round without a signal; the hourly timer starts another.
    if (!slice.ok)
        return;
    // A slice touches many pages: they go back before the next slice adds more.
    noteCommit(history_sql::commitsPerCheckpoint);
    if (slice.more) {
        m_pruneTimer.start();
        return;
    }
    Q_EMIT pruned();
    m_compactTimer.start();
}

bool HistoryStore::clear()
{
    // No file yet: nothing was ever recorded.
    if (m_deferred)
        return true;
    // With a writer, true means that the request was sent. The outcome comes later with the
    // cleared() signal.
    if (usesWriter()) {
        if (!m_open)
            return false;
        requestClear();
        return true;
    }
    // Rows not yet written must go as well, or the next flush() would put them back into the
    // emptied file.
    m_pending.clear();
    if (!m_open)
        return false;
    const QSqlError failure = history_sql::clearAll(QSqlDatabase::database(m_connection, false));
    if (failure.type() == QSqlError::NoError)
        return true;
    logLine(QCoreApplication::translate("History", "History could not be cleared: %1").arg(failure.text()), true);
    return false;
}

// Asks for a clear and returns its number, with which cleared() later reports the outcome. It and
// clear() call each other but cannot loop: clear() comes here only with a writer and an open file,
// and that case does not go back.
quint64 HistoryStore::requestClear()
{
    const quint64 request = m_nextRequest++;
    if (usesWriter() && m_open) {
        // Rows not handed over yet are cleared with the rest.
        m_pending.clear();
        m_flushTimer.stop();
        history_wire::Message message;
        message.kind = Kind::clear;
        message.sequence = request;
        // The request queues behind the batches already in the outbox, so rows sent before it are
        // erased and rows added later are kept.
        send(request, history_wire::encode(message), false);
        return request;
    }
    const bool ok = clear();
    // Put off until the event loop runs, so the caller knows the number before the signal arrives,
    // just as with a writer.
    QTimer::singleShot(0, this, [this, request, ok] { Q_EMIT cleared(request, ok); });
    return request;
}

// Gives the outcome of the clear, or nothing when the store is gone or the time is up. A false is
// therefore an answer, namely that clearing failed.
QCoro::Task<std::optional<bool>> clearHistoryAwaited(QPointer<HistoryStore> store, std::chrono::milliseconds limit)
{
    if (!store)
        co_return std::nullopt;
    // Waiting for the signal starts only after this call, which misses nothing: the signal for
    // this request comes in a later turn of the event loop.
    const quint64 request = store->requestClear();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // The limit covers the whole wait and not each round: with 5000 ms allowed and another
        // request answered after 1200, the next round waits 3800. The store is tested again
        // because it may be destroyed between rounds.
        const std::chrono::milliseconds left = limit - std::chrono::milliseconds(clock.elapsed());
        if (!store || left.count() <= 0)
            co_return std::nullopt;
        const auto answer = co_await qCoro(store.data(), &HistoryStore::cleared, left);
        if (!answer)
            co_return std::nullopt;
        // Another caller's request may be answered first.
        if (std::get<0>(*answer) == request)
            co_return std::get<1>(*answer);
    }
}

// ---------------------------------------------------------------- helpers

void HistoryStore::logLine(const QString &text, bool warning)
{
    // Without an AppLog the text goes to Qt's log, passed as an argument and not as the format, so
    // a percent sign in a path or an error text does no harm.
    if (m_log)
        m_log->add(text, warning ? LogLevel::warn : LogLevel::info);
    else
        qWarning("%s", qPrintable(text));
}

QDateTime HistoryStore::now() const
{
    // The clock handed to the constructor decides what counts as old in prune(); without one it is
    // the system time.
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

qint64 HistoryStore::nowMs() const
{
    return msOf(now());
}
