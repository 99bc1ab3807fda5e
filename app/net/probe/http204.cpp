#include "net/probe/http204.h"

#include "core/tasks/wakeup.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

QUrl defaultCheckUrl()
{
    return QUrl(QStringLiteral("http://connectivitycheck.gstatic.com/generate_204"));
}

namespace {

// The three waits of one check, in order; each has its own time limit.
enum class Stage { opening, awaitingHeaders, readingBody, done };

// Transport failures: no connection, a reset or cut, a time-out, TLS or proxy trouble.
// Qt also reports many HTTP statuses as errors (400 and 418 even as protocol errors), and
// 407 as a proxy error; those are answers, and the status code decides.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code >= 1 && code < 100)
        || (code > 100 && code < 200 && error != QNetworkReply::ProxyAuthenticationRequiredError);
}

} // namespace

QCoro::Task<HttpCheck> http204(std::optional<QUrl> url, std::chrono::milliseconds timeout)
{
    if (timeout.count() < 0)
        timeout = std::chrono::milliseconds(0);
    const QUrl target = url.value_or(defaultCheckUrl());

    auto client = std::make_unique<QNetworkAccessManager>();
    client->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    client->setTransferTimeout(0);
    QNetworkRequest request(target);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    std::unique_ptr<QNetworkReply> reply(client->get(request));
    Stage stage = Stage::opening;
    Wakeup advanced;
    const auto advanceTo = [&stage, &advanced](Stage next) {
        if (next > stage) {
            stage = next;
            advanced.wake();
        }
    };
    QNetworkReply *raw = reply.get();
    QObject::connect(raw, &QNetworkReply::requestSent, raw, [&] { advanceTo(Stage::awaitingHeaders); });
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [&] { advanceTo(Stage::readingBody); });
    // The body only proves the server answered; it is discarded as it comes.
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw] { raw->skip(raw->bytesAvailable()); });
    QObject::connect(raw, &QNetworkReply::finished, raw, [&] { advanceTo(Stage::done); });

    bool inTime = true;
    while (stage != Stage::done && inTime)
        inTime = co_await advanced.wait(timeout);

    HttpCheck result = HttpCheck::failed;
    if (inTime && stage == Stage::done && !isTransportFailure(reply->error())) {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid())
            result = status.toInt() == 204 ? HttpCheck::ok : HttpCheck::captivePortal;
    }

    // Forced close: open connections are dropped with the client, not drained.
    QObject::disconnect(raw, nullptr, nullptr, nullptr);
    if (reply->isRunning())
        reply->abort();
    reply.reset();
    client.reset();
    co_return result;
}
