#pragma once

#include <QString>

// Outcome of the HTTP 204 connectivity check: 204 is `ok`, any other status means
// something intercepts the connection, no answer at all is `failed`.
enum class HttpCheck { ok, captivePortal, failed };

// "HttpCheck.{name}"
QString enumText(HttpCheck check);
