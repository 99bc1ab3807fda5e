#pragma once

#include "ui/dialogs/overlay_dialog.h"

#include <QCoroTask>
#include <QString>

class QLabel;
class QPushButton;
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
