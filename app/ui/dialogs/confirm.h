#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The one way every screen asks the user a yes/no question.
//
// Opens a modal dialog over the window that holds `screen`: the title as heading, the
// message as plain body text (line breaks kept, line height 1.45), then "Cancel" (a text
// button) and `ok` (the filled button), the keyboard starting on "Cancel". Completes with true only when the `ok` button was
// pressed; "Cancel", Escape, a click outside the card and closing the window give false.
// A null or already deleted screen gives false at once, without asking.
QCoro::Task<bool> confirm(QWidget *screen, QString title, QString message,
                          QString ok = QStringLiteral("Continue"));

// Opens `dialog` (modal, deleted once closed) and completes with its result code when it
// has closed; a dialog destroyed without closing (its window went first) gives
// QDialog::Rejected.
QCoro::Task<int> showModal(QDialog *dialog);

// Whether a screen a caller kept across a wait is still there to show something on:
// it still exists and its window is open. Callers hold the screen in a QPointer and ask
// this after every wait before opening a dialog or a notice over it.
bool screenStillShown(const QPointer<QWidget> &screen);

// The two button looks of the dialogs: a quiet text button in the accent colour and the
// emphasised button filled with the accent colour.
void styleTextButton(QPushButton *button);
void styleFilledButton(QPushButton *button);

// A modal dialog drawn the program's way, inside the window it was opened over (a child
// of that window, never a window of its own): it covers the whole window with a dimming
// scrim and shows its content on a dark rounded card in the middle, at most as wide and
// as tall as the window allows (content that needs more must scroll). It takes every
// click and keeps Tab on its card while open, and gives the keyboard back on closing.
// Escape or a click on the scrim beside the card rejects it. The keyboard starts on the
// card's first control; Return and Space press the focused button.
class OverlayDialog : public QDialog
{
    Q_OBJECT
public:
    OverlayDialog(QWidget *window, int cardWidth);

    QWidget *card() const { return m_card; }
    // Where subclasses put their content, top to bottom.
    QVBoxLayout *cardLayout() const { return m_cardLayout; }

    static constexpr int cardRadius = 16;
    static constexpr int cardInsets = 24;
    static constexpr int scrimMargin = 16;

    void setVisible(bool visible) override;

protected:
    // Where the keyboard starts when the dialog opens.
    virtual QWidget *firstFocus() const;
    // The card has just been fitted to the window (on showing and on every resize of the
    // window); content with heights worked out for a width works them out again.
    virtual void cardWidthChanged() {}
    // The width inside the card's insets.
    int cardBodyWidth() const { return m_card->width() - 2 * cardInsets; }
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void coverOwner();

    QPointer<QWidget> m_owner;
    QWidget *m_card;
    QVBoxLayout *m_cardLayout;
    int m_cardWidth;
    QPointer<QWidget> m_returnFocus;
};

// The question dialog of confirm(). Exposed so tests can drive it; callers use confirm().
class ConfirmDialog : public OverlayDialog
{
    Q_OBJECT
public:
    ConfirmDialog(QWidget *window, const QString &title, const QString &message, const QString &ok);

    QLabel *titleLabel() const { return m_title; }
    QLabel *messageLabel() const { return m_message; }
    // The message as given (the label holds it as formatted text).
    QString message() const { return m_plainMessage; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *okButton() const { return m_ok; }

    static constexpr int cardWidth = 420;

protected:
    QWidget *firstFocus() const override;

private:
    QLabel *m_title;
    QLabel *m_message;
    QString m_plainMessage;
    QPushButton *m_cancel;
    QPushButton *m_ok;
};

// A dialog heading: large, semi-bold, in the text colour, plain text.
QLabel *dialogTitle(const QString &text);
