// The dashboard, the DNS results and diagnostics dialogs, the History page and the
// settings page in every shipped language at a narrow 480 px: no label or button cuts its text short, and each
// picture matches its reviewed reference in reference/ (PELINOR_UPDATE_PICTURES=1 writes new ones after
// review; with PELINOR_PICTURES_DIR set, every picture is also written there).
#include "../pages/pages_rig.h"
#ifdef PELINOR_HISTORY
#include "../history/monitored_day.h"
#include "ui/history/history_page.h"
#endif
#include "dashboard_scenes.h"
#include "picture_compare.h"
#include "shown_widget.h"

#include "core/models/local_options.h"
#include "services/background_mode.h"
#include "ui/dashboard/controls_panel.h"
#include "ui/dashboard/dashboard.h"
#include "ui/dialogs/diagnostics_dialog.h"
#include "ui/dialogs/dns_results_dialog.h"
#include "ui/dialogs/toast.h"
#include "ui/language.h"
#include "ui/settings_page/settings_page.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/panel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using namespace pages_test;

namespace {

constexpr int width = 480;

QCoro::Task<> dnsDialog(QWidget *screen, AppServices services, QList<DnsResult> results)
{
    co_await showDnsResultsDialog(screen, services, results);
}

QCoro::Task<> diagnostics(QWidget *screen, AppServices services)
{
    co_await showDiagnosticsDialog(screen, services);
}

// The History page's texts arrive after it is shown; nested layouts grow a pass later.
void settle()
{
    for (int pass = 0; pass < 10; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// Whether `w` and every widget above it up to `top` are shown and not scrolled away.
bool onScreen(const QWidget *w, const QWidget *top)
{
    for (const QWidget *p = w; p && p != top; p = p->parentWidget())
        if (!p->isVisible())
            return false;
    return true;
}

// Whether a box round `w` cuts off part of its width (a row wider than its box).
bool clippedSideways(const QWidget *w)
{
    const QRect visible = w->visibleRegion().boundingRect();
    return !visible.isEmpty() && visible.width() < w->width() - 1;
}

// The labels and buttons under `top` whose text does not fit the room they were given.
QStringList cutTexts(const QWidget *top)
{
    QStringList cut;
    for (const QWidget *w : top->findChildren<QWidget *>())
        if (onScreen(w, top) && (qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w))
            && clippedSideways(w))
            cut << QStringLiteral("%1 \"%2\": its box cuts it off at the side")
                       .arg(QString::fromLatin1(w->metaObject()->className()),
                            qobject_cast<const QLabel *>(w) ? qobject_cast<const QLabel *>(w)->text().left(60)
                                                             : qobject_cast<const QAbstractButton *>(w)->text());
    for (const QLabel *label : top->findChildren<QLabel *>()) {
        const QString text = label->text();
        if (!onScreen(label, top) || text.isEmpty() || label->textFormat() == Qt::RichText || text.contains(QLatin1Char('<')))
            continue;
        const QRect room = label->contentsRect();
        const QFontMetrics fm(label->font());
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        const QRect needed = fm.boundingRect(QRect(0, 0, label->wordWrap() ? room.width() : 100000, 100000), flags, text);
        // One line fits its height by construction; a wrapped text may need more lines.
        const bool tooTall = (label->wordWrap() || text.contains(QLatin1Char('\n'))) && needed.height() > room.height() + 1;
        if (needed.width() > room.width() + 1 || tooTall)
            cut << QStringLiteral("label \"%1\": needs %2x%3, has %4x%5")
                       .arg(text.left(60))
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(room.width())
                       .arg(room.height());
    }
    // A panel shortens its heading with an ellipsis where it does not fit.
    for (const Panel *panel : top->findChildren<Panel *>()) {
        const QLabel *heading = panel->titleLabel();
        if (!heading || !onScreen(heading, top))
            continue;
        const int needed = QFontMetrics(heading->font()).horizontalAdvance(panel->title().toUpper());
        if (needed > heading->contentsRect().width())
            cut << QStringLiteral("panel heading \"%1\": needs %2, has %3")
                       .arg(panel->title())
                       .arg(needed)
                       .arg(heading->contentsRect().width());
    }
    for (const QAbstractButton *button : top->findChildren<QAbstractButton *>()) {
        if (!onScreen(button, top) || button->text().isEmpty())
            continue;
        const QFontMetrics fm(button->font());
        if (fm.horizontalAdvance(button->text().remove(QLatin1Char('&'))) > button->width())
            cut << QStringLiteral("button \"%1\": needs %2, has %3")
                       .arg(button->text())
                       .arg(fm.horizontalAdvance(button->text()))
                       .arg(button->width());
    }
    return cut;
}

} // namespace

class LanguagePicturesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        registerFonts();
        m_dir = qEnvironmentVariable("PELINOR_PICTURES_DIR");
        if (!m_dir.isEmpty())
            QVERIFY(QDir().mkpath(m_dir));
    }
    void cleanupTestCase() { useLanguage(true); }

    void screens_data()
    {
        QTest::addColumn<QString>("code");
        // English first: the texts as written, the measure for the others.
        QTest::newRow("en") << QStringLiteral("en");
        for (const QString &code : translatedLanguages())
            QTest::newRow(qPrintable(code)) << code;
    }

    void screens()
    {
        QFETCH(QString, code);
        QCOMPARE(useLanguage(false, QLocale(code == QLatin1String("en") ? QStringLiteral("en_US") : code)), code);

        // The dashboard while monitoring, with a speed test in its history.
        {
            std::unique_ptr<scenes::SceneRig> rig = scenes::makeScene(QStringLiteral("first-speed-test"));
            QVERIFY(rig);
            Dashboard dashboard(rig->services());
            dashboard.setControls(new ControlsPanel(rig->services(), &dashboard));
            dashboard.setPalette(themePalette());
            dashboard.setAutoFillBackground(true);
            const std::shared_ptr<SimulatedTimeSource> clock = rig->time;
            dashboard.setClock([clock] { return clock->now(); });
            dashboard.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            dashboard.resize(width, 4000);
            dashboard.show();
            QApplication::processEvents();
            dashboard.resize(width, dashboard.contentHeight());
            QApplication::processEvents();
            if (QWidget *focused = QApplication::focusWidget())
                focused->clearFocus();
            check(&dashboard, QStringLiteral("dashboard-%1.png").arg(code));
        }

        // The DNS results over the window.
        {
            toasts::clear();
            PagesRig rig;
            rig.setInfo(samples::homeWifi());
            QWidget window;
            window.setPalette(themePalette());
            window.setAutoFillBackground(true);
            window.resize(width, 760);
            window.show();
            const QList<DnsResult> results = {
                {QStringLiteral("Cloudflare"), QStringLiteral("1.1.1.1"), {12, 14, 11, 13, 12}, 38},
                {QStringLiteral("Google"), QStringLiteral("8.8.8.8"), {18, 17, std::nullopt, 19, 18}, 61},
                {QCoreApplication::translate("Engine", "Current (system)"), QStringLiteral("192.168.1.1"),
                 {31, 29, 30, 35, 28}, 245},
                {QStringLiteral("Quad9"), QStringLiteral("9.9.9.9"),
                 {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}}};
            auto task = dnsDialog(&window, rig.services(), results);
            DnsDialog *dialog = waitForShown<DnsDialog>(&window);
            QVERIFY(dialog);
            QApplication::processEvents();
            check(&window, QStringLiteral("dns-results-%1.png").arg(code));
            dialog->close();
        }

        // The diagnostics over the window, its checks run.
        {
            toasts::clear();
            PagesRig rig;
            rig.setInfo(samples::homeWifi());
            rig.pingResult = PingResult{5, {1.2, 2.4, 3.1, 4.0}};
            QWidget window;
            window.setPalette(themePalette());
            window.setAutoFillBackground(true);
            window.resize(width, 900);
            window.show();
            auto task = diagnostics(&window, rig.services());
            DiagnosticsDialog *dialog = waitForShown<DiagnosticsDialog>(&window);
            QVERIFY(dialog);
            dialog->setHttpCheck([] { return ready(HttpCheck::captivePortal); });
            QTest::mouseClick(dialog->testButton(), Qt::LeftButton);
            QTRY_VERIFY(dialog->httpText().has_value());
            dialog->testButton()->clearFocus();
            QApplication::processEvents();
            check(&window, QStringLiteral("diagnostics-%1.png").arg(code));
            dialog->close();
        }

#ifdef PELINOR_HISTORY
        // The History page after a day of monitoring in this language: the engine's
        // texts are kept in it.
        {
            QTemporaryDir dir;
            history_testing::MonitoredDay day;
            const auto clock = [&day] { return day.rig.time->now(); };
            {
                HistoryStore store(dir.path(), &day.rig.log, clock);
                day.run(&store);
            }
            HistoryStore store(dir.path(), nullptr, clock);
            PagesRig rig;
            AppServices services = rig.services();
            services.history = &store;
            HistoryPage page(services);
            page.resize(width, 2000);
            page.show();
            QTRY_VERIFY(!page.isLoading());
            settle();
            check(&page, QStringLiteral("history-%1.png").arg(code));
        }
#endif

        // The settings page, at its top and scrolled to its end.
        {
            toasts::clear();
            PagesRig rig;
            // With this computer's options: history, notifications and language.
            LocalOptionsStore options(rig.dir.path());
            AppServices services = rig.services();
            services.options = &options;
            // A desktop with a tray: the background switches are there.
            BackgroundMode background(true, false);
            services.background = &background;
            SettingsPage page(services);
            page.resize(width, 900);
            page.show();
            QApplication::processEvents();
            check(&page, QStringLiteral("settings-%1.png").arg(code));
            auto *scroll = page.findChild<QScrollArea *>();
            QVERIFY(scroll);
            QWidget *body = scroll->widget();
            body->resize(body->width(), body->heightForWidth(body->width()) > 0 ? body->heightForWidth(body->width())
                                                                                : body->sizeHint().height());
            QApplication::processEvents();
            check(body, QStringLiteral("settings-all-%1.png").arg(code));
        }
    }

private:
    void check(QWidget *top, const QString &name)
    {
        const QStringList cut = cutTexts(top);
        QVERIFY2(cut.isEmpty(), qPrintable(name + QStringLiteral(":\n") + cut.join(QLatin1Char('\n'))));
        const QImage image = top->grab().toImage();
        QVERIFY(!image.isNull());
        if (!m_dir.isEmpty())
            QVERIFY(image.save(QDir(m_dir).filePath(name)));
        const QString problem = checkPicture(image, QStringLiteral(QT_TESTCASE_SOURCEDIR "/reference"),
                                             QDir::current().filePath(QStringLiteral("picture-differences")), name);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    QString m_dir;
};

QTEST_MAIN(LanguagePicturesTest)
#include "language_pictures_test.moc"
