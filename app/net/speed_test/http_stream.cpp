#include "net/speed_test/http_stream.h"

#include "net/speed_test/send_queue.h"
#include <QCoreApplication>

#include <QNetworkProxy>
#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>
#include <array>

namespace {

// A response head larger than this is not an answer a transfer can use.
constexpr qint64 maxLineBytes = 8 * 1024;
constexpr int maxHeadLines = 200;
constexpr qint64 readBufferBytes = 16 * 1024;

QString socketDescription(QAbstractSocket *socket)
{
    const QString text = socket->errorString();
    return text.isEmpty() ? QCoreApplication::translate("Engine", "Connection failed") : text;
}

bool isToken(const QByteArray &value)
{
    return std::none_of(value.begin(), value.end(),
                        [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

std::optional<qint64> parseLength(const QByteArray &text)
{
    const QByteArray digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<qint64> parseChunkSize(const QByteArray &line)
{
    QByteArray hex = line;
    const qsizetype ext = hex.indexOf(';');
    if (ext >= 0)
        hex.truncate(ext);
    hex = hex.trimmed();
    if (hex.isEmpty() || hex.size() > 15)
        return std::nullopt;
    bool ok = false;
    const qint64 value = hex.toLongLong(&ok, 16);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

[[noreturn]] void malformed(const char *what)
{
    throw TransferError(QStringLiteral("Malformed reply: %1").arg(QLatin1String(what)));
}

} // namespace

TransferError::TransferError(const QString &description)
    : std::runtime_error(description.toUtf8().toStdString())
{
}

HttpStream::HttpStream(QUrl url, std::optional<QSslConfiguration> tls, QObject *parent)
    : QObject(parent), m_url(std::move(url)), m_tls(std::move(tls))
{
    m_connectTimer.setSingleShot(true);
    m_connectTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        m_connectTimedOut = true;
        wake();
    });
}

HttpStream::~HttpStream()
{
    if (m_socket) {
        m_socket->disconnect(this);
        // Reset, not the closing handshake: a stalled upload sat in FIN-WAIT-1 for most
        // of a minute, its late traffic counted as other programs' traffic.
        resetOnClose(m_socket->socketDescriptor());
        m_socket->abort();
    }
}

void HttpStream::progress()
{
    // Data in or out is the hot path (tens of thousands of times a second on a fast
    // link), so the waiting transfer resumes right inside the socket's signal, the way
    // a readyRead slot would. Callers never abort or delete a stream from there: the
    // speed test lets every resume end in deleteLater or a queued close.
    if (m_aborted)
        return;
    if (auto waiter = std::exchange(m_waiter, {}))
        waiter.resume();
}

void HttpStream::wake()
{
    // Set-up, errors and closes resume through the event loop, so nothing that ends a
    // transfer runs inside the socket's own emission of them.
    if (!m_waiter || m_wakePosted)
        return;
    m_wakePosted = true;
    QMetaObject::invokeMethod(this, &HttpStream::resumeWaiter, Qt::QueuedConnection);
}

void HttpStream::resumeWaiter()
{
    m_wakePosted = false;
    if (auto waiter = std::exchange(m_waiter, {}))
        waiter.resume();
}

void HttpStream::throwIfBroken() const
{
    if (m_aborted)
        throw TransferError(QCoreApplication::translate("Engine", "Transfer cancelled"));
    if (m_socketError)
        throw TransferError(*m_socketError);
}

void HttpStream::abort()
{
    if (m_aborted)
        return;
    m_aborted = true;
    m_connectTimer.stop();
    if (m_socket) {
        noteAcknowledged();
        m_socket->disconnect(this);
        resetOnClose(m_socket->socketDescriptor());
        m_socket->abort();
    }
    wake();
}

void HttpStream::handed(qint64 bytes)
{
    m_handed += bytes;
    progress();
}

void HttpStream::noteAcknowledged()
{
    if (!m_acknowledgedAtClose && m_socket && m_socket->socketDescriptor() != -1)
        m_acknowledgedAtClose = acknowledgedNow();
}

std::optional<StreamRound> HttpStream::round() const
{
    if (!m_socket || m_aborted || m_socket->state() != QAbstractSocket::ConnectedState)
        return std::nullopt;
    return streamRound(m_socket->socketDescriptor());
}

HttpStream::Acknowledged HttpStream::acknowledgedNow() const
{
    const qint64 body = std::max<qint64>(m_handed - m_beforeBody - m_headBytes, 0);
    const qint64 unacknowledged = m_socket ? unacknowledgedBySystem(m_socket->socketDescriptor(), m_handed) : -1;
    if (unacknowledged < 0)
        return {body, false};
    // What is still queued belongs to the end of the stream: the body's part of it first.
    return {std::clamp<qint64>(m_handed - unacknowledged - m_beforeBody - m_headBytes, 0, body), true};
}

HttpStream::Acknowledged HttpStream::acknowledgedBody() const
{
    if (m_acknowledgedAtClose)
        return *m_acknowledgedAtClose;
    if (!m_socket || m_socket->socketDescriptor() == -1) {
        // Closed without a reading: the body went out whole only when the peer answered
        // after taking it, which the caller knows and the system can no longer tell.
        return {std::max<qint64>(m_handed - m_beforeBody - m_headBytes, 0), false};
    }
    return acknowledgedNow();
}

bool HttpStream::hasIncoming() const
{
    return m_socket && m_socket->bytesAvailable() > 0;
}

QCoro::Task<> HttpStream::open(std::chrono::milliseconds connectTimeout)
{
    throwIfBroken();
    const QString scheme = m_url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https");
    if (!secure && scheme != QLatin1String("http"))
        throw TransferError(QCoreApplication::translate("Engine", "Unsupported URL scheme \"%1\"").arg(scheme));
    const QString host = m_url.host();
    if (host.isEmpty())
        throw TransferError(QCoreApplication::translate("Engine", "URL without a host"));
    const quint16 port = quint16(m_url.port(secure ? 443 : 80));

    QSslSocket *tls = nullptr;
    if (secure) {
        tls = new QSslSocket(this);
        tls->setSslConfiguration(m_tls.value_or(QSslConfiguration::defaultConfiguration()));
        m_socket = tls;
    } else {
        m_socket = new QTcpSocket(this);
    }
    // Proxies would change what is measured; the transfer goes straight to the host.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    // Without a bound the socket takes in (and for TLS decrypts) all the kernel has on a
    // fast link before a single byte is read out: memory grows by hundreds of MB. The
    // bound is one TLS record, because the socket keeps and reuses buffers up to that
    // size, while larger ones go back to the allocator after every read, which costs
    // more than the extra wake-ups (measured: a third of the rate on loopback).
    m_socket->setReadBufferSize(readBufferBytes);
    connect(m_socket, &QAbstractSocket::readyRead, this, &HttpStream::progress);
    // What the system was given, as it goes on the wire: for https the encrypted count
    // (the plain count is emitted as soon as a piece is encrypted, before it reaches the
    // system).
    if (tls)
        connect(tls, &QSslSocket::encryptedBytesWritten, this, &HttpStream::handed);
    else
        connect(m_socket, &QAbstractSocket::bytesWritten, this, &HttpStream::handed);
    connect(m_socket, &QAbstractSocket::connected, this, &HttpStream::wake);
    connect(m_socket, &QAbstractSocket::disconnected, this, &HttpStream::wake);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A peer that closes is not an error by itself: a body may end that way, and a
        // refusal may still wait in the buffer. The state checks judge it.
        if (!m_socketError && error != QAbstractSocket::RemoteHostClosedError)
            m_socketError = socketDescription(m_socket);
        // The socket is closed after this signal: what the peer acknowledged is read now.
        noteAcknowledged();
        wake();
    });
    if (tls) {
        connect(tls, &QSslSocket::encrypted, this, &HttpStream::wake);
        connect(tls, &QAbstractSocket::bytesWritten, this, &HttpStream::progress);
        connect(tls, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
            // Not ignored: the socket refuses the peer after this signal.
            if (!m_socketError && !errors.isEmpty())
                m_socketError = errors.first().errorString();
            wake();
        });
    }

    m_connectTimer.start(connectTimeout);
    if (tls)
        tls->connectToHostEncrypted(host, port);
    else
        m_socket->connectToHost(host, port);

    for (;;) {
        if (m_connectTimedOut && !m_aborted) {
            m_socket->abort();
            const auto seconds = std::chrono::duration<double>(connectTimeout).count();
            throw TransferError(QCoreApplication::translate("Engine", "No connection within %1 s").arg(seconds));
        }
        throwIfBroken();
        if (m_socket->state() == QAbstractSocket::ConnectedState && (!tls || tls->isEncrypted()))
            break;
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            throw TransferError(QCoreApplication::translate("Engine", "Connection closed during set-up"));
        co_await changed();
    }
    m_connectTimer.stop();
    m_beforeBody = m_handed;
}

void HttpStream::sendHead(const QByteArray &method, const Headers &extra)
{
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();

    QByteArray host = m_url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (m_url.port() != -1)
        host += ':' + QByteArray::number(m_url.port());

    QByteArray head = method + ' ' + target + " HTTP/1.1\r\nHost: " + host
                      + "\r\nUser-Agent: Pelinor/1.0\r\nAccept: */*\r\n"
                        "Accept-Encoding: identity\r\nConnection: close\r\n";
    for (const auto &[name, value] : extra) {
        if (isToken(name) && isToken(value))
            head += name + ": " + value + "\r\n";
    }
    head += "\r\n";
    if (m_socket && !m_aborted) {
        m_socket->write(head);
        m_headBytes += head.size();
    }
}

QCoro::Task<> HttpStream::write(const char *data, qint64 size)
{
    throwIfBroken();
    if (m_socket->write(data, size) != size)
        throw TransferError(socketDescription(m_socket));
    auto *tls = qobject_cast<QSslSocket *>(m_socket);
    for (;;) {
        throwIfBroken();
        const qint64 pending = m_socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
        if (pending == 0)
            co_return;
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            throw TransferError(QCoreApplication::translate("Engine", "Connection closed during the upload"));
        co_await changed();
    }
}

bool HttpStream::readLine(QByteArray *line)
{
    if (!m_socket->canReadLine()) {
        if (m_socket->bytesAvailable() > maxLineBytes)
            malformed("line too long");
        return false;
    }
    *line = m_socket->readLine(maxLineBytes + 2);
    if (!line->endsWith('\n'))
        malformed("line too long");
    line->chop(line->endsWith("\r\n") ? 2 : 1);
    return true;
}

QCoro::Task<int> HttpStream::readStatus()
{
    for (;;) {
        // Status line.
        QByteArray line;
        int lines = 0;
        while (!readLine(&line)) {
            throwIfBroken();
            if (m_socket->state() != QAbstractSocket::ConnectedState)
                throw TransferError(QCoreApplication::translate("Engine", "Connection closed before a reply"));
            co_await changed();
        }
        if (!line.startsWith("HTTP/1.") || line.size() < 12 || line[8] != ' ')
            malformed("status line");
        const QByteArray code = line.mid(9, 3);
        const std::optional<qint64> status = parseLength(code);
        if (!status || code.size() != 3 || (line.size() > 12 && line[12] != ' '))
            malformed("status line");

        // Header fields.
        std::optional<qint64> length;
        bool chunked = false;
        m_location.clear();
        for (;;) {
            while (!readLine(&line)) {
                throwIfBroken();
                if (m_socket->state() != QAbstractSocket::ConnectedState)
                    throw TransferError(QCoreApplication::translate("Engine", "Connection closed inside the reply head"));
                co_await changed();
            }
            if (line.isEmpty())
                break;
            if (++lines > maxHeadLines)
                malformed("too many header fields");
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                malformed("header field");
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length") {
                const auto parsed = parseLength(value);
                if (!parsed || (length && *length != *parsed))
                    malformed("Content-Length");
                length = parsed;
            } else if (name == "transfer-encoding") {
                chunked = value.toLower().endsWith("chunked");
            } else if (name == "location") {
                m_location = value;
            }
        }

        if (*status >= 100 && *status < 200 && *status != 101)
            continue;  // interim answer; the real one follows
        if (*status == 204 || *status == 304 || *status == 101) {
            m_body = Body::none;
        } else if (chunked) {
            m_body = Body::chunked;
            m_chunk = Chunk::size;
        } else if (length) {
            m_body = Body::length;
            m_remaining = *length;
        } else {
            m_body = Body::untilClose;
        }
        co_return int(*status);
    }
}

qint64 HttpStream::discard(qint64 maxBytes)
{
    thread_local std::array<char, 256 * 1024> sink;
    const qint64 n = std::min<qint64>({maxBytes, m_socket->bytesAvailable(), qint64(sink.size())});
    if (n <= 0)
        return 0;
    const qint64 got = m_socket->read(sink.data(), n);
    if (got < 0)
        throw TransferError(socketDescription(m_socket));
    return got;
}

QCoro::Task<qint64> HttpStream::readBody(qint64 maxBytes)
{
    if (maxBytes <= 0)
        co_return 0;
    if (m_body == Body::chunked) {
        const qint64 n = co_await readChunked(maxBytes);
        co_return n;
    }
    for (;;) {
        throwIfBroken();
        switch (m_body) {
        case Body::none:
            co_return 0;
        case Body::length:
            if (m_remaining == 0)
                co_return 0;
            if (m_socket->bytesAvailable() > 0) {
                const qint64 n = discard(std::min(maxBytes, m_remaining));
                m_remaining -= n;
                co_return n;
            }
            if (m_socket->state() != QAbstractSocket::ConnectedState)
                throw TransferError(QCoreApplication::translate("Engine", "Connection closed before the body was complete"));
            break;
        case Body::untilClose:
            if (m_socket->bytesAvailable() > 0)
                co_return discard(maxBytes);
            if (m_socket->state() != QAbstractSocket::ConnectedState)
                co_return 0;
            break;
        case Body::chunked:
            break;
        }
        co_await changed();
    }
}

QCoro::Task<qint64> HttpStream::readChunked(qint64 maxBytes)
{
    for (;;) {
        throwIfBroken();
        QByteArray line;
        bool progressed = false;
        switch (m_chunk) {
        case Chunk::size:
            if (readLine(&line)) {
                const auto size = parseChunkSize(line);
                if (!size)
                    malformed("chunk size");
                m_remaining = *size;
                m_chunk = *size == 0 ? Chunk::trailer : Chunk::data;
                progressed = true;
            }
            break;
        case Chunk::data:
            if (m_socket->bytesAvailable() > 0) {
                const qint64 n = discard(std::min(maxBytes, m_remaining));
                m_remaining -= n;
                if (m_remaining == 0)
                    m_chunk = Chunk::dataEnd;
                co_return n;
            }
            break;
        case Chunk::dataEnd:
            if (readLine(&line)) {
                if (!line.isEmpty())
                    malformed("chunk end");
                m_chunk = Chunk::size;
                progressed = true;
            }
            break;
        case Chunk::trailer:
            if (readLine(&line)) {
                if (line.isEmpty())
                    m_chunk = Chunk::done;
                progressed = true;
            }
            break;
        case Chunk::done:
            co_return 0;
        }
        if (progressed)
            continue;
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            throw TransferError(QCoreApplication::translate("Engine", "Connection closed before the body was complete"));
        co_await changed();
    }
}
