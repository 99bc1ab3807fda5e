/*
 * Draws a two-segment choice and reports requests to change it, while the owner keeps the
 * decision. A click or arrow key ends in choose, which emits chosen; the display moves once the
 * owner answers with setValue. m_value is the reference that the checked marks are restored from
 * after each click. The accessibility classes present the pair to screen readers as grouped radio
 * buttons, and their factory is registered when the first segment is constructed.
 */
#include "ui/dashboard/mode_selector.h"

#include "ui/widgets/card.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int segmentHeight = 36;
constexpr int segmentPadding = 14;
constexpr int glyphSize = 18;
constexpr int glyphGap = 6;
constexpr int outerInset = 3;

// Used for both measuring and painting, so the width from sizeHint fits the text drawn.
QFont segmentFont()
{
    return uiFont(13, QFont::DemiBold);
}

// The segments are one choice of two: radio buttons for a screen reader, in a group
// named by the selector, not check boxes of their own.
class SegmentAccessible final : public QAccessibleWidget
{
public:
    explicit SegmentAccessible(SegmentButton *segment)
        : QAccessibleWidget(segment, QAccessible::RadioButton)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = static_cast<const QAbstractButton *>(widget())->isChecked();
        return s;
    }

    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString &action) override
    {
        // Going through click() makes a screen reader's press run the same clicked handler as the
        // mouse.
        if (action == QAccessibleActionInterface::pressAction())
            static_cast<QAbstractButton *>(widget())->click();
    }
};

class SelectorAccessible final : public QAccessibleWidget
{
public:
    explicit SelectorAccessible(QWidget *selector)
        : QAccessibleWidget(selector, QAccessible::Grouping)
    {
    }
};

// The casts rely on the class name matching the object's real type. Returning null tells Qt that
// this factory has no interface for the object, so it can look elsewhere.
QAccessibleInterface *selectorFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("SegmentButton"))
        return new SegmentAccessible(static_cast<SegmentButton *>(object));
    if (className == QLatin1String("ModeSelector"))
        return new SelectorAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

// The static initialiser runs once per process, so constructing further segments does not register
// the factory again.
void installSelectorFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(selectorFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
} // namespace

SegmentButton::SegmentButton(const QString &icon, const QString &label, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    installSelectorFactory();
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize SegmentButton::sizeHint() const
{
    const QFontMetrics fm(segmentFont());
    // The fixed parts add up to 2 * 14 + 18 + 6 = 52, so a label 60 pixels wide gives a segment of
    // 112.
    return {segmentPadding * 2 + glyphSize + glyphGap + fm.horizontalAdvance(text()), segmentHeight};
}

void SegmentButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel focus line on whole pixels and keeps it inside the
    // widget. Half the height as radius then gives round ends.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = area.height() / 2.0;
    if (isChecked()) {
        p.setPen(Qt::NoPen);
        p.setBrush(C::withAlpha(C::accent, 0.16));
        p.drawRoundedRect(area, radius, radius);
    }
    // Drawn after the fill and independent of it, since a segment can have focus without being the
    // chosen one.
    if (hasFocus()) {
        p.setPen(QPen(C::accent, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(area, radius, radius);
    }
    const QColor ink = isChecked() ? C::accent : C::muted;
    const QRectF glyph(segmentPadding, (height() - glyphSize) / 2.0, glyphSize, glyphSize);
    p.setPen(ink);
    p.setFont(iconFont(glyphSize));
    p.drawText(glyph, Qt::AlignCenter, m_icon);
    p.setPen(isChecked() ? C::textColor : C::muted);
    p.setFont(segmentFont());
    // The text starts at 14 + 18 + 6 = 38, the same offsets sizeHint adds up.
    p.drawText(QRectF(glyph.right() + glyphGap, 0, width() - glyph.right() - glyphGap, height()),
               Qt::AlignVCenter | Qt::AlignLeft, text());
}

ModeSelector::ModeSelector(SegmentButton *whenTrue, SegmentButton *whenFalse, QWidget *parent)
    : QWidget(parent)
    , m_true(whenTrue)
    , m_false(whenFalse)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(outerInset, outerInset, outerInset, outerInset);
    row->setSpacing(2);
    // Adding the segments to the layout makes them children of the selector, whatever parent they
    // had before.
    row->addWidget(m_true);
    row->addWidget(m_false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setValue(true);
    for (SegmentButton *segment : {m_true, m_false}) {
        segment->installEventFilter(this);
        // The checked state is the owner's to set: a click only asks for the change.
        connect(segment, &QAbstractButton::clicked, this, [this, segment] {
            // A checkable button has already toggled itself when clicked arrives, so the marks are
            // put back from m_value first. With the value true, a click on the second segment is
            // unchecked again here, and then choose(false) emits the request.
            segment->setChecked(segment == this->segment(m_value));
            choose(segment == m_true);
        });
    }
}

// Emits nothing, so an owner can call it from its chosen handler without starting a loop.
void ModeSelector::setValue(bool value)
{
    m_value = value;
    m_true->setChecked(value);
    m_false->setChecked(!value);
    // One Tab stop for the group, as for any radio group: the chosen segment. The other
    // is reached with the arrow keys (or a click).
    segment(value)->setFocusPolicy(Qt::StrongFocus);
    segment(!value)->setFocusPolicy(Qt::ClickFocus);
}

// Leaves m_value alone: if the owner does not call setValue, the old choice stays. Asking for the
// current value is silent.
void ModeSelector::choose(bool value)
{
    if (value == m_value)
        return;
    Q_EMIT chosen(value);
}

void ModeSelector::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    drawCapsuleOutline(p, rect(), C::controlOutline);
}

bool ModeSelector::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_true || watched == m_false)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Arrow keys move the choice, as in any radio group.
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            // Left means the first segment and Right the second, without wrapping round. The key
            // is consumed even when that segment is already chosen, so the button's own arrow
            // handling does not run as well.
            const bool target = key == Qt::Key_Left;
            segment(target)->setFocus(Qt::TabFocusReason);
            choose(target);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
