/*
 * Maps states to the shared colours and derives what widgets need from them: translucent variants,
 * contrast figures, a scroll bar style and a complete widget palette. The functions keep no state
 * of their own and return values; setTextColor is the exception, changing the widget it is given.
 * themePalette reads only the theme passed to it, so a different theme needs no change there.
 */
#include "ui/widgets/palette.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace C {

QColor state(NetState state)
{
    // There is no default label, so a compiler can warn when a new enumerator is left out; a value
    // outside the enumerators falls through to muted.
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
    return muted;
}

QColor checkStatus(CheckStatus status)
{
    switch (status) {
    case CheckStatus::fine:
        return green;
    case CheckStatus::worthALook:
        return amber;
    case CheckStatus::problem:
        return red;
    case CheckStatus::couldNotCheck:
        break;
    }
    return muted;
}

QColor withAlpha(const QColor &color, qreal alpha)
{
    QColor c = color;
    // NaN is tested first because clamp compares with < and would hand it on unchanged.
    c.setAlphaF(std::isnan(alpha) ? 0.0f : float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    // Works on a copy of the widget's palette, so its other roles keep their colours.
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

double C::contrastRatio(const QColor &a, const QColor &b)
{
    // Undoes the sRGB transfer curve, since luminance may only be summed from linear light; near
    // black the curve is a straight line.
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const auto luminance = [&linear](const QColor &c) {
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking max and min makes the argument order irrelevant, and 0.05 keeps the divisor above
    // zero. White on black gives 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette themePalette(const CorvaneTheme &theme)
{
    QPalette p;
    p.setColor(QPalette::Window, theme.background);
    p.setColor(QPalette::WindowText, theme.onSurface);
    p.setColor(QPalette::Base, theme.surface);
    p.setColor(QPalette::AlternateBase, theme.background);
    p.setColor(QPalette::Text, theme.onSurface);
    p.setColor(QPalette::Button, theme.surface);
    p.setColor(QPalette::ButtonText, theme.onSurface);
    p.setColor(QPalette::ToolTipBase, theme.surface);
    p.setColor(QPalette::ToolTipText, theme.onSurface);
    p.setColor(QPalette::Highlight, theme.primary);
    p.setColor(QPalette::HighlightedText, theme.onPrimary);
    p.setColor(QPalette::Link, theme.primary);
    p.setColor(QPalette::LinkVisited, theme.secondary);
    // lighter() takes a percentage and scales the HSV value: the default divider's 56 becomes 140
    // here, and 84 with the 150 used for Light.
    p.setColor(QPalette::PlaceholderText, theme.divider.lighter(250));
    p.setColor(QPalette::Mid, theme.divider);
    p.setColor(QPalette::Dark, theme.divider);
    p.setColor(QPalette::Light, theme.divider.lighter(150));
    p.setColor(QPalette::BrightText, theme.error);
    return p;
}
