/*
 * Draws a tile with a label row, a large figure and a caption, and cross-fades the figure when its
 * text changes. Setting a value keeps the old figure and starts an animation; the frame clock then
 * repaints the figure row, where painting blends a picture of each figure by the current progress.
 * A progress of 1 means no fade, and the figure is drawn directly. The rectangles used for partial
 * updates must agree with the positions used in painting.
 */
#include "ui/widgets/metric.h"
#include "ui/widgets/frame_pacer.h"
#include "ui/widgets/on_screen.h"

#include "ui/widgets/fonts.h"
#include "ui/widgets/formatters.h"
#include "ui/widgets/layer_cache.h"
#include "ui/widgets/palette.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {
constexpr int kPad = 14;
constexpr int kRadius = 12;
constexpr int kIconSize = 15;
constexpr int kLabelGap = 8;
constexpr int kCaptionGap = 4;

QFont labelFont() { return uiFont(12, QFont::Medium); }
QFont valueFont() { return figureFont(26, QFont::Bold); }
QFont captionFont() { return uiFont(11); }
} // namespace

Metric::Metric(QWidget *parent)
    : Metric(QString(), naText(), QString(), C::textColor, QString(), QString(), parent)
{
}

Metric::Metric(const QString &label, const QString &value, const QString &unit, const QColor &color,
               const QString &caption, const QString &icon, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_value{value, unit, color.isValid() ? color : C::textColor}
    , m_caption(caption)
    , m_icon(icon)
    , m_card(C::tileFill, C::outline, kRadius)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_fade.setDuration(fadeMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    // The fade's value is taken as it is computed; the figure row alone is repainted,
    // on the frame clock's ticks.
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { m_fadeProgress = v.toReal(); });
    // Owned by this widget as its child. With no test given, each tick during the fade repaints
    // the row.
    new FramePacer(this, &m_fade, [this] { return figureRect(); });
    updateAccessibleText();
}

QColor Metric::figureColor(const QString &value, const QColor &color)
{
    return value == naText() ? C::muted : color;
}

bool Metric::showsUnit(const QString &value, const QString &unit)
{
    return value != naText() && !unit.isEmpty();
}

void Metric::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    updateAccessibleText();
    update();
}

void Metric::setValue(const QString &value)
{
    if (value == m_value.text)
        return;
    // Keeps text, unit and colour together. A change in the middle of a fade takes the figure
    // being faded in as the old one, not the blend then on screen.
    m_previous = m_value;
    m_value.text = value;
    // Starting an animation that is already running does nothing, so it must be stopped first for
    // the new fade to begin from zero.
    m_fade.stop();
    updateAccessibleText();
    if (isOnScreen(this)) {
        // Its first frame would show the old figure unchanged: the frames to come draw it.
        m_fadeProgress = 0;
        // These pictures belong to the previous fade. Painting checks only their size, so if kept
        // they would show outdated figures.
        m_fadeFrom = QPixmap();
        m_fadeTo = QPixmap();
        m_fade.start();
        return;
    }
    m_fadeProgress = 1;
    update();
}

void Metric::setFigure(const QString &value, const QString &unit, const QColor &color)
{
    const Figure before = m_value;
    // With the same text there is nothing to fade; unit and colour change in place.
    if (value == before.text) {
        setUnit(unit);
        setColor(color);
        return;
    }
    // This comes before the new unit and colour are stored, so the old figure fades out with its
    // own. The fade's pictures are made at a later paint event, by which time the new figure is
    // complete.
    setValue(value);
    m_previous = before;
    m_value.unit = unit;
    if (color.isValid())
        m_value.color = color;
    // setValue() composed its text with the old unit: going from "900 ms" to "1.2 s", it would
    // otherwise stay "1.2 ms".
    updateAccessibleText();
}

void Metric::setUnit(const QString &unit)
{
    if (unit == m_value.unit)
        return;
    m_value.unit = unit;
    // The unit is part of the incoming picture, so that picture is dropped and drawn again at the
    // next frame. The outgoing one keeps the old unit.
    m_fadeTo = QPixmap();
    updateAccessibleText();
    update();
}

void Metric::setColor(const QColor &color)
{
    // An invalid colour leaves the present one in force.
    if (color == m_value.color || !color.isValid())
        return;
    m_value.color = color;
    m_fadeTo = QPixmap();
    update();
}

void Metric::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    updateAccessibleText();
    // "12 checks sent" changes at every step: only its line is drawn again.
    update(captionRect());
}

void Metric::setIcon(const QString &icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

QSize Metric::sizeHint() const
{
    const QFontMetricsF label(labelFont());
    const QFontMetricsF value(valueFont());
    const QFontMetricsF caption(captionFont());
    // The fixed parts add up to 14 + 8 + 4 + 14 = 40. With font heights of 14, 31 and 13 the label
    // row takes the icon's 15, giving 40 + 15 + 31 + 13 = 99.
    const qreal h = kPad + std::max<qreal>(label.height(), kIconSize) + kLabelGap + value.height()
                    + kCaptionGap + caption.height() + kPad;
    return {168, int(std::ceil(h))};
}

QSize Metric::minimumSizeHint() const
{
    return {96, sizeHint().height()};
}

// paintEvent() computes the same sum for itself, so the two must change together; otherwise
// partial updates would miss part of the text. A label row of 15 puts the figure at 14 + 15 + 8 =
// 37.
qreal Metric::figureTop() const
{
    return kPad + std::max<qreal>(QFontMetricsF(labelFont()).height(), kIconSize) + kLabelGap;
}

QRect Metric::figureRect() const
{
    const QFontMetricsF vm(valueFont());
    // A pixel more on each side for the antialiased edges of the glyphs.
    return QRectF(0, figureTop() - 1, width(), vm.height() + 2).toAlignedRect();
}

QRect Metric::captionRect() const
{
    const qreal top = figureTop() + QFontMetricsF(valueFont()).height() + kCaptionGap;
    return QRectF(0, top - 1, width(), QFontMetricsF(captionFont()).height() + 2).toAlignedRect();
}

void Metric::resizeEvent(QResizeEvent *event)
{
    // The fade's pictures need no reset here, as painting compares their size with the row's.
    m_card.invalidate();
    QWidget::resizeEvent(event);
}

void Metric::hideEvent(QHideEvent *event)
{
    if (isFading()) {
        m_fade.stop();
        // Stopping leaves the progress where it was, so it is set to the end by hand; otherwise
        // the tile would come back showing a half-finished blend.
        m_fadeProgress = 1;
    }
    QWidget::hideEvent(event);
}

void Metric::updateAccessibleText()
{
    QString figure = m_value.text;
    // Label "Ping", value "12" and unit "ms" read "Ping: 12 ms"; an absent figure is read without
    // its unit.
    if (showsUnit(m_value.text, m_value.unit))
        figure += QLatin1Char(' ') + m_value.unit;
    setAccessibleName(m_label.isEmpty() ? figure : m_label + QStringLiteral(": ") + figure);
    setAccessibleDescription(m_caption);
}

void Metric::paintFigure(QPainter &painter, const Figure &figure, qreal baseline) const
{
    const QFont vf = valueFont();
    const QFontMetricsF vm(vf);
    const qreal inner = width() - 2 * kPad;
    painter.setFont(vf);
    painter.setPen(figureColor(figure.text, figure.color));
    const QString text = vm.elidedText(figure.text, Qt::ElideRight, inner);
    painter.drawText(QPointF(kPad, baseline), text);
    if (showsUnit(figure.text, figure.unit)) {
        const qreal x = kPad + vm.horizontalAdvance(text) + 4;
        const QFont lf = labelFont();
        const QFontMetricsF lm(lf);
        painter.setFont(lf);
        painter.setPen(C::muted);
        // The unit gets what the figure leaves over. At width 168 the inner width is 140; a figure
        // 60 wide puts the unit at 14 + 60 + 4 = 78 with 154 - 78 = 76 left. A figure filling all
        // 140 would leave -4, which becomes 0.
        painter.drawText(QPointF(x, baseline),
                         lm.elidedText(figure.unit, Qt::ElideRight, std::max<qreal>(0, kPad + inner - x)));
    }
}

void Metric::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    m_card.draw(painter, size(), devicePixelRatioF(), exposed);
    painter.setRenderHint(QPainter::Antialiasing, true);

    const QFont lf = labelFont();
    const QFontMetricsF lm(lf);
    const qreal inner = width() - 2 * kPad;
    const qreal rowHeight = std::max<qreal>(lm.height(), kIconSize);

    // Row 1: icon and label, centred on one line. A fade repaints the figure row alone:
    // the rows it does not reach are left as they are.
    if (exposed.intersects(QRectF(0, kPad, width(), rowHeight).toAlignedRect())) {
        qreal x = kPad;
        if (!m_icon.isEmpty()) {
            painter.setFont(iconFont(kIconSize));
            painter.setPen(C::muted);
            painter.drawText(QRectF(x, kPad, kIconSize, rowHeight), Qt::AlignCenter, m_icon);
            x += kIconSize + 6;
        }
        painter.setFont(lf);
        painter.setPen(C::muted);
        painter.drawText(QRectF(x, kPad, std::max<qreal>(0, kPad + inner - x), rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         lm.elidedText(m_label, Qt::ElideRight, std::max<qreal>(0, kPad + inner - x)));
    }

    // Row 2: the figure; during a change the old one fades out as the new one fades in,
    // each drawn once into a picture that the frames blend.
    const QFontMetricsF vm(valueFont());
    const qreal figureTop = kPad + rowHeight + kLabelGap;
    const qreal baseline = figureTop + vm.ascent();
    if (m_fadeProgress < 1) {
        const QRect row = figureRect();
        const auto picture = [&](QPixmap &layer, const Figure &figure) {
            if (layer.isNull() || layer.deviceIndependentSize().toSize() != row.size()) {
                // prepareLayer() does not compare sizes, so a picture of the wrong size must be
                // cleared for it to make a new one.
                layer = QPixmap();
                prepareLayer(layer, QSizeF(row.size()), devicePixelRatioF());
                QPainter p(&layer);
                p.setRenderHint(QPainter::Antialiasing, true);
                // Shifts the origin so that paintFigure() can use the widget's coordinates,
                // baseline included, inside a picture that covers only the row.
                p.translate(-row.topLeft());
                paintFigure(p, figure, baseline);
            }
            return layer;
        };
        // The two opacities add up to 1: at progress 0.25 the old figure is drawn at 0.75 and the
        // new one at 0.25. Opacity is set back to 1 afterwards so that the caption is drawn in
        // full.
        painter.setOpacity(1 - m_fadeProgress);
        painter.drawPixmap(row.topLeft(), picture(m_fadeFrom, m_previous));
        painter.setOpacity(m_fadeProgress);
        painter.drawPixmap(row.topLeft(), picture(m_fadeTo, m_value));
        painter.setOpacity(1);
    } else {
        // The first paint after a fade releases both pictures, so an idle tile holds no memory for
        // them.
        m_fadeFrom = QPixmap();
        m_fadeTo = QPixmap();
        paintFigure(painter, m_value, baseline);
    }

    // Row 3: the caption.
    const QFont cf = captionFont();
    const QFontMetricsF cm(cf);
    const qreal captionTop = figureTop + vm.height() + kCaptionGap;
    if (exposed.intersects(QRectF(0, captionTop, width(), cm.height()).toAlignedRect())) {
        painter.setFont(cf);
        painter.setPen(C::muted);
        painter.drawText(QRectF(kPad, captionTop, inner, cm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         cm.elidedText(m_caption, Qt::ElideRight, inner));
    }
}
