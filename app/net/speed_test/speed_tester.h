#pragma once

#include "core/models/speed_result.h"

#include <QCoroTask>
#include <QUrl>

#include <functional>
#include <optional>

// Where the speed test sends its transfers; the public test host unless a test gives its own.
struct SpeedEndpoints
{
    QUrl downloadUrl;  // GET with "?bytes=N"
    QUrl uploadUrl;    // POST
    QByteArray referer;
    static SpeedEndpoints defaults();
};

// Download and upload with four parallel streams each, under a data budget.
class SpeedTester
{
public:
    explicit SpeedTester(SpeedEndpoints endpoints = SpeedEndpoints::defaults());

    // Never throws; a failed direction is absent and the first failure is in `error`.
    QCoro::Task<SpeedResult> run(qint64 budgetBytes, std::function<void(qint64)> onBytes,
                                 std::function<void(QString)> onPhase);

private:
    SpeedEndpoints m_endpoints;
};
