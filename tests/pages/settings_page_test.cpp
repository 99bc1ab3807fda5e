// The settings page offscreen: typed text, clicks on Save, Reset and back, the real
// settings file in a temporary folder.
#include "pages_rig.h"

#include "shell/corvane_app.h"
#include "ui/dashboard/dashboard.h"
#include "ui/dashboard/header.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/toast.h"
#include "ui/settings_page/settings_page.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/panel.h"

#include "settle.h"
#include "shown_widget.h"

#include <QAccessible>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pages_test;

namespace {

// The page uses the rig's engine, store and log through pointers, so the rig must outlive the
// returned page. The event pass lets the layout run, which the tests that compare positions and
// widths rely on.
std::unique_ptr<SettingsPage> showPage(PagesRig &rig, int width = 1000)
{
    auto page = std::make_unique<SettingsPage>(rig.services());
    page->resize(width, 800);
    page->show();
    QCoreApplication::processEvents();
    return page;
}

// Sends real key presses instead of calling setText(), so the text passes through whatever the
// input does with typing. The old text is selected and deleted first; with an empty `text` the
// input is simply left blank.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// A file that is missing or is not valid JSON gives an empty object, in which value(key).toInt()
// is 0. Tests that expect no file therefore check QFile::exists() instead.
QJsonObject fileJson(const PagesRig &rig)
{
    QFile file(rig.store.file());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Keeps the messages alone, in the log's order, so that a test can compare the whole log with a
// list of texts.
QStringList logLines(const AppLog &log)
{
    QStringList lines;
    for (const LogEntry &e : log.entries())
        lines.append(e.message);
    return lines;
}

ConfirmDialog *waitForQuestion(QWidget *window)
{
    return waitForShown<ConfirmDialog>(window);
}

// A sample DNS backup. The page has no input for it, so it shows whether saving and resetting
// carry such a value along unchanged.
QJsonObject backup()
{
    QJsonObject b;
    b.insert(QStringLiteral("index"), 7);
    b.insert(QStringLiteral("static"), true);
    b.insert(QStringLiteral("servers"), QJsonArray{QStringLiteral("192.168.1.1")});
    return b;
}

} // namespace

class SettingsPageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        registerFonts();
        // Shortens the time a notice stays up. The tests read toasts::history() and do not depend
        // on a notice still being on screen.
        toasts::setDuration(std::chrono::milliseconds(50));
    }
    // Qt Test calls this before every test function and every data row. The tests compare the
    // whole history, so a notice from an earlier row would make them fail.
    void init() { toasts::clear(); }

    void integerRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("expected");
        // An optional without a value: the text is not a whole number the page can take.
        const std::optional<qint64> none;
        QTest::newRow("plain") << "42" << std::optional<qint64>(42);
        QTest::newRow("blanks around") << "  45 " << std::optional<qint64>(45);
        QTest::newRow("tabs and newline around") << "\t12\n" << std::optional<qint64>(12);
        QTest::newRow("plus sign") << "+7" << std::optional<qint64>(7);
        QTest::newRow("minus sign") << "-3" << std::optional<qint64>(-3);
        QTest::newRow("leading zeros") << "007" << std::optional<qint64>(7);
        // 0x1F is 1 * 16 + 15 = 31. The prefix may have either case, and a sign goes in front of
        // it.
        QTest::newRow("hex") << "0x1F" << std::optional<qint64>(31);
        QTest::newRow("hex upper X") << "0X1f" << std::optional<qint64>(31);
        QTest::newRow("hex with sign") << "-0x10" << std::optional<qint64>(-16);
        // 2 * 256 + 5 * 16 + 8 = 600, with the blanks around it ignored as for decimal numbers.
        QTest::newRow("hex with blanks") << " 0x258 " << std::optional<qint64>(600);
        QTest::newRow("largest") << "9223372036854775807" << std::optional<qint64>(std::numeric_limits<qint64>::max());
        // The smallest value has a magnitude one above the largest, so a parser that reads the
        // digits as a positive qint64 and negates afterwards would refuse it.
        QTest::newRow("smallest") << "-9223372036854775808" << std::optional<qint64>(std::numeric_limits<qint64>::min());
        QTest::newRow("empty") << "" << none;
        QTest::newRow("only blanks") << "   " << none;
        QTest::newRow("fraction") << "2.5" << none;
        QTest::newRow("blank inside") << "1 0" << none;
        QTest::newRow("letters") << "abc" << none;
        QTest::newRow("trailing letter") << "10s" << none;
        QTest::newRow("exponent") << "1e3" << none;
        QTest::newRow("bare 0x") << "0x" << none;
        QTest::newRow("bad hex digit") << "0xg" << none;
        QTest::newRow("hex digits without prefix") << "ff" << none;
        QTest::newRow("sign only") << "+" << none;
        QTest::newRow("two signs") << "--1" << none;
        QTest::newRow("sign after blank inside") << "- 1" << none;
        // Only the digits 0 to 9 count, although Unicode classes these characters as digits as
        // well.
        QTest::newRow("other script digits") << QString::fromUtf8("\u0663") << none;
        QTest::newRow("full-width digits") << QString::fromUtf8("\uFF11\uFF12") << none;
        // One above the largest value. It has to be refused, not wrapped round or cut to the
        // limit.
        QTest::newRow("beyond 64 bits") << "9223372036854775808" << none;
        QTest::newRow("hex beyond 64 bits") << "0x10000000000000000" << none;
    }
    void integerRules()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(parseSettingInteger(text), expected);
    }

    // Ties three things together: the page's table of fields, the ranges the settings file
    // accepts, and the default values shown in a fresh page. A field added to the page needs a
    // range with the same key, and the count and the labels below need changing with it.
    void fieldsFollowTheTableAndTheFileRanges()
    {
        PagesRig rig;
        auto page = showPage(rig);
        const QList<SettingSection> &sections = page->fields();
        QCOMPARE(sections.size(), 3);
        QCOMPARE(sections[0].title, QStringLiteral("Adaptive intervals (seconds between checks)"));
        QCOMPARE(sections[1].title, QStringLiteral("Detection thresholds"));
        QCOMPARE(sections[2].title, QStringLiteral("Speed test data limits (download; upload is half)"));
        QStringList labels;
        int count = 0;
        for (const SettingSection &section : sections) {
            for (const Field &f : section.fields) {
                ++count;
                labels.append(f.label);
                // The page accepts exactly what the settings file keeps.
                bool found = false;
                // Looks the range up by key, so the order of the two tables does not matter.
                for (const SettingRange &r : numericSettingRanges()) {
                    if (f.key == QLatin1String(r.key)) {
                        found = true;
                        QCOMPARE(f.min, r.lowest);
                        QCOMPARE(f.max, r.highest);
                    }
                }
                // Without this check a field whose key has no range would pass unnoticed, as the
                // comparisons inside the loop would never run.
                QVERIFY2(found, qPrintable(f.key));
                QCOMPARE(f.ctl->text(), QString::number(f.read(Settings())));
                // The fixed width belongs to the box around the input, not to the input itself,
                // which is why the parent is measured.
                QCOMPARE(f.ctl->parentWidget()->width(), SettingsPage::fieldWidth);
                QVERIFY(f.ctl->inputMethodHints() & Qt::ImhFormattedNumbersOnly);
            }
        }
        // Six intervals, four thresholds and two data limits. The labels are compared in the
        // table's order, which is also the order in which Save reads the inputs.
        QCOMPARE(count, 12);
        QCOMPARE(labels, (QStringList{"Idle", "Normal", "Busy", "Unstable", "Offline", "Manual mode",
                                      "Busy above (kbps)", "Idle below (kbps)", "Jitter (ms)", "Packet loss (%)",
                                      "Wi-Fi / Ethernet (MB)", "Mobile / metered (MB)"}));
        const QString privacy = page->privacyLabel()->text();
        // Only the opening and the named hosts are pinned, so the wording between them can change
        // freely.
        QVERIFY(privacy.startsWith(QStringLiteral("All measurements stay on this device.")));
        QVERIFY(privacy.contains(QStringLiteral("connectivitycheck.gstatic.com (connectivity check)")));
        QVERIFY(privacy.contains(QStringLiteral("speed.cloudflare.com (speed test, only when you press it).")));
        QCOMPARE(page->resetButton()->text(), QStringLiteral("Reset settings"));
        QCOMPARE(page->saveButton()->text(), QStringLiteral("Save"));
        QVERIFY(page->resetButton()->x() < page->saveButton()->x());
    }

    // A screen reader hears each input's hint, unit and range with its name.
    void inputsDescribeHintUnitAndRange_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("description");
        QTest::newRow("interval") << "idleSec" << "Network quiet. In seconds, from 2 to 600.";
        QTest::newRow("kbps") << "busyKbps" << "Other traffic that counts as busy. In kbps, from 50 to 1000000.";
        QTest::newRow("ms") << "jitterThresholdMs" << "Unstable above this jitter. In milliseconds, from 5 to 1000.";
        QTest::newRow("percent") << "lossThresholdPct" << "Unstable at or above this loss. In percent, from 1 to 100.";
        QTest::newRow("megabytes") << "speedBudgetMb" << "Max per test on unmetered links. In megabytes, from 2 to 500.";
    }
    void inputsDescribeHintUnitAndRange()
    {
        QFETCH(QString, key);
        QFETCH(QString, description);
        PagesRig rig;
        auto page = showPage(rig);
        // Each input carries its settings key as object name, so it can be found without its
        // label.
        auto *edit = page->findChild<QLineEdit *>(key);
        QVERIFY(edit);
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(edit);
        QCOMPARE(spoken->text(QAccessible::Description), description);
    }

    void pageHasTheWindowBackground()
    {
        PagesRig rig;
        SettingsPage page(rig.services());
        page.resize(800, 600);
        page.show();
        QCoreApplication::processEvents();
        // The point below is in widget coordinates while pixel() counts image pixels; the two
        // agree at a display scale of 1.
        const QImage picture = page.grab().toImage();
        // Beside the first panel, below the top bar: the page's own background.
        const QPoint beside = page.scrollArea()->mapTo(&page, QPoint(6, 6));
        QCOMPARE(QColor(picture.pixel(beside)).name(), QStringLiteral("#080b12"));
    }

    void inputsWrapWhenNarrow()
    {
        PagesRig rig;
        // At 1700 pixels the last of the six intervals still stands in the same row as the first.
        // The positions compared are those of the boxes around the inputs, which share a parent
        // within a section.
        auto wide = showPage(rig, 1700);
        QCOMPARE(wide->input(QStringLiteral("Manual mode"))->parentWidget()->y(),
                 wide->input(QStringLiteral("Idle"))->parentWidget()->y());
        // At 640 pixels two boxes fit in a row: Idle and Normal share the first, and Busy starts
        // the second, directly below Idle.
        auto narrow = showPage(rig, 640);
        QWidget *idle = narrow->input(QStringLiteral("Idle"))->parentWidget();
        QWidget *normal = narrow->input(QStringLiteral("Normal"))->parentWidget();
        QWidget *busy = narrow->input(QStringLiteral("Busy"))->parentWidget();
        QCOMPARE(normal->y(), idle->y());
        QVERIFY(busy->y() > idle->y());
        QCOMPARE(busy->x(), idle->x());
    }

    // Rows with a notice are refusals; their `key` and `stored` are not looked at. The accepted
    // rows name the key to read back from the file and the number expected there.
    void saveChecksEachInput_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notice"); // empty: accepted
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("stored");
        QTest::newRow("idle below range") << "Idle" << "1" << "Idle: enter a number from 2 to 600." << "" << 0;
        QTest::newRow("idle at top") << "Idle" << "600" << "" << "idleSec" << 600;
        QTest::newRow("idle above range") << "Idle" << "601" << "Idle: enter a number from 2 to 600." << "" << 0;
        QTest::newRow("busy above at top") << "Busy above (kbps)" << "1000000" << "" << "busyKbps" << 1000000;
        QTest::newRow("idle below zero") << "Idle below (kbps)" << "0"
                                         << "Idle below (kbps): enter a number from 1 to 100000." << "" << 0;
        QTest::newRow("blanks around") << "Jitter (ms)" << "  45 " << "" << "jitterThresholdMs" << 45;
        QTest::newRow("decimal point") << "Packet loss (%)" << "2.5"
                                       << "Packet loss (%): enter a number from 1 to 100." << "" << 0;
        // 0x1E is 1 * 16 + 14 = 30, and the file holds it as the plain number 30.
        QTest::newRow("hex") << "Manual mode" << "0x1E" << "" << "manualIntervalSec" << 30;
        QTest::newRow("blank") << "Mobile / metered (MB)" << ""
                               << "Mobile / metered (MB): enter a number from 1 to 100." << "" << 0;
        QTest::newRow("negative") << "Wi-Fi / Ethernet (MB)" << "-5"
                                  << "Wi-Fi / Ethernet (MB): enter a number from 2 to 500." << "" << 0;
        // Too large for 64 bits, so it cannot even be parsed, yet it gets the same notice as a
        // number outside the range.
        QTest::newRow("huge") << "Offline" << "99999999999999999999"
                              << "Offline: enter a number from 2 to 600." << "" << 0;
    }
    void saveChecksEachInput()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QString, notice);
        QFETCH(QString, key);
        QFETCH(int, stored);
        PagesRig rig;
        auto page = showPage(rig);
        typeInto(page->input(label), text);
        // The input itself takes any of these texts unchanged, letters and blanks included. They
        // are judged only when Save is pressed.
        QCOMPARE(page->input(label)->text(), text);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);

        // A refusal must leave no trace but the notice: the page stays open with the typed text,
        // no file is written, the engine keeps its settings and nothing is logged.
        if (!notice.isEmpty()) {
            QTRY_COMPARE(toasts::history(), QStringList{notice});
            QVERIFY(page->isVisible());
            QCOMPARE(page->input(label)->text(), text);
            QVERIFY(!QFile::exists(rig.store.file()));
            QCOMPARE(rig.engine->settings(), Settings());
            QVERIFY(rig.log.entries().isEmpty());
            return;
        }
        // The page closes after a successful save, so its disappearance marks the end of the save
        // and the file can be read.
        QTRY_VERIFY(!page->isVisible());
        QCOMPARE(logLines(rig.log), QStringList{QStringLiteral("Settings saved.")});
        QVERIFY(toasts::history().isEmpty());
        // This pins the stored number itself; the comparison below only shows that the file and
        // the engine agree.
        QCOMPARE(fileJson(rig).value(key).toInt(), stored);
        Settings expected;
        expected = Settings::fromJson(fileJson(rig));
        QCOMPARE(rig.engine->settings(), expected);
    }

    // Save reads the inputs in the table's order and stops at the first bad one. Here that is
    // Busy, although Jitter is out of range too and Unstable holds a good value.
    void onlyTheFirstInvalidInputIsReported()
    {
        PagesRig rig;
        auto page = showPage(rig);
        typeInto(page->input(QStringLiteral("Normal")), QStringLiteral("12"));
        typeInto(page->input(QStringLiteral("Busy")), QStringLiteral("abc"));
        typeInto(page->input(QStringLiteral("Jitter (ms)")), QStringLiteral("1"));
        typeInto(page->input(QStringLiteral("Unstable")), QStringLiteral("0x5"));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(toasts::history(), QStringList{QStringLiteral("Busy: enter a number from 2 to 600.")});
        // Gives a second notice time to appear, so that the count of one means something.
        testing_support::settle();
        QCOMPARE(toasts::history().size(), 1);
        // Inputs before the bad one went into the working copy; those after it were not read.
        QCOMPARE(page->workingCopy().normalSec, 12);
        // 3 is the default: the 0x5 typed into Unstable comes after Busy in the table and was not
        // reached.
        QCOMPARE(page->workingCopy().unstableSec, 3);
        // The changed working copy belongs to the page alone and must not reach the engine before
        // the whole save succeeds.
        QCOMPARE(rig.engine->settings(), Settings());

        // Corrected, the next press saves everything.
        typeInto(page->input(QStringLiteral("Busy")), QStringLiteral("40"));
        typeInto(page->input(QStringLiteral("Jitter (ms)")), QStringLiteral("60"));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->isVisible());
        QCOMPARE(rig.engine->settings().busySec, 40);
        // The 0x5 typed before the refusal is still in its input and is read this time.
        QCOMPARE(rig.engine->settings().unstableSec, 5);
        QCOMPARE(fileJson(rig).value(QStringLiteral("jitterThresholdMs")).toInt(), 60);
    }

    void unchangedSaveKeepsEverythingAndTheBackup()
    {
        Settings start;
        // Neither this nor the backup has an input on the page, so both must come through the save
        // from the settings the page was opened with.
        start.adaptive = false;
        start.busyKbps = 1234;
        start.dnsBackup = backup();
        PagesRig rig(start);
        auto page = showPage(rig);
        QCOMPARE(page->input(QStringLiteral("Busy above (kbps)"))->text(), QStringLiteral("1234"));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->isVisible());
        // Compares complete Settings objects, in the engine and read back from the file, so a
        // value lost on either way shows up.
        QCOMPARE(rig.engine->settings(), start);
        QCOMPARE(Settings::fromJson(fileJson(rig)), start);
        QCOMPARE(logLines(rig.log), QStringList{QStringLiteral("Settings saved.")});
    }

    void resetAskedThenCancelledOrConfirmed_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("escape") << "escape";
        QTest::newRow("reset") << "reset";
    }
    void resetAskedThenCancelledOrConfirmed()
    {
        QFETCH(QString, answer);
        // Differs from the defaults in one value with an input, one without, and the backup. A
        // reset must undo the first two and keep the third.
        Settings start;
        start.idleSec = 99;
        start.backgroundChecks = false;
        start.dnsBackup = backup();
        PagesRig rig(start);
        auto page = showPage(rig);
        // An edit that is never saved: it has to survive a cancelled reset and disappear with a
        // confirmed one.
        typeInto(page->input(QStringLiteral("Normal")), QStringLiteral("77"));
        QTest::mouseClick(page->resetButton(), Qt::LeftButton);
        ConfirmDialog *question = waitForQuestion(page.get());
        QVERIFY(question);
        QCOMPARE(question->titleLabel()->text(), QStringLiteral("Reset settings?"));
        QCOMPARE(question->message(), QStringLiteral("All intervals, thresholds and limits go back to defaults. "
                                                     "A saved DNS backup is kept so you can still restore your DNS."));
        QCOMPARE(question->okButton()->text(), QStringLiteral("Reset"));

        if (answer == QLatin1String("cancel"))
            QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
        else if (answer == QLatin1String("escape"))
            QTest::keyClick(question, Qt::Key_Escape);
        else
            QTest::mouseClick(question->okButton(), Qt::LeftButton);

        // Cancel and Escape mean the same. The wait after the dialog has gone gives a wrongly
        // started reset time to show before everything is compared.
        if (answer != QLatin1String("reset")) {
            QTRY_VERIFY(page->findChildren<ConfirmDialog *>().isEmpty());
            testing_support::settle();
            QCOMPARE(rig.engine->settings(), start);
            QVERIFY(!QFile::exists(rig.store.file()));
            QVERIFY(rig.log.entries().isEmpty());
            QCOMPARE(page->input(QStringLiteral("Normal"))->text(), QStringLiteral("77"));
            // 99 comes from the starting settings, while the 77 above was typed.
            QCOMPARE(page->input(QStringLiteral("Idle"))->text(), QStringLiteral("99"));
            return;
        }
        // The checks below do not wait any further, so the engine, the file and the inputs must
        // already be reset when this line is in the log.
        QTRY_COMPARE(logLines(rig.log), QStringList{QStringLiteral("Settings reset to defaults.")});
        Settings expected;
        expected.dnsBackup = backup();
        QCOMPARE(rig.engine->settings(), expected);
        QCOMPARE(Settings::fromJson(fileJson(rig)), expected);
        QCOMPARE(fileJson(rig).value(QStringLiteral("dnsBackup")).toObject(), backup());
        QVERIFY(page->isVisible());
        // 5 and 20 are the defaults: the typed 77 and the starting 99 are both gone, and the page
        // stays open showing the new values.
        QCOMPARE(page->input(QStringLiteral("Normal"))->text(), QStringLiteral("5"));
        QCOMPARE(page->input(QStringLiteral("Idle"))->text(), QStringLiteral("20"));
        QCOMPARE(page->workingCopy(), expected);
    }

    void backDiscardsEdits()
    {
        PagesRig rig;
        CorvaneApp app(rig.services());
        // Set before the settings button is pressed, because the window gets its settings page
        // from this factory.
        app.setSettingsPageFactory([](const AppServices &s) { return new SettingsPage(s); });
        app.resize(1000, 800);
        app.show();
        QTest::mouseClick(app.dashboard()->header()->settingsButton(), Qt::LeftButton);
        auto *page = qobject_cast<SettingsPage *>(app.currentPage());
        QVERIFY(page);
        // Turns null when the page is deleted, so the test can wait for that without touching the
        // dead object.
        QPointer<SettingsPage> guard(page);
        typeInto(page->input(QStringLiteral("Idle")), QStringLiteral("300"));
        typeInto(page->input(QStringLiteral("Busy")), QStringLiteral("nonsense"));
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        QTRY_VERIFY(!guard);
        QCOMPARE(app.currentPage(), app.dashboard());
        QCOMPARE(rig.engine->settings(), Settings());
        QVERIFY(!QFile::exists(rig.store.file()));
        // The window may log lines of its own, so only the absence of the save message is
        // required.
        QVERIFY(rig.log.entries().isEmpty() || !logLines(rig.log).contains(QStringLiteral("Settings saved.")));

        // A new visit starts from the settings in force, not from the discarded text.
        app.openSettings();
        page = qobject_cast<SettingsPage *>(app.currentPage());
        QVERIFY(page);
        // 20 is the default, which is still in force because neither the typed 300 nor the invalid
        // Busy text was saved.
        QCOMPARE(page->input(QStringLiteral("Idle"))->text(), QStringLiteral("20"));
        page->close();
    }

    void failedWriteKeepsThePageOpenAndLogsNothing()
    {
        PagesRig rig;
        // The data folder is a file, so settings.json cannot be written below it.
        QTemporaryDir blocked;
        const QString notADir = blocked.filePath(QStringLiteral("file"));
        QFile f(notADir);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        SettingsStore store(notADir);
        // Only the store is replaced. The engine and the log stay the rig's, so they can be
        // checked below.
        AppServices services = rig.services();
        services.store = &store;
        SettingsPage page(services);
        page.resize(1000, 800);
        page.show();
        typeInto(page.input(QStringLiteral("Offline")), QStringLiteral("45"));
        QTest::mouseClick(page.saveButton(), Qt::LeftButton);
        // The engine takes the new value even though the file cannot be written. Waiting for it
        // shows that the save has got this far.
        QTRY_COMPARE(rig.engine->settings().offlineSec, 45);
        // Gives the page time to close, so that finding it still visible afterwards means it
        // really stayed open.
        testing_support::settle();
        QVERIFY(page.isVisible());
        QVERIFY(rig.log.entries().isEmpty());
    }
};

// Supplies main() with a QApplication, which must exist before the first widget is made.
QTEST_MAIN(SettingsPageTest)
#include "settings_page_test.moc"
