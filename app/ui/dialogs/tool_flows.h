#pragma once

#include "services/app_services.h"

#include <QCoroTask>
#include <QString>
#include <QtGlobal>

class QWidget;

// The flows behind the dashboard's tool buttons. Each is given the screen that started
// it (where its dialogs and notices open) and the services. A flow re-checks after every
// wait that the screen still exists and is shown; once it is gone the flow ends quietly
// and opens nothing. None of them reports a result to its caller: each shows what there
// is to show itself. Errors of the engine's tests reach the caller.

// The speed test. On mobile data it first asks whether up to the test's data figure may
// be used; without a yes nothing is measured. A result with an error is told once as
// "Speed test issue: {error}".
QCoro::Task<> runSpeedTestFlow(QWidget *screen, AppServices services);

// The DNS benchmark, then its results dialog; completes when the dialog is closed, or at
// once when a benchmark was already running.
QCoro::Task<> runDnsFlow(QWidget *screen, AppServices services);

// A fresh read of the network, then the diagnostics dialog; completes when it is closed.
QCoro::Task<> showDiagnostics(QWidget *screen, AppServices services);

// The same with the dialog's checkup started at once.
QCoro::Task<> showCheckup(QWidget *screen, AppServices services);

// Whether `screen` is still there and on display: it exists, its window is open and it
// is not hidden behind another page.
bool flowScreenShown(QWidget *screen);

// The most a speed test under `budgetBytes` moves in both directions (download budget
// plus half of it for the upload), in whole MB with a half going upwards: "12" for 8 MB,
// "2" for 1 MB.
QString speedDataFigure(qint64 budgetBytes);

// The mobile-data question's message for a figure and the speed-test host.
QString mobileDataMessage(const QString &figure, const QString &host);

// The host the speed test transfers to.
QString speedTestHost();
