/*
 * Turns the engine's readings into four tile descriptions and lays out the widgets that show them.
 * heroTiles builds plain TileSpec values without touching a widget, and showTiles then copies them
 * by position into the Metric children made in the constructor. Geometry runs apart from content:
 * the width picks the column count, the tallest child sets one height for all four, and each
 * resize pins the widget's own height before placing the children.
 */
#include "ui/dashboard/metric_tiles.h"

#include "ui/dashboard/ago.h"
#include <QCoreApplication>
#include "ui/dashboard/arrangement.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/formatters.h"
#include "ui/widgets/metric.h"
#include "ui/widgets/palette.h"

#include <cmath>

namespace {
constexpr int gap = 12;

// A type that matches none of the names gets the local network icon, so a new connection type
// still shows a picture.
QString connectionIcon(const QString &type)
{
    if (type == QLatin1String("wifi"))
        return Icon::wifi;
    if (type == QLatin1String("cellular"))
        return Icon::signalBars;
    if (type == QLatin1String("ethernet"))
        return Icon::ethernet;
    if (type == QLatin1String("none"))
        return Icon::wifiOff;
    return Icon::localNetwork;
}
} // namespace

// "1.5 MB" gives "1.5" and "MB". A text without a space becomes the number, with an empty unit.
std::pair<QString, QString> splitBytes(qint64 bytes)
{
    const QString text = fmtBytes(bytes);
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    if (space < 0)
        return {text, QString()};
    return {text.left(space), text.mid(space + 1)};
}

TileSpec connectionTile(const NetworkInfo &info)
{
    TileSpec tile;
    tile.label = typeLabel(info.type);
    tile.color = C::textColor;
    tile.icon = connectionIcon(info.type);
    tile.caption = info.name.value_or(QString());
    // A known signal wins even when a link rate is known as well.
    if (info.signalPct) {
        tile.value = QString::number(*info.signalPct);
        // An infinite or NaN rate is treated like a missing one and takes the branch below.
        tile.unit = QCoreApplication::translate("Dashboard", "% signal");
    } else if (info.linkMbps && std::isfinite(*info.linkMbps)) {
        tile.value = fixedText(*info.linkMbps, 0);
        tile.unit = QCoreApplication::translate("Dashboard", "Mbps link");
    } else {
        tile.value = naText();
        tile.unit = QCoreApplication::translate("Dashboard", "Mbps link");
    }
    return tile;
}

QList<TileSpec> heroTiles(const NetworkEngine &engine, const QDateTime &now)
{
    const std::optional<SpeedResult> &speed = engine.lastSpeed();
    // Shared by the Download and Upload tiles, since both figures come from the same test.
    const QString speedCaption =
        speed ? QCoreApplication::translate("Dashboard", "Last test ") + ago(speed->at, now) : QCoreApplication::translate("Dashboard", "Run a speed test");

    const auto [bytesValue, bytesUnit] = splitBytes(engine.bytesUsed());

    // showTiles matches by index, so this order is the order on screen. A finished test may still
    // lack one direction, whose empty value goes to fmtMbps just as when no test was run.
    return {
        {QCoreApplication::translate("Dashboard", "Download"), fmtMbps(speed ? speed->downMbps : std::nullopt), QStringLiteral("Mbps"),
         C::green, speedCaption, Icon::arrowDown},
        {QCoreApplication::translate("Dashboard", "Upload"), fmtMbps(speed ? speed->upMbps : std::nullopt), QStringLiteral("Mbps"),
         C::violet, speedCaption, Icon::arrowUp},
        connectionTile(engine.info()),
        {QCoreApplication::translate("Dashboard", "Data used by app"), bytesValue, bytesUnit, C::amber,
         QCoreApplication::translate("Dashboard", "%1 checks sent").arg(engine.checksSent()), Icon::dataUsage},
    };
}

MetricTiles::MetricTiles(QWidget *parent)
    : QWidget(parent)
{
    // Ignored lets a layout give any width regardless of the size hint. The height-for-width flag
    // must be set on the policy too, because layouts read it there.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (int i = 0; i < 4; ++i)
        m_tiles.append(new Metric(this));
}

void MetricTiles::showTiles(const QList<TileSpec> &tiles)
{
    // Stops at the shorter list: a tile without a matching spec keeps what it showed before.
    for (int i = 0; i < m_tiles.size() && i < tiles.size(); ++i) {
        Metric *m = m_tiles[i];
        const TileSpec &t = tiles[i];
        m->setLabel(t.label);
        m->setIcon(t.icon);
        m->setFigure(t.value, t.unit, t.color);
        m->setCaption(t.caption);
    }
}

int MetricTiles::columns() const
{
    return tileColumns(width());
}

int MetricTiles::tileHeight() const
{
    int h = 0;
    for (Metric *m : m_tiles)
        h = qMax(h, m->sizeHint().height());
    return h;
}

QSize MetricTiles::sizeHint() const
{
    return {4 * 160 + 3 * gap, heightForWidth(4 * 160 + 3 * gap)};
}

QSize MetricTiles::minimumSizeHint() const
{
    return {2 * 100 + gap, heightForWidth(2 * 100 + gap)};
}

int MetricTiles::heightForWidth(int width) const
{
    // Four columns give 1 row, two give 2. With tiles 90 high, two rows need 2 * 90 + 12 = 192.
    const int rows = 4 / tileColumns(width);
    return rows * tileHeight() + (rows - 1) * gap;
}

void MetricTiles::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The holding panel sizes by hints, not by height-for-width: a change from one row of
    // tiles to two must reach it as a new fixed height.
    const int needed = heightForWidth(width());
    // setFixedHeight can cause another resize event; that one finds both values equal and ends the
    // recursion. The minimum is checked as well because a height that happens to fit may not be
    // pinned yet.
    if (height() != needed || minimumHeight() != needed)
        setFixedHeight(needed);
    place();
}

void MetricTiles::place()
{
    const int cols = columns();
    const int w = tileWidth(width(), cols);
    const int h = tileHeight();
    for (int i = 0; i < m_tiles.size(); ++i) {
        // Fills row by row: with 2 columns, tile 3 lands in row 1, column 1.
        const int r = i / cols;
        const int c = i % cols;
        m_tiles[i]->setGeometry(c * (w + gap), r * (h + gap), w, h);
    }
}
