#include "ui/dialogs/confirm.h"

#include "corvane_app.h"
#include "ui/dialogs/toast.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/keyboard.h"
#include "ui/widgets/palette.h"

#include <QApplication>
#include <QCoroSignal>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextDocument>
#include <QtMath>
#include <QVBoxLayout>

#include <memory>

namespace {

// Carries the dialog's outcome to the waiting coroutine. It lives in the coroutine, so
// the wait ends even when the dialog is destroyed with its window instead of closing.
class Outcome : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void decided(int result);
};

QString bodyHtml(const QString &message)
{
    // Rich text only for the line height; the message itself stays plain text.
    QString escaped = message.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QStringLiteral("<p style=\"line-height:145%; margin:0\">") + escaped + QStringLiteral("</p>");
}

} // namespace

void styleTextButton(QPushButton *button)
{
    button->setFont(uiFont(14, QFont::DemiBold));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { outline: none; color: #22D3EE; background: transparent; border: 1px solid transparent;"
        " border-radius: 10px; padding: 8px 14px; }"
        "QPushButton:hover { background: rgba(34, 211, 238, 28); }"
        "QPushButton:focus { border-color: #22D3EE; }"
        "QPushButton:disabled { color: #4B5568; }"));
}

void styleFilledButton(QPushButton *button)
{
    button->setFont(uiFont(14, QFont::DemiBold));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { outline: none; color: #000000; background: #22D3EE; border: 1px solid #22D3EE;"
        " border-radius: 10px; padding: 8px 18px; }"
        "QPushButton:hover { background: #5EE0F3; }"
        "QPushButton:focus { border-color: #E6EAF2; }"
        "QPushButton:disabled { color: #3A4254; background: #1E2738; border-color: #1E2738; }"));
}

bool screenStillShown(const QPointer<QWidget> &screen)
{
    return screen && screen->window() && screen->window()->isVisible();
}

QLabel *dialogTitle(const QString &text)
{
    auto *title = new QLabel(text);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFont(uiFont(20, QFont::DemiBold));
    QPalette pal = title->palette();
    pal.setColor(QPalette::WindowText, C::textColor);
    title->setPalette(pal);
    return title;
}

OverlayDialog::OverlayDialog(QWidget *window, int cardWidth)
    : QDialog(window ? window->window() : nullptr)
    , m_owner(window ? window->window() : nullptr)
    , m_card(new QWidget(this))
    , m_cardLayout(new QVBoxLayout(m_card))
    , m_cardWidth(cardWidth)
{
    // A child of the window, not a window of its own: the dimming, the card and its
    // rounded corners then look the same with or without a compositor, and no window
    // system has to place it over its owner. Being a child, it keeps the window's input
    // to itself: it covers every control, and Tab stays on the card.
    setWindowFlags(Qt::Widget);
    setAttribute(Qt::WA_NoSystemBackground);
    setPalette(themePalette());
    setAutoFillBackground(false);

    m_card->setObjectName(QStringLiteral("dialogCard"));
    m_card->setFixedWidth(cardWidth);
    m_cardLayout->setContentsMargins(cardInsets, cardInsets, cardInsets, 18);
    m_cardLayout->setSpacing(0);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(scrimMargin, scrimMargin, scrimMargin, scrimMargin);
    outer->addStretch(1);
    outer->addWidget(m_card, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    if (m_owner)
        m_owner->installEventFilter(this);
}

void OverlayDialog::coverOwner()
{
    if (!m_owner)
        return;
    setGeometry(m_owner->rect());
    // Narrower windows get a narrower card, never one that spills past their edges.
    m_card->setFixedWidth(qMax(0, qMin(m_cardWidth, width() - 2 * scrimMargin)));
    m_card->setMaximumHeight(qMax(0, height() - 2 * scrimMargin));
    cardWidthChanged();
    // Laid out now rather than on the next pass of the event loop, so the card is never
    // drawn (or grabbed) before it has its size.
    layout()->activate();
    raise();
    // A notice stays readable over the dialog.
    if (QWidget *notice = toasts::shownWidget())
        notice->raise();
}

bool OverlayDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner && event->type() == QEvent::Resize && isVisible())
        coverOwner();
    return QDialog::eventFilter(watched, event);
}

void OverlayDialog::showEvent(QShowEvent *event)
{
    m_returnFocus = QApplication::focusWidget();
    QDialog::showEvent(event);
    coverOwner();
}

void OverlayDialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // The keyboard goes back to where it was before the dialog opened.
    if (m_returnFocus && m_returnFocus->isVisible() && m_returnFocus->isEnabled())
        m_returnFocus->setFocus(Qt::OtherFocusReason);
}

bool OverlayDialog::focusNextPrevChild(bool next)
{
    // Tab and Backtab go round the card's controls only, as in a window of its own.
    const QList<QWidget *> stops = tabStops(m_card);
    if (stops.isEmpty())
        return true;
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    qsizetype to = 0;
    if (at < 0)
        to = next ? 0 : stops.size() - 1;
    else
        to = (at + (next ? 1 : stops.size() - 1)) % stops.size();
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void OverlayDialog::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // After QDialog's own choice, which favours a default button over the first control.
    if (visible) {
        if (QWidget *first = firstFocus())
            first->setFocus(Qt::TabFocusReason);
    }
}

QWidget *OverlayDialog::firstFocus() const
{
    const QList<QWidget *> stops = tabStops(m_card);
    return stops.isEmpty() ? nullptr : stops.first();
}

void OverlayDialog::keyPressEvent(QKeyEvent *event)
{
    // Return presses the focused button of any kind; QDialog alone would press the
    // default push button wherever the focus is.
    if (!pressFocusedButton(this, event))
        QDialog::keyPressEvent(event);
}

void OverlayDialog::resizeEvent(QResizeEvent *event)
{
    m_card->setMaximumHeight(qMax(0, height() - 2 * scrimMargin));
    QDialog::resizeEvent(event);
}

void OverlayDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0, 0, 0, 140));
    QPainterPath card;
    card.addRoundedRect(QRectF(m_card->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
    p.fillPath(card, CorvaneTheme().surface);
    p.setPen(QPen(C::border, 1));
    p.drawPath(card);
}

void OverlayDialog::mousePressEvent(QMouseEvent *event)
{
    if (!m_card->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

ConfirmDialog::ConfirmDialog(QWidget *window, const QString &title, const QString &message, const QString &ok)
    : OverlayDialog(window, cardWidth)
    , m_title(dialogTitle(title))
    , m_message(new QLabel(bodyHtml(message)))
    , m_plainMessage(message)
    , m_cancel(new QPushButton(QStringLiteral("Cancel")))
    , m_ok(new QPushButton(QString(ok).replace(QLatin1Char('&'), QLatin1String("&&"))))
{
    setWindowTitle(title);
    QVBoxLayout *layout = cardLayout();
    layout->addWidget(m_title);
    layout->addSpacing(14);

    m_message->setObjectName(QStringLiteral("confirmMessage"));
    m_message->setTextFormat(Qt::RichText);
    m_message->setWordWrap(true);
    m_message->setFont(uiFont(14));
    QPalette bodyPal = m_message->palette();
    bodyPal.setColor(QPalette::WindowText, CorvaneTheme().onSurface);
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

QCoro::Task<int> showModal(QDialog *dialog)
{
    Outcome outcome;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, &outcome, [&outcome](int result) { Q_EMIT outcome.decided(result); });
    QObject::connect(dialog, &QObject::destroyed, &outcome, [&outcome] { Q_EMIT outcome.decided(QDialog::Rejected); });
    // Shown, not open()ed: window modality means nothing to a child; the overlay covers
    // the window and holds the keyboard itself.
    dialog->setResult(0);
    dialog->show();
    // The first signal decides (closing emits finished, then destroyed).
    const int result = co_await qCoro(&outcome, &Outcome::decided);
    co_return result;
}

QCoro::Task<bool> confirm(QWidget *screen, QString title, QString message, QString ok)
{
    const QPointer<QWidget> guard(screen);
    if (!guard || !guard->window())
        co_return false;
    const int result = co_await showModal(new ConfirmDialog(guard->window(), title, message, ok));
    co_return result == QDialog::Accepted;
}

#include "confirm.moc"
