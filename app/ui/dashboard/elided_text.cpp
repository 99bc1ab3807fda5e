/*
 * Draws a text wrapped to a limited number of lines and tells layouts how high it will be. Both
 * heightForWidth and paintEvent take their lines from linesFor, so the height and the drawing
 * agree at the same width. The lines are kept for one width at a time; the font is fixed at
 * construction, so only a new text or another width calls for new wrapping.
 */
#include "ui/dashboard/elided_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

ElidedText::ElidedText(const QFont &font, const QColor &color, int maxLines, QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_color(color)
    , m_maxLines(qMax(1, maxLines))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ElidedText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // -1 marks the kept lines as out of date; a new text may also need another height, hence
    // updateGeometry below.
    m_linesWidth = -1;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ElidedText::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    // A colour does not affect the wrapping, so a repaint is enough.
    update();
}

QStringList ElidedText::linesFor(int width) const
{
    if (width != m_linesWidth) {
        m_lines = wrapped(width);
        m_linesWidth = width;
    }
    return m_lines;
}

void ElidedText::setReservedTexts(const QStringList &texts)
{
    m_reserved = texts;
    m_reserveWidth = -1;
    updateGeometry();
}

QStringList ElidedText::wrapped(int width) const
{
    return wrap(m_text, width);
}

QStringList ElidedText::wrap(const QString &text, int width) const
{
    QStringList lines;
    if (text.isEmpty() || width <= 0)
        return lines;
    const QFontMetricsF fm(m_font);
    QTextLayout layout(text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int n = 0; n < m_maxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const bool last = n == m_maxLines - 1;
        if (last && line.textStart() + line.textLength() < text.size()) {
            // Elides all the remaining text, not just this line's part, which fits the width by
            // itself and would get no ellipsis.
            lines.append(fm.elidedText(text.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        // Trimming drops the space at which the line was broken.
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QSize ElidedText::sizeHint() const
{
    const QFontMetricsF fm(m_font);
    return {int(std::ceil(fm.horizontalAdvance(m_text))) + 1, int(std::ceil(fm.height()))};
}

QSize ElidedText::minimumSizeHint() const
{
    const QFontMetricsF fm(m_font);
    return {int(std::ceil(fm.horizontalAdvance(QStringLiteral("W…")))), int(std::ceil(fm.height()))};
}

int ElidedText::heightForWidth(int width) const
{
    const QFontMetricsF fm(m_font);
    if (width != m_reserveWidth) {
        m_reserveLines = 0;
        for (const QString &text : m_reserved)
            m_reserveLines = qMax<int>(m_reserveLines, int(wrap(text, width).size()));
        m_reserveWidth = width;
    }
    // Even an empty text gets one line. With reserved texts of one and three lines and a current
    // text of two, the height is that of three.
    const int lines = qMax<int>(qMax(1, m_reserveLines), int(linesFor(width).size()));
    // The leading after the last line is not needed: three lines with a spacing of 16 and a
    // leading of 2 take 46.
    return int(std::ceil(lines * fm.lineSpacing() - fm.leading()));
}

void ElidedText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(m_font);
    p.setPen(m_color);
    const QFontMetricsF fm(m_font);
    // drawText places the baseline, so the first line lies one ascent below the top.
    qreal y = fm.ascent();
    for (const QString &line : linesFor(width())) {
        p.drawText(QPointF(0, y), line);
        y += fm.lineSpacing();
    }
}
