#include "net/dns/dns_query.h"

// Placeholder until the real query lands.
QByteArray buildDnsQuery(int, const QString &) { return {}; }
bool isDnsResponse(const QByteArray &, int) { return false; }
QCoro::Task<std::optional<double>> dnsQueryMs(QString, QString, std::chrono::milliseconds, quint16) { co_return std::nullopt; }
