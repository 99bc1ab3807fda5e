#pragma once

#include "core/models/ping_result.h"
#include "net/probe/icmp_echo.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// Pings an IP literal through the system's echo API where it has one (Windows), else runs
// the system ping (no shell, an argument list) against it, `count` echo
// requests with a one-second wait each. Absent when the host is not an IP literal, the
// count is below one, ping cannot be run here, a reply time is not a number, or ping
// hangs far beyond the time its requests can take. `program` is the ping to start by its
// full path; empty means pingProgram(). Never throws.
QCoro::Task<std::optional<PingResult>> systemPing(QString host, int count = 5, QString program = {});

// systemPing through the given echo API (null: the ping program alone), sending one request
// every `pace`; the ping program (`program`, or pingProgram() when empty) runs when the
// API turns out unusable.
QCoro::Task<std::optional<PingResult>> systemPingWith(std::unique_ptr<EchoApi> api, QString host, int count,
                                                      std::chrono::milliseconds pace, QString program = {});

// The reply times of a ping report, in the order printed (Windows "time=12ms",
// "time<1ms"; iputils "time=0.045 ms"); empty when there are none. A reply time that
// is not a number clears the list and sets *ok to false. With the number of `requests`
// sent (negative: unknown), a reply to a request that was not sent (iputils names it:
// "icmp_seq=N") or to one already answered is left out, and no more than `requests`
// replies are kept. A reply time above a minute is left out.
QList<double> parsePingTimes(const QString &output, bool *ok = nullptr, int requests = -1);

// The program (a full path found in the system's own folders, never through PATH; empty
// when there is none) and exact argument list systemPing starts on this platform, and
// how its report is decoded (the console's code page on Windows).
QString pingProgram();
QStringList pingArguments(const QString &address, int count);
QString decodePingReport(const QByteArray &report);
