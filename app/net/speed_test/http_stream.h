#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <coroutine>
#include <optional>
#include <stdexcept>

// A failed transfer: refused or timed-out connection, TLS failure, unaccepted status,
// malformed reply or broken body. what() is the description in UTF-8.
class TransferError : public std::runtime_error
{
public:
    explicit TransferError(const QString &description);
};

// One HTTP/1.1 exchange over a connection of its own, made for bulk transfers: the
// request body is written piece by piece and the response body is read and thrown away
// as it arrives, so neither is ever held whole. No redirects, no keep-alive, no proxy,
// no compression. TLS is verified against the given configuration (the system's trust
// store by default).
//
// A wait for data in or out may complete inside the socket's readyRead or bytesWritten
// signal (as a slot would): a caller must not abort() or delete a stream straight after
// such a wait, only through deleteLater or after a trip through the event loop. Every
// other wait completes from the event loop. Every wait ends with a TransferError once
// abort() was called, so a caller that owns several streams can break them all off from
// a timer.
class HttpStream : public QObject
{
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    HttpStream(QUrl url, std::optional<QSslConfiguration> tls, QObject *parent = nullptr);
    ~HttpStream() override;

    // Connects (and completes the TLS handshake for https) within the limit.
    QCoro::Task<> open(std::chrono::milliseconds connectTimeout);

    // Queues the request line and headers for the stream's URL. Host, Connection: close
    // and Accept-Encoding: identity are always sent; extra headers must not hold CR or LF.
    void sendHead(const QByteArray &method, const Headers &extra);

    // Writes a piece of the request body and completes once the connection took all of
    // it (nothing of it is left in the socket's own buffers).
    QCoro::Task<> write(const char *data, qint64 size);

    // Reads the response head (skipping interim 1xx answers) and gives the status code.
    QCoro::Task<int> readStatus();
    // The Location field of the last response head read, empty when it had none.
    const QByteArray &location() const { return m_location; }

    // Reads at most maxBytes of the response body and discards them. Gives the count
    // read, or 0 once the body is complete. A connection lost before the announced end
    // is an error.
    QCoro::Task<qint64> readBody(qint64 maxBytes);

    // True when the peer has already sent something, e.g. an early refusal of an upload.
    bool hasIncoming() const;

    // How much of the request body the peer has acknowledged so far. Where the system
    // cannot tell, `bytes` is what was handed to the system and `exact` is false. After a
    // close it is what was known at the close.
    struct Acknowledged
    {
        qint64 bytes = 0;
        bool exact = true;
    };
    Acknowledged acknowledgedBody() const;

    // Forced close: drops the connection at once with a reset, discarding anything still
    // queued, and makes every pending and later wait fail. Safe to call at any time,
    // also more than once.
    void abort();
    bool isAborted() const { return m_aborted; }

private:
    struct Wait
    {
        HttpStream *stream;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) noexcept { stream->m_waiter = h; }
        void await_resume() const noexcept {}
    };
    Wait changed() { return Wait{this}; }
    void progress();
    void wake();
    void resumeWaiter();
    void throwIfBroken() const;
    void handed(qint64 bytes);
    void noteAcknowledged();
    Acknowledged acknowledgedNow() const;
    bool readLine(QByteArray *line);
    qint64 discard(qint64 maxBytes);
    QCoro::Task<qint64> readChunked(qint64 maxBytes);

    enum class Body { none, length, chunked, untilClose };
    enum class Chunk { size, data, dataEnd, trailer, done };

    QUrl m_url;
    std::optional<QSslConfiguration> m_tls;
    QAbstractSocket *m_socket = nullptr;
    QTimer m_connectTimer;
    bool m_connectTimedOut = false;
    bool m_aborted = false;
    std::optional<QString> m_socketError;
    std::coroutine_handle<> m_waiter;
    bool m_wakePosted = false;

    // Bytes that left the socket's own buffers for the system's, as they go on the wire
    // (encrypted for https): the handshake, the head, then the body.
    qint64 m_handed = 0;
    qint64 m_beforeBody = 0;
    qint64 m_headBytes = 0;
    std::optional<Acknowledged> m_acknowledgedAtClose;

    Body m_body = Body::none;
    QByteArray m_location;
    qint64 m_remaining = 0;  // of a length-delimited body or of the current chunk
    Chunk m_chunk = Chunk::size;
};
