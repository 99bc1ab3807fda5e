#include "net/speed_test/speed_tester.h"

#include "core/stats/load_grade.h"
#include <QCoreApplication>
#include "core/stats/stats.h"
#include "net/probe/tcp_rtt.h"
#include "net/speed_test/http_stream.h"
#include "net/speed_test/load_latency.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

struct SpeedTester::CancelState
{
    bool requested = false;
    // Closes the running direction's connections.
    std::function<void()> stopDirection;
};

namespace {

// Handshakes of the idle series before the download.
constexpr int idleProbes = 5;

// What the four streams of one direction share; dies with the direction.
struct Direction
{
    Direction(SpeedTester::ByteCounter counter, bool sends) : count(std::move(counter)), sends(sends) {}

    SpeedTester::ByteCounter count;
    // An upload is measured by what the peer acknowledged, not by what was handed to
    // the system: the send queue may hold megabytes that never arrive.
    const bool sends;
    qint64 moved = 0;
    std::optional<QElapsedTimer> stopwatch;
    std::optional<qint64> elapsedMicros;
    qint64 measured = 0;
    // The system could not say what was acknowledged: the rate counts what was sent.
    bool countedAsSent = false;
    bool timedOut = false;
    std::optional<QString> firstError;
    // "The client": every connection of the direction, so one call closes them all.
    QList<QPointer<HttpStream>> client;
    bool clientClosed = false;

    void add(qint64 bytes)
    {
        if (!stopwatch)
            stopwatch.emplace().start();
        moved += bytes;
        if (count)
            count(bytes);
    }
    void fail(const std::exception &failure)
    {
        if (!timedOut && !firstError)
            firstError = QString::fromUtf8(failure.what());
    }
    void closeClient()
    {
        clientClosed = true;
        for (const auto &stream : std::as_const(client)) {
            if (stream)
                stream->abort();
        }
    }
    // Takes the time and the bytes that count for the rate, once.
    void measure()
    {
        if (!stopwatch || elapsedMicros)
            return;
        elapsedMicros = stopwatch->nsecsElapsed() / 1000;
        if (!sends) {
            measured = moved;
            return;
        }
        measured = settled;
        for (const auto &stream : std::as_const(client)) {
            if (stream)
                measured += acknowledgedBy(*stream, false);
        }
    }
    // A stream that ends before the measurement leaves what it got across behind.
    void settle(HttpStream *stream, bool answered)
    {
        client.removeAll(stream);
        if (sends && !elapsedMicros)
            settled += acknowledgedBy(*stream, answered);
    }
    // Acknowledged by streams that ended before the measurement.
    qint64 settled = 0;

private:
    qint64 acknowledgedBy(const HttpStream &stream, bool answered)
    {
        const HttpStream::Acknowledged acknowledged = stream.acknowledgedBody();
        // A peer that answered after the whole body has received all of it.
        if (!acknowledged.exact && !answered)
            countedAsSent = true;
        return acknowledged.bytes;
    }
};

// Makes the direction stop with the test: at once when cancel() came before it began,
// else when it comes.
void followCancel(const std::shared_ptr<SpeedTester::CancelState> &cancel, const std::shared_ptr<Direction> &d)
{
    if (!cancel)
        return;
    const std::weak_ptr<Direction> weak = d;
    cancel->stopDirection = [weak] {
        if (const std::shared_ptr<Direction> direction = weak.lock()) {
            // As at the time limit: what breaks off now is no failure of the line.
            direction->timedOut = true;
            direction->closeClient();
        }
    };
    if (cancel->requested)
        cancel->stopDirection();
}

struct LaterDeleter
{
    // A stream may end while its socket is still inside a signal of its own.
    void operator()(QObject *object) const { object->deleteLater(); }
};
using StreamPtr = std::unique_ptr<HttpStream, LaterDeleter>;

// Hands an upload stream's count to its direction when the stream ends, on every path.
// Declared after the stream, so it runs while the stream is still there.
struct Settle
{
    Settle(std::shared_ptr<Direction> direction, HttpStream *stream)
        : direction(std::move(direction)), stream(stream)
    {
    }
    Settle(const Settle &) = delete;
    Settle &operator=(const Settle &) = delete;
    ~Settle() { direction->settle(stream, answered); }

    std::shared_ptr<Direction> direction;
    HttpStream *stream;
    bool answered = false;
};

StreamPtr newStream(Direction &direction, const QUrl &url, const std::optional<QSslConfiguration> &tls)
{
    StreamPtr stream(new HttpStream(url, tls));
    direction.client.append(stream.get());
    if (direction.clientClosed)
        stream->abort();
    return stream;
}

HttpStream::Headers commonHeaders(const QByteArray &referer)
{
    HttpStream::Headers headers;
    // The public host refuses large requests that do not name its own page.
    if (!referer.isEmpty())
        headers.append({QByteArrayLiteral("Referer"), referer});
    return headers;
}

QCoro::Task<> downloadStream(std::shared_ptr<Direction> d, QUrl url, qint64 share,
                             SpeedEndpoints endpoints, SpeedLimits limits)
{
    try {
        QUrlQuery query(url);
        query.removeAllQueryItems(QStringLiteral("bytes"));
        query.addQueryItem(QStringLiteral("bytes"), QString::number(share));
        url.setQuery(query);

        StreamPtr stream = newStream(*d, url, endpoints.tls);
        co_await stream->open(limits.connectTimeout);
        stream->sendHead(QByteArrayLiteral("GET"), commonHeaders(endpoints.referer));
        const int status = co_await stream->readStatus();
        if (status != 200)
            throw TransferError(QCoreApplication::translate("Engine", "HTTP %1").arg(status));
        // A server that sends more than was asked for is not allowed past the budget.
        qint64 own = 0;
        while (own < share) {
            const qint64 n = co_await stream->readBody(share - own);
            if (n == 0)
                break;
            own += n;
            d->add(n);
        }
    } catch (const std::exception &failure) {
        d->fail(failure);
    }
}

QCoro::Task<> uploadStream(std::shared_ptr<Direction> d, QByteArray piece, qint64 share,
                           SpeedEndpoints endpoints, SpeedLimits limits)
{
    try {
        StreamPtr stream = newStream(*d, endpoints.upUrl, endpoints.tls);
        Settle settle(d, stream.get());
        co_await stream->open(limits.connectTimeout);
        HttpStream::Headers headers = commonHeaders(endpoints.referer);
        headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/octet-stream")});
        headers.append({QByteArrayLiteral("Content-Length"), QByteArray::number(share)});
        stream->sendHead(QByteArrayLiteral("POST"), headers);

        qint64 own = 0;
        std::optional<QString> sendFailure;
        try {
            while (own < share && !d->timedOut) {
                const qint64 size = std::min<qint64>(piece.size(), share - own);
                co_await stream->write(piece.constData(), size);
                own += size;
                d->add(size);
            }
        } catch (const TransferError &failure) {
            sendFailure = QString::fromUtf8(failure.what());
        }
        if (d->timedOut)
            co_return;  // the stream's deleter drops the connection
        // A server that refuses the body may answer and close before taking all of it;
        // its answer says more than the broken write.
        if (sendFailure && !stream->hasIncoming())
            throw TransferError(*sendFailure);
        const int status = co_await stream->readStatus();
        if (status >= 400)
            throw TransferError(QCoreApplication::translate("Engine", "HTTP %1").arg(status));
        if (sendFailure)
            throw TransferError(*sendFailure);
        settle.answered = true;
        // The answer's body is read so the exchange ends cleanly; a server that keeps
        // talking is cut off, as nothing more is needed from it.
        qint64 drained = 0;
        while (drained < (1 << 20)) {
            const qint64 n = co_await stream->readBody((1 << 20) - drained);
            if (n == 0)
                break;
            drained += n;
        }
    } catch (const std::exception &failure) {
        d->fail(failure);
    }
}

// The loaded probes of one direction, when the test measures latency.
struct LoadedProbes
{
    LatencyProbe probe;
    std::function<void()> onSent;
    std::unique_ptr<LoadProber> prober;

    void watch(const std::shared_ptr<Direction> &d)
    {
        if (!probe)
            return;
        LoadWatch watch;
        watch.moving = [d] { return d->stopwatch && !d->elapsedMicros && !d->timedOut && !d->clientClosed; };
        // An upload moves data as the peer acknowledges it: the system may take the
        // whole share into its buffers at once and send it for seconds after.
        watch.moved = [d] {
            if (!d->sends)
                return d->moved;
            qint64 acknowledged = d->settled;
            for (const auto &stream : std::as_const(d->client)) {
                if (stream)
                    acknowledged += stream->acknowledgedBody().bytes;
            }
            return acknowledged;
        };
        watch.busiest = [d] {
            std::optional<StreamRound> busiest;
            for (const auto &stream : std::as_const(d->client)) {
                const std::optional<StreamRound> round = stream ? stream->round() : std::nullopt;
                if (round && (!busiest || round->bytesMoved > busiest->bytesMoved))
                    busiest = round;
            }
            return busiest;
        };
        prober = std::make_unique<LoadProber>(probe, std::move(watch), onSent);
    }
    LoadedLatency result(std::optional<double> idleMedianMs) const
    {
        if (!prober)
            return {};
        prober->stop();
        return loadedLatencyOf(prober->samples(), idleMedianMs, prober->streamRttMs());
    }
};

// Starts one stream of the direction with its share of the budget.
using StartStream = std::function<QCoro::Task<>(std::shared_ptr<Direction> d, qint64 share)>;

// Runs the direction's streams side by side, waits for all of them and gives the rate of
// what they moved.
QCoro::Task<std::optional<double>> runStreams(std::shared_ptr<Direction> d, qint64 budgetBytes,
                                              StartStream start)
{
    const qint64 share = SpeedTester::shareOf(budgetBytes);
    std::vector<QCoro::Task<>> streams;
    for (int i = 0; i < SpeedTester::streams; ++i)
        streams.push_back(start(d, share));
    for (auto &stream : streams)
        co_await std::move(stream);
    d->measure();
    // The last stream may have ended inside its socket's signal; closing the client
    // from there would abort that socket within its own emission.
    co_await QCoro::sleepFor(0ms);
    d->closeClient();
    const std::optional<double> rate = SpeedTester::mbps(d->measured, d->elapsedMicros);
    if (!rate && d->firstError)
        throw TransferError(*d->firstError);
    co_return rate;
}

QCoro::Task<std::optional<double>> downloadWith(SpeedEndpoints endpoints, SpeedLimits limits,
                                                qint64 budgetBytes, SpeedTester::ByteCounter count,
                                                std::shared_ptr<LoadedProbes> loaded = nullptr,
                                                std::shared_ptr<SpeedTester::CancelState> cancel = nullptr)
{
    auto d = std::make_shared<Direction>(std::move(count), false);
    if (loaded)
        loaded->watch(d);
    followCancel(cancel, d);

    // The limit breaks off every transfer still running, stalled or not.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [d] {
        d->timedOut = true;
        d->closeClient();
    });
    limit.start(limits.timeLimit);

    const StartStream start = [&endpoints, &limits](std::shared_ptr<Direction> direction, qint64 share) {
        return downloadStream(std::move(direction), endpoints.downUrl, share, endpoints, limits);
    };
    const std::optional<double> rate = co_await runStreams(d, budgetBytes, start);
    co_return rate;
}

QCoro::Task<std::optional<double>> uploadWith(SpeedEndpoints endpoints, SpeedLimits limits,
                                              qint64 budgetBytes, SpeedTester::ByteCounter count,
                                              std::shared_ptr<bool> countedAsSent = nullptr,
                                              std::shared_ptr<LoadedProbes> loaded = nullptr,
                                              std::shared_ptr<SpeedTester::CancelState> cancel = nullptr)
{
    auto d = std::make_shared<Direction>(std::move(count), true);
    if (loaded)
        loaded->watch(d);
    followCancel(cancel, d);

    // At the limit the streams stop taking new pieces. A piece the connection does not
    // take within the grace (a server that stopped reading) would otherwise hold the
    // whole test, and the monitoring paused with it, for good: the client is closed.
    QTimer grace;
    grace.setSingleShot(true);
    QObject::connect(&grace, &QTimer::timeout, [d] { d->closeClient(); });
    QTimer limit;
    limit.setSingleShot(true);
    const auto graceTime = limits.uploadGrace;
    QObject::connect(&limit, &QTimer::timeout, [d, &grace, graceTime] {
        d->timedOut = true;
        // What was acknowledged by now is the measurement; a piece still on its way
        // after the limit counts toward the data used alone.
        d->measure();
        grace.start(graceTime);
    });
    limit.start(limits.timeLimit);

    const QByteArray piece(int(SpeedTester::pieceBytes), '\0');
    const StartStream start = [&piece, &endpoints, &limits](std::shared_ptr<Direction> direction, qint64 share) {
        return uploadStream(std::move(direction), piece, share, endpoints, limits);
    };
    const std::optional<double> rate = co_await runStreams(d, budgetBytes, start);
    if (countedAsSent)
        *countedAsSent = d->countedAsSent;
    co_return rate;
}

QCoro::Task<SpeedResult> runWith(SpeedEndpoints endpoints, SpeedLimits limits, qint64 budgetBytes,
                                 std::function<void(qint64)> onBytes, std::function<void(QString)> onPhase,
                                 std::shared_ptr<SpeedTester::CancelState> cancel)
{
    auto total = std::make_shared<qint64>(0);
    SpeedTester::ByteCounter counter = [total, onBytes](qint64 bytes) {
        *total += bytes;
        if (onBytes)
            onBytes(bytes);
    };

    SpeedResult result;
    SpeedLatency &latency = result.latency;
    const auto probeSent = [&latency, counter] {
        ++latency.probesSent;
        counter(latencyProbeBytes);
    };
    LatencyProbe probe;
    if (endpoints.latencyTarget) {
        probe = [target = *endpoints.latencyTarget](std::chrono::milliseconds limit) {
            return tcpRtt(target, limit);
        };
        const QList<std::optional<double>> idle = co_await idleLatency(probe, idleProbes, 100ms, probeSent);
        const WindowStats idleStats = computeStats(idle);
        latency.idleSent = idleStats.sent;
        latency.idleAnswered = idleStats.answered;
        latency.idleMedianMs = idleStats.medianMs;
        latency.idleJitterMs = idleStats.jitterMs;
        // A target that does not answer on a quiet line gives nothing to add to.
        if (idleStats.answered == 0)
            probe = {};
    }
    const auto downProbes = std::make_shared<LoadedProbes>(LoadedProbes{probe, probeSent, nullptr});
    const auto upProbes = std::make_shared<LoadedProbes>(LoadedProbes{probe, probeSent, nullptr});

    QStringList errors;
    try {
        if (onPhase)
            onPhase(QStringLiteral("download"));
        result.downMbps = co_await downloadWith(endpoints, limits, budgetBytes, counter, downProbes, cancel);
    } catch (const std::exception &failure) {
        errors.append(QCoreApplication::translate("Engine", "download: ") + SpeedTester::shortText(failure));
    } catch (...) {
        errors.append(QCoreApplication::translate("Engine", "download: unknown failure"));
    }
    latency.down = downProbes->result(latency.idleMedianMs);
    try {
        if (cancel->requested)
            throw TransferError(QStringLiteral("cancelled"));
        if (onPhase)
            onPhase(QStringLiteral("upload"));
        const auto countedAsSent = std::make_shared<bool>(false);
        result.upMbps = co_await uploadWith(endpoints, limits, budgetBytes / 2, counter, countedAsSent, upProbes,
                                            cancel);
        result.upCountedAsSent = *countedAsSent;
    } catch (const std::exception &failure) {
        errors.append(QCoreApplication::translate("Engine", "upload: ") + SpeedTester::shortText(failure));
    } catch (...) {
        errors.append(QCoreApplication::translate("Engine", "upload: unknown failure"));
    }
    latency.up = upProbes->result(latency.idleMedianMs);
    gradeLatency(latency);
    result.bytesUsed = *total;
    cancel->stopDirection = nullptr;
    if (cancel->requested)
        errors = QStringList{QStringLiteral("cancelled")};
    if (!errors.isEmpty())
        result.error = errors.join(QStringLiteral("; "));
    result.at = QDateTime::currentDateTime();
    co_return result;
}

} // namespace

SpeedEndpoints SpeedEndpoints::defaults()
{
    SpeedEndpoints endpoints;
    endpoints.downUrl = QUrl(QStringLiteral("https://speed.cloudflare.com/__down"));
    endpoints.upUrl = QUrl(QStringLiteral("https://speed.cloudflare.com/__up"));
    endpoints.referer = QByteArrayLiteral("https://speed.cloudflare.com/");
    endpoints.latencyTarget = primaryTarget();
    return endpoints;
}

SpeedTester::SpeedTester(SpeedEndpoints endpoints, SpeedLimits limits)
    : m_endpoints(std::move(endpoints)), m_limits(limits)
{
}

// The public operations copy the settings into the coroutine, so a tester that goes
// away while a test runs leaves nothing dangling.
QCoro::Task<SpeedResult> SpeedTester::run(qint64 budgetBytes, std::function<void(qint64)> onBytes,
                                          std::function<void(QString)> onPhase)
{
    m_cancel = std::make_shared<CancelState>();
    return runWith(m_endpoints, m_limits, budgetBytes, std::move(onBytes), std::move(onPhase), m_cancel);
}

void SpeedTester::cancel()
{
    if (!m_cancel || m_cancel->requested)
        return;
    m_cancel->requested = true;
    if (m_cancel->stopDirection)
        m_cancel->stopDirection();
}

QCoro::Task<std::optional<double>> SpeedTester::download(qint64 budgetBytes, ByteCounter count)
{
    return downloadWith(m_endpoints, m_limits, budgetBytes, std::move(count));
}

QCoro::Task<std::optional<double>> SpeedTester::upload(qint64 budgetBytes, ByteCounter count)
{
    return uploadWith(m_endpoints, m_limits, budgetBytes, std::move(count));
}

std::optional<double> SpeedTester::mbps(qint64 bytes, std::optional<qint64> elapsedMicros)
{
    if (!elapsedMicros || bytes < minRateBytes || *elapsedMicros <= 0)
        return std::nullopt;
    return double(bytes) * 8.0 / double(*elapsedMicros);
}

QString SpeedTester::shortText(const std::exception &failure)
{
    return shortText(QString::fromUtf8(failure.what()));
}

QString SpeedTester::shortText(const QString &description)
{
    if (description.size() <= maxErrorUnits)
        return description;
    qsizetype cut = maxErrorUnits;
    // Half of a surrogate pair would leave text that is not valid.
    if (description.at(cut - 1).isHighSurrogate())
        --cut;
    return description.left(cut) + QStringLiteral("...");
}

qint64 SpeedTester::shareOf(qint64 budgetBytes)
{
    return std::max<qint64>(budgetBytes / streams, 1);
}
