#include "net/probe/http204.h"

#include "net/speed_test/http_stream.h"

#include <QCoroTimer>
#include <QTimer>

#include <memory>

QUrl defaultCheckUrl()
{
    return QUrl(QStringLiteral("http://connectivitycheck.gstatic.com/generate_204"));
}

namespace {

// The check throws the body away, so it takes no more of it than a small sign-in page:
// anyone on the path can answer with a body that never ends, and the status line has
// already given the answer by then.
constexpr qint64 bodyCapBytes = 4 * 1024;

} // namespace

QCoro::Task<HttpCheck> http204(std::optional<QUrl> url, std::chrono::milliseconds timeout)
{
    const HttpCheckResult result = co_await httpCheck(std::move(url), timeout);
    co_return result.outcome;
}

QCoro::Task<HttpCheckResult> httpCheck(std::optional<QUrl> url, std::chrono::milliseconds timeout)
{
    if (timeout.count() < 0)
        timeout = std::chrono::milliseconds(0);
    const QUrl target = url.value_or(defaultCheckUrl());

    // Forced close on every path: the stream resets its connection when it goes, and lets
    // go of this coroutine, so a check dropped halfway is never resumed.
    auto stream = std::make_unique<HttpStream>(target, std::nullopt);
    // Each of the waits after the connection has a limit of its own.
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    HttpStream *raw = stream.get();
    QObject::connect(&limit, &QTimer::timeout, raw, [raw] { raw->abort(); });

    HttpCheckResult result;
    try {
        co_await stream->open(timeout);
        stream->sendHead("GET", {});
        limit.start(timeout);
        const int status = co_await stream->readStatus();
        limit.start(timeout);
        qint64 taken = 0;
        for (;;) {
            const qint64 n = co_await stream->readBody(bodyCapBytes + 1 - taken);
            if (n == 0)
                break;
            taken += n;
            if (taken > bodyCapBytes)
                break;
        }
        result.outcome = status == 204 ? HttpCheck::ok : HttpCheck::captivePortal;
        const QUrl location(QString::fromLatin1(stream->location()));
        // A relative Location is the check server's own path; a name and password in
        // it are never shown or handed on.
        if (result.outcome == HttpCheck::captivePortal && !location.isEmpty())
            result.location = target.resolved(location).adjusted(QUrl::RemoveUserInfo);
    } catch (const TransferError &) {
        result = HttpCheckResult();
    }
    limit.stop();
    // The last read may have completed inside the stream's own signal: it goes from the
    // event loop.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return result;
}
