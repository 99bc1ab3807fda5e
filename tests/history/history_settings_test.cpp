// The history and notification options: options.json beside settings.json (which keeps
// its format), the settings page's inputs for them in the page's validation style, the
// privacy text, and Clear history with its question.
#include "../pages/pages_rig.h"

#include "core/history/history_store.h"
#include "core/models/local_options.h"
#include "net/notify/connection_notifier.h"
#include "ui/widgets/toggle_switch.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/toast.h"
#include "ui/settings_page/settings_page.h"
#include "ui/widgets/fonts.h"

#include "settle.h"
#include "shown_widget.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace pages_test;

namespace {

// Drops each notice it is given, so the rig can run a real notifier and read its enabled() without
// putting anything on the desktop.
class NoSink : public NotificationSink
{
public:
    void show(const QString &, const QString &) override {}
};

// The pages rig widened by a history, an options store and a notifier, so a settings page built on
// it shows the history inputs. Tests read the effect of a save straight from these members rather
// than through the page.
struct OptionsRig
{
    // The history written in process, or through the writer program at `writer`.
    explicit OptionsRig(const QString &writer = QString())
        : history(pages.dir.path(), writer, &pages.log,
                  [] { return QDateTime(QDate(2024, 3, 2), QTime(0, 0), Qt::UTC); })
    {
    }

    // Must stay the first member: the history, the options and the notifier below are built from
    // its folder, log, engine and time, and members are built in the order of declaration and
    // destroyed in reverse.
    PagesRig pages;
    HistoryStore history;
    LocalOptionsStore options{pages.dir.path()};
    NoSink sink;
    // Keeps a pointer to the sink, which is therefore declared above it and outlives it.
    ConnectionNotifier notifier{pages.engine.get(), &sink, pages.time};

    // Takes the plain services and fills in three pointers into this rig, so the rig has to
    // outlive a page made from them. A test that wants a page without history takes
    // pages.services() instead.
    AppServices services()
    {
        AppServices s = pages.services();
        s.history = &history;
        s.options = &options;
        s.notifier = &notifier;
        return s;
    }
};

// A QVERIFY that fails in a helper returns from the helper alone: the test is marked failed, but
// its caller runs on. The content is on disk once the file is destroyed at the closing brace.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Gives an empty array for a file that is missing as well as for an empty one; optionsFile() leans
// on this to expect no .bad file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the text with real key events, as a user would: select all, erase, type. Typing alone
// could join the new digits to the 30 the field starts with.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

namespace {
// Valid options with a note of `length` characters the program does not use.
QByteArray longOptions(int length)
{
    // The JSON around the note adds 29 bytes, so 70000 gives 70029 bytes, above 65536, and 1100000
    // gives 1100029, above 1 MB.
    return QByteArray("{\"historyDays\":90,\"notes\":\"") + QByteArray(length, 'x') + QByteArray("\"}");
}
} // namespace

class HistorySettingsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        registerFonts();
        toasts::setDuration(std::chrono::milliseconds(50));
    }
    // Runs before each test and each data row. The toast history lives outside the rigs, and a
    // notice left by one row would break the next one's comparison with a list of exactly one.
    void init() { toasts::clear(); }

    // Each row pairs a file's content with the four values load() must give and with whether the
    // file must end up as .bad. Empty content means that no file is written.
    void optionsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("notifications");
        QTest::addColumn<bool>("englishOnly");
        QTest::addColumn<bool>("keepMonitoring");
        QTest::addColumn<bool>("keptAside");
        QTest::newRow("missing") << QByteArray() << 30 << true << false << false << false;
        QTest::newRow("stored") << QByteArray(R"({"historyDays":90,"notifications":false,"englishOnly":true})") << 90
                                << false << true << false << false;
        // A number out of range is moved to the nearest limit, not replaced by the default of 30,
        // and the file stays where it is.
        QTest::newRow("held to 365") << QByteArray(R"({"historyDays":1e9})") << 365 << true << false << false << false;
        QTest::newRow("held to 1") << QByteArray(R"({"historyDays":-4,"notifications":true})") << 1 << true << false
                                   << false << false;
        QTest::newRow("kept monitoring") << QByteArray(R"({"keepMonitoring":true})") << 30 << true << false << true
                                         << false;
        // Each value of a wrong type falls back to its own default with no conversion: the string
        // "90" gives 30 days, and 0 does not turn notifications off. The file is still a JSON
        // object, so it is not set aside.
        QTest::newRow("wrong types")
            << QByteArray(R"({"historyDays":"90","notifications":0,"englishOnly":"yes","keepMonitoring":1})") << 30
            << true << false << false << false;
        QTest::newRow("not json") << QByteArray("historyDays=90") << 30 << true << false << false << true;
        // Valid JSON, but not an object, which counts as unreadable just like text that is no
        // JSON.
        QTest::newRow("an array") << QByteArray("[90,false]") << 30 << true << false << false << true;
        // Valid, and longer than a read cut at 64 KB would take whole.
        QTest::newRow("valid over 64 KB") << longOptions(70000)
                                          << 90 << true << false << false << false;
        QTest::newRow("over the 1 MB cap") << longOptions(1100000)
                                           << 30 << true << false << false << true;
    }
    void optionsFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, days);
        QFETCH(bool, notifications);
        QFETCH(bool, englishOnly);
        QFETCH(bool, keepMonitoring);
        QFETCH(bool, keptAside);
        QTemporaryDir dir;
        LocalOptionsStore store(dir.path());
        if (!content.isEmpty())
            writeFile(store.file(), content);
        // Loading is also what moves a bad file away, so the .bad file is looked at after it.
        QCOMPARE(store.load(), (LocalOptions{days, notifications, englishOnly, keepMonitoring}));
        QCOMPARE(readFile(store.file() + QStringLiteral(".bad")), keptAside ? content : QByteArray());
        // Saving has to work after each of these starts. The four values all differ from the
        // defaults, so a value that was not stored cannot pass by falling back.
        QVERIFY(store.save(LocalOptions{7, false, true, true}));
        QCOMPARE(store.load(), (LocalOptions{7, false, true, true}));
    }

#ifndef Q_OS_WIN
    // A FIFO in the file's place neither holds the start-up nor is read: it is set aside
    // as it is, once, and saying so takes one log line.
    void optionsFifoIsSetAside()
    {
        QTemporaryDir dir;
        LocalOptionsStore store(dir.path());
        // Opening a FIFO for reading waits until something opens it for writing, so a load that
        // simply opened it would hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(store.file()).constData(), 0600), 0);
        QCOMPARE(store.load(), LocalOptions{});
        QCOMPARE(store.setAside(),
                 QStringLiteral("options.json kept aside as options.json.bad (it is not a regular file); the defaults "
                                "are used."));
        // lstat looks at the name itself without opening it; the FIFO must have been renamed, not
        // replaced by a copy.
        struct stat st{};
        QCOMPARE(::lstat(QFile::encodeName(store.file() + QStringLiteral(".bad")).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
        QVERIFY(store.save(LocalOptions{7, false}));
        QCOMPARE(store.load(), (LocalOptions{7, false}));
        // The message belongs to the load that moved the file: after a load that finds a good file
        // it is empty.
        QVERIFY(store.setAside().isEmpty());
    }
#endif

    // An empty notice marks a row that must be saved; " 90 " shows that blanks around the number
    // are accepted.
    void retentionCheckedLikeTheOtherInputs_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("notice");
        QTest::newRow("zero") << "0" << "Keep history (days): enter a number from 1 to 365.";
        QTest::newRow("above") << "366" << "Keep history (days): enter a number from 1 to 365.";
        QTest::newRow("text") << "a month" << "Keep history (days): enter a number from 1 to 365.";
        QTest::newRow("fine") << " 90 " << "";
    }
    void retentionCheckedLikeTheOtherInputs()
    {
        QFETCH(QString, typed);
        QFETCH(QString, notice);
        OptionsRig rig;
        SettingsPage page(rig.services());
        page.resize(1000, 800);
        page.show();
        QLineEdit *days = page.input(QStringLiteral("Keep history (days)"));
        QVERIFY(days);
        QCOMPARE(days->text(), QStringLiteral("30"));
        QVERIFY(page.notificationsSwitch()->isChecked());
        typeInto(days, typed);
        // Both switches are flipped in the refused rows too, so that a bad number is seen to hold
        // back the whole save and not just its own field.
        QTest::mouseClick(page.notificationsSwitch(), Qt::LeftButton);
        QVERIFY(!page.englishSwitch()->isChecked());
        QTest::mouseClick(page.englishSwitch(), Qt::LeftButton);
        QTest::mouseClick(page.saveButton(), Qt::LeftButton);
        if (!notice.isEmpty()) {
            QTRY_COMPARE(toasts::history(), QStringList{notice});
            QVERIFY(!QFile::exists(rig.options.file()));
            QCOMPARE(rig.history.retentionDays(), 30);
            QVERIFY(rig.notifier.enabled());
            return;
        }
        // The page closes itself on a save that went through, and the new values are then already
        // in force in the running history and notifier.
        QTRY_VERIFY(!page.isVisible());
        QCOMPARE(rig.history.retentionDays(), 90);
        QVERIFY(!rig.notifier.enabled());
        const QJsonObject stored = QJsonDocument::fromJson(readFile(rig.options.file())).object();
        // The fallbacks given to toBool below are the opposite of what is expected, so a key
        // missing from the file fails the test instead of passing as its default.
        QCOMPARE(stored.value(QStringLiteral("historyDays")).toInt(), 90);
        QCOMPARE(stored.value(QStringLiteral("notifications")).toBool(true), false);
        QCOMPARE(stored.value(QStringLiteral("englishOnly")).toBool(false), true);
        // settings.json holds none of it.
        const QByteArray settings = readFile(rig.pages.store.file());
        QVERIFY(!settings.isEmpty());
        QCOMPARE(settings, Settings().toJsonText());
    }

    void privacySaysWhatIsKeptAndWhere()
    {
        OptionsRig rig;
        SettingsPage page(rig.services());
        const QString text = page.privacyLabel()->text();
        QVERIFY(text.startsWith(QStringLiteral("All measurements stay on this device.")));
        // The path in the text is the history's own file with the platform's separators, so the
        // expected text is built from rig.history and not written out.
        QVERIFY2(text.endsWith(QStringLiteral(" The connection history (each check's state and latency, outages, "
                                              "diagnoses and test results) is kept in %1 on this computer only; it "
                                              "never leaves it, and Clear history deletes it.")
                                   .arg(QDir::toNativeSeparators(rig.history.file()))),
                 qPrintable(text));
        // Without a history the page has no history controls and says nothing of one.
        PagesRig plain;
        SettingsPage without(plain.services());
        QVERIFY(!without.input(QStringLiteral("Keep history (days)")));
        QVERIFY(!without.clearHistoryButton());
        QVERIFY(!without.privacyLabel()->text().contains(QStringLiteral("history.db")));
    }

    void clearHistoryAsksFirst_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("writer");
        QTest::newRow("cleared") << true << QString();
        QTest::newRow("cancelled") << false << QString();
        // The page waits for the writer's answer before it says so.
        QTest::newRow("cleared by the writer") << true << QStringLiteral(HISTORY_WRITER);
        QTest::newRow("cancelled, with the writer") << false << QStringLiteral(HISTORY_WRITER);
    }
    void clearHistoryAsksFirst()
    {
        QFETCH(bool, confirmed);
        QFETCH(QString, writer);
        OptionsRig rig(writer);
        // An empty path keeps the writing in this process; a path given must really lead to the
        // writer, or the last two rows would repeat the first two.
        QCOMPARE(rig.history.usesWriter(), !writer.isEmpty());
        // Twelve hours before the rig's fixed clock of 2 March, 00:00, so pruning at the default
        // 30 days leaves these rows alone.
        const QDateTime at(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
        rig.history.addStep(StepRecord{at, NetState::normal, true, 20.0, {}});
        rig.history.beginOutage(at);
        QVERIFY(rig.history.flush());
        // With the writer, rows are confirmed later than they are sent. Waiting for none
        // outstanding makes sure there is something to clear, and that the cancelled rows find it
        // afterwards.
        QTRY_COMPARE(rig.history.unacknowledged(), 0);
        SettingsPage page(rig.services());
        page.resize(1000, 800);
        page.show();
        QTest::mouseClick(page.clearHistoryButton(), Qt::LeftButton);
        ConfirmDialog *question = waitForShown<ConfirmDialog>(&page);
        QVERIFY(question);
        QCOMPARE(question->titleLabel()->text(), QStringLiteral("Clear history?"));
        QCOMPARE(question->okButton()->text(), QStringLiteral("Clear"));
        QTest::mouseClick(confirmed ? question->okButton() : question->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(page.findChildren<ConfirmDialog *>().isEmpty());
        // Clearing ends with its log line; a cancelled question has nothing queued left.
        QTRY_COMPARE(rig.pages.log.entries().size(), confirmed ? 1 : 0);
        if (confirmed)
            QCOMPARE(rig.pages.log.entries().first().message, QStringLiteral("History cleared."));
        QVERIFY(page.clearHistoryButton()->isEnabled());
        // Gives late events their turn, so that a second log line, or a clearing that follows a
        // cancelled question, would show in the checks below.
        testing_support::settle();
        const int left = confirmed ? 0 : 1;
        QCOMPARE(rig.history.steps(at.addDays(-1), at.addDays(1)).size(), left);
        QCOMPARE(rig.history.outages(at.addDays(-1), at.addDays(1)).size(), left);
        QCOMPARE(rig.pages.log.entries().size(), confirmed ? 1 : 0);
    }
};

QTEST_MAIN(HistorySettingsTest)
#include "history_settings_test.moc"
