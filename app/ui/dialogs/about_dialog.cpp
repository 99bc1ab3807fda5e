/*
 * Builds the About text, shows it in a scrolling overlay card and opens that card from a
 * coroutine. The text starts as plain paragraphs, which serve twice: escaped into HTML for the
 * label, and joined unformatted as its description for screen readers. showAboutDialog first asks
 * the bridge for the data folder, then checks that the calling screen is still there, and creates
 * the dialog last.
 */
#include "ui/dialogs/about_dialog.h"

#include "ui/dialogs/button_styles.h"
#include "ui/dialogs/dialog_title.h"
#include "ui/dialogs/modal.h"
#include "ui/dialogs/tool_flows.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// The order matters beyond reading: aboutHtml recognises the headings by their position, 2 and 7.
// An empty version is replaced by the development build text.
QStringList aboutParagraphs(const QString &version, const QString &dataDir)
{
    // Shows the path as the platform writes it, with backslashes on Windows.
    const QString folder = QDir::toNativeSeparators(dataDir);
    return {
        QCoreApplication::translate("Dialogs", "Pelinor %1, a network checker and doctor.")
            .arg(version.isEmpty() ? QCoreApplication::translate("Dialogs", "(development build)") : version),
        QCoreApplication::translate("Dialogs", "Licensed under the Apache License 2.0. The bundled Roboto and Material Icons fonts are under "
                       "the same licence."),
        QCoreApplication::translate("Dialogs", "What the program contacts"),
        QCoreApplication::translate("Dialogs", "Nothing until you press START BOOST. Notifications go to this computer's own notification "
                       "service."),
        QCoreApplication::translate("Dialogs", "While monitoring is on with background checks, each check is a TCP handshake with "
                       "1.1.1.1:443, falling back to 8.8.8.8:443 and 9.9.9.9:443; now and then an HTTP request to "
                       "http://connectivitycheck.gstatic.com/generate_204. When the connection turns unstable, a "
                       "diagnosis pings your router and sends one DNS query (for google.com) to your DNS server. On "
                       "a network without IPv4 the same providers' IPv6 addresses are used."),
        QCoreApplication::translate("Dialogs", "Passive mode (background checks off) sends nothing and only reads the system's traffic "
                       "counters."),
        QCoreApplication::translate("Dialogs", "Only when you ask: the DNS test queries Cloudflare, Google, Quad9, OpenDNS and your current "
                       "DNS server for five well-known names; the speed test downloads from and uploads to "
                       "%1 within the data budget set in Settings.")
            .arg(speedTestHost()),
        QCoreApplication::translate("Dialogs", "Where its files are"),
        QCoreApplication::translate("Dialogs", "%1: settings.json (the settings), options.json (history and notification options) "
                       "and history.db (the connection history, kept on this computer only).")
            .arg(folder),
    };
}

namespace {

// Paragraphs as rich text, the headings set apart; every text escaped.
QString aboutHtml(const QStringList &paragraphs)
{
    QString html;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        // Escaped before it goes into the markup, so a folder name containing & or < appears
        // literally.
        const QString text = paragraphs.at(i).toHtmlEscaped();
        // These indexes point into the list from aboutParagraphs. Adding or removing a paragraph
        // before either heading means changing them here too.
        const bool heading = i == 2 || i == 7;
        // Passing both values in one arg call fills the markers in a single pass, so a percent
        // marker inside the text is not replaced by mistake.
        html += heading ? QStringLiteral("<p style=\"margin:14px 0 4px 0; font-weight:600; color:%1\">%2</p>")
                              .arg(C::textColor.name(), text)
                        : QStringLiteral("<p style=\"line-height:140%; margin:0 0 6px 0\">%1</p>").arg(text);
    }
    return html;
}

} // namespace

// The label and button start without a parent; the scroll area and the card's layout adopt them
// below.
AboutDialog::AboutDialog(QWidget *window, const QString &version, const QString &dataDir)
    : OverlayDialog(window, cardWidth)
    , m_body(new QLabel)
    , m_close(new QPushButton(QCoreApplication::translate("Dialogs", "Close")))
{
    setWindowTitle(QCoreApplication::translate("Dialogs", "About Pelinor"));
    setAccessibleName(QCoreApplication::translate("Dialogs", "About Pelinor"));
    QVBoxLayout *layout = cardLayout();
    layout->addWidget(dialogTitle(QCoreApplication::translate("Dialogs", "About Pelinor")));
    layout->addSpacing(12);

    const QStringList paragraphs = aboutParagraphs(version, dataDir);
    m_body->setObjectName(QStringLiteral("aboutBody"));
    m_body->setTextFormat(Qt::RichText);
    m_body->setText(aboutHtml(paragraphs));
    m_body->setWordWrap(true);
    m_body->setFont(uiFont(13));
    m_body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Must come after setTextInteractionFlags, which sets a focus policy of its own on a label.
    // Strong focus lets Tab reach the text, so it can be read and selected from the keyboard.
    m_body->setFocusPolicy(Qt::StrongFocus);
    m_body->setAccessibleName(QCoreApplication::translate("Dialogs", "About Pelinor"));
    // Built from the plain paragraphs, so assistive tools get the words without the HTML tags.
    m_body->setAccessibleDescription(paragraphs.join(QLatin1Char(' ')));
    C::setTextColor(m_body, C::muted);

    // A small window scrolls the text; the Close button stays in view.
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Clears the backgrounds of the scroll area and the label inside it, so the card shows through
    // behind the text.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->verticalScrollBar()->setStyleSheet(C::scrollBarStyle());
    scroll->setMinimumHeight(120);
    // Leaves 220 pixels of the window for the rest of the card: a window 700 high allows 480,
    // while one 300 high would give 80 and is raised to 160. That floor stays above the minimum of
    // 120. Without a window the limit is 480.
    scroll->setMaximumHeight(window ? std::max(160, window->height() - 220) : 480);
    layout->addWidget(scroll, 1);
    layout->addSpacing(18);

    styleFilledButton(m_close);
    // Lets Enter press the button while it has the focus.
    m_close->setAutoDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

// Starting on Close rather than on the text means the dialog can be dismissed from the keyboard at
// once.
QWidget *AboutDialog::firstFocus() const
{
    return m_close;
}

// The services are taken by value, so the coroutine holds its own copy while it is suspended.
QCoro::Task<> showAboutDialog(QWidget *screen, AppServices services)
{
    // The screen may be destroyed while the coroutine waits for the folder. The guarded pointer
    // then becomes null, where the raw one would dangle.
    const QPointer<QWidget> guard(screen);
    QString dataDir;
    // Without a bridge there is nothing to wait for, and the folder stays empty.
    if (services.bridge)
        dataDir = co_await services.bridge->dataDir();
    // Has to run after the wait and before guard is dereferenced below.
    if (!screenStillShown(guard))
        co_return;
    // The dialog is given the top-level window rather than the screen, so its height limit is
    // worked out from the whole window.
    co_await showModal(new AboutDialog(guard->window(), QCoreApplication::applicationVersion(), dataDir));
}
