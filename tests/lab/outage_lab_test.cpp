// An outage as a user lives through it, with the real program: the module's own start-up
// (outage_lab_host) in the lab's app namespace, its checks aimed at the router namespace
// (handshake targets, the HTTP 204 check, dnsmasq), its history on a real data folder
// and its notifications on a private session bus with python-dbusmock's notification
// daemon. The first run presses START BOOST, loses the link for about 20 s and gets it
// back, and is closed; the second run, on the same data folder, opens the History page
// from the header, is drawn to outage-history.png (and outage-history-page.png, the
// whole page) and saves its report
// (outage-report.pdf and .csv) through the page's own dialog, all in the test's folder.
// A third run keeps monitoring in the tray: on an X server of its own, with a mocked
// StatusNotifierWatcher on the bus, its window is closed before the link goes down, and
// the History page opened from the tray shows the outage.
//
// Like engine_lab_test it builds the namespaces itself and runs again inside the app
// namespace (lab::runInRoutedLab), so it works inside the offline namespace too; every
// process left in the lab is stopped by PID and the namespaces removed, however it ends.
#include "check_servers.h"
#include "lab_net.h"
#include "line_process.h"
#include "mock_session_bus.h"

#include "core/format/duration_text.h"
#include "core/history/history_summary.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace std::chrono_literals;
using testing_support::MockSessionBus;

namespace {

constexpr quint16 kFirstTargetPort = 4431;
constexpr quint16 kCheckPort = 80;
// How long the link stays down.
constexpr auto kOutage = 20s;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString pdfText(const QString &pdf)
{
    const lab::RunResult text = lab::run({QStringLiteral("pdftotext"), QStringLiteral("-layout"), pdf, QStringLiteral("-")}, 30s);
    return text.ok() ? QString::fromUtf8(text.standardOutput) : QStringLiteral("pdftotext failed");
}

QDateTime utc(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

// One run of outage_lab_host under test: what it says, line by line, and what it is told.
class LabHost : public testing_support::LineProcess
{
public:
    using LineProcess::LineProcess;

    bool start()
    {
        return LineProcess::start(QStringLiteral(OUTAGE_LAB_HOST),
                                  {QLatin1String(lab::routerAddress), QString::number(kFirstTargetPort),
                                   QString::number(kCheckPort)});
    }
};

// "state FROM TO MS REASON" as the host says it.
struct StateLine
{
    QString from;
    QString to;
    qint64 atMs = 0;
    QString reason;

    static std::optional<StateLine> parse(const std::optional<QString> &line)
    {
        static const QRegularExpression form(QStringLiteral("^state (\\w+) (\\w+) (\\d+) (.*)$"));
        const QRegularExpressionMatch m = form.match(line.value_or(QString()));
        if (!m.hasMatch())
            return std::nullopt;
        return StateLine{m.captured(1), m.captured(2), m.captured(3).toLongLong(), m.captured(4)};
    }
};

} // namespace

class OutageLabTest : public QObject
{
    Q_OBJECT

    QString m_appNs;
    QString m_appLink;
    QString m_routerNs;
    std::unique_ptr<QTemporaryDir> m_dir;
    lab::Child m_dnsmasq;
    // Other programs' traffic on the link, so that the calm state is NORMAL, not IDLE.
    lab::Child m_traffic;
    std::unique_ptr<testing_support::HandshakeServer> m_targets[3];
    std::unique_ptr<testing_support::NoContentServer> m_check;
    std::unique_ptr<MockSessionBus> m_bus;

    QString ip(const QStringList &arguments) { return lab::runOk(QStringList{QStringLiteral("ip")} + arguments); }

    QString setAppLink(bool up)
    {
        QString error = ip({QStringLiteral("-n"), m_appNs, QStringLiteral("link"), QStringLiteral("set"), m_appLink,
                            up ? QStringLiteral("up") : QStringLiteral("down")});
        // The kernel drops the default route with the link; the network's configuration
        // would put it back, as here.
        if (up && error.isEmpty())
            error = ip({QStringLiteral("-n"), m_appNs, QStringLiteral("route"), QStringLiteral("replace"),
                        QStringLiteral("default"), QStringLiteral("via"), QLatin1String(lab::routerAddress)});
        return error;
    }

    // The program's environment: its own home and settings folder, the private session
    // bus, no system bus (the bridge then reads the namespace's kernel and resolv.conf,
    // never this machine's NetworkManager), the offscreen platform.
    QProcessEnvironment hostEnvironment() const
    {
        QProcessEnvironment environment = m_bus->programEnvironment(m_dir->path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
        environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        return environment;
    }

    // The Notify calls so far, asked at most twice a second for up to `limit`, until `done`.
    QList<QPair<QString, QString>> notificationsOnce(const std::function<bool(qsizetype)> &done,
                                                     std::chrono::milliseconds limit)
    {
        QList<QPair<QString, QString>> seen;
        QElapsedTimer waited;
        waited.start();
        while (true) {
            seen = m_bus->notifications();
            if (done(seen.size()) || waited.elapsed() >= limit.count())
                return seen;
            QTest::qWait(500);
        }
    }

    // A tray host's click on the entry `label` of the tray item `item`'s menu.
    lab::RunResult clickTray(const QString &item, const QString &label) const
    {
        return lab::run({QStringLiteral("env"), QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + m_bus->address(),
                         QStringLiteral("/usr/bin/python3"), QStringLiteral(TRAY_HOST), item, label},
                        15s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!lab::insideRoutedLab())
            QSKIP("needs root, iproute2, dnsmasq, dig, ping, dbus-daemon, python3-dbusmock and pdftotext");
        m_appNs = qEnvironmentVariable("PELINOR_LAB_APP_NS");
        m_appLink = qEnvironmentVariable("PELINOR_LAB_APP_LINK");
        m_routerNs = qEnvironmentVariable("PELINOR_LAB_ROUTER_NS");
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());

        for (int i = 0; i < 3; ++i) {
            m_targets[i] = std::make_unique<testing_support::HandshakeServer>();
            const int fd = lab::listenInNamespace(m_routerNs, QLatin1String(lab::routerAddress), quint16(kFirstTargetPort + i));
            QVERIFY(fd >= 0 && m_targets[i]->setSocketDescriptor(fd));
        }
        m_check = std::make_unique<testing_support::NoContentServer>();
        const int checkFd = lab::listenInNamespace(m_routerNs, QLatin1String(lab::routerAddress), kCheckPort);
        QVERIFY(checkFd >= 0 && m_check->setSocketDescriptor(checkFd));
        const QString dns = lab::startRouterDns(m_dnsmasq, m_routerNs, m_dir->path(),
                                                QByteArray(lab::routerAddress) + " router.test\n");
        QVERIFY2(dns.isEmpty(), qPrintable(dns));
        // About 300 kbit/s both ways together: between the idle and the busy thresholds.
        QVERIFY(m_traffic.start({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), m_routerNs,
                                 QStringLiteral("ping"), QStringLiteral("-q"), QStringLiteral("-n"), QStringLiteral("-i"),
                                 QStringLiteral("0.02"), QStringLiteral("-s"), QStringLiteral("300"),
                                 QLatin1String(lab::appAddress)},
                                m_dir->filePath(QStringLiteral("traffic.log"))));

        m_bus = std::make_unique<MockSessionBus>(m_dir->path());
        QVERIFY2(m_bus->start(), "no session bus with the mock notification daemon");

        // Checks every 2 s in every state, so the outage is seen within seconds of the link.
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("home/.config/Quillmark"))));
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("runtime"))));
        QVERIFY(QFile::setPermissions(m_dir->filePath(QStringLiteral("runtime")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QFile settings(m_dir->filePath(QStringLiteral("home/.config/Quillmark/settings.json")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(R"({"adaptive":false,"manualIntervalSec":2})");
    }

    void cleanupTestCase()
    {
        m_bus.reset();
        m_traffic.stop();
        m_dnsmasq.stop();
    }

    // After a monitored session with an outage and a restart: the loss and the restore
    // were notified, and the History page and the report show the outage with its
    // duration and what the diagnosis found.
    void outageIsNotifiedAndKeptAcrossARestart()
    {
        // --- the monitored session
        std::optional<StateLine> lost;
        std::optional<StateLine> restored;
        qint64 downMs = 0;
        QStringList diagnoses;
        {
            LabHost monitor(hostEnvironment());
            QVERIFY(monitor.start());
            QVERIFY2(monitor.waitForLine(QRegularExpression(QStringLiteral("^ready$")), 20s), monitor.said());
            monitor.send(QStringLiteral("start"));
            const auto started = StateLine::parse(monitor.waitForLine(QRegularExpression(QStringLiteral("^state STOPPED ")), 15s));
            QVERIFY2(started, monitor.said());
            QCOMPARE(started->reason, QStringLiteral("Monitoring started (Manual 2s)."));
            // Calm: three answered checks in a row in NORMAL.
            const QRegularExpression calmStep(QStringLiteral("^step NORMAL \\d"));
            QVERIFY2(QTest::qWaitFor(
                         [&monitor, &calmStep] {
                             const QStringList steps = monitor.lines().filter(QRegularExpression(QStringLiteral("^step ")));
                             return steps.size() >= 3
                                    && std::all_of(steps.end() - 3, steps.end(),
                                                   [&calmStep](const QString &s) { return calmStep.match(s).hasMatch(); });
                         },
                         20000),
                     monitor.said());

            const qsizetype before = monitor.lines().size();
            QCOMPARE(setAppLink(false), QString());
            QElapsedTimer down;
            down.start();
            lost = StateLine::parse(monitor.waitForLine(QRegularExpression(QStringLiteral("^state \\w+ OFFLINE ")), 20s, before));
            QVERIFY2(lost, monitor.said());
            // The line names the pace the checks keep: Manual mode stays at its 2 s.
            QCOMPARE(lost->reason, QStringLiteral("Connection lost. Pausing checks to every 2s."));
            QTest::qWait(int(std::max<qint64>(0, std::chrono::milliseconds(kOutage).count() - down.elapsed())));
            const qsizetype held = monitor.lines().size();
            QCOMPARE(setAppLink(true), QString());
            downMs = down.elapsed();
            restored = StateLine::parse(monitor.waitForLine(QRegularExpression(QStringLiteral("^state OFFLINE ")), 15s, held));
            QVERIFY2(restored, monitor.said());
            const qint64 seconds = (restored->atMs - lost->atMs) / 1000;
            QVERIFY2(restored->reason == QStringLiteral("Connection restored after %1s.").arg(seconds)
                         || restored->reason == QStringLiteral("Connection restored after %1s.").arg(seconds + 1),
                     qPrintable(restored->reason));

            // The restore comes within the minute of the loss, so the notifier holds it
            // until that minute is over; it must still reach the desktop.
            const auto notes = notificationsOnce([](qsizetype n) { return n >= 2; }, 80s);
            const QList<QPair<QString, QString>> expected{
                {QStringLiteral("Connection lost"),
                 QStringLiteral("No answer from the internet since %1.").arg(utc(lost->atMs).toString(QStringLiteral("HH:mm")))},
                {QStringLiteral("Connection restored"),
                 QStringLiteral("The connection was down for %1.").arg(durationText(seconds))}};
            QCOMPARE(notes, expected);

            diagnoses = monitor.lines().filter(QRegularExpression(QStringLiteral("^diagnosis ")));
            monitor.send(QStringLiteral("close"));
            QCOMPARE(monitor.waitForExit(15s), 0);
        }
        const qint64 outageSeconds = (restored->atMs - lost->atMs) / 1000;
        // Three failed checks 2 s apart make an outage, and the first answer after the
        // link returns ends it: the recorded outage is the real one less those seconds.
        QVERIFY2(outageSeconds <= downMs / 1000 + 1 && outageSeconds >= downMs / 1000 - 8,
                 qPrintable(QStringLiteral("recorded %1 s, link down %2 ms").arg(outageSeconds).arg(downMs)));

        // What the page says of the outage: the diagnosis of that run, or that none ran.
        QString finding = QStringLiteral("No diagnosis ran: there was no connection to test.");
        if (!diagnoses.isEmpty()) {
            const QJsonObject d = QJsonDocument::fromJson(diagnoses.first().section(QLatin1Char(' '), 1).toUtf8()).object();
            finding = plainFinding(DiagnosisRecord{utc(qint64(d[QStringLiteral("at")].toDouble())),
                                                   d[QStringLiteral("router")].toString(),
                                                   d[QStringLiteral("dns")].toString(),
                                                   {},
                                                   d[QStringLiteral("beyond")].toBool()});
        }
        qInfo("Link down for %lld ms; OFFLINE at %s, restored at %s (%lld s); diagnoses: %s", downMs,
              qPrintable(utc(lost->atMs).toString(Qt::ISODateWithMs)), qPrintable(utc(restored->atMs).toString(Qt::ISODateWithMs)),
              outageSeconds, qPrintable(diagnoses.join(QLatin1String("; "))));

        // --- the program started again on the same data folder
        const QString png = QDir::current().filePath(QStringLiteral("outage-history.png"));
        const QString pagePng = QDir::current().filePath(QStringLiteral("outage-history-page.png"));
        const QString pdf = QDir::current().filePath(QStringLiteral("outage-report.pdf"));
        const QString csvPath = QDir::current().filePath(QStringLiteral("outage-report.csv"));
        for (const QString &old : {png, pagePng, pdf, csvPath})
            QFile::remove(old);
        LabHost reader(hostEnvironment());
        QVERIFY(reader.start());
        QVERIFY2(reader.waitForLine(QRegularExpression(QStringLiteral("^ready$")), 20s), reader.said());
        reader.send(QStringLiteral("history %1 %2").arg(png, pdf));
        const std::optional<QString> answer = reader.waitForLine(QRegularExpression(QStringLiteral("^history ")), 40s);
        QVERIFY2(answer, reader.said());
        const QJsonObject shown = QJsonDocument::fromJson(answer->section(QLatin1Char(' '), 1).toUtf8()).object();
        QVERIFY2(!shown.contains(QStringLiteral("error")), qPrintable(*answer));
        qInfo("The History page's outages and unstable periods:\n%s",
              qPrintable(shown[QStringLiteral("periods")].toString()));

        const QString start = utc(lost->atMs).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        const QString outageLine =
            QStringLiteral("%1  Outage, %2. %3").arg(start, durationText(outageSeconds), finding);
        const QStringList periods = shown[QStringLiteral("periods")].toString().split(QLatin1Char('\n'));
        QVERIFY2(periods.contains(outageLine), qPrintable(outageLine + QStringLiteral("\nnot in\n") + periods.join(QLatin1Char('\n'))));
        QCOMPARE(periods.filter(QStringLiteral("  Outage, ")).size(), 1);
        QVERIFY2(shown[QStringLiteral("summary")].toString().contains(
                     QStringLiteral("Outages: 1, %1 in total.").arg(durationText(outageSeconds))),
                 qPrintable(shown[QStringLiteral("summary")].toString()));
        QVERIFY(shown[QStringLiteral("picture")].toBool() && QFile::exists(png) && QFile::exists(pagePng));
        QVERIFY(shown[QStringLiteral("dialogAnswered")].toBool());

        const QString text = pdfText(pdf).simplified();
        QVERIFY2(text.contains(QStringLiteral("Outages: 1, %1 in total.").arg(durationText(outageSeconds))), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("%1 Outage %2 %3").arg(start, durationText(outageSeconds), finding.section(QLatin1Char(' '), 0, 2))),
                 qPrintable(text));
        const QByteArray csv = readFile(csvPath);
        const QList<QByteArray> outageRows = [&csv] {
            QList<QByteArray> rows;
            for (const QByteArray &row : csv.split('\n'))
                if (row.contains(",outage,"))
                    rows << row;
            return rows;
        }();
        QCOMPARE(outageRows.size(), 1);
        const QByteArray prefix = utc(lost->atMs).toString(Qt::ISODate).toUtf8() + ",outage,OFFLINE,,"
                                  + QByteArray::number(outageSeconds) + ',';
        QVERIFY2(outageRows.first().startsWith(prefix), outageRows.first().constData());
        QVERIFY2(outageRows.first().contains(finding.toUtf8()), outageRows.first().constData());

        reader.send(QStringLiteral("close"));
        QCOMPARE(reader.waitForExit(15s), 0);
        // Starting again sent nothing to the desktop.
        QCOMPARE(m_bus->notifications().size(), 2);
    }

    // "Keep monitoring when the window is closed" on, the window closed, the link cut for
    // about 20 s: the outage is recorded all the same, and the History page, opened
    // from the tray, shows it. The tray's Quit then ends the program.
    void outageWithTheWindowClosedIsKept()
    {
        if (!lab::haveProgram(QStringLiteral("Xvfb")))
            QSKIP("needs Xvfb");
        QTemporaryDir scratch;
        QVERIFY(QDir().mkpath(scratch.filePath(QStringLiteral("home/.config/Quillmark"))));
        QVERIFY(QDir().mkpath(scratch.filePath(QStringLiteral("runtime"))));
        QVERIFY(QFile::setPermissions(scratch.filePath(QStringLiteral("runtime")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        for (const auto &[name, content] :
             {std::pair{"settings.json", R"({"adaptive":false,"manualIntervalSec":2})"},
              std::pair{"options.json", R"({"keepMonitoring":true})"}}) {
            QFile file(scratch.filePath(QStringLiteral("home/.config/Quillmark/") + QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // An X server of the test's own (the tray needs one), on a display it picks.
        lab::Child xserver;
        const QString xlog = scratch.filePath(QStringLiteral("xvfb.log"));
        QVERIFY(xserver.start({QStringLiteral("Xvfb"), QStringLiteral("-displayfd"), QStringLiteral("1"),
                               QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24"),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp")},
                              xlog));
        QString display;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QByteArray &line : readFile(xlog).split('\n')) {
                    bool number = false;
                    line.trimmed().toInt(&number);
                    if (number)
                        display = QStringLiteral(":") + QString::fromLatin1(line.trimmed());
                }
                return !display.isEmpty();
            }(),
            10000);
        QVERIFY(m_bus->startTrayWatcher());

        QProcessEnvironment environment = m_bus->programEnvironment(scratch.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        LabHost monitor(environment);
        QVERIFY(monitor.start());
        QVERIFY2(monitor.waitForLine(QRegularExpression(QStringLiteral("^ready$")), 20s), monitor.said());
        QTRY_VERIFY_WITH_TIMEOUT(!m_bus->trayItems().isEmpty(), 15000);
        const QString item = m_bus->trayItems().constLast();
        monitor.send(QStringLiteral("start"));
        QVERIFY2(monitor.waitForLine(QRegularExpression(QStringLiteral("^step NORMAL \\d")), 20s), monitor.said());

        monitor.send(QStringLiteral("close"));
        QVERIFY2(monitor.waitForLine(QRegularExpression(QStringLiteral("^hidden$")), 10s), monitor.said());
        const qsizetype before = monitor.lines().size();
        QCOMPARE(setAppLink(false), QString());
        QElapsedTimer down;
        down.start();
        const auto lost =
            StateLine::parse(monitor.waitForLine(QRegularExpression(QStringLiteral("^state \\w+ OFFLINE ")), 20s, before));
        QVERIFY2(lost, monitor.said());
        QTest::qWait(int(std::max<qint64>(0, std::chrono::milliseconds(kOutage).count() - down.elapsed())));
        const qsizetype held = monitor.lines().size();
        QCOMPARE(setAppLink(true), QString());
        const auto restored =
            StateLine::parse(monitor.waitForLine(QRegularExpression(QStringLiteral("^state OFFLINE ")), 15s, held));
        QVERIFY2(restored, monitor.said());
        const qint64 outageSeconds = (restored->atMs - lost->atMs) / 1000;

        // The tray host's click on "Open history".
        const lab::RunResult clicked = clickTray(item, QStringLiteral("Open history"));
        QVERIFY2(clicked.ok(), clicked.standardOutput.constData());
        QVERIFY2(monitor.waitForLine(QRegularExpression(QStringLiteral("^shown$")), 10s), monitor.said());
        const QString png = QDir::current().filePath(QStringLiteral("outage-closed-history.png"));
        monitor.send(QStringLiteral("history %1 %2").arg(png, scratch.filePath(QStringLiteral("report.pdf"))));
        const std::optional<QString> answer = monitor.waitForLine(QRegularExpression(QStringLiteral("^history ")), 40s);
        QVERIFY2(answer, monitor.said());
        const QJsonObject shown = QJsonDocument::fromJson(answer->section(QLatin1Char(' '), 1).toUtf8()).object();
        QVERIFY2(!shown.contains(QStringLiteral("error")), qPrintable(*answer));
        const QStringList outages =
            shown[QStringLiteral("periods")].toString().split(QLatin1Char('\n')).filter(QStringLiteral("  Outage, "));
        QCOMPARE(outages.size(), 1);
        const QString start = utc(lost->atMs).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        QVERIFY2(outages.first().startsWith(QStringLiteral("%1  Outage, %2.").arg(start, durationText(outageSeconds))),
                 qPrintable(outages.first()));
        qInfo("With the window closed: %s", qPrintable(outages.first()));

        const lab::RunResult quit = clickTray(item, QStringLiteral("Quit"));
        QVERIFY2(quit.ok(), quit.standardOutput.constData());
        QCOMPARE(monitor.waitForExit(15s), 0);
        // The shut-down's log line, once (the engine's state line says it too).
        QVERIFY2(monitor.lines().filter(QRegularExpression(QStringLiteral("^\\[info\\] Monitoring stopped\\. "))).size() == 1,
                 qPrintable(monitor.lines().mid(monitor.lines().size() - 6).join(QLatin1Char('\n'))));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool canBuild = lab::isRoot() && lab::haveProgram(QStringLiteral("ip")) && lab::haveProgram(QStringLiteral("dnsmasq"))
                          && lab::haveProgram(QStringLiteral("dig")) && lab::haveProgram(QStringLiteral("ping"))
                          && lab::haveProgram(QStringLiteral("dbus-daemon")) && lab::haveProgram(QStringLiteral("pdftotext"));
    if (!lab::insideRoutedLab() && canBuild)
        return lab::runInRoutedLab(argc, argv);
    OutageLabTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "outage_lab_test.moc"
