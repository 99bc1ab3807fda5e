#pragma once

#include "services/app_services.h"
#include "ui/dialogs/overlay_dialog.h"

#include <QCoroTask>
#include <QString>

class QLabel;
class QPushButton;

// What the program is and what it does with the network: its version and licence, every
// address it contacts and when, and the folder that holds its settings, options and
// history. Opened from the header; Close, Escape or a click beside the card closes it.
class AboutDialog : public OverlayDialog
{
    Q_OBJECT
public:
    AboutDialog(QWidget *window, const QString &version, const QString &dataDir);

    static constexpr int cardWidth = 600;

    QLabel *body() const { return m_body; }
    QPushButton *closeButton() const { return m_close; }

protected:
    QWidget *firstFocus() const override;

private:
    QLabel *m_body;
    QPushButton *m_close;
};

// The dialog's text, plain, paragraph by paragraph: what a screen reader reads and a
// test compares.
QStringList aboutParagraphs(const QString &version, const QString &dataDir);

// Asks the bridge where the files are, then shows the dialog over `screen`'s window and
// completes when it is closed.
QCoro::Task<> showAboutDialog(QWidget *screen, AppServices services);
