// The state timeline as painted: every band shows inside the frame, however short and
// wherever it falls in the range, including the last minutes of a 24-hour range, where
// a session that just ended lands.
#include "core/history/history_summary.h"
#include "ui/history/history_charts.h"
#include "ui/widgets/palette.h"

#include <QImage>
#include <QPainter>
#include <QTest>

class HistoryChartsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyBandShowsInsideTheFrame_data()
    {
        QTest::addColumn<qint64>("startSec");
        QTest::addColumn<qint64>("lengthSec");
        QTest::addColumn<NetState>("state");
        QTest::newRow("last two minutes of the day") << qint64(86400 - 120) << qint64(120) << NetState::offline;
        QTest::newRow("one second at the end") << qint64(86399) << qint64(1) << NetState::unstable;
        QTest::newRow("one second at the start") << qint64(0) << qint64(1) << NetState::offline;
        QTest::newRow("an hour at noon") << qint64(43200) << qint64(3600) << NetState::normal;
    }
    void everyBandShowsInsideTheFrame()
    {
        QFETCH(qint64, startSec);
        QFETCH(qint64, lengthSec);
        QFETCH(NetState, state);
        const QDateTime from = QDateTime::fromSecsSinceEpoch(1'765'000'000, Qt::UTC);
        const QDateTime to = from.addSecs(86400);
        const StateBand band{from.addSecs(startSec), from.addSecs(startSec + lengthSec), state};

        QImage image(720, 36, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        paintStateTimeline(painter, QRectF(image.rect()), {band}, from, to);
        painter.end();

        const QRgb want = C::state(state).rgb();
        int columns = 0;
        for (int x = 1; x < image.width() - 1; ++x)
            columns += image.pixel(x, image.height() / 2) == want ? 1 : 0;
        QVERIFY2(columns >= 2, qPrintable(QStringLiteral("%1 columns of the band's colour").arg(columns)));
        // The frame is whole: the band is under none of its edges.
        for (const int x : {0, image.width() - 1})
            QVERIFY(image.pixel(x, image.height() / 2) != want);
    }

    // A short session at the end of a day's strip: its outage shares pixels with the
    // normal minutes around it and must still be the one seen.
    void troubleWinsWhereBandsSharePixels()
    {
        const QDateTime from = QDateTime::fromSecsSinceEpoch(1'765'000'000, Qt::UTC);
        const QDateTime to = from.addSecs(86400);
        const QDateTime s = to.addSecs(-70);
        const QList<StateBand> bands{{s, s.addSecs(20), NetState::normal},
                                     {s.addSecs(20), s.addSecs(34), NetState::offline},
                                     {s.addSecs(34), to, NetState::normal}};
        QImage image(720, 36, QImage::Format_RGB32);
        QPainter painter(&image);
        paintStateTimeline(painter, QRectF(image.rect()), bands, from, to);
        painter.end();
        QCOMPARE(image.pixel(image.width() - 2, image.height() / 2), C::state(NetState::offline).rgb());
    }
};

QTEST_MAIN(HistoryChartsTest)
#include "history_charts_test.moc"
