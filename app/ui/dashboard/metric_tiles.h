#pragma once

#include "services/app_services.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

class Metric;

// What one metric tile of the hero panel shows.
struct TileSpec
{
    QString label;
    QString value;
    QString unit;
    QColor color;
    QString caption;
    QString icon;

    bool operator==(const TileSpec &) const = default;
};

// The four tiles, in order: Download, Upload, the connection, Data used by app.
QList<TileSpec> heroTiles(const NetworkEngine &engine, const QDateTime &now = QDateTime::currentDateTime());

// The text of fmtBytes split at its single space: the number and the unit (B, KB, MB).
std::pair<QString, QString> splitBytes(qint64 bytes);

// The connection tile's figure: the Wi-Fi signal in percent when known, else the link
// rate, else "N/A" without a unit.
TileSpec connectionTile(const NetworkInfo &info);

// The four tiles in a grid of 4 columns from 700 pixels of width on, else 2, with 12
// pixels between tiles both ways; the tiles share the width equally.
class MetricTiles : public QWidget
{
    Q_OBJECT
public:
    explicit MetricTiles(QWidget *parent = nullptr);

    void showTiles(const QList<TileSpec> &tiles);
    const QList<Metric *> &tiles() const { return m_tiles; }
    int columns() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    int tileHeight() const;

    QList<Metric *> m_tiles;
};
