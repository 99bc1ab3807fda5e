// The program as a user starts it, for the namespace lab: the module's own start-up
// (createRootView, the code behind pelinorCreateView) in a window like the host's,
// offscreen, with the engine's checks pointed at the lab's router instead of the public
// endpoints. Nothing it can be asked to do reaches a public address: the DNS test times
// only the current (lab) resolver and the speed test is not wired.
//
//   outage_lab_host ROUTER_ADDRESS FIRST_TARGET_PORT CHECK_PORT
//   outage_lab_host --scripted    no lab: the checks answer from a script, and sending
//                                 nothing anywhere (for the desktop on Xvfb)
//
// outage_lab_test drives it through its standard streams, one line each way:
//   in:  "start"              press START BOOST
//        "history PNG PDF"    open the History page from the header, draw the window
//                             to PNG (and the whole page to PNG-page.png), save the
//                             report to PDF through the page's own Save report button
//                             and file dialog
//        "lose"               (scripted) from now on every second check goes unanswered
//        "close"              close the window as its close button does
//   out: "ready"              the window is shown
//        "hidden", "shown"    the window went into the tray on close (monitoring goes
//                             on there), and came back from it
//        "state FROM TO MS REASON"   each state change (MS: milliseconds since the epoch)
//        "step STATE SAMPLE"  each monitoring step (SAMPLE "none" without an answer)
//        "diagnosis JSON"     each diagnosis: at (ms), router, dns, beyond (the home network)
//        "history JSON"       what the History page shows, and whether the report was saved
// The program ends when its window closes (exit 0, as the host does) or when its input
// does (exit 3: the test that drove it is gone).
#include "shell/corvane_app.h"
#include "shell/lab_wiring.h"
#include "shell/module_entry.h"
#include "shell/root_view.h"
#include "net/engine/network_engine.h"
#include "net/probe/http204.h"
#include "ui/dashboard/dashboard.h"
#include "ui/dashboard/header.h"
#include "ui/history/history_page.h"
#include "ui/widgets/text_list.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QDeadlineTimer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

#include <unistd.h>

namespace {

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// The scripted checks: the handshake to the first target answers in about 20 ms, and
// once `losing` is set every second one goes unanswered (the fallbacks always answer,
// so the link stays up but lossy); the HTTP check always passes.
struct CheckScript
{
    bool losing = false;
    int primaryChecks = 0;
};

CheckScript &checkScript()
{
    static CheckScript script;
    return script;
}

constexpr quint16 kScriptedFirstPort = 9;

QCoro::Task<std::optional<double>> scriptedHandshake(ProbeTarget target, std::chrono::milliseconds)
{
    CheckScript &script = checkScript();
    if (target.port != kScriptedFirstPort)
        co_return 21.0;
    ++script.primaryChecks;
    if (script.losing && script.primaryChecks % 2 == 0)
        co_return std::nullopt;
    co_return 20.0 + script.primaryChecks % 3;
}

QCoro::Task<HttpCheckResult> scriptedHttpCheck()
{
    co_return HttpCheck::ok;
}

QCoro::Task<std::optional<PingResult>> scriptedPing(QString, int count)
{
    co_return PingResult{count, QList<double>(count, 1.0)};
}

QCoro::Task<std::optional<double>> scriptedLookup(QString, QString)
{
    co_return 5.0;
}

EngineWiring scriptedWiring()
{
    EngineWiring wiring = labWiring(QStringLiteral("127.0.0.1"), kScriptedFirstPort, 9);
    wiring.tcpProbe = scriptedHandshake;
    wiring.httpProbe = scriptedHttpCheck;
    wiring.ping = scriptedPing;
    wiring.dnsLookup = scriptedLookup;
    wiring.dnsLookup6 = scriptedLookup;
    return wiring;
}

// The host's window: hidden until the view's first frame, and closing it tears the view
// down (monitoring stops, the history is written) before the event loop ends, unless the
// view keeps running in the tray: then, as the host does, it only hides, and it shows
// again when the view asks.
class LabWindow : public QWidget
{
public:
    explicit LabWindow(QWidget *view)
        : m_view(view)
    {
        setWindowTitle(QStringLiteral("Pelinor"));
        setGeometry(10, 10, 1280, 720);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        if (auto *root = qobject_cast<RootView *>(view)) {
            QObject::connect(root, &RootView::windowRequested, this, [this] {
                if (isVisible())
                    return;
                show();
                say(QStringLiteral("shown"));
            });
        }
    }
    ~LabWindow() override { delete m_view.data(); }

    CorvaneApp *app() const { return m_view ? m_view->findChild<CorvaneApp *>() : nullptr; }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (m_view && m_view->property("keepsRunningWhenClosed").toBool()) {
            event->ignore();
            hide();
            say(QStringLiteral("hidden"));
            return;
        }
        event->accept();
        if (m_view)
            m_view->deleteLater();
        QCoreApplication::quit();
    }

private:
    QPointer<QWidget> m_view;
};

template <typename Widget>
Widget *byAccessibleName(QWidget *root, const QString &name)
{
    const QList<Widget *> found = root->findChildren<Widget *>();
    for (Widget *widget : found) {
        if (widget->accessibleName() == name)
            return widget;
    }
    return nullptr;
}

// Lays out what arrived after a page was shown: each nested layout grows a turn later.
void settleLayouts()
{
    for (int pass = 0; pass < 10; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

void followEngine(const NetworkEngine *engine)
{
    QObject::connect(engine, &NetworkEngine::stateChanged, [](const StateChangeRecord &change) {
        say(QStringLiteral("state %1 %2 %3 %4")
                .arg(label(change.from), label(change.to))
                .arg(change.at.toMSecsSinceEpoch())
                .arg(change.reason));
    });
    QObject::connect(engine, &NetworkEngine::diagnosed, [](const DiagnosisRecord &diagnosis) {
        const QJsonObject found{{QStringLiteral("at"), double(diagnosis.at.toMSecsSinceEpoch())},
                                {QStringLiteral("router"), diagnosis.router},
                                {QStringLiteral("dns"), diagnosis.dns},
                                {QStringLiteral("beyond"), diagnosis.beyondHomeNetwork}};
        say(QStringLiteral("diagnosis ") + QString::fromUtf8(QJsonDocument(found).toJson(QJsonDocument::Compact)));
    });
    QObject::connect(engine, &NetworkEngine::stepFinished, [](const StepRecord &step) {
        say(QStringLiteral("step %1 %2").arg(label(step.state), step.sampleMs ? QString::number(*step.sampleMs)
                                                                                : QStringLiteral("none")));
    });
}

// The History page as a user reaches it, and its report saved where the dialog is told.
QJsonObject showHistory(LabWindow &window, const QString &png, const QString &pdf)
{
    QJsonObject shown;
    CorvaneApp *app = window.app();
    const auto page = [app] { return app ? qobject_cast<HistoryPage *>(app->currentPage()) : nullptr; };
    // Opened already (from the tray), or opened now from the header.
    if (!page()) {
        QToolButton *button = app ? app->dashboard()->header()->historyButton() : nullptr;
        if (!button || !button->isVisible() || button->accessibleName() != QStringLiteral("History")) {
            shown[QStringLiteral("error")] = QStringLiteral("no History button in the header");
            return shown;
        }
        QTest::mouseClick(button, Qt::LeftButton);
    }
    if (!QTest::qWaitFor([&page] { return page() && !page()->isLoading(); }, 15000)) {
        shown[QStringLiteral("error")] = QStringLiteral("the History page did not open and load within 15 s");
        return shown;
    }
    settleLayouts();
    HistoryPage *history = page();
    shown[QStringLiteral("summary")] = history->summaryLabel()->text();
    shown[QStringLiteral("periods")] = history->periodsList()->text();
    // The window as it opens, and the whole page below its header (the outages list is
    // further down than an offscreen screen is tall).
    shown[QStringLiteral("picture")] = window.grab().save(png)
        && history->scrollArea()->widget()->grab().save(QString(png).replace(QLatin1String(".png"), QLatin1String("-page.png")));

    // The dialog is modal: it is answered from the event loop it runs, by typing the
    // name where a user would.
    bool typed = false;
    QTimer answer;
    answer.setInterval(50);
    QObject::connect(&answer, &QTimer::timeout, [&typed, &pdf, history] {
        QFileDialog *dialog = history->saveDialog();
        auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name || typed)
            return;
        typed = true;
        dialog->selectNameFilter(reportFileTypes().at(2)); // the PDF and the CSV
        name->clear();
        QTest::keyClicks(name, pdf);
        QTest::keyClick(name, Qt::Key_Return);
    });
    answer.start();
    // A dialog that never comes, or is never answered, must not hold the run.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    giveUp.start(15000);
    QTest::mouseClick(history->reportButton(), Qt::LeftButton);
    // The dialog opens without holding the caller; wait, bounded, until it was answered
    // and the report written.
    QDeadlineTimer deadline(20000);
    while ((!typed || history->saveDialog() || history->isSavingReport()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    answer.stop();
    giveUp.stop();
    shown[QStringLiteral("dialogAnswered")] = typed;
    // The report is written a slice at a time after the dialog closes: the files are
    // only read once the page says it is done.
    if (!QTest::qWaitFor([history] { return !history->isSavingReport(); }, 30000))
        shown[QStringLiteral("error")] = QStringLiteral("the report was not saved within 30 s");
    return shown;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pelinor"));
    const QStringList arguments = QCoreApplication::arguments();
    const bool scripted = arguments.size() == 2 && arguments[1] == QLatin1String("--scripted");
    if (arguments.size() != 4 && !scripted) {
        std::fputs("usage: outage_lab_host ROUTER_ADDRESS FIRST_TARGET_PORT CHECK_PORT | --scripted\n", stderr);
        return 2;
    }
    QWidget *view = createRootView(
        scripted ? scriptedWiring()
                 : labWiring(arguments[1], quint16(arguments[2].toUInt()), quint16(arguments[3].toUInt())));
    LabWindow window(view);
    QObject::connect(view, SIGNAL(firstFrameReady()), &window, SLOT(show()), Qt::QueuedConnection);
    QObject::connect(view, SIGNAL(startFailed()), &application, SLOT(quit()), Qt::QueuedConnection);

    bool ready = false;
    QTimer whenShown;
    whenShown.setInterval(20);
    QObject::connect(&whenShown, &QTimer::timeout, [&] {
        if (ready || !window.isVisible() || !window.app())
            return;
        ready = true;
        whenShown.stop();
        followEngine(window.app()->services().engine);
        say(QStringLiteral("ready"));
    });
    whenShown.start();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            QCoreApplication::exit(3);
            return;
        }
        pending.append(buffer, got);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QStringList command = QString::fromUtf8(pending.left(end)).split(QLatin1Char(' '));
            pending.remove(0, end + 1);
            if (command.first() == QLatin1String("start")) {
                auto *start = byAccessibleName<QAbstractButton>(&window, QStringLiteral("START BOOST"));
                if (start)
                    QTest::mouseClick(start, Qt::LeftButton);
                else
                    say(QStringLiteral("error no START BOOST button"));
            } else if (command.first() == QLatin1String("history") && command.size() == 3) {
                const QJsonObject shown = showHistory(window, command[1], command[2]);
                say(QStringLiteral("history ") + QString::fromUtf8(QJsonDocument(shown).toJson(QJsonDocument::Compact)));
            } else if (command.first() == QLatin1String("lose")) {
                checkScript().losing = true;
            } else if (command.first() == QLatin1String("close")) {
                window.close();
            }
        }
    });
    return application.exec();
}
