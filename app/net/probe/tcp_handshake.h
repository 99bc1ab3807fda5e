#pragma once

#include <QCoroTask>
#include <QElapsedTimer>
#include <QHostAddress>

#include <chrono>
#include <optional>

// The platform's timed TCP handshake behind tcpRtt: milliseconds from the start of the
// connect until the connection is up, absent on refusal, error or when the limit passes.
// The address is valid and the limit not negative (tcpRtt checks both).
QCoro::Task<std::optional<double>> timedHandshake(QHostAddress address, quint16 port,
                                                  std::chrono::milliseconds timeout);

// Whole microseconds, as the probe promises microsecond resolution and no more.
inline double elapsedMs(const QElapsedTimer &stopwatch)
{
    return double(stopwatch.nsecsElapsed() / 1000) / 1000.0;
}
