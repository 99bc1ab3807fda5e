#include "ui/dialogs/confirm.h"

#include "ui/dialogs/button_styles.h"
#include <QCoreApplication>
#include "ui/dialogs/dialog_title.h"
#include "ui/dialogs/modal.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtMath>

namespace {

QString bodyHtml(const QString &message)
{
    // Rich text only for the line height; the message itself stays plain text.
    QString escaped = message.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QStringLiteral("<p style=\"line-height:145%; margin:0\">") + escaped + QStringLiteral("</p>");
}

} // namespace

ConfirmDialog::ConfirmDialog(QWidget *window, const QString &title, const QString &message, const QString &ok)
    : OverlayDialog(window, cardWidth)
    , m_title(dialogTitle(title))
    , m_message(new QLabel(bodyHtml(message)))
    , m_plainMessage(message)
    , m_cancel(new QPushButton(QCoreApplication::translate("Dialogs", "Cancel")))
    , m_ok(new QPushButton(QString(ok).replace(QLatin1Char('&'), QLatin1String("&&"))))
{
    setWindowTitle(title);
    // The question is told with the dialog, and again with the button the keyboard
    // starts on: that is what a screen reader says first.
    setAccessibleDescription(message);
    m_cancel->setAccessibleDescription(message);
    QVBoxLayout *layout = cardLayout();
    layout->addWidget(m_title);
    layout->addSpacing(14);

    m_message->setObjectName(QStringLiteral("confirmMessage"));
    m_message->setTextFormat(Qt::RichText);
    m_message->setWordWrap(true);
    m_message->setFont(uiFont(14));
    QPalette bodyPal = m_message->palette();
    bodyPal.setColor(QPalette::WindowText, C::onSurface);
    m_message->setPalette(bodyPal);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label's own height estimate leaves out the extra line height, which would cut
    // off the last line; the document it draws with knows the real height.
    QTextDocument measure;
    measure.setDefaultFont(m_message->font());
    measure.setDocumentMargin(0);
    measure.setHtml(m_message->text());
    measure.setTextWidth(cardWidth - 2 * cardInsets);
    m_message->setMinimumHeight(qCeil(measure.size().height()) + 2);
    layout->addWidget(m_message);
    layout->addSpacing(22);

    styleTextButton(m_cancel);
    styleFilledButton(m_ok);
    // Return presses whichever of the two has the focus, never the other one.
    m_ok->setAutoDefault(true);
    m_cancel->setAutoDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

QWidget *ConfirmDialog::firstFocus() const
{
    // The choice that changes nothing: a stray Return or Space must not confirm.
    return m_cancel;
}

QCoro::Task<bool> confirm(QWidget *screen, QString title, QString message, QString ok)
{
    const QPointer<QWidget> guard(screen);
    if (!guard || !guard->window())
        co_return false;
    const int result = co_await showModal(new ConfirmDialog(guard->window(), title, message, ok));
    co_return result == QDialog::Accepted;
}
