// Switching the adapter's DNS and going back, over the fake bridge (it records every change)
// and the real settings file in a temporary folder: what is saved when, what the bridge
// is asked, and what the user is to be told.
#include "services/dns_switch.h"

#include "core/models/settings_store.h"
#include "net/dns/dns_benchmark.h"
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
    // All probes finish at once with an empty or failed result, so nothing here reaches the
    // network.
    w.tcpProbe = [](ProbeTarget, std::chrono::milliseconds) -> QCoro::Task<std::optional<double>> {
        co_return std::optional<double>();
    };
    // An address is filled in though tcpProbe above ignores its target.
    w.targets = {ProbeTarget{QStringLiteral("127.0.0.1"), 9}};
    w.httpProbe = []() -> QCoro::Task<HttpCheckResult> { co_return HttpCheck::failed; };
    w.ping = [](QString, int) -> QCoro::Task<std::optional<PingResult>> { co_return std::optional<PingResult>(); };
    w.dnsLookup = [](QString, QString) -> QCoro::Task<std::optional<double>> { co_return std::optional<double>(); };
    w.dnsBenchmark = [](QStringList) -> QCoro::Task<QList<DnsResult>> { co_return QList<DnsResult>(); };
    w.speedTest = [](qint64, std::function<void(qint64)>, std::function<void(QString)>) -> QCoro::Task<SpeedResult> {
        co_return SpeedResult();
    };
    w.time = std::make_shared<SimulatedTimeSource>();
    return w;
}

// Members are destroyed from the last to the first, so the engine goes before the log and the
// bridge it points to, and the folder goes after the store that writes into it. The witness
// captures this, so a rig has to stay where it was built.
struct SwitchRig
{
    QTemporaryDir dir;
    FakeBridge bridge;
    std::unique_ptr<SettingsStore> store;
    AppLog log;
    std::unique_ptr<NetworkEngine> engine;
    // Each bridge call with its arguments and the backup the settings file held then.
    QStringList steps;

    // `stored` is the backup a previous run left, as settings.json text ("null" for none);
    // `active` the connection the system reports in use (empty: it names none).
    SwitchRig(const QString &stored, BridgeOutcome outcome, bool saveFails, const QString &active = QString())
    {
        Settings settings;
        // For "null" dnsBackup stays unset, which the settings text spells as null.
        if (stored != QLatin1String("null"))
            settings.dnsBackup = QJsonDocument::fromJson(stored.toUtf8()).object();
        bridge.info = samples::routerWifi();
        if (!active.isEmpty())
            bridge.info.connectionId = active;
        bridge.dnsOutcome = outcome;
        store = std::make_unique<SettingsStore>(dir.path());
        log.setConsoleWriter([](const QByteArray &) {});
        // The engine starts from the same settings that go to disk below, so both hold the same
        // backup before the tested action.
        engine = std::make_unique<NetworkEngine>(&bridge, &log, settings, quietWiring());
        // Runs before the witness is set, so this first read does not appear in steps.
        awaitVoid(engine->refreshInfo(), 2s);
        awaitVoid(store->save(settings), 2s);
        // Blocks saving after the first save, because the rows expect a file holding the starting
        // state.
        if (saveFails) {
            // A folder in the way of the temporary file: no later save can complete,
            // and the file keeps what it holds.
            QDir(dir.path()).mkpath(QStringLiteral("settings.json.tmp/held"));
        }
        // Called on each bridge call, it reads the file at that moment; that is how the tests
        // prove a backup was on disk before the DNS change.
        bridge.witness = [this](const QString &call) {
            QString step = call;
            if (call != QLatin1String("networkInfo")) {
                const BridgeCall &c = bridge.calls.last();
                step += QLatin1Char(' ') + QString::number(c.index) + QLatin1Char(' ') + c.servers.join(QLatin1Char(','));
            }
            steps << step + QStringLiteral(" | file ") + fileBackup();
        };
    }

    // Hands out pointers to what the rig owns; a task given them has to finish before the rig
    // goes.
    AppServices services() { return AppServices{&bridge, store.get(), &log, engine.get()}; }

    // The "dnsBackup" value exactly as the settings file spells it.
    QString fileBackup() const
    {
        QFile f(store->file());
        // A marker text instead of an empty one, so a failed comparison says what was missing.
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<no file>");
        return backupText(f.readAll());
    }

    // The engine's backup as the settings file would spell it.
    QString engineBackup() const { return backupText(engine->settings().toJsonText()); }

    // Cuts the raw text instead of parsing it, so spelling and key order count too. It works as
    // long as dnsBackup is the last key and the closing brace the last character: from
    // {...,"dnsBackup":null} it takes "null".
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
        // entries() has the newest first, so each line goes in at the front.
        for (const LogEntry &e : log.entries())
            lines.prepend(levelName(e.level) + QStringLiteral(": ") + e.message);
        return lines;
    }
};

// Texts ending in "…" are compared up to it: save errors name a temporary path.
bool matches(const QString &actual, const QString &expected)
{
    // U+2026 is one character, so chopped(1) leaves the bare prefix: "could not write …" accepts
    // any path after "write ".
    if (expected.endsWith(QChar(0x2026)))
        return actual.startsWith(expected.chopped(1));
    return actual == expected;
}

bool allMatch(const QStringList &actual, const QStringList &expected)
{
    // Sizes first: the loop indexes both lists, and a missing or extra line has to fail.
    if (actual.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < actual.size(); ++i)
        if (!matches(actual[i], expected[i]))
            return false;
    return true;
}

// These texts are compared character for character with the settings file, so a change in key
// order or spacing there breaks the rows. "static" false is restored by resetDns, true by setDns
// with the listed servers.
const QString automaticBackup =
    QStringLiteral(R"({"index":12,"static":false,"servers":["192.168.1.1"],"families":["ipv4"]})");
// What an older version wrote: no connection, no families.
const QString olderBackup = QStringLiteral(R"({"index":12,"static":false,"servers":["192.168.1.1"]})");
const QString homeBackup = QStringLiteral(
    R"({"index":12,"static":false,"servers":["192.168.1.1"],"connection":"home-1","network":"Wi-Fi","families":["ipv4"]})");
// The saved adapter 7 differs from the sample's 12, so a restore shows whether it follows the
// connection or the saved index.
const QString homeManualBackup = QStringLiteral(
    R"({"index":7,"static":true,"servers":["10.0.0.53"],"connection":"home-1","network":"Home","families":["ipv4"]})");
// No "connection" here or in the next one, so a restore goes by the index without asking which
// network is active.
const QString manualBackup = QStringLiteral(R"({"index":7,"static":true,"servers":["10.0.0.53","10.0.0.54"]})");
const QString dhcpBackup = QStringLiteral(R"({"index":7,"static":false,"servers":["192.168.1.1"]})");
const QString declined = QStringLiteral("Administrator permission was declined.");
const QString cannotStart = QStringLiteral("pkexec could not be started");

} // namespace

// Each test builds a fresh SwitchRig, runs one switch or restore to its end and then checks what
// it left at the bridge and in the file.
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
        QTest::addColumn<QString>("active");
        // Bridge calls in order, each with the backup the file held then; fileAfter and
        // engineAfter are the same kind of text once the task is done.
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
        // Two spaces after the 7: resetDns has no servers, and joining none leaves an empty text
        // between them.
        const QString reset7 = QStringLiteral("resetDns 7  | file ");

        // The file already holds the backup when setDns arrives, so a crash in between still
        // leaves a way back.
        QTest::newRow("first switch: backup on disk before the change")
            << false << "null" << BridgeOutcome::success << false << QString()
            << QStringList{google + automaticBackup, refresh + automaticBackup} << automaticBackup << automaticBackup
            << QStringList{QStringLiteral("good: DNS changed to Google.")} << changed << true;
        // The backup of adapter 7 stays although adapter 12 is changed: replacing it would lose
        // the settings from before the first switch.
        QTest::newRow("later switch keeps the first backup")
            << false << manualBackup << BridgeOutcome::success << false << QString()
            << QStringList{google + manualBackup, refresh + manualBackup} << manualBackup << manualBackup
            << QStringList{QStringLiteral("good: DNS changed to Google.")} << changed << true;
        // Nothing changed: the backup the switch wrote goes again, so no restore is offered.
        QTest::newRow("first switch declined: its backup goes again")
            << false << "null" << BridgeOutcome::declined << false << QString()
            << QStringList{google + automaticBackup, refresh + QStringLiteral("null")} << "null" << "null"
            << QStringList{QStringLiteral("error: DNS change failed: ") + declined} << declined << false;
        QTest::newRow("switch program cannot start")
            << false << "null" << BridgeOutcome::cannotStart << false << QString()
            << QStringList{google + automaticBackup, refresh + QStringLiteral("null")} << "null" << "null"
            << QStringList{QStringLiteral("error: DNS change failed: ") + cannotStart} << cannotStart << false;
        // The backup belongs to an earlier switch that did change DNS, so a declined later one
        // does not remove it.
        QTest::newRow("later switch declined: the first backup stays")
            << false << manualBackup << BridgeOutcome::declined << false << QString()
            << QStringList{google + manualBackup, refresh + manualBackup} << manualBackup << manualBackup
            << QStringList{QStringLiteral("error: DNS change failed: ") + declined} << declined << false;
        // When the save fails, setDns is missing from the steps; the sole bridge call is the
        // refresh after it.
        const QString unsaved = QStringLiteral("The DNS backup could not be saved, so DNS was not changed: could not write …");
        // Neither the file nor the engine holds a backup of a change that never happened.
        QTest::newRow("backup cannot be saved: nothing changed, no backup")
            << false << "null" << BridgeOutcome::success << true << QString() << QStringList{refresh + QStringLiteral("null")}
            << "null" << "null" << QStringList{QStringLiteral("error: DNS change failed: ") + unsaved}
            << unsaved << false;

        // The backup leaves the file after the reset succeeds and before the network is read
        // again, so the refresh already sees null.
        QTest::newRow("restore to automatic, then the backup goes")
            << true << dhcpBackup << BridgeOutcome::success << false << QString()
            << QStringList{reset7 + dhcpBackup, refresh + QStringLiteral("null")} << "null" << "null"
            << QStringList{QStringLiteral("good: ") + restored} << restored << true;
        // With "static" true the saved servers go back through setDns, on the saved adapter 7.
        QTest::newRow("restore to manual servers")
            << true << manualBackup << BridgeOutcome::success << false << QString()
            << QStringList{QStringLiteral("setDns 7 10.0.0.53,10.0.0.54 | file ") + manualBackup,
                           refresh + QStringLiteral("null")}
            << "null" << "null" << QStringList{QStringLiteral("good: ") + restored} << restored << true;
        // The refresh follows a declined restore too, and the backup is kept for another try.
        QTest::newRow("restore declined: backup stays")
            << true << dhcpBackup << BridgeOutcome::declined << false << QString()
            << QStringList{reset7 + dhcpBackup, refresh + dhcpBackup} << dhcpBackup << dhcpBackup
            << QStringList{QStringLiteral("error: DNS restore failed: ") + declined} << declined << false;
        QTest::newRow("restore program cannot start")
            << true << dhcpBackup << BridgeOutcome::cannotStart << false << QString()
            << QStringList{reset7 + dhcpBackup, refresh + dhcpBackup} << dhcpBackup << dhcpBackup
            << QStringList{QStringLiteral("error: DNS restore failed: ") + cannotStart} << cannotStart << false;
        // The restore itself succeeded, so changed is true and the notice says so; the failed save
        // goes to the log alone. Engine and file differ afterwards: null in one, the old backup in
        // the other.
        QTest::newRow("restored but not saved: the file keeps the backup")
            << true << dhcpBackup << BridgeOutcome::success << true << QString()
            << QStringList{reset7 + dhcpBackup, refresh + dhcpBackup} << dhcpBackup << "null"
            << QStringList{QStringLiteral("good: ") + restored,
                           QStringLiteral("error: Settings could not be saved: could not write …")}
            << restored << true;
        // With a connection id there is one more read before the change, to see that the
        // connection is still the active one.
        QTest::newRow("first switch names the connection it changes")
            << false << "null" << BridgeOutcome::success << false << QStringLiteral("home-1")
            << QStringList{refresh + QStringLiteral("null"), google + homeBackup, refresh + homeBackup} << homeBackup
            << homeBackup << QStringList{QStringLiteral("good: DNS changed to Google.")} << changed << true;
        // Taken from the program's own function, so the row checks that this message is chosen,
        // not how it is worded.
        const QString stillChanged = otherNetworkChangedText(readDnsBackup(
            QJsonDocument::fromJson(homeManualBackup.toUtf8()).object()));
        // Saving over it would lose home-1's settings, and keeping it would leave cafe-2 without a
        // backup, so the switch stops before any bridge call.
        QTest::newRow("switch while another connection's backup is kept: refused")
            << false << homeManualBackup << BridgeOutcome::success << false << QStringLiteral("cafe-2") << QStringList{}
            << homeManualBackup << homeManualBackup
            << QStringList{QStringLiteral("error: DNS change failed: ") + stillChanged} << stillChanged << false;
        // cafe-2 is active, yet nothing is refused: this backup names no connection to compare
        // with.
        QTest::newRow("older backup restores by its index on any connection")
            << true << dhcpBackup << BridgeOutcome::success << false << QStringLiteral("cafe-2")
            << QStringList{reset7 + dhcpBackup, refresh + QStringLiteral("null")} << "null" << "null"
            << QStringList{QStringLiteral("good: ") + restored} << restored << true;
        // The connection now runs on adapter 12, not on the 7 it had when it was changed.
        QTest::newRow("restore on the connection that was changed")
            << true << homeManualBackup << BridgeOutcome::success << false << QStringLiteral("home-1")
            << QStringList{refresh + homeManualBackup, QStringLiteral("setDns 12 10.0.0.53 | file ") + homeManualBackup,
                           refresh + QStringLiteral("null")}
            << "null" << "null" << QStringList{QStringLiteral("good: ") + restored} << restored << true;
        const QString connectHome = QStringLiteral(
            "The saved DNS settings belong to \"Home\", which is not the active network. Connect to \"Home\" and "
            "restore again; nothing was changed.");
        // One read to learn the active connection, then a stop: resetting or setting DNS now would
        // touch cafe-2.
        QTest::newRow("restore while another connection is active: refused, backup kept")
            << true << homeManualBackup << BridgeOutcome::success << false << QStringLiteral("cafe-2")
            << QStringList{refresh + homeManualBackup} << homeManualBackup << homeManualBackup
            << QStringList{QStringLiteral("error: DNS restore failed: ") + connectHome} << connectHome << false;
        // An unknown connection counts as a different one.
        QTest::newRow("restore while no connection is known: refused, backup kept")
            << true << homeManualBackup << BridgeOutcome::success << false << QString()
            << QStringList{refresh + homeManualBackup} << homeManualBackup << homeManualBackup
            << QStringList{QStringLiteral("error: DNS restore failed: ") + connectHome} << connectHome << false;
        const QString badConnection = QStringLiteral(R"({"index":7,"static":false,"servers":[],"connection":5})");
        // The number 5 in place of a connection id makes the whole backup unusable; it is not
        // treated as an older backup without one.
        QTest::newRow("connection entry that is no text: unrestorable")
            << true << badConnection << BridgeOutcome::success << false << QStringLiteral("home-1") << QStringList{}
            << badConnection << badConnection
            << QStringList{QStringLiteral("error: DNS restore failed: ") + unrestorableBackupText()}
            << unrestorableBackupText() << false;
        // Without an index there is no adapter to name, and steps stays empty: not even the
        // network is read.
        const QString noIndex = QStringLiteral(R"({"static":true,"servers":["10.0.0.53"]})");
        QTest::newRow("unrestorable backup: nothing asked or read")
            << true << noIndex << BridgeOutcome::success << false << QString() << QStringList{} << noIndex << noIndex
            << QStringList{QStringLiteral("error: DNS restore failed: ") + unrestorableBackupText()}
            << unrestorableBackupText() << false;
    }
    void workflow()
    {
        QFETCH(bool, restoring);
        QFETCH(QString, stored);
        QFETCH(BridgeOutcome, outcome);
        QFETCH(bool, saveFails);
        QFETCH(QString, active);
        QFETCH(QStringList, steps);
        QFETCH(QString, fileAfter);
        QFETCH(QString, engineAfter);
        QFETCH(QStringList, log);
        QFETCH(QString, notice);
        QFETCH(bool, changed);

        SwitchRig rig(stored, outcome, saveFails, active);
        const DnsProvider google{QStringLiteral("Google"), QStringLiteral("8.8.8.8"), QStringLiteral("8.8.4.4"),
                                 QStringLiteral("dns.google")};
        // Dereferences dnsBackup, so every restoring row needs a stored backup; "null" would leave
        // it unset. The switch gets the network as the engine read it in the rig's constructor.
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
        // A copy taken before the bridge changes: adapter 12 with 192.168.1.1.
        const NetworkInfo asked = rig.engine->info();
        rig.bridge.info.interfaceIndex = 99;
        rig.bridge.info.dnsServers = {QStringLiteral("10.9.9.9")};
        awaitVoid(rig.engine->refreshInfo(), 2s);
        const DnsProvider quad9{QStringLiteral("Quad9"), QStringLiteral("9.9.9.9"), QStringLiteral("149.112.112.112"),
                                QStringLiteral("dns.quad9.net")};
        rig.steps.clear();
        awaitTask(switchDns(rig.services(), asked, quad9), 5s);
        // 12, not the 99 the engine now reports; calls leaves out the networkInfo reads.
        QCOMPARE(rig.bridge.calls,
                 (QList<BridgeCall>{BridgeCall{QStringLiteral("setDns"), 12,
                                         {QStringLiteral("9.9.9.9"), QStringLiteral("149.112.112.112")}}}));
        QCOMPARE(rig.fileBackup(), automaticBackup);
    }

    // Between the question and the change the connection went, or another took its
    // place on the adapter: nothing is saved or changed, and a backup on disk stays.
    void switchAfterTheConnectionWent_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("nowActive");
        QTest::addColumn<int>("nowIndex");

        QTest::newRow("gone, no backup") << "null" << QString() << 12;
        QTest::newRow("another connection on the adapter") << "null" << QStringLiteral("cafe-2") << 12;
        // An equal connection id is not enough; adapter 3 in place of 12 also stops the switch.
        QTest::newRow("same connection, other adapter, backup kept") << homeBackup << QStringLiteral("home-1") << 3;
    }
    void switchAfterTheConnectionWent()
    {
        QFETCH(QString, stored);
        QFETCH(QString, nowActive);
        QFETCH(int, nowIndex);

        SwitchRig rig(stored, BridgeOutcome::success, false, QStringLiteral("home-1"));
        const NetworkInfo asked = rig.engine->info();
        // nullopt says that no connection is active; an empty text would still be an id.
        rig.bridge.info.connectionId = nowActive.isEmpty() ? std::nullopt : std::optional<QString>(nowActive);
        // The engine is not refreshed, so its own info still shows the old state; the switch has
        // to read the network again to notice.
        rig.bridge.info.interfaceIndex = nowIndex;
        const DnsProvider google{QStringLiteral("Google"), QStringLiteral("8.8.8.8"), QStringLiteral("8.8.4.4"),
                                 QStringLiteral("dns.google")};
        const DnsChangeOutcome result = awaitTask(switchDns(rig.services(), asked, google), 5s);

        // No setDns; the read that found the change does not appear in calls.
        QVERIFY(rig.bridge.calls.isEmpty());
        QVERIFY(!result.changed);
        QCOMPARE(result.notice, QStringLiteral("\"Wi-Fi\" is no longer the active network; nothing was changed."));
        // Unchanged on both sides: the stored backup, or null where there was none.
        QCOMPARE(rig.fileBackup(), stored);
        QCOMPARE(rig.engineBackup(), stored);
    }

    // The backup lists the families the program set, so an IPv6-only network's switch
    // is recorded as such; a backup of an older version is left as it was written.
    void familiesOfTheChange_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ipv6");
        QTest::addColumn<QStringList>("servers");
        QTest::addColumn<QString>("fileAfter");

        const QStringList google6{QStringLiteral("2001:4860:4860::8888"), QStringLiteral("2001:4860:4860::8844")};
        const QStringList google4{QStringLiteral("8.8.8.8"), QStringLiteral("8.8.4.4")};
        const QString v6Backup = QStringLiteral(
            R"({"index":12,"static":false,"servers":["2001:db8::53"],"connection":"home-1","network":"Wi-Fi","families":["ipv6"]})");
        QTest::newRow("IPv6 switch on an IPv6-only network") << "null" << true << google6 << v6Backup;
        QString both = v6Backup;
        // The servers stay those from before the first switch; the list of families alone grows,
        // ipv4 placed first.
        both.replace(QStringLiteral(R"(["ipv6"])"), QStringLiteral(R"(["ipv4","ipv6"])"));
        QTest::newRow("IPv4 switch after an IPv6 one adds its family") << v6Backup << false << google4 << both;
        // Its missing families stay missing, although this switch sets IPv6.
        QTest::newRow("older backup gains no families") << olderBackup << true << google6 << olderBackup;
    }
    void familiesOfTheChange()
    {
        QFETCH(QString, stored);
        QFETCH(bool, ipv6);
        QFETCH(QStringList, servers);
        QFETCH(QString, fileAfter);

        // Built without a backup; the stored one is saved below, after the network became IPv6.
        SwitchRig rig(QStringLiteral("null"), BridgeOutcome::success, false, QStringLiteral("home-1"));
        // Reads again with the network the row describes, and the backup a previous run left.
        rig.bridge.info.localIp = QStringLiteral("2001:db8::10");
        rig.bridge.info.dnsServers = {QStringLiteral("2001:db8::53")};
        awaitVoid(rig.engine->refreshInfo(), 2s);
        Settings settings = rig.engine->settings().copy();
        if (stored != QLatin1String("null"))
            settings.dnsBackup = QJsonDocument::fromJson(stored.toUtf8()).object();
        awaitVoid(rig.services().saveSettings(settings), 2s);

        // Index 1 is Google in both tables, an order that providerTableAndNames pins.
        const QList<DnsProvider> &table = ipv6 ? dnsProviders6() : dnsProviders();
        const DnsProvider google = table.at(1);
        const DnsChangeOutcome result = awaitTask(switchDns(rig.services(), rig.engine->info(), google), 5s);

        QVERIFY(result.changed);
        // Both addresses of the table's entry, primary first.
        QCOMPARE(rig.bridge.calls, (QList<BridgeCall>{BridgeCall{QStringLiteral("setDns"), 12, servers}}));
        QCOMPARE(rig.fileBackup(), fileAfter);
    }
};

QTEST_GUILESS_MAIN(DnsSwitchTest)
#include "dns_switch_test.moc"
