#pragma once

#include "core/models/ping_result.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// Runs the system ping (no shell) against an IP literal; absent when the host is not an
// IP literal or ping cannot be run here.
QCoro::Task<std::optional<PingResult>> systemPing(QString host, int count = 5);

// The reply times of a ping report (Windows and iputils forms).
QList<double> parsePingTimes(const QString &output);
