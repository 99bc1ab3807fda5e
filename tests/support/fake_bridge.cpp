/*
 * Plays the platform bridge from plain members: a test sets what will be answered, and afterwards
 * reads what was asked. Each change first passes through record(), so it is logged and announced
 * before it can wait on a gate. DNS changes then meet in changeDns(), which on success rewrites
 * `info`, so that a later networkInfo() shows the new servers. For DNS changes and flushes an
 * empty optional means success, a string is the failure message, and BridgeError means the program
 * could not be started.
 */
#include "fake_bridge.h"

#include <stdexcept>
#include <utility>

namespace testing_support {

// Members are returned as explicit copies: QCoro 0.8 moves from an lvalue given to
// co_return, which would empty the member after the first read.

QStringList FakeBridge::ops() const
{
    QStringList names;
    for (const BridgeCall &call : calls)
        names << call.op;
    return names;
}

void FakeBridge::record(BridgeCall call)
{
    // Copied first because the call is moved into the list before the witness runs; the witness
    // can therefore already find it in `calls`.
    const QString op = call.op;
    calls << std::move(call);
    if (witness)
        witness(op);
}

QCoro::Task<QString> FakeBridge::dataDir()
{
    co_return QString(dataDirectory);
}

QCoro::Task<NetworkInfo> FakeBridge::networkInfo()
{
    ++infoReads;
    if (witness)
        witness(QStringLiteral("networkInfo"));
    if (!infoGates.isEmpty()) {
        // Taken off the list before waiting, so a second read that arrives meanwhile gets the next
        // gate. The local pointer keeps the gate alive during the wait.
        const std::shared_ptr<Completion> gate = infoGates.takeFirst();
        co_await gate->wait();
    }
    // Checked after the gate, as `info` is read after it: a test can change either while the read
    // is held.
    if (failInfoRead)
        throw std::runtime_error("info read exploded");
    co_return NetworkInfo(info);
}

QCoro::Task<> FakeBridge::startBackgroundNotification()
{
    ++backgroundStarts;
    if (failBackgroundStart)
        throw std::runtime_error("notifier missing");
    co_return;
}

QCoro::Task<> FakeBridge::stopBackgroundNotification()
{
    ++backgroundStops;
    co_return;
}

void FakeBridge::setNetworkChangedHandler(std::function<void()> handler)
{
    networkChanged = std::move(handler);
}

QCoro::Task<std::optional<CounterPair>> FakeBridge::trafficCounters()
{
    ++counterReads;
    if (counters && !trafficSteps.isEmpty()) {
        // The steps add up in the counters. Received steps of 100 and 0, starting from 0, give
        // 100, 100 and 200 on three reads. Absent counters do not advance the index.
        const CounterPair step = trafficSteps.at(m_trafficIndex++ % trafficSteps.size());
        counters->received += step.received;
        counters->sent += step.sent;
    }
    co_return std::optional<CounterPair>(counters);
}

QCoro::Task<std::optional<QString>> FakeBridge::setDns(int interfaceIndex, QStringList servers)
{
    record(BridgeCall{QStringLiteral("setDns"), interfaceIndex, servers});
    co_return co_await changeDns(servers, true);
}

QCoro::Task<std::optional<QString>> FakeBridge::resetDns(int interfaceIndex)
{
    record(BridgeCall{QStringLiteral("resetDns"), interfaceIndex, {}});
    // Success leaves `info` with the automatic servers and staticDns false, which is how a reset
    // differs from setDns with the same list.
    co_return co_await changeDns(QStringList(automaticDns), false);
}

QCoro::Task<std::optional<QString>> FakeBridge::dnsChangeNote(int interfaceIndex)
{
    notesAsked << interfaceIndex;
    co_return std::optional<QString>(changeNote);
}

QCoro::Task<std::optional<QString>> FakeBridge::dnsChangeBlocker(int)
{
    co_return std::optional<QString>(changeBlocker);
}

QCoro::Task<std::optional<QString>> FakeBridge::changeDns(QStringList servers, bool manual)
{
    // The exchange empties the member before the wait, so a second change arriving while this one
    // is held passes straight through. The outcome is read after the gate opens and may still be
    // altered until then.
    if (auto gate = std::exchange(changeGate, nullptr))
        co_await gate->wait();
    switch (dnsOutcome) {
    case BridgeOutcome::success:
        info.staticDns = manual;
        info.dnsServers = servers;
        co_return std::nullopt;
    case BridgeOutcome::declined:
        co_return QStringLiteral("Administrator permission was declined.");
    case BridgeOutcome::failed:
    case BridgeOutcome::noCache:
        co_return QString(dnsError);
    case BridgeOutcome::cannotStart:
        throw BridgeError("pkexec could not be started");
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> FakeBridge::flushDns()
{
    record(BridgeCall{QStringLiteral("flushDns"), 0, {}});
    if (auto gate = std::exchange(changeGate, nullptr))
        co_await gate->wait();
    switch (flushOutcome) {
    case BridgeOutcome::success:
        co_return std::nullopt;
    // A flush has no separate answer for a declined prompt, so both outcomes give flushError.
    case BridgeOutcome::declined:
    case BridgeOutcome::failed:
        co_return QString(flushError);
    case BridgeOutcome::cannotStart:
        throw BridgeError("ipconfig could not be started");
    case BridgeOutcome::noCache:
        co_return noDnsCacheMessage();
    }
    co_return std::nullopt;
}

QCoro::Task<> FakeBridge::openNetworkSettings()
{
    record(BridgeCall{QStringLiteral("openNetworkSettings"), 0, {}});
    // Any outcome other than cannotStart completes normally, as this call has no message to
    // return.
    if (settingsOutcome == BridgeOutcome::cannotStart)
        throw BridgeError("no network settings tool could be started");
    co_return;
}

} // namespace testing_support
