// The DNS results dialog, offscreen, driven with clicks over a bridge that records every
// change and the real settings file in a temporary folder.
#include "flows_rig.h"

#include "ui/dialogs/dns_results_dialog.h"
#include "ui/platform_words.h"
#include "ui/widgets/palette.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>

using namespace flows_testing;

namespace {

// One row of input for the dialog. A sample without a value stands for a lookup that failed; the
// others are times in milliseconds.
DnsResult result(const QString &label, const QString &server, QList<std::optional<double>> samples)
{
    return DnsResult{label, server, samples};
}

// Five equal samples, so the median is that same number and the expected texts and bar lengths can
// be worked out by hand.
QList<std::optional<double>> five(double ms)
{
    return {ms, ms, ms, ms, ms};
}

// Five failed lookups: a resolver without a median, which the dialog shows as "N/A" with "5
// failed".
QList<std::optional<double>> none()
{
    return {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

// Google clearly faster than the router's resolver.
QList<DnsResult> googleWins()
{
    // Given fastest first, which is also the order of the rows. The slowest median, 40 ms, sets
    // the scale of the bars: 12 / 40 = 0.3, 14 / 40 = 0.35 and 40 / 40 = 1.
    return {result(QStringLiteral("Google"), QStringLiteral("8.8.8.8"), five(12)),
            result(QStringLiteral("Cloudflare"), QStringLiteral("1.1.1.1"), five(14)),
            result(QStringLiteral("Current (system)"), QStringLiteral("192.168.1.1"), five(40))};
}

// The dialog opened the way the DNS flow opens it; the task completes when it closes.
struct Opened
{
    // Keep this to wait for the end of the flow. Tests that take just the dialog let the task go
    // at the end of the statement, and the dialog goes on working for them.
    QCoro::Task<> task;
    // Not owned here. It stays null if no dialog appears, so the tests check it before they use
    // it.
    DnsDialog *dialog = nullptr;
};

// Starts the flow and returns once the dialog is on the screen. The rig has to be fully set up
// before this call, as the dialog is built from its services and settings.
Opened openDialog(FlowRig &rig, QList<DnsResult> results)
{
    Opened o{showDnsResultsDialog(rig.screen.get(), rig.services(), std::move(results)), nullptr};
    o.dialog = waitForWindow<DnsDialog>();
    return o;
}

// Finds a row by its address, because labels do not identify one: "Current (system)" can stand on
// two rows. Returns -1 if the address is not shown.
int rowOf(DnsDialog *dialog, const QString &server)
{
    for (int i = 0; i < dialog->rows().size(); ++i)
        if (dialog->rows()[i].server->text() == server)
            return i;
    return -1;
}

// Null has two meanings here: there is no row with that address, or the row has no switch button.
// Tests that expect a button check for null before clicking.
QToolButton *switchFor(DnsDialog *dialog, const QString &server)
{
    const int i = rowOf(dialog, server);
    return i < 0 ? nullptr : dialog->rows()[i].switchButton;
}

// Text colours are compared through the widget's palette, so no picture has to be taken and
// searched for pixels.
QColor inkOf(QWidget *w)
{
    return w->palette().color(QPalette::WindowText);
}

// Turns the JSON text of a test row into the object the settings hold. Text that does not parse to
// an object gives an empty one.
QJsonObject backupJson(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Default settings plus a stored backup, as if an earlier run had changed the DNS servers and
// ended without restoring them.
Settings withBackup(const QString &text)
{
    Settings s;
    s.dnsBackup = backupJson(text);
    return s;
}

// The expected question when a restore leads back to automatic DNS. It has no place for the
// bridge's note, since that case is asked without one.
QString autoDhcpQuestion()
{
    return QStringLiteral("Restore automatic DNS (DHCP). ") + adminPermissionSentence();
}

} // namespace

// The tests open the dialog over a rig whose bridge records calls instead of changing the system.
// A typical one clicks a button, answers the question, waits until the dialog is no longer busy,
// then compares the bridge's calls, the backup in the engine and on disk, the log and the toasts.
// Each test has its own rig and settings folder.
class DnsDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests, so the fonts are in place when the first dialog is laid out.
    void initTestCase() { registerFonts(); }

    // The fastest is the current resolver: no recommendation, nothing green; figures
    // with one or no decimal; failures in amber; switch buttons for providers' primaries
    // only, whatever the row's label.
    void rowsShowTheResults()
    {
        FlowRig rig;
        // The first row carries the system's label but the address of a known provider, and the
        // third is a router that did not answer. Between them they separate what depends on the
        // address from what depends on the label.
        Opened o = openDialog(rig, {result(QStringLiteral("Current (system)"), QStringLiteral("1.1.1.1"), five(8.26)),
                                    result(QStringLiteral("Google"), QStringLiteral("8.8.8.8"), five(12.6)),
                                    result(QStringLiteral("Current (system)"), QStringLiteral("192.168.1.1"), none())});
        DnsDialog *d = o.dialog;
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("DNS performance"));
        QCOMPARE(d->rows().size(), 3);
        // 8.26 is shown with one decimal as 8.3, while 12.6 is rounded to the whole number 13.
        QCOMPARE(d->rows()[0].value->text(), QStringLiteral("8.3 ms"));
        QCOMPARE(d->rows()[1].value->text(), QStringLiteral("13 ms"));
        QCOMPARE(d->rows()[2].value->text(), QStringLiteral("N/A\n5 failed"));
        QCOMPARE(inkOf(d->rows()[2].value), C::amber);
        // Without a median there is nothing to scale, so the bar is empty. The bar's figures are
        // read as Qt properties, so the test does not need its class.
        QCOMPARE(d->rows()[2].bar->property("fraction").toDouble(), 0.0);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(inkOf(d->rows()[i].label), C::textColor);
            QCOMPARE(d->rows()[i].bar->property("barColor").value<QColor>(), C::accent);
        }
        QCOMPARE(inkOf(d->rows()[0].value), C::textColor);
        QCOMPARE(d->recommendationLabel()->text(),
                 QStringLiteral("Recommendation: keep your current DNS. No server was meaningfully faster."));
        QCOMPARE(inkOf(d->recommendationLabel()), C::textColor);
        // No backup is stored, so there is nothing to restore and the button is hidden.
        QVERIFY(!d->restoreButton()->isVisible());

        // The router's address belongs to no provider, so the dialog knows no pair of addresses to
        // set for it.
        QVERIFY(!switchFor(d, QStringLiteral("192.168.1.1")));
        QToolButton *current = switchFor(d, QStringLiteral("1.1.1.1"));
        QVERIFY(current);
        // The button says what it does: the provider it sets, whatever the row's label.
        QCOMPARE(current->text(), QStringLiteral("Use Cloudflare"));
        QCOMPARE(current->accessibleName(), QStringLiteral("Use Cloudflare DNS"));
        QCOMPARE(current->toolTip(), QStringLiteral("Set DNS to 1.1.1.1 and 1.0.0.1"));
        QCOMPARE(switchFor(d, QStringLiteral("8.8.8.8"))->text(), QStringLiteral("Use Google"));

        // That button applies the Cloudflare provider.
        QTest::mouseClick(current, Qt::LeftButton);
        QString title;
        // Waits for the question, presses its button for yes and hands back the title. The bridge
        // is called after this answer.
        answerQuestion(true, &title);
        QCOMPARE(title, QStringLiteral("Change DNS to Cloudflare?"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.bridge.calls.size(), 1, 2000);
        // The bridge gets the provider's second address as well, although only the first was
        // measured. The 12 is the index of the rig's adapter.
        QCOMPARE(rig.bridge.calls.first(),
                 (BridgeCall{QStringLiteral("setDns"), 12, {QStringLiteral("1.1.1.1"), QStringLiteral("1.0.0.1")}}));
    }

    void barsAndRecommendation_data()
    {
        QTest::addColumn<QList<DnsResult>>("results");
        QTest::addColumn<QList<double>>("fractions");
        QTest::addColumn<int>("green"); // the recommended row, -1 for none
        QTest::addColumn<QString>("line");
        // The scale does not go below 1 ms: 0.4 and 0.2 fill 0.4 and 0.2 of the bar. Scaled by the
        // slowest they would fill 1.0 and 0.5 and make tiny times look long. Half the time is
        // still no recommendation here, as the gain is 0.2 ms.
        QTest::newRow("medians below 1 ms: scale 1")
            << QList<DnsResult>{result(QStringLiteral("Current (system)"), QStringLiteral("10.0.0.1"), five(0.4)),
                                result(QStringLiteral("Quad9"), QStringLiteral("9.9.9.9"), five(0.2))}
            << QList<double>{0.4, 0.2} << -1
            << QStringLiteral("Recommendation: keep your current DNS. No server was meaningfully faster.");
        // 12 ms against 40 ms is a clear gain, so row 0 and the line below the rows turn green.
        // The bars are 12, 14 and 40 divided by 40.
        QTest::newRow("provider meaningfully faster")
            << googleWins() << QList<double>{0.3, 0.35, 1.0} << 0
            << QStringLiteral("Recommendation: Google (12 ms) is meaningfully faster than your current DNS.");
    }
    void barsAndRecommendation()
    {
        QFETCH(QList<DnsResult>, results);
        QFETCH(QList<double>, fractions);
        QFETCH(int, green);
        QFETCH(QString, line);
        FlowRig rig;
        DnsDialog *d = openDialog(rig, results).dialog;
        QVERIFY(d);
        for (int i = 0; i < fractions.size(); ++i) {
            // The fractions come from a division of doubles, so they are compared within a small
            // tolerance.
            QVERIFY(qAbs(d->rows()[i].bar->property("fraction").toDouble() - fractions[i]) < 1e-9);
            // With green at -1 no row index matches, so the same line also checks that nothing is
            // highlighted when there is no winner.
            QCOMPARE(inkOf(d->rows()[i].label), i == green ? C::green : C::textColor);
            QCOMPARE(d->rows()[i].bar->property("barColor").value<QColor>(), i == green ? C::green : C::accent);
        }
        QCOMPARE(d->recommendationLabel()->text(), line);
        QCOMPARE(inkOf(d->recommendationLabel()), green >= 0 ? C::green : C::textColor);
    }

    // The whole round trip on an adapter with automatic DNS.
    void switchTwiceThenRestore()
    {
        // Follows one backup through its whole life: made by the first switch, left alone by the
        // second, used and dropped by the restore.
        FlowRig rig;
        DnsDialog *d = openDialog(rig, googleWins()).dialog;
        QVERIFY(d);

        QTest::mouseClick(switchFor(d, QStringLiteral("8.8.8.8")), Qt::LeftButton);
        QString title;
        const QString question = answerQuestion(true, &title);
        QCOMPARE(title, QStringLiteral("Change DNS to Google?"));
        QCOMPARE(question, QStringLiteral("This sets DNS on \"Wi-Fi\" to 8.8.8.8 and 8.8.4.4.\n\n")
                               + adminPermissionSentence()
                               + QStringLiteral(" Your current settings (automatic / DHCP) are saved so you can "
                                                "restore them at any time."));
        // Both conditions are needed. Not being busy could also be true before the change has
        // begun, and the call alone is recorded before the dialog has finished its work.
        QTRY_VERIFY_WITH_TIMEOUT(!d->busy() && rig.bridge.calls.size() == 1, 2000);
        // The backup holds what the adapter had before the change: its index, that DNS was
        // automatic, the router as server, and the address family that was changed.
        const QJsonObject firstBackup = backupJson(
            QStringLiteral(R"({"index":12,"static":false,"servers":["192.168.1.1"],"families":["ipv4"]})"));
        QCOMPARE(rig.fileSettings().value(QStringLiteral("dnsBackup")).toObject(), firstBackup);
        // The index has to be stored as a JSON number, because a backup whose index is a text is
        // refused when it is read back.
        QVERIFY(rig.fileSettings().value(QStringLiteral("dnsBackup")).toObject().value(QStringLiteral("index")).isDouble());
        QVERIFY(rig.hasEntry(QStringLiteral("DNS changed to Google."), LogLevel::good));
        // Compares the whole history, so a second toast for the same change would fail here.
        QCOMPARE(toasts::history(), QStringList{QStringLiteral("DNS changed to Google. Run the DNS test again to compare.")});
        QVERIFY(d->restoreButton()->isVisible());
        // The refresh after the change reached the engine.
        QCOMPARE(rig.engine->info().dnsServers, (QStringList{QStringLiteral("8.8.8.8"), QStringLiteral("8.8.4.4")}));

        // A second switch leaves the first backup alone.
        QTest::mouseClick(switchFor(d, QStringLiteral("1.1.1.1")), Qt::LeftButton);
        // The question describes the settings of this moment, which are now the fixed Google
        // servers. It shows that the dialog works with the refreshed adapter and not with what it
        // saw when it opened.
        QVERIFY(answerQuestion(true).contains(QStringLiteral("(manual: 8.8.8.8, 8.8.4.4)")));
        QTRY_VERIFY_WITH_TIMEOUT(!d->busy() && rig.bridge.calls.size() == 2, 2000);
        // The backup must still name the router. Had the second switch replaced it, a restore
        // would lead back to Google and the original settings would be lost.
        QCOMPARE(rig.fileSettings().value(QStringLiteral("dnsBackup")).toObject(), firstBackup);

        // Restore goes back to automatic DNS on the saved adapter and drops the backup.
        rig.bridge.info.interfaceIndex = 99;
        // The bridge now reports adapter 99, so the call recorded below tells which index is used:
        // 12 from the backup, not the adapter active at present.
        QTest::mouseClick(d->restoreButton(), Qt::LeftButton);
        QCOMPARE(answerQuestion(true, &title), autoDhcpQuestion());
        QCOMPARE(title, QStringLiteral("Restore previous DNS?"));
        QTRY_VERIFY_WITH_TIMEOUT(!d->busy() && rig.bridge.calls.size() == 3, 2000);
        // Going back to automatic DNS is a call of its own and carries no servers.
        QCOMPARE(rig.bridge.calls.last(), (BridgeCall{QStringLiteral("resetDns"), 12, {}}));
        QVERIFY(!rig.engine->settings().dnsBackup);
        // The engine drops the backup first and the file follows, hence the wait. QJsonObject
        // gives undefined, not null, for a missing key, so this waits for a null that was really
        // written.
        QTRY_VERIFY_WITH_TIMEOUT(rig.fileSettings().value(QStringLiteral("dnsBackup")).isNull(), 2000);
        QVERIFY(rig.fileSettings().contains(QStringLiteral("dnsBackup")));
        QVERIFY(rig.hasEntry(QStringLiteral("Previous DNS settings restored."), LogLevel::good));
        QCOMPARE(toasts::history().last(), QStringLiteral("Previous DNS settings restored."));
        QVERIFY(!d->restoreButton()->isVisible());
    }

    // How a stored backup is read back. One that names no usable adapter, or whose
    // servers are not a list of texts, stops before any bridge call and stays.
    void restoreReadsTheBackup_data()
    {
        // An empty list of calls marks a backup that is refused. For those rows the question
        // column is not used, because nothing is asked.
        QTest::addColumn<QString>("backup");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QList<BridgeCall>>("calls");
        const QString manual = QStringLiteral("Restore manual DNS 10.0.0.53, 10.0.0.54. ") + adminPermissionSentence();
        // The call expected wherever a readable backup leads to automatic DNS on adapter 7.
        const QList<BridgeCall> reset7{BridgeCall{QStringLiteral("resetDns"), 7, {}}};
        QTest::newRow("manual servers")
            << R"({"index":7,"static":true,"servers":["10.0.0.53","10.0.0.54"]})" << manual
            << QList<BridgeCall>{BridgeCall{QStringLiteral("setDns"), 7, {QStringLiteral("10.0.0.53"), QStringLiteral("10.0.0.54")}}};
        // A manual backup with no servers has nothing to set, so it falls back to automatic DNS
        // instead of being refused.
        QTest::newRow("manual without servers") << R"({"index":7,"static":true,"servers":[]})" << autoDhcpQuestion() << reset7;
        // Any "static" that is not a JSON boolean counts as false, so this too becomes automatic
        // DNS and the listed server is not used.
        QTest::newRow("static not a boolean") << R"({"index":7,"static":"yes","servers":["10.0.0.53"]})"
                                              << autoDhcpQuestion() << reset7;
        QTest::newRow("no servers entry") << R"({"index":7,"static":false})" << autoDhcpQuestion() << reset7;
        // The fraction is cut off, not rounded: 7.9 means adapter 7.
        QTest::newRow("fractional index") << R"({"index":7.9,"static":false,"servers":[]})" << autoDhcpQuestion() << reset7;
        // A text is not converted, even if it reads as a number. Without a usable index there is
        // no adapter to act on, so the restore is refused.
        QTest::newRow("index a text") << R"({"index":"7","static":false,"servers":[]})" << autoDhcpQuestion()
                                      << QList<BridgeCall>{};
        QTest::newRow("index missing") << R"({"static":false,"servers":["10.0.0.53"]})" << autoDhcpQuestion()
                                       << QList<BridgeCall>{};
        QTest::newRow("negative index") << R"({"index":-3,"static":false,"servers":[]})" << autoDhcpQuestion()
                                        << QList<BridgeCall>{};
        QTest::newRow("servers a single text") << R"({"index":7,"static":true,"servers":"10.0.0.53"})"
                                               << autoDhcpQuestion() << QList<BridgeCall>{};
        // One wrong element spoils the whole list. Setting just the readable servers would restore
        // something other than what was saved.
        QTest::newRow("servers with a number") << R"({"index":7,"static":true,"servers":["10.0.0.53",5]})"
                                               << autoDhcpQuestion() << QList<BridgeCall>{};
        // The connection may be absent, as in the rows above, but if it is there it must be a
        // text.
        QTest::newRow("connection not a text") << R"({"index":7,"static":false,"servers":[],"connection":["x"]})"
                                               << autoDhcpQuestion() << QList<BridgeCall>{};
        // A family the reader does not know is refused and not skipped, just like a value of the
        // wrong type in the row below.
        QTest::newRow("unknown family") << R"({"index":7,"static":false,"servers":[],"families":["ipx"]})"
                                        << autoDhcpQuestion() << QList<BridgeCall>{};
        QTest::newRow("families a single text") << R"({"index":7,"static":false,"servers":[],"families":"ipv4"})"
                                                << autoDhcpQuestion() << QList<BridgeCall>{};
    }
    void restoreReadsTheBackup()
    {
        QFETCH(QString, backup);
        QFETCH(QString, question);
        QFETCH(QList<BridgeCall>, calls);
        FlowRig rig(withBackup(backup));
        DnsDialog *d = openDialog(rig, googleWins()).dialog;
        QVERIFY(d);
        QVERIFY(d->restoreButton()->isVisible());
        QTest::mouseClick(d->restoreButton(), Qt::LeftButton);
        // A refusal comes within the click itself, so no question may be open right after it.
        // Otherwise the question is answered with yes.
        if (calls.isEmpty()) // refused at once: nothing to ask about
            QVERIFY(shownWindows<ConfirmDialog>().isEmpty());
        else
            QCOMPARE(answerQuestion(true), question);
        QTRY_VERIFY_WITH_TIMEOUT(!d->busy(), 2000);
        QCOMPARE(rig.bridge.calls, calls);
        if (calls.isEmpty()) {
            QCOMPARE(rig.engine->settings().dnsBackup, std::optional<QJsonObject>(backupJson(backup)));
            // The rig's settings file does not exist until something is saved, so its absence
            // shows that the refusal wrote nothing.
            QVERIFY(!QFile::exists(rig.store->file()));
            QCOMPARE(toasts::history(), QStringList{unrestorableBackupText()});
            QVERIFY(rig.hasEntry(QStringLiteral("DNS restore failed: ") + unrestorableBackupText(), LogLevel::error));
            // The button stays visible and enabled, as the backup is still there.
            QVERIFY(d->restoreButton()->isVisible());
            QVERIFY(d->restoreButton()->isEnabled());
        } else {
            QVERIFY(!rig.engine->settings().dnsBackup);
            QVERIFY(!d->restoreButton()->isVisible());
        }
    }

    // A switch on another connection than the one whose servers the backup holds is
    // refused before anything is asked, with the backup and the adapter untouched.
    void switchWhileAnotherNetworksBackupIsHeld()
    {
        // The index is 12, the same as the rig's adapter, so the index alone would not tell the
        // two apart. It is the connection that shows the backup was made on another network.
        const QString backup = QStringLiteral(
            R"({"index":12,"static":false,"servers":["192.168.1.1"],"connection":"uuid-office","network":"Office"})");
        FlowRig rig(withBackup(backup));
        DnsDialog *d = openDialog(rig, googleWins()).dialog;
        QVERIFY(d);
        QTest::mouseClick(switchFor(d, QStringLiteral("8.8.8.8")), Qt::LeftButton);
        QVERIFY(shownWindows<ConfirmDialog>().isEmpty());
        // The expected text is built with the same functions the dialog uses. The test therefore
        // checks that this refusal is told, not how it is worded.
        const QString refusal = otherNetworkChangedText(readDnsBackup(backupJson(backup)));
        QCOMPARE(toasts::history(), QStringList{refusal});
        QVERIFY(rig.hasEntry(QStringLiteral("DNS change failed: ") + refusal, LogLevel::error));
        QVERIFY(rig.bridge.calls.isEmpty());
        // Overwriting the backup here would lose the other network's servers, so it has to be
        // exactly the one stored.
        QCOMPARE(rig.engine->settings().dnsBackup, std::optional<QJsonObject>(backupJson(backup)));
        QVERIFY(!d->busy());
    }

    // A bridge whose changes do not last says so in the question before them; going back
    // to automatic DNS lasts anyway and is asked without it.
    void questionsCarryTheBridgesNote_data()
    {
        QTest::addColumn<QString>("backup"); // empty: none stored, the row switches
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("question");
        // The adapter indexes for which the bridge was asked for its note: 12 for a switch on the
        // active adapter, 7 for a restore on the adapter named in the backup, and none for a
        // return to automatic DNS.
        QTest::addColumn<QList<int>>("asked");
        const QString lasts = QStringLiteral("This change lasts until the network reconnects.");
        const QString saved = QStringLiteral(" Your current settings (automatic / DHCP) are saved so you can restore "
                                             "them at any time.");
        QTest::newRow("switch, lasting until a reconnect")
            << QString() << lasts
            << QStringLiteral("This sets DNS on \"Wi-Fi\" to 8.8.8.8 and 8.8.4.4. ") + lasts + QStringLiteral("\n\n")
                   + adminPermissionSentence() + saved
            << QList<int>{12};
        // Without a note the sentence ends at the addresses and the blank line follows directly,
        // with no stray space.
        QTest::newRow("switch, lasting")
            << QString() << QString()
            << QStringLiteral("This sets DNS on \"Wi-Fi\" to 8.8.8.8 and 8.8.4.4.\n\n") + adminPermissionSentence() + saved
            << QList<int>{12};
        QTest::newRow("restore to fixed servers")
            << R"({"index":7,"static":true,"servers":["10.0.0.53","10.0.0.54"]})" << lasts
            << QStringLiteral("Restore manual DNS 10.0.0.53, 10.0.0.54. ") + lasts + QLatin1Char(' ') + adminPermissionSentence()
            << QList<int>{7};
        QTest::newRow("restore to automatic")
            << R"({"index":7,"static":false,"servers":["192.168.1.1"]})" << lasts << autoDhcpQuestion() << QList<int>{};
    }
    void questionsCarryTheBridgesNote()
    {
        QFETCH(QString, backup);
        QFETCH(QString, note);
        QFETCH(QString, question);
        QFETCH(QList<int>, asked);
        // An empty backup column selects the switch path and a filled one the restore path, both
        // here and at the click below.
        FlowRig rig(backup.isEmpty() ? Settings() : withBackup(backup));
        if (!note.isEmpty())
            rig.bridge.changeNote = note;
        DnsDialog *d = openDialog(rig, googleWins()).dialog;
        QVERIFY(d);
        // The cast gives both branches one pointer type, which the conditional operator needs.
        QTest::mouseClick(backup.isEmpty() ? static_cast<QWidget *>(switchFor(d, QStringLiteral("8.8.8.8")))
                                           : d->restoreButton(),
                          Qt::LeftButton);
        // The answer is no, so the full text can be compared without starting a change.
        QCOMPARE(answerQuestion(false), question);
        QCOMPARE(rig.bridge.notesAsked, asked);
        QTRY_VERIFY_WITH_TIMEOUT(!d->busy(), 2000);
        QVERIFY(rig.bridge.calls.isEmpty());
        // Declining gives the row back for another try.
        QVERIFY(switchFor(d, QStringLiteral("8.8.8.8"))->isEnabled());
    }

    // Every failure of a change is logged at level error and told; the dialog is free
    // again and the backup stays.
    void failedChanges_data()
    {
        // Three outcomes on two paths. For each pair the same error must reach the log with a
        // prefix and the toast without one.
        QTest::addColumn<bool>("restoring");
        QTest::addColumn<BridgeOutcome>("outcome");
        QTest::addColumn<QString>("error");
        const QString declined = QStringLiteral("Administrator permission was declined.");
        const QString failed = QStringLiteral("Command failed (exit 1).");
        const QString cannotStart = QStringLiteral("pkexec could not be started");
        QTest::newRow("switch declined") << false << BridgeOutcome::declined << declined;
        QTest::newRow("switch failed") << false << BridgeOutcome::failed << failed;
        QTest::newRow("switch cannot start") << false << BridgeOutcome::cannotStart << cannotStart;
        QTest::newRow("restore declined") << true << BridgeOutcome::declined << declined;
        QTest::newRow("restore failed") << true << BridgeOutcome::failed << failed;
        QTest::newRow("restore cannot start") << true << BridgeOutcome::cannotStart << cannotStart;
    }
    void failedChanges()
    {
        QFETCH(bool, restoring);
        QFETCH(BridgeOutcome, outcome);
        QFETCH(QString, error);
        const QString stored = QStringLiteral(R"({"index":5,"static":true,"servers":["10.0.0.53"]})");
        FlowRig rig(restoring ? withBackup(stored) : Settings());
        rig.bridge.dnsOutcome = outcome;
        DnsDialog *d = openDialog(rig, googleWins()).dialog;
        QVERIFY(d);
        QTest::mouseClick(restoring ? static_cast<QWidget *>(d->restoreButton()) : switchFor(d, QStringLiteral("8.8.8.8")),
                          Qt::LeftButton);
        answerQuestion(true);
        // The bridge is called in all six rows; it is the outcome that fails. Waiting for the call
        // first keeps the check from passing before the change has begun.
        QTRY_VERIFY_WITH_TIMEOUT(rig.bridge.calls.size() == 1 && !d->busy(), 2000);
        const QString prefix = restoring ? QStringLiteral("DNS restore failed: ") : QStringLiteral("DNS change failed: ");
        QVERIFY(rig.hasEntry(prefix + error, LogLevel::error));
        // The toast carries the bare error, while the log line above adds which action it belongs
        // to.
        QCOMPARE(toasts::history(), QStringList{error});
        QVERIFY(switchFor(d, QStringLiteral("8.8.8.8"))->isEnabled());
        if (restoring) {
            // The backup stays, so it can still be restored.
            QCOMPARE(rig.engine->settings().dnsBackup, std::optional<QJsonObject>(backupJson(stored)));
            QVERIFY(d->restoreButton()->isVisible());
            QVERIFY(d->restoreButton()->isEnabled());
        } else {
            // Nothing was changed: nothing to restore, here or after a restart.
            QVERIFY(!rig.engine->settings().dnsBackup);
            // The backup is saved before the change is tried and cleared when the change fails. A
            // missing key would be undefined and not null, so this also shows that the file was
            // written.
            QVERIFY(rig.fileSettings().value(QStringLiteral("dnsBackup")).isNull());
            QVERIFY(!d->restoreButton()->isVisible());
        }
    }

    // While a change waits for the permission prompt only "Close" works; closing then
    // shows nothing afterwards, but the change, the save and the refresh still happen.
    void closingWhileAChangeWaits()
    {
        // A change in force: the adapter has other servers than the backup.
        FlowRig rig(withBackup(QStringLiteral(R"({"index":12,"static":true,"servers":["10.0.0.53"]})")));
        // Holds the bridge's change open, in the place of a permission prompt that is still
        // waiting for the user.
        const auto gate = rig.bridge.changeGate = std::make_shared<Completion>();
        Opened o = openDialog(rig, googleWins());
        DnsDialog *d = o.dialog;
        QVERIFY(d);
        QTest::mouseClick(switchFor(d, QStringLiteral("8.8.8.8")), Qt::LeftButton);
        answerQuestion(true);
        // The bridge records the call before it waits at the gate, so the count reaches 1 while
        // the change is still pending.
        QTRY_VERIFY_WITH_TIMEOUT(rig.bridge.calls.size() == 1, 2000);
        QVERIFY(d->busy());
        // The router's row has no switch button, hence the check inside the loop.
        for (const DnsDialog::Row &row : d->rows())
            if (row.switchButton)
                QVERIFY(!row.switchButton->isEnabled());
        QVERIFY(d->restoreButton()->isVisible());
        QVERIFY(!d->restoreButton()->isEnabled());
        QVERIFY(d->closeButton()->isEnabled());
        // A press on a disabled switch starts nothing.
        QTest::mouseClick(switchFor(d, QStringLiteral("1.1.1.1")), Qt::LeftButton);
        QVERIFY(shownWindows<ConfirmDialog>().isEmpty());

        // Both counts are taken before closing, so that what happens afterwards can be told from
        // what the dialog had done already.
        const int reads = rig.bridge.infoReads;
        const int lines = rig.log.entries().size();
        QTest::mouseClick(d->closeButton(), Qt::LeftButton);
        // The flow has to end with the dialog and not with the change, which is still held at the
        // gate here. The wait fails if closing does not complete the task within two seconds.
        testing_support::awaitVoid(std::move(o.task), 2s);
        QVERIFY(shownWindows<DnsDialog>().isEmpty());
        gate->complete();
        // One further read of the adapter is the refresh after the change, and it happens although
        // the dialog is gone.
        QTRY_COMPARE_WITH_TIMEOUT(rig.bridge.infoReads, reads + 1, 2000);
        QCOMPARE(rig.engine->info().dnsServers, (QStringList{QStringLiteral("8.8.8.8"), QStringLiteral("8.8.4.4")}));
        // With no dialog left, the finished change adds neither a log line nor a toast.
        QCOMPARE(rig.log.entries().size(), lines);
        QVERIFY(toasts::history().isEmpty());
        QCOMPARE(rig.bridge.calls.size(), 1);
    }

    // Cases that end before anything changes.
    void nothingChanges_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("no adapter index") << "no index" << QStringList{QStringLiteral("Active network adapter not found.")};
        QTest::newRow("question declined") << "declined" << QStringList{};
    }
    void nothingChanges()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, notices);
        NetworkInfo info = samples::routerWifi();
        // The index is optional in NetworkInfo. Without it there is no adapter to name to the
        // bridge, so the flow stops with a notice and does not ask.
        if (kind == QLatin1String("no index"))
            info.interfaceIndex.reset();
        FlowRig rig(Settings(), info);
        DnsDialog *d = openDialog(rig, googleWins()).dialog;
        QVERIFY(d);
        const int lines = rig.log.entries().size();
        QTest::mouseClick(switchFor(d, QStringLiteral("8.8.8.8")), Qt::LeftButton);
        if (kind == QLatin1String("declined"))
            answerQuestion(false);
        else
            QVERIFY(shownWindows<ConfirmDialog>().isEmpty());
        // Gives a change that was wrongly started a chance to show itself before the checks that
        // nothing happened.
        QCoreApplication::processEvents();
        QCOMPARE(toasts::history(), notices);
        QVERIFY(rig.bridge.calls.isEmpty());
        QCOMPARE(rig.log.entries().size(), lines);
        // No file means that not even a backup was saved: the save comes after the question has
        // been answered with yes.
        QVERIFY(!QFile::exists(rig.store->file()));
        QVERIFY(!d->busy());
    }

    // Without the backup on disk nothing is changed: a restart could otherwise lose
    // the only record of the previous servers.
    void noChangeWhenTheBackupCannotBeSaved()
    {
        FlowRig rig;
        // A plain file where the settings folder should be: the save cannot succeed.
        const QString blocker = rig.dir.filePath(QStringLiteral("blocked"));
        // Opening for writing creates the file. A folder of the same name cannot then be made, so
        // the save fails in the same way for every user, without playing with permissions.
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The store has to be replaced before the dialog opens, because the dialog is given the
        // rig's services at that moment.
        rig.store = std::make_unique<SettingsStore>(blocker);
        DnsDialog *d = openDialog(rig, googleWins()).dialog;
        QVERIFY(d);
        QTest::mouseClick(switchFor(d, QStringLiteral("8.8.8.8")), Qt::LeftButton);
        answerQuestion(true);
        QTRY_COMPARE_WITH_TIMEOUT(toasts::history().size(), 1, 2000);
        // This is the point of the test: the order is save first, change second, so a failed save
        // means the bridge is not called.
        QVERIFY(rig.bridge.calls.isEmpty());
        QVERIFY(!d->busy());
        // Only the beginning is compared, as the reason given by the system follows after the
        // colon.
        QVERIFY(toasts::history().first().startsWith(
            QStringLiteral("The DNS backup could not be saved, so DNS was not changed: ")));
        QCOMPARE(rig.entriesContaining(QStringLiteral("DNS change failed: The DNS backup could not be saved")), 1);
        // Nothing was changed, so there is nothing to restore.
        QVERIFY(!rig.engine->settings().dnsBackup);
        QVERIFY(!d->restoreButton()->isVisible());
    }

    // An IPv6-only network is measured against the providers' IPv6 addresses: their
    // rows offer the switch, which sets that family's two addresses.
    void ipv6ResultsOfferTheSwitch()
    {
        FlowRig rig;
        const QString google6 = QStringLiteral("2001:4860:4860::8888");
        // A provider's IPv6 address beside a resolver that belongs to no provider; only the first
        // can offer a switch.
        DnsDialog *d = openDialog(rig, {result(QStringLiteral("Google"), google6, five(9)),
                                        result(QStringLiteral("Current (system)"), QStringLiteral("2001:db8::53"), five(30))})
                           .dialog;
        QVERIFY(d);
        QVERIFY(!switchFor(d, QStringLiteral("2001:db8::53")));
        // The picture is taken only when a folder is given. The checks of this test run either
        // way.
        if (const QString folder = qEnvironmentVariable("PELINOR_SHOTS"); !folder.isEmpty()) {
            QTest::qWait(50);
            QVERIFY(d->grab().save(QDir(folder).filePath(QStringLiteral("dns-dialog-ipv6.png"))));
        }
        QToolButton *use = switchFor(d, google6);
        QVERIFY(use);
        QCOMPARE(use->text(), QStringLiteral("Use Google"));
        QTest::mouseClick(use, Qt::LeftButton);
        // Both addresses in the question are IPv6. The pair is chosen by the family of the address
        // that was measured.
        QVERIFY(answerQuestion(true).startsWith(
            QStringLiteral("This sets DNS on \"Wi-Fi\" to 2001:4860:4860::8888 and 2001:4860:4860::8844.")));
        QTRY_VERIFY_WITH_TIMEOUT(!d->busy() && rig.bridge.calls.size() == 1, 2000);
        QCOMPARE(rig.bridge.calls.first(),
                 (BridgeCall{QStringLiteral("setDns"), 12, {google6, QStringLiteral("2001:4860:4860::8844")}}));
        // The backup names the IPv6 family alone, so a later comparison or restore leaves the
        // adapter's IPv4 servers out of it.
        QCOMPARE(rig.fileSettings().value(QStringLiteral("dnsBackup")).toObject().value(QStringLiteral("families")),
                 QJsonValue(QJsonArray{QStringLiteral("ipv6")}));
    }

    // The keyboard starts on the results, which read out as one text; a resolver that
    // never answered offers no switch; switching while the test says to keep the
    // current DNS is asked with that said first.
    void resultsFirstAndNoSwitchWithoutAnswers()
    {
        FlowRig rig;
        DnsDialog *d = openDialog(rig, {result(QStringLiteral("Current (system)"), QStringLiteral("192.168.1.1"), five(10)),
                                        result(QStringLiteral("Google"), QStringLiteral("8.8.8.8"), five(11)),
                                        result(QStringLiteral("Quad9"), QStringLiteral("9.9.9.9"), none())})
                           .dialog;
        QVERIFY(d);
        // The focus arrives once the window is active, which can take a few turns of the event
        // loop.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d->scrollArea()));
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(d->scrollArea());
        QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("DNS results"));
        // The description has one line per resolver, with the failures joined by a comma where the
        // visible text has a line break, and the recommendation comes last.
        QCOMPARE(spoken->text(QAccessible::Description),
                 QStringLiteral("Current (system), 192.168.1.1: 10 ms\nGoogle, 8.8.8.8: 11 ms\n"
                                "Quad9, 9.9.9.9: N/A, 5 failed\n"
                                "Recommendation: keep your current DNS. No server was meaningfully faster."));
        // Quad9 is a known provider, but with five failed lookups it offers no button.
        QVERIFY(!switchFor(d, QStringLiteral("9.9.9.9")));
        QTest::keyClick(d->scrollArea(), Qt::Key_Tab);
        // Google is the first stop after the results because it is the one row with a button: the
        // router is no provider and Quad9 did not answer.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(switchFor(d, QStringLiteral("8.8.8.8"))));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        const QString question = answerQuestion(false);
        // Google's 11 ms is slower than the current 10 ms, so the advice against the switch has to
        // come before the usual question.
        QVERIFY2(question.startsWith(QStringLiteral("The test recommends keeping your current DNS: no server was "
                                                    "meaningfully faster.\n\nThis sets DNS on")),
                 qPrintable(question));
        QVERIFY(rig.bridge.calls.isEmpty());
    }

    // The uncached figure stands under the median where it was measured; the median's text,
    // the bars, the order and the recommendation are those of the cached figures alone.
    void uncachedFiguresBesideTheMedian()
    {
        FlowRig rig;
        DnsResult google = result(QStringLiteral("Google"), QStringLiteral("8.8.8.8"), five(11));
        // Shown without decimals, so 48.4 appears as 48.
        google.uncachedMs = 48.4;
        DnsResult current = result(QStringLiteral("Current (system)"), QStringLiteral("192.168.1.1"), five(30));
        current.uncachedMs = 212;
        const DnsResult quad9 = result(QStringLiteral("Quad9"), QStringLiteral("9.9.9.9"), none());
        DnsDialog *d = openDialog(rig, {google, current, quad9}).dialog;
        QVERIFY(d);
        QCOMPARE(d->rows()[0].value->text(), QStringLiteral("11 ms"));
        QCOMPARE(d->rows()[0].uncached->text(), QStringLiteral("48 ms uncached"));
        QCOMPARE(d->rows()[1].value->text(), QStringLiteral("30 ms"));
        QCOMPARE(d->rows()[1].uncached->text(), QStringLiteral("212 ms uncached"));
        // A row without this figure has no label at all, so the pointer is null and code that
        // walks the rows has to check it.
        QVERIFY(!d->rows()[2].uncached);
        QCOMPARE(inkOf(d->rows()[0].uncached), C::muted);
        QVERIFY(!d->rows()[0].uncached->toolTip().isEmpty());
        // The bar is full at 30 ms, the slowest median. If the uncached 212 ms set the scale, it
        // would be about 0.14.
        QCOMPARE(d->rows()[1].bar->property("fraction").toDouble(), 1.0);
        QCOMPARE(d->recommendationLabel()->text(),
                 QStringLiteral("Recommendation: Google (11 ms) is meaningfully faster than your current DNS."));
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(d->scrollArea());
        QVERIFY2(spoken->text(QAccessible::Description)
                     .startsWith(QStringLiteral("Google, 8.8.8.8: 11 ms, 48 ms uncached\n"
                                                "Current (system), 192.168.1.1: 30 ms, 212 ms uncached\n"
                                                "Quad9, 9.9.9.9: N/A, 5 failed\n")),
                 qPrintable(spoken->text(QAccessible::Description)));
    }

    // Where nothing on the system can make the change, the dialog says why, once, in
    // place of the switch buttons, and never asks.
    void noQuestionWhenNoChangeCanBeMade()
    {
        FlowRig rig;
        const QString why = QStringLiteral(
            "Neither NetworkManager nor systemd-resolved runs here, so the DNS servers cannot be changed.");
        // Has to be set before the dialog opens, since the dialog asks the bridge for it on its
        // own.
        rig.bridge.changeBlocker = why;
        DnsDialog *d = openDialog(rig, googleWins()).dialog;
        QVERIFY(d);
        // The answer comes after the dialog is shown, so there is a short time in which the
        // buttons could still be pressed.
        QTRY_VERIFY(d->blockedLabel()->isVisible());
        QCOMPARE(d->blockedLabel()->text(), why);
        if (const QString folder = qEnvironmentVariable("PELINOR_SHOTS"); !folder.isEmpty())
            QVERIFY(d->grab().save(QDir(folder).filePath(QStringLiteral("dns-dialog-blocked.png"))));
        // The buttons are hidden and not deleted, so a row may still have one; rows of resolvers
        // without a provider have none.
        for (const DnsDialog::Row &row : d->rows())
            QVERIFY(!row.switchButton || !row.switchButton->isVisible());
        // A press that came before the answer is not asked about either.
        QMetaObject::invokeMethod(switchFor(d, QStringLiteral("8.8.8.8")), "click");
        // The click was sent by calling the button's slot, which works on a hidden button, as a
        // press already on its way would. It has to end without a question.
        QCoreApplication::processEvents();
        QVERIFY(shownWindows<ConfirmDialog>().isEmpty());
        QVERIFY(rig.bridge.calls.isEmpty());
        QVERIFY(toasts::history().isEmpty());
        QVERIFY(!d->restoreButton()->isVisible());
    }

    // Restore is offered while a change is in force, not for a backup whose change the
    // network has undone (it reconnected, or the computer restarted).
    void restoreOfferedOnlyWhileTheChangeHolds_data()
    {
        QTest::addColumn<QString>("backup");
        QTest::addColumn<QStringList>("servers");
        QTest::addColumn<bool>("offered");
        // The backup of a change made to IPv4 alone, with the router as the server that was in use
        // before.
        const QString dhcp = QStringLiteral(R"({"index":12,"static":false,"servers":["192.168.1.1"],"families":["ipv4"]})");
        QTest::newRow("no backup") << QString() << QStringList{QStringLiteral("8.8.8.8")} << false;
        QTest::newRow("change in force") << dhcp << QStringList{QStringLiteral("8.8.8.8"), QStringLiteral("8.8.4.4")}
                                         << true;
        // The adapter has the saved server again, so the change is gone and a restore would do
        // nothing.
        QTest::newRow("network back on its own servers") << dhcp << QStringList{QStringLiteral("192.168.1.1")} << false;
        QTest::newRow("only the unchanged family differs")
            << dhcp << QStringList{QStringLiteral("192.168.1.1"), QStringLiteral("fd00::1")} << false;
        // An empty list does not prove that the change is gone, so the restore stays on offer.
        QTest::newRow("servers unknown") << dhcp << QStringList{} << true;
        // The servers match the backup, yet they are those of a different connection and say
        // nothing about the saved one, so the restore is still offered.
        QTest::newRow("backup of another connection")
            << QStringLiteral(R"({"index":7,"static":false,"servers":["10.0.0.1"],"connection":"other"})")
            << QStringList{QStringLiteral("10.0.0.1")} << true;
    }
    void restoreOfferedOnlyWhileTheChangeHolds()
    {
        QFETCH(QString, backup);
        QFETCH(QStringList, servers);
        QFETCH(bool, offered);
        NetworkInfo info = samples::routerWifi();
        info.dnsServers = servers;
        FlowRig rig(backup.isEmpty() ? Settings() : withBackup(backup), info);
        // The rule is checked by itself first and then through the button, so a failure shows
        // whether the rule or its use in the dialog is wrong.
        QCOMPARE(dnsRestoreOffered(rig.engine->settings(), rig.engine->info()), offered);
        DnsDialog *d = openDialog(rig, googleWins()).dialog;
        QVERIFY(d);
        QCOMPARE(d->restoreButton()->isVisible(), offered);
    }

    // Pictures to look at: set PELINOR_SHOTS to a folder.
    void renderPictures()
    {
        const QString folder = qEnvironmentVariable("PELINOR_SHOTS");
        if (folder.isEmpty())
            QSKIP("PELINOR_SHOTS not set");
        FlowRig rig(withBackup(QStringLiteral(R"({"index":12,"static":false,"servers":["192.168.1.1"]})")));
        // The longest question: with the note of a change that does not last.
        rig.bridge.changeNote = QStringLiteral("This change lasts until the network reconnects.");
        QList<DnsResult> results = googleWins();
        // Adds one resolver with a single failed lookup among four answers and one without any
        // answer, so the picture shows both kinds of failure.
        results << result(QStringLiteral("Quad9"), QStringLiteral("9.9.9.9"), {20, std::nullopt, 22, 21, 19})
                << result(QStringLiteral("OpenDNS"), QStringLiteral("208.67.222.222"), none());
        DnsDialog *d = openDialog(rig, results).dialog;
        QVERIFY(d);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QVERIFY(d->grab().save(QDir(folder).filePath(QStringLiteral("dns-dialog.png"))));
        // The gate may be set after the dialog is open, because it matters only once a change
        // starts, after the question below.
        rig.bridge.changeGate = std::make_shared<Completion>();
        const auto gate = rig.bridge.changeGate;
        QTest::mouseClick(switchFor(d, QStringLiteral("8.8.8.8")), Qt::LeftButton);
        ConfirmDialog *q = waitForWindow<ConfirmDialog>();
        QVERIFY(q);
        // A window that is not yet exposed may not have been laid out and painted, so the picture
        // waits for it.
        QVERIFY(QTest::qWaitForWindowExposed(q));
        QVERIFY(q->grab().save(QDir(folder).filePath(QStringLiteral("dns-question.png"))));
        // Pressed directly and not through answerQuestion, because the question had to stay open
        // for its picture.
        QTest::mouseClick(q->okButton(), Qt::LeftButton);
        QTRY_VERIFY(d->busy());
        QVERIFY(d->grab().save(QDir(folder).filePath(QStringLiteral("dns-dialog-busy.png"))));
        // Releases the held change so that it can finish before the rig goes away.
        gate->complete();
    }
};

// Supplies main() with a QApplication for the widgets. The moc output is included after it because
// the test class is declared in this source file.
QTEST_MAIN(DnsDialogTest)
#include "dns_dialog_test.moc"
