/*
 * Runs the speed test, the DNS test and the diagnostics as coroutines started from a screen, each
 * going from the engine's work to a dialog or notice over that screen. The screen may be hidden or
 * deleted during a wait, so each flow keeps it in a QPointer and checks it again before showing
 * something.
 */
#include "ui/dialogs/tool_flows.h"

#include "net/speed_test/speed_tester.h"
#include <QCoreApplication>
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/modal.h"
#include "ui/dialogs/diagnostics_dialog.h"
#include "ui/dialogs/dns_results_dialog.h"
#include "ui/dialogs/toast.h"
#include "ui/widgets/formatters.h"

#include <QPointer>
#include <QWidget>

// Null gives false before isVisible() is reached. The temporary QPointer cannot notice an earlier
// deletion, so a caller that has waited must pass the pointer from its own guard, which is null by
// then.
bool flowScreenShown(QWidget *screen)
{
    // A dashboard covered by another page still has an open window; isVisible() also
    // knows that the page stack has hidden it.
    return screenStillShown(QPointer<QWidget>(screen)) && screen->isVisible();
}

QString speedDataFigure(qint64 budgetBytes)
{
    // Bytes become units of 1048576 and are raised by half: a budget of 10485760 gives 10 * 1.5 =
    // 15.
    return fixedText(double(budgetBytes) / 1048576.0 * 1.5, 0);
}

QString mobileDataMessage(const QString &figure, const QString &host)
{
    // Both values go in with one arg() call, so a percent sign inside the first is not taken for a
    // placeholder by the second.
    return QCoreApplication::translate("Dialogs", "You are on a metered connection. The speed test downloads and uploads up to %1 MB of test data "
                                                   "from %2 (limit adjustable in Settings).")
        .arg(figure, host);
}

QString speedTestHost()
{
    return SpeedEndpoints::defaults().downUrl.host();
}

QCoro::Task<> runSpeedTestFlow(QWidget *screen, AppServices services)
{
    const QPointer<QWidget> guard(screen);
    NetworkEngine *engine = services.engine;
    const QString figure = speedDataFigure(engine->speedBudgetBytes());
    if (isMetered(engine->info())) {
        if (!flowScreenShown(guard))
            co_return;
        const QString title = engine->info().type == QLatin1String("cellular") ? QCoreApplication::translate("Dialogs", "Use mobile data?")
                                                                                : QCoreApplication::translate("Dialogs", "Use metered connection?");
        const bool go = co_await confirm(guard, title,
                                         mobileDataMessage(figure, speedTestHost()), QCoreApplication::translate("Dialogs", "Continue"));
        // After the answer the screen only has to exist: the test starts even if its page was
        // hidden meanwhile.
        if (!go || !guard)
            co_return;
    }
    const std::optional<SpeedResult> result = co_await engine->runSpeedTest();
    // Only a result carrying an error is told here; an absent result or a success ends the flow
    // silently.
    if (!result || !result->error || !flowScreenShown(guard))
        co_return;
    toast(guard, QCoreApplication::translate("Dialogs", "Speed test issue: ") + *result->error);
}

QCoro::Task<> runDnsFlow(QWidget *screen, AppServices services)
{
    const QPointer<QWidget> guard(screen);
    const std::optional<QList<DnsResult>> results = co_await services.engine->runDnsTest();
    if (!results || !flowScreenShown(guard))
        co_return;
    co_await showDnsResultsDialog(guard, services, *results);
}

namespace {

QCoro::Task<> openDiagnostics(QWidget *screen, AppServices services, bool startCheckup)
{
    const QPointer<QWidget> guard(screen);
    co_await services.engine->refreshInfo();
    if (!flowScreenShown(guard))
        co_return;
    co_await showDiagnosticsDialog(guard, services, startCheckup);
}

} // namespace

QCoro::Task<> showDiagnostics(QWidget *screen, AppServices services)
{
    co_await openDiagnostics(screen, services, false);
}

QCoro::Task<> showCheckup(QWidget *screen, AppServices services)
{
    co_await openDiagnostics(screen, services, true);
}
