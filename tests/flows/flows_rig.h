#pragma once
// The real services over test parts: an engine whose probes, benchmark and speed test
// answer as a test says (each can be held at a gate), the fake bridge (it records every
// DNS change and answers with a chosen outcome), the real settings store in a temporary
// folder, and a shown window to start flows from.

#include "services/app_services.h"
#include "core/models/settings_store.h"
#include "net/engine/network_engine.h"
#include "core/tasks/completion.h"
#include "net/engine/time_source.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/toast.h"
#include "ui/widgets/fonts.h"

#include "coro_wait.h"
#include "fake_bridge.h"
#include "sample_networks.h"
#include "shown_widget.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace flows_testing {

using namespace std::chrono_literals;
using testing_support::BridgeCall;
using testing_support::BridgeOutcome;
using testing_support::FakeBridge;

struct FlowRig
{
    QTemporaryDir dir;
    FakeBridge bridge;
    std::unique_ptr<SettingsStore> store;
    AppLog log;
    std::shared_ptr<SimulatedTimeSource> time = std::make_shared<SimulatedTimeSource>();
    std::unique_ptr<NetworkEngine> engine;
    // The window flows start from.
    std::unique_ptr<QWidget> screen;

    // The benchmark's answer and an optional gate it waits at (used once).
    QList<DnsResult> benchmarkResults;
    std::shared_ptr<Completion> benchmarkGate;
    int benchmarks = 0;
    // The speed test's answer, the budgets it was given and its gate (used once).
    SpeedResult speedResult;
    std::shared_ptr<Completion> speedGate;
    // The benchmark's control, as the program's has one; the gate it waits on.
    std::shared_ptr<DnsBenchmarkControl> dnsControl = std::make_shared<DnsBenchmarkControl>();
    std::weak_ptr<Completion> benchmarkWaiting;
    // What the running speed test reports its bytes to; a cancel opens its gate.
    std::function<void(qint64)> speedOnBytes;
    std::weak_ptr<Completion> speedWaiting;
    int speedCancels = 0;
    QList<qint64> speedBudgets;
    // The phase the speed test announces first; none when empty.
    QString firstPhase = QStringLiteral("download");

    explicit FlowRig(Settings settings = Settings(), NetworkInfo info = samples::routerWifi())
    {
        bridge.info = info;
        store = std::make_unique<SettingsStore>(dir.path());
        log.setConsoleWriter([](const QByteArray &) {});
        engine = std::make_unique<NetworkEngine>(&bridge, &log, std::move(settings), wiring());
        testing_support::awaitVoid(engine->refreshInfo(), 2s);
        screen = std::make_unique<QWidget>();
        screen->setPalette(QApplication::palette());
        screen->resize(900, 700);
        screen->show();
        toasts::clear();
    }

    ~FlowRig()
    {
        // A question or dialog a failed test left open must not outlive the services.
        QList<QPointer<QDialog>> open;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *d = qobject_cast<QDialog *>(w))
                open << d;
        for (const QPointer<QDialog> &d : open)
            delete d.data();
        toasts::clear();
    }

    AppServices services() { return AppServices{&bridge, store.get(), &log, engine.get()}; }

    EngineWiring wiring()
    {
        EngineWiring w;
        w.tcpProbe = [](ProbeTarget, std::chrono::milliseconds) -> QCoro::Task<std::optional<double>> {
            co_return std::optional<double>(20.0);
        };
        w.targets = {ProbeTarget{QStringLiteral("127.0.0.1"), 443}};
        w.httpProbe = []() -> QCoro::Task<HttpCheckResult> { co_return HttpCheck::ok; };
        w.ping = [](QString, int) -> QCoro::Task<std::optional<PingResult>> {
            co_return std::optional<PingResult>();
        };
        w.dnsLookup = [](QString, QString) -> QCoro::Task<std::optional<double>> {
            co_return std::optional<double>(10.0);
        };
        w.dnsBenchmark = [this](QStringList) { return benchmark(); };
        w.dnsControl = dnsControl;
        w.speedTest = [this](qint64 budget, std::function<void(qint64)> onBytes, std::function<void(QString)> onPhase) {
            return speed(budget, std::move(onBytes), std::move(onPhase));
        };
        w.cancelSpeedTest = [this] {
            ++speedCancels;
            if (const std::shared_ptr<Completion> gate = speedWaiting.lock())
                gate->complete();
        };
        w.time = time;
        return w;
    }

    QCoro::Task<QList<DnsResult>> benchmark()
    {
        ++benchmarks;
        // One of the resolvers is done before the gate; a cancel opens the gate.
        if (dnsControl->onProgress)
            dnsControl->onProgress(1, int(benchmarkResults.size()) + 1);
        if (auto g = std::exchange(benchmarkGate, nullptr)) {
            benchmarkWaiting = g;
            co_await g->wait();
        }
        co_return QList<DnsResult>(benchmarkResults);
    }

    QCoro::Task<SpeedResult> speed(qint64 budget, std::function<void(qint64)> onBytes,
                                   std::function<void(QString)> onPhase)
    {
        speedBudgets << budget;
        speedOnBytes = onBytes;
        if (!firstPhase.isEmpty())
            onPhase(firstPhase);
        if (auto g = std::exchange(speedGate, nullptr)) {
            speedWaiting = g;
            co_await g->wait();
        }
        if (speedCancels > 0)
            co_return SpeedResult{std::nullopt, std::nullopt, 0, QStringLiteral("cancelled"), QDateTime()};
        co_return SpeedResult(speedResult);
    }

    // The settings file as JSON, or an empty object when there is none.
    QJsonObject fileSettings() const
    {
        QFile f(store->file());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    bool hasEntry(const QString &message, LogLevel level) const
    {
        for (const LogEntry &e : log.entries())
            if (e.message == message && e.level == level)
                return true;
        return false;
    }
    int entriesContaining(const QString &text) const
    {
        int n = 0;
        for (const LogEntry &e : log.entries())
            n += e.message.contains(text) ? 1 : 0;
        return n;
    }
};

// The first shown dialog (or other widget) of type T, waiting up to `limit` for it.
template <typename T>
T *waitForWindow(std::chrono::milliseconds limit = 2s)
{
    return waitForShown<T>(nullptr, limit);
}

// Every shown widget of type T now.
template <typename T>
QList<T *> shownWindows()
{
    QList<T *> found;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            found << t;
    return found;
}

// Answers the open question with its confirming button or "Cancel" and returns it (its
// texts stay readable until control returns to the event loop).
inline QString answerQuestion(bool yes, QString *title = nullptr)
{
    ConfirmDialog *q = waitForWindow<ConfirmDialog>();
    if (!q)
        return QStringLiteral("<no question>");
    const QString message = q->message();
    if (title)
        *title = q->windowTitle();
    QTest::mouseClick(yes ? q->okButton() : q->cancelButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    return message;
}

} // namespace flows_testing
