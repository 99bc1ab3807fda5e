#include "net/probe/http204.h"

// Placeholder until the real check lands.
QUrl defaultCheckUrl() { return QUrl(QStringLiteral("http://connectivitycheck.gstatic.com/generate_204")); }
QCoro::Task<HttpCheck> http204(std::optional<QUrl>, std::chrono::milliseconds) { co_return HttpCheck::failed; }
