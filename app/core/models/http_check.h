#pragma once

#include <QString>
#include <QUrl>

// Outcome of the HTTP 204 connectivity check: 204 is `ok`, any other status means
// something intercepts the connection, no answer at all is `failed`.
enum class HttpCheck { ok, captivePortal, failed };

// "HttpCheck.{name}"
QString enumText(HttpCheck check);

// The check's outcome with, for a captive portal that redirected it, the address it was
// sent to instead (resolved against the check URL, without user name or password); empty
// otherwise, and for a portal that answered without a redirect.
struct HttpCheckResult
{
    HttpCheckResult(HttpCheck check = HttpCheck::failed, QUrl redirect = QUrl())
        : outcome(check)
        , location(std::move(redirect))
    {
    }
    HttpCheck outcome;
    QUrl location;
    bool operator==(const HttpCheckResult &) const = default;
};

// True for an absolute http or https address with a host: the only addresses the program
// hands to the browser.
bool isWebAddress(const QUrl &url);
