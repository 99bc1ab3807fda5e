// The question dialog and the notices, driven offscreen with real clicks and keys.
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/modal.h"
#include "ui/dialogs/toast.h"
#include "ui/platform_words.h"
#include "ui/widgets/fonts.h"

#include "shown_widget.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// Runs confirm() as a coroutine and stores its answer in out, which stays empty until the dialog
// has ended; tests can thus tell "no answer yet" from "answered false". The strings and the shared
// pointer are taken by value because the coroutine goes on after this call has returned, when
// references to the caller's temporaries would dangle.
QCoro::Task<> askInto(QWidget *screen, QString title, QString message, std::optional<QString> ok,
                      std::shared_ptr<std::optional<bool>> out)
{
    bool answer = false;
    // Without a text the three-argument call is made, so confirm() supplies its own button text,
    // which the tests expect to be "Continue".
    if (ok)
        answer = co_await confirm(screen, title, message, *ok);
    else
        answer = co_await confirm(screen, title, message);
    *out = answer;
}

// Callers check the result with QVERIFY before using it, since a dialog that did not open must
// fail the test instead of being dereferenced.
ConfirmDialog *openDialog(QWidget *window)
{
    return waitForShown<ConfirmDialog>(window);
}

// Gives a test its own top-level window. Destroying the returned pointer destroys the child
// widgets too, an open dialog among them, and the closed-window tests rely on that.
std::unique_ptr<QWidget> shownWindow()
{
    auto window = std::make_unique<QWidget>();
    window->resize(800, 600);
    window->show();
    // Delivers the pending show and resize events, so that geometry read afterwards is settled.
    QCoreApplication::processEvents();
    return window;
}

} // namespace

// QtTest runs the private slots one by one, and a slot ending in _data fills the table for its
// namesake. The tests are plain functions because QVERIFY and QCOMPARE leave with a bare return,
// which a coroutine may not contain; the awaiting is left to askInto, and the tests wait with the
// QTRY macros.
class ConfirmToastTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerFonts(); }
    // Runs before each test and each data row. The notices belong to the whole program, not to a
    // window, so they have to be reset between tests.
    void init() { toasts::clear(); }

    // Each row names an action and the answer it must give. The test compares the name in its
    // if-chain, so a new row needs a branch there; without one nothing ends the dialog and the
    // wait for an answer times out.
    void answerFollowsHowTheDialogEnds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("expected");
        QTest::newRow("ok button") << "ok" << true;
        QTest::newRow("cancel button") << "cancel" << false;
        QTest::newRow("escape key") << "escape" << false;
        QTest::newRow("click outside the card") << "outside" << false;
        // The false here comes from the Escape that follows; the click itself must leave the
        // question open.
        QTest::newRow("click on the card's text") << "inside-then-escape" << false;
        // The keyboard starts on the choice that changes nothing.
        QTest::newRow("space on the first focus") << "space" << false;
        // Return has to press the focused Cancel button, not a confirming default.
        QTest::newRow("return on the first focus") << "return" << false;
        QTest::newRow("tab to the confirming button, return") << "tab-return" << true;
    }
    void answerFollowsHowTheDialogEnds()
    {
        QFETCH(QString, how);
        QFETCH(bool, expected);
        auto window = shownWindow();
        auto out = std::make_shared<std::optional<bool>>();
        // A QCoro task starts at once and runs until its first suspension, so control is back here
        // while the question is still open.
        auto task = askInto(window.get(), QStringLiteral("Use mobile data?"), QStringLiteral("Line one\nLine two"),
                            std::nullopt, out);
        ConfirmDialog *dialog = openDialog(window.get());
        QVERIFY(dialog);
        // Drawn inside the window, covering all of it: nothing under it can be reached.
        QVERIFY(!dialog->isWindow());
        // Geometry is relative to the parent, so equality with the window's rect means position
        // 0,0 and the full 800 by 600.
        QCOMPARE(dialog->geometry(), window->rect());
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Use mobile data?"));
        QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog->okButton()->text(), QStringLiteral("Continue"));
        // Buttons in order: Cancel left of the filled confirming button.
        QVERIFY(dialog->cancelButton()->mapTo(dialog, QPoint()).x() < dialog->okButton()->mapTo(dialog, QPoint()).x());
        QCOMPARE(dialog->message(), QStringLiteral("Line one\nLine two"));
        // A screen reader meets a dialog named by its title, with the question as the
        // description of the dialog and of the button the keyboard starts on.
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(dialog);
        QCOMPARE(spoken->role(), QAccessible::Dialog);
        QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Use mobile data?"));
        QCOMPARE(spoken->text(QAccessible::Description), QStringLiteral("Line one\nLine two"));
        QCOMPARE(QApplication::focusWidget(), dialog->cancelButton());
        QCOMPARE(QAccessible::queryAccessibleInterface(dialog->cancelButton())->text(QAccessible::Description),
                 QStringLiteral("Line one\nLine two"));
        // The label holds HTML, which is how the line height is set; a newline in the message
        // therefore has to become a br tag to remain visible.
        QVERIFY(dialog->messageLabel()->text().contains(QStringLiteral("line-height:145%")));
        QVERIFY(dialog->messageLabel()->text().contains(QStringLiteral("Line one<br>Line two")));
        // Both lines fit at the taller line height: the last one is not cut off.
        const int lineSpacing = dialog->messageLabel()->fontMetrics().lineSpacing();
        // The factor 1.4 leaves slack for rounding below the 145% line height. With a line spacing
        // of 20, two lines take about 58 pixels and the check asks for 56, while two lines at
        // normal spacing would give 40 and fail.
        QVERIFY(dialog->messageLabel()->height() >= int(2 * lineSpacing * 1.4));

        if (how == QLatin1String("ok")) {
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        } else if (how == QLatin1String("cancel")) {
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        } else if (how == QLatin1String("escape")) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else if (how == QLatin1String("outside")) {
            // The point is in dialog coordinates, close to the top left corner and so beside the
            // card.
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        } else if (how == QLatin1String("inside-then-escape")) {
            QTest::mouseClick(dialog->messageLabel(), Qt::LeftButton);
            // Checked before Escape is sent: had the click already closed the dialog with false,
            // the final comparison would pass for the wrong reason.
            QVERIFY(!out->has_value());
            QVERIFY(dialog->isVisible());
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else if (how == QLatin1String("space") || how == QLatin1String("return")) {
            QCOMPARE(dialog->focusWidget(), dialog->cancelButton());
            QTest::keyClick(dialog->cancelButton(), how == QLatin1String("space") ? Qt::Key_Space : Qt::Key_Return);
        } else if (how == QLatin1String("tab-return")) {
            // QApplication::focusWidget() depends on the active window, so the window is activated
            // and the focus awaited before Tab moves it on.
            QApplication::setActiveWindow(dialog->window());
            QTRY_COMPARE(QApplication::focusWidget(), dialog->cancelButton());
            QTest::keyClick(dialog->cancelButton(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), dialog->okButton());
            QTest::keyClick(dialog->okButton(), Qt::Key_Return);
        }
        // The answer arrives through the event loop, which this macro keeps running. It also has
        // to come before value(), which throws on an empty optional.
        QTRY_VERIFY_WITH_TIMEOUT(out->has_value(), 3000);
        QCOMPARE(out->value(), expected);
        // The dialog is gone with its answer.
        QTRY_VERIFY(window->findChildren<ConfirmDialog *>().isEmpty());
    }

    void drawnInTheThemeColours()
    {
        auto window = shownWindow();
        auto out = std::make_shared<std::optional<bool>>();
        auto task = askInto(window.get(), QStringLiteral("Reset settings?"), QStringLiteral("Body text"),
                            QStringLiteral("Reset"), out);
        ConfirmDialog *dialog = openDialog(window.get());
        QVERIFY(dialog);
        // The dialog background and its body text: the theme's surface, white on it.
        const QImage picture = window->grab().toImage();
        // The picture has the window's coordinates, so the card's position is mapped to the window
        // before a pixel is looked up.
        const QRect card(dialog->card()->mapTo(window.get(), QPoint()), dialog->card()->size());
        // Half an inset in from the left edge, at mid height, lies in the padding, clear of the
        // text and the corners. With an inset of 24 and a card 200 high, that is 12 right and 100
        // down from the card's corner.
        const QPoint inPadding = card.topLeft() + QPoint(OverlayDialog::cardInsets / 2, card.height() / 2);
        QCOMPARE(QColor(picture.pixel(inPadding)).name(), QStringLiteral("#0f1420"));
        QCOMPARE(dialog->messageLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Waits for the coroutine to finish before the locals it works with are destroyed.
        QTRY_VERIFY(out->has_value());
    }

    void customConfirmingText()
    {
        auto window = shownWindow();
        auto out = std::make_shared<std::optional<bool>>();
        auto task = askInto(window.get(), QStringLiteral("Reset settings?"), QStringLiteral("x"),
                            QStringLiteral("Reset"), out);
        ConfirmDialog *dialog = openDialog(window.get());
        QVERIFY(dialog);
        QCOMPARE(dialog->okButton()->text(), QStringLiteral("Reset"));
        // Markup in a message is shown as written.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(out->has_value());
    }

    void messageIsPlainText()
    {
        auto window = shownWindow();
        auto out = std::make_shared<std::optional<bool>>();
        auto task = askInto(window.get(), QStringLiteral("<b>t</b>"), QStringLiteral("Use <b>\"Wi-Fi\"</b> & more"),
                            std::nullopt, out);
        ConfirmDialog *dialog = openDialog(window.get());
        QVERIFY(dialog);
        // The title label takes plain text, so its tags need no escaping, unlike the message,
        // which goes into HTML.
        QCOMPARE(dialog->titleLabel()->textFormat(), Qt::PlainText);
        // The message is escaped before the markup is added around it. The other order would also
        // escape the br tags that stand for newlines.
        QVERIFY(dialog->messageLabel()->text().contains(QStringLiteral("&lt;b&gt;&quot;Wi-Fi&quot;&lt;/b&gt; &amp; more")));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(out->has_value());
    }

    void noScreenOrClosedWindowGivesFalse()
    {
        auto out = std::make_shared<std::optional<bool>>();
        auto task = askInto(nullptr, QStringLiteral("t"), QStringLiteral("m"), std::nullopt, out);
        // No event loop has run here: with a null screen the coroutine finishes inside the call
        // itself.
        QVERIFY(out->has_value());
        QCOMPARE(out->value(), false);

        // The window goes away while the question is open: the answer is false, not a hang.
        auto window = shownWindow();
        auto second = std::make_shared<std::optional<bool>>();
        auto task2 = askInto(window.get(), QStringLiteral("t"), QStringLiteral("m"), std::nullopt, second);
        QVERIFY(openDialog(window.get()));
        // Destroys the open dialog along with its window, and the waiting coroutine still has to
        // be resumed.
        window.reset();
        QTRY_VERIFY_WITH_TIMEOUT(second->has_value(), 3000);
        QCOMPARE(second->value(), false);
    }

    void screenStillShownFollowsTheWindow()
    {
        auto window = shownWindow();
        // A child made after its parent was shown stays hidden until show() is called, so already
        // the first check passes with a hidden screen.
        auto *child = new QWidget(window.get());
        QPointer<QWidget> screen(child);
        QVERIFY(screenStillShown(screen));
        child->hide(); // covered by another page, but its window is open
        QVERIFY(screenStillShown(screen));
        // close() hides the window without deleting it, so the pointer is still valid and the
        // window's visibility decides.
        window->close();
        QVERIFY(!screenStillShown(screen));
        // Deletes the child as well, which sets the QPointer to null; that must count as not
        // shown.
        window.reset();
        QVERIFY(!screenStillShown(screen));
    }

    void noticesShowOneAfterAnotherInOrder()
    {
        auto window = shownWindow();
        // Shortens the display time for the whole program, so that both notices come and go within
        // the timeouts below.
        toasts::setDuration(std::chrono::milliseconds(150));
        toast(window.get(), QStringLiteral("First notice"));
        toast(window.get(), QStringLiteral("Second notice"));
        // No events are processed between the two calls and these checks, so the first notice
        // cannot have expired yet.
        QCOMPARE(toasts::shown(), QStringLiteral("First notice"));
        QCOMPARE(toasts::queued(), QStringList{QStringLiteral("Second notice")});
        QWidget *card = toasts::shownWidget();
        QVERIFY(card && card->isVisible());
        // Floating above the bottom of the window, centred, inside it (drawn by the
        // window itself, not a window of its own).
        QCOMPARE(card->parentWidget(), window.get());
        const QRect area = window->rect();
        QVERIFY(area.contains(card->geometry()));
        QVERIFY(card->geometry().bottom() > area.center().y());
        // QRect::center() rounds to whole pixels. The window's 0 to 799 gives 399, while a card
        // spanning 300 to 500 gives 400, hence the tolerance of one.
        QVERIFY(qAbs(card->geometry().center().x() - area.center().x()) <= 1);

        QTRY_COMPARE_WITH_TIMEOUT(toasts::shown(), QStringLiteral("Second notice"), 2000);
        QVERIFY(toasts::queued().isEmpty());
        // An empty string means no notice is on screen.
        QTRY_COMPARE_WITH_TIMEOUT(toasts::shown(), QString(), 2000);
        QCOMPARE(toasts::history(), (QStringList{QStringLiteral("First notice"), QStringLiteral("Second notice")}));
        // The duration outlasts this test, so it is set back to four seconds for the tests that
        // follow.
        toasts::setDuration(std::chrono::seconds(4));
    }

    void noticeFromADialogGoesToTheMainWindow()
    {
        auto window = shownWindow();
        // A QDialog is a window of its own even with a parent, so the notice has to go past it to
        // the main window.
        auto *dialog = new QDialog(window.get());
        dialog->resize(300, 200);
        dialog->show();
        toast(dialog, QStringLiteral("From the dialog"));
        QWidget *card = toasts::shownWidget();
        QVERIFY(card);
        QCOMPARE(card->parentWidget(), window.get());
        const QRect area = window->rect();
        QVERIFY(area.contains(card->geometry()));
        // In a window 600 high the bottom row is 599, so the card must end at 559 or lower.
        QVERIFY(card->geometry().bottom() >= area.bottom() - 40);
        delete dialog;
    }

    void noticeForAClosedWindowIsDropped()
    {
        auto window = shownWindow();
        auto other = shownWindow();
        toasts::setDuration(std::chrono::milliseconds(100));
        toast(window.get(), QStringLiteral("one"));
        toast(other.get(), QStringLiteral("for the closed window"));
        toast(window.get(), QStringLiteral("three"));
        // The window goes while its notice is still waiting behind "one". The queue must skip that
        // notice and carry on to "three".
        other.reset();
        QTRY_COMPARE_WITH_TIMEOUT(toasts::shown(), QStringLiteral("three"), 2000);
        // A notice without a screen has no window to appear in and must leave no trace in the
        // history.
        toast(nullptr, QStringLiteral("nowhere"));
        QVERIFY(!toasts::history().contains(QStringLiteral("nowhere")));
        toasts::setDuration(std::chrono::seconds(4));
    }

    // The expected words are chosen when the test is compiled, matching the platform it is built
    // for; the settings label is the same on both.
    void platformWords()
    {
#ifdef _WIN32
        QCOMPARE(diagnosticsTitle(), QStringLiteral("Windows network diagnostics"));
        QCOMPARE(adminPermissionSentence(), QStringLiteral("Windows will ask for administrator permission."));
#else
        QCOMPARE(diagnosticsTitle(), QStringLiteral("Linux network diagnostics"));
        QCOMPARE(adminPermissionSentence(), QStringLiteral("The system will ask for administrator permission."));
#endif
        QCOMPARE(networkSettingsLabel(), QStringLiteral("Network settings"));
    }
};

// Makes the QApplication and runs the slots. The class is defined in a source file, so its moc
// output has to be included after it.
QTEST_MAIN(ConfirmToastTest)
#include "confirm_toast_test.moc"
