#pragma once

#include "core/history/history_summary.h"

#include <QList>
#include <QString>
#include <QStringList>

// The summary lines of a range as the page and the report show them:
// uptime, outages, worst hour, median latency and loss, speed tests against the best.
QStringList summaryLines(const HistorySummary &summary, HistoryRange range);
// "Networks: Home-5G (Wi-Fi), Office (Ethernet)." for the networks seen, each once, in
// the order first seen; empty when none was recorded.
QString networksLine(const QList<NetworkRecord> &networks);
// One line of the list of outages and unstable periods (local time).
QString periodLine(const HistoryPeriod &period);
// The latest `tests` DNS tests of a range, newest first, one line each (local time): each
// resolver's median or how often it failed.
QStringList dnsTestLines(const QList<DnsTestRecord> &results, int tests);
// The latest `tests` speed tests of a range that measured latency under load, newest
// first, one line each (local time).
QStringList speedLatencyLines(const QList<SpeedRecord> &speeds, int tests);
