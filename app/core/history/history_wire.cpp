/*
 * Turns messages into length-prefixed frames and cuts a received byte stream back into messages.
 * encode() puts a four-byte length before what payloadOf() writes; FrameReader::next() undoes
 * this, with getValue() mirroring putValue(). The stream carries no field names, so each kind's
 * fields must be read in the order they are written. The reader keeps its position and its first
 * failure between calls, and that failure ends its reading.
 */
#include "core/history/history_wire.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace history_wire {

namespace {

enum class Tag : quint8 { null, whole, real, text };

void putValue(QDataStream &out, const QVariant &value)
{
    // Tested before the type, because a null of a whole-number type would otherwise go out as 0.
    if (value.isNull()) {
        out << quint8(Tag::null);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        out << quint8(Tag::whole) << value.toLongLong();
        return;
    case QMetaType::Double:
        out << quint8(Tag::real) << value.toDouble();
        return;
    default:
        out << quint8(Tag::text) << value.toString();
        return;
    }
}

// A null keeps the type its column has, so that history_sql::fits() can check it.
bool getValue(QDataStream &in, char kind, QVariant *value)
{
    // A read past the end gives 0, which is Tag::null, so a cut-off value still returns true; the
    // caller has to look at the stream's status. False means a tag outside the four.
    quint8 tag = 0;
    in >> tag;
    switch (Tag(tag)) {
    case Tag::null:
        *value = QVariant(kind == 'r' ? QMetaType::fromType<double>() : QMetaType::fromType<qint64>());
        return true;
    case Tag::whole: {
        qint64 n = 0;
        in >> n;
        *value = n;
        return true;
    }
    case Tag::real: {
        double d = 0;
        in >> d;
        *value = d;
        return true;
    }
    case Tag::text: {
        QString s;
        in >> s;
        // A null text read back stays a text: fits() then rejects it where one is needed.
        *value = s.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
        return true;
    }
    }
    return false;
}

void putItem(QDataStream &out, const history_sql::Item &item)
{
    // The count takes one byte, so an item can carry at most 255 values. With a single whole
    // number it takes 1 + 1 + 1 + 8 = 11 bytes: statement, count, tag, number.
    out << quint8(item.statement) << quint8(item.values.size());
    for (const QVariant &value : item.values)
        putValue(out, value);
}

QByteArray payloadOf(const Message &message)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << protocolVersion << quint8(message.kind);
    switch (message.kind) {
    case Kind::hello:
        out << message.session << message.parent;
        break;
    case Kind::batch:
        out << message.sequence << quint32(message.items.size());
        for (const history_sql::Item &item : message.items)
            putItem(out, item);
        break;
    case Kind::prune:
    case Kind::compact:
        out << message.beforeMs;
        break;
    case Kind::clear:
    case Kind::committed:
        out << message.sequence;
        break;
    case Kind::failed:
        out << message.sequence << quint8(message.trouble) << message.text;
        break;
    case Kind::cleared:
        out << message.sequence << message.ok << message.text;
        break;
    case Kind::pruned:
    case Kind::compacted:
        break;
    case Kind::log:
        out << message.warning << message.text;
        break;
    }
    return payload;
}

// Accepts 1 to 5 and 16 to 21. A kind added at the end of either run needs its bound moved here,
// or next() refuses it.
bool knownKind(quint8 kind)
{
    return (kind >= quint8(Kind::hello) && kind <= quint8(Kind::compact))
           || (kind >= quint8(Kind::committed) && kind <= quint8(Kind::compacted));
}

} // namespace

// The length leaves out its own four bytes: a batch of one 11-byte item has a payload of 1 + 1 + 8
// + 4 + 11 = 25 bytes and a frame of 29.
QByteArray encode(const Message &message)
{
    const QByteArray payload = payloadOf(message);
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian(quint32(payload.size()), frame.data());
    return frame + payload;
}

qsizetype encodedSize(const history_sql::Item &item)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    putItem(out, item);
    return bytes.size();
}

// A non-empty m_why is what marks the reader as stopped, so every reason passed in must have text.
FrameReader::Next FrameReader::fail(QString why)
{
    m_why = std::move(why);
    m_buffer.clear();
    m_read = 0;
    return Next::bad;
}

// Hands out one message per call, so after an append() the caller repeats it for as long as it
// returns Next::message. `out` is assigned only then.
FrameReader::Next FrameReader::next(Message *out)
{
    if (!m_why.isEmpty())
        return Next::bad;
    if (leftover() < 4)
        return Next::incomplete;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + m_read);
    // Checked before waiting for the body, so an oversized length is refused from its four bytes
    // alone.
    if (length > quint32(maxFrameBytes))
        return fail(QStringLiteral("a message of %1 bytes, more than %2").arg(length).arg(maxFrameBytes));
    if (leftover() < 4 + qsizetype(length))
        return Next::incomplete;
    const QByteArray payload = m_buffer.mid(m_read + 4, length);
    m_read += 4 + length;
    // Consumed bytes go once they outweigh what is left.
    if (m_read > m_buffer.size() / 2) {
        // With two 29-byte frames buffered, the first leaves m_read at 29, not more than half of
        // 58, and nothing moves; after the second, 58 exceeds 29 and the buffer is emptied.
        m_buffer.remove(0, m_read);
        m_read = 0;
    }

    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_4);
    quint8 version = 0;
    quint8 kind = 0;
    in >> version >> kind;
    if (in.status() != QDataStream::Ok)
        return fail(QStringLiteral("a message too short for its header"));
    if (version != protocolVersion)
        return fail(QStringLiteral("a message of protocol version %1").arg(version));
    if (!knownKind(kind))
        return fail(QStringLiteral("a message of unknown kind %1").arg(kind));
    Message message;
    message.kind = Kind(kind);
    switch (message.kind) {
    case Kind::hello:
        in >> message.session >> message.parent;
        break;
    case Kind::batch: {
        quint32 count = 0;
        in >> message.sequence >> count;
        // The count comes from the stream, so nothing is reserved for it; the loop ends at the
        // first failed read, however large the count.
        for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            quint8 statement = 0;
            quint8 values = 0;
            in >> statement >> values;
            if (in.status() != QDataStream::Ok)
                break;
            if (!history_sql::knownStatement(statement))
                return fail(QStringLiteral("an unknown statement %1").arg(statement));
            history_sql::Item item{history_sql::Statement(statement), {}};
            const QByteArray kinds = history_sql::valueKinds(statement);
            for (quint8 v = 0; v < values && in.status() == QDataStream::Ok; ++v) {
                QVariant value;
                // The kind matters only for a null, to pick its type. Values past the statement's
                // own list get 'I' and are left for fits() to judge.
                if (!getValue(in, v < kinds.size() ? kinds.at(v) : 'I', &value))
                    return fail(QStringLiteral("a value of unknown type"));
                item.values.append(value);
            }
            // An item cut off by the end of the stream is not judged here, so the status check
            // after the switch names the real cause.
            if (in.status() == QDataStream::Ok && !history_sql::fits(item))
                return fail(QStringLiteral("values that do not suit statement %1").arg(statement));
            message.items.push_back(std::move(item));
        }
        break;
    }
    case Kind::prune:
    case Kind::compact:
        in >> message.beforeMs;
        break;
    case Kind::clear:
    case Kind::committed:
        in >> message.sequence;
        break;
    case Kind::failed: {
        quint8 trouble = 0;
        in >> message.sequence >> trouble >> message.text;
        if (trouble > quint8(history_sql::Trouble::foreign))
            return fail(QStringLiteral("an unknown failure %1").arg(trouble));
        message.trouble = history_sql::Trouble(trouble);
        break;
    }
    case Kind::cleared:
        in >> message.sequence >> message.ok >> message.text;
        break;
    case Kind::pruned:
    case Kind::compacted:
        break;
    case Kind::log:
        in >> message.warning >> message.text;
        break;
    }
    // One check covers the reads of every kind, since a stream keeps its first error through later
    // reads.
    if (in.status() != QDataStream::Ok)
        return fail(QStringLiteral("a message shorter than its content"));
    if (!in.atEnd())
        return fail(QStringLiteral("a message longer than its content"));
    *out = std::move(message);
    return Next::message;
}

} // namespace history_wire
