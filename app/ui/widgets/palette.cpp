/*
 * Maps connection states to palette colours and supplies small colour and style helpers for
 * widgets.
 */
#include "ui/widgets/palette.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace C {

QColor state(NetState state)
{
    switch (state) {
    case NetState::stopped:
        return muted;
    case NetState::idle:
        return blue;
    case NetState::normal:
        return green;
    case NetState::busy:
        return amber;
    case NetState::unstable:
        return orange;
    case NetState::offline:
        return red;
    }
    // Reached only by a value outside the listed states. With no default case, compilers can warn
    // when a new state is not handled.
    return muted;
}

QColor withAlpha(const QColor &color, qreal alpha)
{
    QColor c = color;
    // NaN is tested first because clamp would let it through; it becomes fully transparent, while
    // 1.7 becomes 1.
    c.setAlphaF(std::isnan(alpha) ? 0.0f : float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    // Edits a copy of the widget's palette, so its other colour roles are kept.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace C

QString C::scrollBarStyle()
{
    return QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: #1E2738; border-radius: 3px; min-height: 40px; }"
        "QScrollBar::handle:vertical:hover { background: #2A3650; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");
}
