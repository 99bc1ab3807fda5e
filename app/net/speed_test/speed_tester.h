#pragma once

#include "core/models/speed_result.h"

#include <QCoroTask>
#include <QSslConfiguration>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

// Where the speed test sends its transfers; the public test host unless a test gives its own.
struct SpeedEndpoints
{
    QUrl downUrl; // GET with "?bytes=N"
    QUrl upUrl;   // POST
    QByteArray referer;
    // Trust for https hosts; absent means the system's trust store. Verification is
    // never switched off: a test that runs its own server names its own CA here.
    std::optional<QSslConfiguration> tls;
    static SpeedEndpoints defaults();
};

// How long each direction may take. The defaults are the product's; tests shorten them.
struct SpeedLimits
{
    std::chrono::milliseconds timeLimit{10'000};     // per direction, counted from its start
    std::chrono::milliseconds connectTimeout{6'000}; // per connection, TLS handshake included
    // After the time limit an upload piece that is still being handed to the connection
    // gets this long before the connection is closed under it.
    std::chrono::milliseconds uploadGrace{1'000};
};

// Download and upload with four parallel streams each, under a data budget.
//
// Each direction opens one connection per stream and ends after its time limit at the
// latest, whatever the peer does. Downloaded bodies are thrown away as they arrive and
// upload bodies come from one shared 64 KiB buffer, so memory stays small at any budget.
class SpeedTester
{
public:
    using ByteCounter = std::function<void(qint64)>;

    static constexpr int streams = 4;
    static constexpr qint64 pieceBytes = 65536;
    // Fewer bytes than this give no rate: too little to time.
    static constexpr qint64 minRateBytes = 204800;
    static constexpr int maxErrorUnits = 120;

    explicit SpeedTester(SpeedEndpoints endpoints = SpeedEndpoints::defaults(), SpeedLimits limits = {});

    // Stops a running test at once: every connection is closed, the upload is not begun,
    // and run() completes with error "cancelled". No effect when none runs.
    void cancel();

    // Never throws; a failed direction is absent and the first failure is in `error`.
    // The upload gets half the budget. onBytes hears every count moved, onPhase the name
    // of each direction ("download", "upload") as it starts.
    QCoro::Task<SpeedResult> run(qint64 budgetBytes, std::function<void(qint64)> onBytes,
                                 std::function<void(QString)> onPhase);

    // Rate in Mbit/s of what came in, absent when too little came. Throws the first
    // stream failure only when there is no rate; failures caused by the time limit are
    // never reported.
    QCoro::Task<std::optional<double>> download(qint64 budgetBytes, ByteCounter count);
    // The same for what went out.
    QCoro::Task<std::optional<double>> upload(qint64 budgetBytes, ByteCounter count);

    // bytes × 8 / elapsed microseconds; absent without a stopwatch reading, below
    // minRateBytes, or at 0 µs.
    static std::optional<double> mbps(qint64 bytes, std::optional<qint64> elapsedMicros);

    // A failure's description, cut to 120 UTF-16 units followed by "..." when longer.
    // (The name `short` is a C++ keyword.)
    static QString shortText(const std::exception &failure);
    static QString shortText(const QString &description);

    // Each stream's share of a budget: a quarter, at least 1 byte.
    static qint64 shareOf(qint64 budgetBytes);

    // What cancel() reaches: the directions of the running test.
    struct CancelState;

private:
    SpeedEndpoints m_endpoints;
    SpeedLimits m_limits;
    std::shared_ptr<CancelState> m_cancel;
};
