#pragma once

#include "core/models/http_check.h"

#include <QCoroTask>
#include <QUrl>

#include <chrono>
#include <optional>

// The public plain-HTTP endpoint that answers with 204 and an empty body.
QUrl defaultCheckUrl();

// GET the check URL without following redirects: 204 is ok, any other status a captive
// portal, no answer within the limits failed. At most a few kilobytes of the body are
// read; a longer body is cut off and the status decides. Never throws.
QCoro::Task<HttpCheck> http204(std::optional<QUrl> url = std::nullopt,
                               std::chrono::milliseconds timeout = std::chrono::seconds(4));
// The same check, with the address a portal redirected it to.
QCoro::Task<HttpCheckResult> httpCheck(std::optional<QUrl> url = std::nullopt,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(4));
