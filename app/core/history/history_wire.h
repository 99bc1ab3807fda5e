#pragma once

#include "core/history/history_sql.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The messages between the history store and its writer process, over the writer's
// standard input and output. A frame is a 32-bit big-endian length, then that many bytes
// of QDataStream (Qt 6.4 format) that begin with the protocol version and the message's
// kind. Values travel as tagged numbers and texts, never as serialised types, and
// statements by their id in history_sql's table.
namespace history_wire {

constexpr quint8 protocolVersion = 1;
// The longest frame either side accepts. A batch is split well below it.
constexpr qsizetype maxFrameBytes = 1 << 20;
// The writer's exit code once it refused a frame, having answered every one before it: the
// first frame it was sent and did not answer is the one it refused.
constexpr int refusedFrameExitCode = 2;

enum class Kind : quint8 {
    // To the writer.
    hello = 1, // session, parent: starts the conversation
    batch,     // sequence, items: one transaction
    prune,     // beforeMs: delete older rows in slices
    clear,     // sequence: delete every row
    compact,   // beforeMs: roll up older steps in batches
    // From the writer.
    committed = 16, // sequence
    failed,         // sequence, trouble, text (sequence 0: the file could not be opened)
    cleared,        // sequence, ok, text
    pruned,         // pruning is done
    log,            // warning, text
    compacted,      // rolling up is done (or stopped at a failure, told by a log first)
};

struct Message
{
    Kind kind = Kind::hello;
    quint64 session = 0;
    // The program's process id: the writer ends when it is no longer its parent.
    qint64 parent = 0;
    quint64 sequence = 0;
    qint64 beforeMs = 0;
    std::vector<history_sql::Item> items;
    history_sql::Trouble trouble = history_sql::Trouble::none;
    bool ok = false;
    bool warning = false;
    QString text;
};

// The whole frame, length included.
QByteArray encode(const Message &message);
// The bytes `item` adds to a batch's frame.
qsizetype encodedSize(const history_sql::Item &item);

// Cuts a stream of bytes into messages. Anything but a well-formed frame of this version
// with a known kind, known statements and suitable values stops it for good: the stream
// cannot be trusted past it.
class FrameReader
{
public:
    enum class Next { message, incomplete, bad };
    void append(const QByteArray &bytes) { m_buffer.append(bytes); }
    // The next message into `out`; after `bad`, why() says what was wrong.
    Next next(Message *out);
    QString why() const { return m_why; }
    // Bytes received that do not make a whole frame yet.
    qsizetype leftover() const { return m_buffer.size() - m_read; }

private:
    Next fail(QString why);

    QByteArray m_buffer;
    qsizetype m_read = 0;
    QString m_why;
};

} // namespace history_wire
