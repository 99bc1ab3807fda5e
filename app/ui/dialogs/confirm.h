#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The one way every screen asks the user a yes/no question.
//
// Opens a modal dialog over the window that holds `screen`: the title as heading, the
// message as plain body text (line breaks kept, line height 1.45), then "Cancel" (a text
// button) and `ok` (the filled button). Completes with true only when the `ok` button was
// pressed; "Cancel", Escape, a click outside the card and closing the window give false.
// A null or already deleted screen gives false at once, without asking.
QCoro::Task<bool> confirm(QWidget *screen, QString title, QString message,
                          QString ok = QStringLiteral("Continue"));

// Whether a screen a caller kept across a wait is still there to show something on:
// it still exists and its window is open. Callers hold the screen in a QPointer and ask
// this after every wait before opening a dialog or a notice over it.
bool screenStillShown(const QPointer<QWidget> &screen);

// The two button looks of the dialogs: a quiet text button in the accent colour and the
// emphasised button filled with the accent colour.
void styleTextButton(QPushButton *button);
void styleFilledButton(QPushButton *button);

// The card the dialogs draw: panel fill, one-pixel border, rounded corners, white title.
// Exposed so tests can drive it; callers use confirm().
class ConfirmDialog : public QDialog
{
    Q_OBJECT
public:
    ConfirmDialog(QWidget *window, const QString &title, const QString &message, const QString &ok);

    QWidget *card() const { return m_card; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *messageLabel() const { return m_message; }
    // The message as given (the label holds it as formatted text).
    QString message() const { return m_plainMessage; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *okButton() const { return m_ok; }

    static constexpr int cardWidth = 420;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void coverOwner();

    QPointer<QWidget> m_owner;
    QWidget *m_card;
    QLabel *m_title;
    QLabel *m_message;
    QString m_plainMessage;
    QPushButton *m_cancel;
    QPushButton *m_ok;
};
