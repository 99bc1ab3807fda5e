// Switching the adapter's DNS and going back, over the fake bridge (it records every change)
// and the real settings file in a temporary folder: what is saved when, what the bridge
// is asked, and what the user is to be told.
#include "net/dns/dns_switch.h"

#include "core/models/settings_store.h"
#include "net/engine/network_engine.h"

#include "coro_wait.h"
#include "fake_bridge.h"
#include "sample_networks.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace testing_support;
using namespace std::chrono_literals;

namespace {

// An engine that is never started: it only keeps the settings and reads the network.
EngineWiring quietWiring()
{
    EngineWiring w;
    w.tcpProbe = [](ProbeTarget, std::chrono::milliseconds) -> QCoro::Task<std::optional<double>> {
        co_return std::optional<double>();
    };
    w.targets = {ProbeTarget{QStringLiteral("127.0.0.1"), 9}};
    w.httpProbe = []() -> QCoro::Task<HttpCheck> { co_return HttpCheck::failed; };
    w.ping = [](QString, int) -> QCoro::Task<std::optional<PingResult>> { co_return std::optional<PingResult>(); };
    w.dnsLookup = [](QString, QString) -> QCoro::Task<std::optional<double>> { co_return std::optional<double>(); };
    w.dnsBenchmark = [](QStringList) -> QCoro::Task<QList<DnsResult>> { co_return QList<DnsResult>(); };
    w.speedTest = [](qint64, std::function<void(qint64)>, std::function<void(QString)>) -> QCoro::Task<SpeedResult> {
        co_return SpeedResult();
    };
    w.time = std::make_shared<SimulatedTimeSource>();
    return w;
}

struct SwitchRig
{
    QTemporaryDir dir;
    FakeBridge bridge;
    std::unique_ptr<SettingsStore> store;
    AppLog log;
    std::unique_ptr<NetworkEngine> engine;
    // Each bridge call with its arguments and the backup the settings file held then.
    QStringList steps;

    // `stored` is the backup a previous run left, as settings.json text ("null" for none).
    SwitchRig(const QString &stored, BridgeOutcome outcome, bool saveFails)
    {
        Settings settings;
        if (stored != QLatin1String("null"))
            settings.dnsBackup = QJsonDocument::fromJson(stored.toUtf8()).object();
        bridge.info = samples::routerWifi();
        bridge.dnsOutcome = outcome;
        store = std::make_unique<SettingsStore>(dir.path());
        log.setConsoleWriter([](const QByteArray &) {});
        engine = std::make_unique<NetworkEngine>(&bridge, &log, settings, quietWiring());
        awaitVoid(engine->refreshInfo(), 2s);
        awaitVoid(store->save(settings), 2s);
        if (saveFails) {
            // A folder in the way of the temporary file: no later save can complete,
            // and the file keeps what it holds.
            QDir(dir.path()).mkpath(QStringLiteral("settings.json.tmp/held"));
        }
        bridge.witness = [this](const QString &call) {
            QString step = call;
            if (call != QLatin1String("networkInfo")) {
                const BridgeCall &c = bridge.calls.last();
                step += QLatin1Char(' ') + QString::number(c.index) + QLatin1Char(' ') + c.servers.join(QLatin1Char(','));
            }
            steps << step + QStringLiteral(" | file ") + fileBackup();
        };
    }

    AppServices services() { return AppServices{&bridge, store.get(), &log, engine.get()}; }

    // The "dnsBackup" value exactly as the settings file spells it.
    QString fileBackup() const
    {
        QFile f(store->file());
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<no file>");
        return backupText(f.readAll());
    }

    // The engine's backup as the settings file would spell it.
    QString engineBackup() const { return backupText(engine->settings().toJsonText()); }

    static QString backupText(const QByteArray &settingsText)
    {
        const QString text = QString::fromUtf8(settingsText);
        const QString key = QStringLiteral("\"dnsBackup\":");
        const qsizetype at = text.lastIndexOf(key);
        return at < 0 ? QStringLiteral("<no key>") : text.mid(at + key.size()).chopped(1);
    }

    // The log's lines as "level: message", oldest first.
    QStringList logLines() const
    {
        QStringList lines;
        for (const LogEntry &e : log.entries())
            lines.prepend(levelName(e.level) + QStringLiteral(": ") + e.message);
        return lines;
    }
};

// Texts ending in "…" are compared up to it: save errors name a temporary path.
bool matches(const QString &actual, const QString &expected)
{
    if (expected.endsWith(QChar(0x2026)))
        return actual.startsWith(expected.chopped(1));
    return actual == expected;
}

bool allMatch(const QStringList &actual, const QStringList &expected)
{
    if (actual.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < actual.size(); ++i)
        if (!matches(actual[i], expected[i]))
            return false;
    return true;
}

const QString automaticBackup = QStringLiteral(R"({"index":12,"static":false,"servers":["192.168.1.1"]})");
const QString manualBackup = QStringLiteral(R"({"index":7,"static":true,"servers":["10.0.0.53","10.0.0.54"]})");
const QString dhcpBackup = QStringLiteral(R"({"index":7,"static":false,"servers":["192.168.1.1"]})");
const QString declined = QStringLiteral("Administrator permission was declined.");
const QString cannotStart = QStringLiteral("pkexec could not be started");

} // namespace

class DnsSwitchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void workflow_data()
    {
        QTest::addColumn<bool>("restoring");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<BridgeOutcome>("outcome");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("fileAfter");
        QTest::addColumn<QString>("engineAfter");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("changed");

        const QString google = QStringLiteral("setDns 12 8.8.8.8,8.8.4.4 | file ");
        const QString refresh = QStringLiteral("networkInfo | file ");
        const QString changed = QStringLiteral("DNS changed to Google. Run the DNS test again to compare.");
        const QString restored = QStringLiteral("Previous DNS settings restored.");
        const QString reset7 = QStringLiteral("resetDns 7  | file ");

        QTest::newRow("first switch: backup on disk before the change")
            << false << "null" << BridgeOutcome::success << false
            << QStringList{google + automaticBackup, refresh + automaticBackup} << automaticBackup << automaticBackup
            << QStringList{QStringLiteral("good: DNS changed to Google.")} << changed << true;
        QTest::newRow("later switch keeps the first backup")
            << false << manualBackup << BridgeOutcome::success << false
            << QStringList{google + manualBackup, refresh + manualBackup} << manualBackup << manualBackup
            << QStringList{QStringLiteral("good: DNS changed to Google.")} << changed << true;
        QTest::newRow("switch declined: backup stays")
            << false << "null" << BridgeOutcome::declined << false
            << QStringList{google + automaticBackup, refresh + automaticBackup} << automaticBackup << automaticBackup
            << QStringList{QStringLiteral("error: DNS change failed: ") + declined} << declined << false;
        QTest::newRow("switch program cannot start")
            << false << "null" << BridgeOutcome::cannotStart << false
            << QStringList{google + automaticBackup, refresh + automaticBackup} << automaticBackup << automaticBackup
            << QStringList{QStringLiteral("error: DNS change failed: ") + cannotStart} << cannotStart << false;
        const QString unsaved = QStringLiteral("The DNS backup could not be saved, so DNS was not changed: could not write …");
        // The engine holds the new settings even when the file could not take them.
        QTest::newRow("backup cannot be saved: nothing changed")
            << false << "null" << BridgeOutcome::success << true << QStringList{refresh + QStringLiteral("null")}
            << "null" << automaticBackup << QStringList{QStringLiteral("error: DNS change failed: ") + unsaved}
            << unsaved << false;

        QTest::newRow("restore to automatic, then the backup goes")
            << true << dhcpBackup << BridgeOutcome::success << false
            << QStringList{reset7 + dhcpBackup, refresh + QStringLiteral("null")} << "null" << "null"
            << QStringList{QStringLiteral("good: ") + restored} << restored << true;
        QTest::newRow("restore to manual servers")
            << true << manualBackup << BridgeOutcome::success << false
            << QStringList{QStringLiteral("setDns 7 10.0.0.53,10.0.0.54 | file ") + manualBackup,
                           refresh + QStringLiteral("null")}
            << "null" << "null" << QStringList{QStringLiteral("good: ") + restored} << restored << true;
        QTest::newRow("restore declined: backup stays")
            << true << dhcpBackup << BridgeOutcome::declined << false
            << QStringList{reset7 + dhcpBackup, refresh + dhcpBackup} << dhcpBackup << dhcpBackup
            << QStringList{QStringLiteral("error: DNS restore failed: ") + declined} << declined << false;
        QTest::newRow("restore program cannot start")
            << true << dhcpBackup << BridgeOutcome::cannotStart << false
            << QStringList{reset7 + dhcpBackup, refresh + dhcpBackup} << dhcpBackup << dhcpBackup
            << QStringList{QStringLiteral("error: DNS restore failed: ") + cannotStart} << cannotStart << false;
        QTest::newRow("restored but not saved: the file keeps the backup")
            << true << dhcpBackup << BridgeOutcome::success << true
            << QStringList{reset7 + dhcpBackup, refresh + dhcpBackup} << dhcpBackup << "null"
            << QStringList{QStringLiteral("good: ") + restored,
                           QStringLiteral("error: Settings could not be saved: could not write …")}
            << restored << true;
        const QString noIndex = QStringLiteral(R"({"static":true,"servers":["10.0.0.53"]})");
        QTest::newRow("unrestorable backup: nothing asked or read")
            << true << noIndex << BridgeOutcome::success << false << QStringList{} << noIndex << noIndex
            << QStringList{QStringLiteral("error: DNS restore failed: ") + unrestorableBackupText()}
            << unrestorableBackupText() << false;
    }
    void workflow()
    {
        QFETCH(bool, restoring);
        QFETCH(QString, stored);
        QFETCH(BridgeOutcome, outcome);
        QFETCH(bool, saveFails);
        QFETCH(QStringList, steps);
        QFETCH(QString, fileAfter);
        QFETCH(QString, engineAfter);
        QFETCH(QStringList, log);
        QFETCH(QString, notice);
        QFETCH(bool, changed);

        SwitchRig rig(stored, outcome, saveFails);
        const DnsProvider google{QStringLiteral("Google"), QStringLiteral("8.8.8.8"), QStringLiteral("8.8.4.4"),
                                 QStringLiteral("dns.google")};
        const DnsChangeOutcome result = restoring
            ? awaitTask(restoreDns(rig.services(), readDnsBackup(*rig.engine->settings().dnsBackup)), 5s)
            : awaitTask(switchDns(rig.services(), rig.engine->info(), google), 5s);

        QCOMPARE(rig.steps, steps);
        QCOMPARE(rig.fileBackup(), fileAfter);
        QCOMPARE(rig.engineBackup(), engineAfter);
        QCOMPARE(result.changed, changed);
        QVERIFY2(matches(result.notice, notice), qPrintable(result.notice));
        // Telling is the caller's: nothing reached the log yet.
        QVERIFY(rig.log.entries().isEmpty());
        result.writeTo(&rig.log);
        QVERIFY2(allMatch(rig.logLines(), log), qPrintable(rig.logLines().join(QLatin1Char('\n'))));
    }

    // A switch uses the adapter it was given, even when a refresh meanwhile named another.
    void switchUsesTheGivenAdapter()
    {
        SwitchRig rig(QStringLiteral("null"), BridgeOutcome::success, false);
        const NetworkInfo asked = rig.engine->info();
        rig.bridge.info.interfaceIndex = 99;
        rig.bridge.info.dnsServers = {QStringLiteral("10.9.9.9")};
        awaitVoid(rig.engine->refreshInfo(), 2s);
        const DnsProvider quad9{QStringLiteral("Quad9"), QStringLiteral("9.9.9.9"), QStringLiteral("149.112.112.112"),
                                QStringLiteral("dns.quad9.net")};
        rig.steps.clear();
        awaitTask(switchDns(rig.services(), asked, quad9), 5s);
        QCOMPARE(rig.bridge.calls,
                 (QList<BridgeCall>{BridgeCall{QStringLiteral("setDns"), 12,
                                         {QStringLiteral("9.9.9.9"), QStringLiteral("149.112.112.112")}}}));
        QCOMPARE(rig.fileBackup(), automaticBackup);
    }
};

QTEST_GUILESS_MAIN(DnsSwitchTest)
#include "dns_switch_test.moc"
