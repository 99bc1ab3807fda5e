#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

// A minimal DNS A query for `name` (RFC 1035 wire format, recursion desired).
QByteArray buildDnsQuery(int identifier, const QString &name);

// True when the datagram answers the query with that identifier.
bool isDnsResponse(const QByteArray &data, int identifier);

// Sends one query straight to the resolver over UDP and times the answer; absent when no
// answer came within the limit. Never throws. `port` is 53 except in tests.
QCoro::Task<std::optional<double>> dnsQueryMs(QString server, QString name,
                                              std::chrono::milliseconds timeout = std::chrono::seconds(2),
                                              quint16 port = 53);
