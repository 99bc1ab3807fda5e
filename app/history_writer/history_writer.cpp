// pelinor-history-writer FILE: owns every write to the history file while the program
// runs, so that no write() or fsync of SQLite ever holds the window. The program starts
// it with the file already opened, checked and given its schema, then talks to it over
// stdin and stdout in the frames of history_wire.
//
// Each batch is one transaction (batches waiting together are committed in one); the WAL
// is written back every few commits; pruning, then rolling old steps up, runs in slices
// between messages (one transaction each), so a message waits at most for one slice. Only the
// statements of history_sql's table are ever run. A frame that is malformed, unknown or
// too long ends the writer with a log line once it has answered every frame before it: the
// stream cannot be trusted past it, and the program leaves that frame out and starts a new
// writer for the rest. At the end of stdin (the program closed it, or died) it
// commits what it has and exits; so it does when the program is gone while the pipe stays
// open in some other process.
#include "core/history/history_sql.h"
#include "core/history/history_wire.h"
#include "writer_io.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

#include <optional>

namespace {

using history_sql::Trouble;
using history_wire::Kind;
using history_wire::Message;

// Exit codes the program tells apart in its log.
enum Exit { finished = 0, usage = 1, badInput = history_wire::refusedFrameExitCode, fileTrouble = 3, cannotOpen = 4 };

// How often a writer with nothing to do looks whether the program that started it lives.
constexpr int parentCheckMs = 2000;

// At most this many batches waiting together share one transaction.
constexpr int batchesPerCommit = 256;

void send(const Message &message)
{
    const QByteArray frame = history_wire::encode(message);
    // When the program is gone what is committed stays; nobody is left to tell.
    writer_io::writeOutput(frame.constData(), frame.size());
}

void log(const QString &text, bool warning = true)
{
    Message message;
    message.kind = Kind::log;
    message.warning = warning;
    message.text = text;
    send(message);
}

class Writer
{
public:
    explicit Writer(QString connection)
        : m_connection(std::move(connection))
    {
    }

    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }

    // Runs until stdin ends or cannot be trusted; the exit code.
    int run()
    {
        history_wire::FrameReader reader;
        std::vector<Message> waiting;
        char buffer[64 * 1024];
        for (;;) {
            // While pruning or rolling up, stdin is only looked at; otherwise the writer
            // sleeps on it, looking up now and then whether the program is still there.
            const bool busy = m_pruneBeforeMs || m_compactBeforeMs;
            const bool ready = writer_io::waitForInput(busy ? 0 : parentCheckMs);
            if (!ready && m_pruneBeforeMs) {
                pruneSlice();
                continue;
            }
            if (!ready && m_compactBeforeMs) {
                if (const int code = compactSlice(); code != finished)
                    return code;
                continue;
            }
            if (!ready) {
                // Another process may hold the pipe's other end (a leaked descriptor or
                // handle): the end of input would then never come.
                if (m_parent != 0 && !writer_io::parentAlive(m_parent))
                    return finished;
                continue;
            }
            const qsizetype n = writer_io::readInput(buffer, sizeof buffer);
            const bool ended = n <= 0;
            if (!ended)
                reader.append(QByteArray(buffer, qsizetype(n)));
            for (;;) {
                Message message;
                const auto next = reader.next(&message);
                if (next == history_wire::FrameReader::Next::incomplete)
                    break;
                if (next == history_wire::FrameReader::Next::bad) {
                    // What came before the bad frame was sound: it is kept.
                    if (const int code = handle(waiting); code != finished)
                        return code;
                    log(QStringLiteral("History writer stopped: it received %1.").arg(reader.why()));
                    return badInput;
                }
                waiting.push_back(std::move(message));
            }
            if (const int code = handle(waiting); code != finished)
                return code;
            if (ended) {
                if (reader.leftover() > 0)
                    log(QStringLiteral("History writer: its input ended inside a message (%1 bytes dropped).")
                            .arg(reader.leftover()));
                return finished;
            }
        }
    }

    // Opens the file and reads the mark the last writer left; an exit code when it cannot.
    int open(const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(file);
        // The program reads while this writes (WAL readers never wait); a lock held by
        // anyone else is waited for a little, then reported.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
        // The program checked the file before it started us; what stands there now is
        // checked again, never followed through a link nor waited on.
        if (const std::optional<QString> why = history_sql::refusalOf(file)) {
            report(0, Trouble::foreign, *why);
            return fileTrouble;
        }
        QSqlError error;
        if (!QFileInfo::exists(file))
            error = QSqlError(QStringLiteral("%1 does not exist").arg(file), QString(), QSqlError::ConnectionError);
        else if (!db.open())
            error = db.lastError();
        else
            error = history_sql::prepareConnection(db);
        if (error.type() == QSqlError::NoError) {
            m_mark = history_sql::readMark(db).value_or(history_sql::Mark{});
            return finished;
        }
        const Trouble trouble = history_sql::troubleOf(error);
        if (trouble == Trouble::damaged || trouble == Trouble::locked) {
            report(0, trouble, error.text());
            return fileTrouble;
        }
        log(QStringLiteral("History writer could not open the history: %1").arg(error.text()));
        return cannotOpen;
    }

private:
    // Runs the messages in order, batches that follow each other in one transaction.
    int handle(std::vector<Message> &messages)
    {
        std::vector<const Message *> batches;
        for (const Message &message : messages) {
            if (message.kind == Kind::batch) {
                batches.push_back(&message);
                if (int(batches.size()) < batchesPerCommit)
                    continue;
            }
            if (const int code = commit(batches); code != finished) {
                messages.clear();
                return code;
            }
            batches.clear();
            if (message.kind != Kind::batch && !handleOne(message)) {
                messages.clear();
                return badInput;
            }
        }
        const int code = commit(batches);
        messages.clear();
        return code;
    }

    bool handleOne(const Message &message)
    {
        switch (message.kind) {
        case Kind::hello:
            m_session = message.session;
            m_parent = message.parent;
            m_greeted = true;
            return true;
        case Kind::prune:
            m_pruneBeforeMs = message.beforeMs;
            return true;
        case Kind::compact:
            m_compactBeforeMs = message.beforeMs;
            return true;
        case Kind::clear:
            return clear(message.sequence);
        case Kind::batch:
            return true;
        default:
            log(QStringLiteral("History writer stopped: it received a message meant for the program."));
            return false;
        }
    }

    bool seen(quint64 sequence) const { return m_mark.session == m_session && sequence <= m_mark.sequence; }

    int commit(const std::vector<const Message *> &batches)
    {
        if (batches.empty())
            return finished;
        if (!m_greeted) {
            log(QStringLiteral("History writer stopped: a batch came before the greeting."));
            return badInput;
        }
        std::vector<history_sql::Item> items;
        for (const Message *batch : batches)
            if (!seen(batch->sequence))
                items.insert(items.end(), batch->items.begin(), batch->items.end());
        const quint64 last = batches.back()->sequence;
        const history_sql::Mark mark{m_session, last};
        const QSqlError error = items.empty() ? QSqlError() : history_sql::write(db(), items, mark);
        if (error.type() == QSqlError::NoError) {
            if (!items.empty()) {
                m_mark = mark;
                noteCommits(1);
            }
            Message answer;
            answer.kind = Kind::committed;
            answer.sequence = last;
            send(answer);
            return finished;
        }
        if (batches.size() > 1) {
            // Each batch on its own, so the one that fails is told apart from the others.
            for (const Message *batch : batches)
                if (const int code = commit({batch}); code != finished)
                    return code;
            return finished;
        }
        const Trouble trouble = history_sql::troubleOf(error);
        report(last, trouble, error.text());
        // A damaged or locked file is set aside by the program before a new writer starts.
        return trouble == Trouble::damaged || trouble == Trouble::locked ? fileTrouble : finished;
    }

    bool clear(quint64 sequence)
    {
        Message answer;
        answer.kind = Kind::cleared;
        answer.sequence = sequence;
        answer.ok = true;
        if (!seen(sequence)) {
            const history_sql::Mark mark{m_session, sequence};
            const QSqlError error = history_sql::clearAll(db(), mark);
            answer.ok = error.type() == QSqlError::NoError;
            answer.text = error.text();
            if (answer.ok)
                m_mark = mark;
            noteCommits(history_sql::commitsPerCheckpoint);
        }
        send(answer);
        return true;
    }

    void pruneSlice()
    {
        const history_sql::PruneResult result = history_sql::pruneSlice(db(), *m_pruneBeforeMs);
        // A slice touches many pages: they go back before the next slice adds more.
        noteCommits(history_sql::commitsPerCheckpoint);
        if (result.ok && result.more)
            return;
        m_pruneBeforeMs.reset();
        Message done;
        done.kind = Kind::pruned;
        send(done);
    }

    // One batch of rolling up; an exit code when the file turned out damaged (the program
    // then sets it aside as it is: nothing of it was changed by the failed batch).
    int compactSlice()
    {
        const history_sql::CompactResult result = history_sql::compactSlice(db(), *m_compactBeforeMs);
        if (result.steps > 0)
            noteCommits(history_sql::compactCommitWeight);
        if (result.ok && result.more)
            return finished;
        m_compactBeforeMs.reset();
        if (!result.ok) {
            const Trouble trouble = history_sql::troubleOf(result.error);
            if (trouble == Trouble::damaged) {
                report(0, trouble, result.error.text());
                return fileTrouble;
            }
            // Tried again at the next request.
            log(QCoreApplication::translate("HistoryWriter", "History writer could not roll up old checks: %1")
                    .arg(result.error.text()));
        }
        Message done;
        done.kind = Kind::compacted;
        send(done);
        return finished;
    }

    void noteCommits(int weight)
    {
        m_uncheckpointed += weight;
        if (m_uncheckpointed < history_sql::commitsPerCheckpoint)
            return;
        m_uncheckpointed = 0;
        history_sql::checkpoint(db());
    }

    static void report(quint64 sequence, Trouble trouble, const QString &text)
    {
        Message failed;
        failed.kind = Kind::failed;
        failed.sequence = sequence;
        failed.trouble = trouble;
        failed.text = text;
        send(failed);
    }

    QString m_connection;
    quint64 m_session = 0;
    qint64 m_parent = 0;
    bool m_greeted = false;
    history_sql::Mark m_mark;
    std::optional<qint64> m_pruneBeforeMs;
    std::optional<qint64> m_compactBeforeMs;
    int m_uncheckpointed = 0;
};

} // namespace

int main(int argc, char **argv)
{
    writer_io::prepareProcess();
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        log(QStringLiteral("History writer: usage: pelinor-history-writer FILE"));
        return usage;
    }
    int code = finished;
    {
        Writer writer(QStringLiteral("writer"));
        code = writer.open(arguments.at(1));
        if (code == finished)
            code = writer.run();
        // A file in trouble is set aside as it is.
        if (code != fileTrouble && writer.db().isOpen())
            history_sql::checkpoint(writer.db());
        writer.db().close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    return code;
}
