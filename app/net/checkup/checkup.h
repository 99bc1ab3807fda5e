#pragma once

#include "net/checkup/checkup_finding.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

// What the checks of one checkup have sent, packet by packet, so the program's own
// traffic figures include them. Shared by the checks and kept alive by any of them that
// is still finishing after its time limit.
class CheckCounter
{
public:
    // One packet of `bytes` (headers included) left, or is about to.
    void sent(qint64 bytes)
    {
        m_bytes += bytes;
        ++m_packets;
        if (m_onSent)
            m_onSent(bytes);
    }
    // Packets another part of the program counts in the engine's figures itself: they
    // count here, and are not passed on.
    void alreadyCounted(qint64 bytes, qint64 packets)
    {
        m_bytes += bytes;
        m_packets += packets;
    }
    qint64 bytes() const { return m_bytes; }
    qint64 packets() const { return m_packets; }
    // Called once per packet, after the totals are updated.
    void setOnSent(std::function<void(qint64 bytes)> onSent) { m_onSent = std::move(onSent); }

private:
    qint64 m_bytes = 0;
    qint64 m_packets = 0;
    std::function<void(qint64)> m_onSent;
};

// The bytes of an IPv4 and UDP header around a datagram's payload.
inline constexpr qint64 udpOverheadBytes = 28;

// One check: its kind, its time limit and the task that runs it. The task never sends
// anything before it starts and counts every packet in the counter it is given.
using CheckFn = std::function<QCoro::Task<CheckFinding>(std::shared_ptr<CheckCounter> counter)>;
struct CheckStep
{
    CheckKind kind = CheckKind::link;
    std::chrono::milliseconds limit{10000};
    CheckFn run;
};

// Runs checks one after another, each within its own time limit, and reports each
// finding as it completes. A check past its limit, or one that throws, gives "could not
// check"; a check still running when its limit passes or when the checkup is cancelled
// is no longer waited for (it ends by its own limits, and what it sends still counts).
//
// Nothing is sent before run() is called: whoever starts a checkup in passive mode asks
// the user first.
class Checkup : public QObject
{
    Q_OBJECT
public:
    explicit Checkup(QList<CheckStep> steps, QObject *parent = nullptr);

    // Runs every check in order; completes with the findings of the checks that ran (a
    // cancelled check reads "could not check"; the ones after it are left out). Runs once.
    QCoro::Task<QList<CheckFinding>> run();
    // Stops the checkup: the check that runs now is abandoned, no other starts.
    void cancel();

    bool running() const { return m_running; }
    bool cancelled() const { return m_cancelled; }
    const QList<CheckFinding> &findings() const { return m_findings; }
    std::shared_ptr<CheckCounter> counter() const { return m_counter; }
    qint64 bytesUsed() const { return m_counter->bytes(); }
    qint64 checksSent() const { return m_counter->packets(); }

Q_SIGNALS:
    void checkStarted(CheckKind kind);
    void checkFinished(CheckFinding finding);
    void finished(QString summary);

public:
    // Where a running check leaves its finding (internal to the checkup).
    struct Slot;

private:
    QList<CheckStep> m_steps;
    QList<CheckFinding> m_findings;
    std::shared_ptr<CheckCounter> m_counter = std::make_shared<CheckCounter>();
    std::shared_ptr<Slot> m_current;
    bool m_running = false;
    bool m_started = false;
    bool m_cancelled = false;
};
