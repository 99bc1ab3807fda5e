/*
 * Turns a path trace into one checkup finding. checkPath waits for a trace the engine is already
 * running or starts its own, then gives the engine's verdict to pathFinding, which maps it to a
 * status and shortens its texts. The engine is held by a QPointer and tested again after each
 * wait, because it may be destroyed meanwhile.
 */
#include "net/checkup/path_check.h"

#include "net/engine/network_engine.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QTimer>

#include <algorithm>

namespace {

// The verdict's texts name the place first, then add what else was seen; the check keeps
// one sentence of each.
QString firstSentence(const QString &text)
{
    // Looking for the space too keeps dots inside an address from ending the sentence: "Loss at
    // 10.0.0.1. More." gives "Loss at 10.0.0.1."
    const qsizetype end = text.indexOf(QLatin1String(". "));
    return end < 0 ? text : text.left(end + 1);
}

QString lastSentence(const QString &text)
{
    // Trimmed first, so that a space after the last full stop does not count as a break: "Wait.
    // Retry. " gives "Retry."
    const qsizetype start = text.trimmed().lastIndexOf(QLatin1String(". "));
    return start < 0 ? text.trimmed() : text.trimmed().mid(start + 2);
}

QString closing()
{
    return QCoreApplication::translate("Checkup", "The program is closing.");
}

} // namespace

CheckFinding pathFinding(const std::optional<PathVerdict> &verdict)
{
    if (!verdict)
        return couldNotCheck(CheckKind::path, QCoreApplication::translate("Checkup", "This device cannot trace the path."));
    CheckFinding finding{CheckKind::path, CheckStatus::fine, firstSentence(verdict->sentence), {}};
    switch (verdict->finding) {
    case PathVerdict::Finding::clean:
        return finding;
    case PathVerdict::Finding::loss:
        finding.status = CheckStatus::problem;
        break;
    case PathVerdict::Finding::delay:
        finding.status = CheckStatus::worthALook;
        break;
    case PathVerdict::Finding::tooFew:
    case PathVerdict::Finding::noPath:
        finding.status = CheckStatus::couldNotCheck;
        return finding;
    }
    if (!verdict->advice.isEmpty())
        finding.advice = lastSentence(verdict->advice);
    return finding;
}

QCoro::Task<CheckFinding> checkPath(QPointer<NetworkEngine> engine, std::shared_ptr<CheckCounter> counter,
                                    std::chrono::milliseconds traceTime)
{
    if (!engine)
        co_return couldNotCheck(CheckKind::path, closing());
    QDeadlineTimer deadline(traceTime);
    if (engine->pathTracing()) {
        // The diagnosis (or the dialog) traces already: its verdict is as fresh as ours.
        while (engine && engine->pathTracing() && !deadline.hasExpired())
            co_await qCoro(engine.data(), &NetworkEngine::changed,
                           std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime())));
        if (!engine)
            co_return couldNotCheck(CheckKind::path, closing());
        if (engine->pathTracing())
            co_return couldNotCheck(CheckKind::path,
                                    QCoreApplication::translate("Checkup", "Another path trace is still running."));
        co_return pathFinding(engine->pathVerdict());
    }
    // Shared with the timer's lambda, which can still fire after this coroutine has finished.
    const auto stop = std::make_shared<bool>(false);
    QTimer::singleShot(traceTime, engine.data(), [stop] { *stop = true; });
    const std::optional<PathTrace> trace = co_await engine->runPathTrace(stop);
    *stop = true;
    // Must come before the verdict is read: the engine may have gone during the trace.
    if (!engine)
        co_return couldNotCheck(CheckKind::path, closing());
    if (!trace)
        co_return pathFinding(std::nullopt);
    counter->alreadyCounted(trace->bytesSent + trace->bytesReceived, trace->probesSent);
    co_return pathFinding(engine->pathVerdict());
}
