/*
 * Measures and draws a label and its value as two runs in different fonts on one baseline. Size
 * hint and painting share the font and text helpers, so a change there reaches both.
 */
#include "ui/dashboard/kv.h"

#include "ui/widgets/fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
QFont labelFont()
{
    return uiFont(12);
}
QFont valueFont()
{
    return figureFont(13.5, QFont::DemiBold);
}
QString labelRun(const Kv &pair)
{
    // The two spaces are part of the measured text and so form the gap before the value, in the
    // size hint as in the drawing.
    return pair.label + QStringLiteral("  ");
}
} // namespace

Kv kv(const QString &label, const QString &value, const QColor &valueColor)
{
    return Kv{label, value, valueColor};
}

KvLabel::KvLabel(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KvLabel::setPair(const Kv &pair)
{
    if (pair == m_kv)
        return;
    // Digits are of equal width: a new value usually keeps the size, and only a
    // change of size needs the layouts to run again.
    const QSize before = sizeHint();
    m_kv = pair;
    setAccessibleName(m_kv.label + QStringLiteral(": ") + m_kv.value);
    if (sizeHint() != before)
        updateGeometry();
    update();
}

QSize KvLabel::sizeHint() const
{
    const QFontMetricsF lm(labelFont());
    const QFontMetricsF vm(valueFont());
    const qreal width = lm.horizontalAdvance(labelRun(m_kv)) + vm.horizontalAdvance(m_kv.value);
    // The larger ascent and the larger descent may come from different fonts: ascents 11 and 13
    // with descents 4 and 3 give 13 + 4 = 17, more than either font needs alone.
    const qreal height = qMax(lm.ascent(), vm.ascent()) + qMax(lm.descent(), vm.descent());
    return {int(std::ceil(width)) + 1, int(std::ceil(height))};
}

void KvLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont lf = labelFont();
    const QFont vf = valueFont();
    const QFontMetricsF lm(lf);
    const QFontMetricsF vm(vf);
    const qreal baseline = qMax(lm.ascent(), vm.ascent());
    p.setFont(lf);
    p.setPen(C::muted);
    const QString run = labelRun(m_kv);
    p.drawText(QPointF(0, baseline), run);
    p.setFont(vf);
    p.setPen(m_kv.valueColor);
    p.drawText(QPointF(lm.horizontalAdvance(run), baseline), m_kv.value);
}
