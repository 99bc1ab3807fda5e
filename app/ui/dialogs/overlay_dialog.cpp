#include "ui/dialogs/overlay_dialog.h"

#include "ui/dialogs/toast.h"
#include "ui/widgets/keyboard.h"
#include "ui/widgets/palette.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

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
    // A title names only a window for a screen reader; this dialog is not one, so its
    // title becomes its name.
    connect(this, &QWidget::windowTitleChanged, this, [this](const QString &title) { setAccessibleName(title); });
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
    p.fillPath(card, C::panelFill);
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
