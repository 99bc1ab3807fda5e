#pragma once
// The platform bridge every test, benchmark and scene runs over instead of the operating
// system: it answers reads from its members, records every change asked of it, answers
// changes with a chosen outcome, and can hold a read or a change until the test lets it
// go. Nothing here touches the machine.

#include "core/tasks/completion.h"
#include "platform/bridge/platform_bridge.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace testing_support {

// How a change (DNS, cache flush, opening the settings) answers.
enum class BridgeOutcome {
    success,
    // The user declined the elevation prompt (a DNS change only).
    declined,
    // The program ran and failed.
    failed,
    // The program could not be started: the change throws BridgeError.
    cannotStart,
    // The system keeps no DNS cache: a flush answers noDnsCacheMessage(); a DNS change
    // answers as failed.
    noCache,
};

// One change asked of the bridge.
struct BridgeCall
{
    // "setDns", "resetDns", "flushDns" or "openNetworkSettings"
    QString op;
    int index = 0;
    QStringList servers;
    bool operator==(const BridgeCall &) const = default;
};

class FakeBridge : public PlatformBridge
{
public:
    // --- Reads
    NetworkInfo info = unknownInfo();
    QString dataDirectory = QStringLiteral("/nonexistent");
    // Absent: the counters cannot be read.
    std::optional<CounterPair> counters = CounterPair{0, 0};
    // Bytes added to the counters before each read, cycling through the list; empty
    // leaves them as they are.
    QList<CounterPair> trafficSteps;
    // Each network read takes the first gate, if any, and answers once it is completed.
    QList<std::shared_ptr<Completion>> infoGates;
    bool failInfoRead = false;
    bool failBackgroundStart = false;

    int infoReads = 0;
    int counterReads = 0;
    int backgroundStarts = 0;
    int backgroundStops = 0;

    // The owner's handler for reported network changes, empty while none is set; a test
    // calls it to play the system reporting a change.
    std::function<void()> networkChanged;

    // What dnsChangeBlocker answers.
    std::optional<QString> changeBlocker;
    // What dnsChangeNote answers, and the interfaces it was asked about.
    std::optional<QString> changeNote;
    QList<int> notesAsked;

    // Called with "networkInfo" as each network read arrives and with the operation as
    // each change arrives (already in `calls`), so a test can see what else had happened
    // at that moment.
    std::function<void(const QString &call)> witness;

    // --- Changes
    QList<BridgeCall> calls;
    BridgeOutcome dnsOutcome = BridgeOutcome::success;
    BridgeOutcome flushOutcome = BridgeOutcome::success;
    BridgeOutcome settingsOutcome = BridgeOutcome::success;
    // When set, the next DNS change or cache flush waits for it (used once).
    std::shared_ptr<Completion> changeGate;
    // The messages of a failed flush and of a failed DNS change.
    QString flushError = QStringLiteral("ipconfig /flushdns failed (exit 1)");
    QString dnsError = QStringLiteral("Command failed (exit 1).");
    // What automatic DNS gives the adapter after a successful reset.
    QStringList automaticDns{QStringLiteral("192.168.1.1")};

    // The operations of `calls`, oldest first.
    QStringList ops() const;

    QCoro::Task<QString> dataDir() override;
    QCoro::Task<NetworkInfo> networkInfo() override;
    QCoro::Task<> startBackgroundNotification() override;
    QCoro::Task<> stopBackgroundNotification() override;
    void setNetworkChangedHandler(std::function<void()> handler) override;
    QCoro::Task<std::optional<CounterPair>> trafficCounters() override;
    // A successful change shows in `info` as the system would then report the adapter.
    QCoro::Task<std::optional<QString>> setDns(int interfaceIndex, QStringList servers) override;
    QCoro::Task<std::optional<QString>> resetDns(int interfaceIndex) override;
    QCoro::Task<std::optional<QString>> dnsChangeNote(int interfaceIndex) override;
    QCoro::Task<std::optional<QString>> dnsChangeBlocker(int interfaceIndex) override;
    QCoro::Task<std::optional<QString>> flushDns() override;
    QCoro::Task<> openNetworkSettings() override;

private:
    void record(BridgeCall call);
    QCoro::Task<std::optional<QString>> changeDns(QStringList servers, bool manual);
    int m_trafficIndex = 0;
};

} // namespace testing_support

// Declared before any test table uses them (GCC rejects a later declaration at -O1 and up).
Q_DECLARE_METATYPE(testing_support::BridgeOutcome)
Q_DECLARE_METATYPE(testing_support::BridgeCall)
