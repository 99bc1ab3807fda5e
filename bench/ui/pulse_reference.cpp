// The reference of the on-screen cost benchmark: a plain Qt window of the dashboard's
// size with two naive pulse dots, each repainting at 60 frames a second with no regard
// for what changed.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {
class NaiveDot : public QWidget
{
public:
    NaiveDot()
    {
        setFixedSize(18, 18);
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, [this] { update(); });
        m_timer.start(16);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal phase = (m_clock.elapsed() % 1400) / 1400.0;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor halo(0x34, 0xD3, 0x99);
        halo.setAlphaF(float((1 - phase) * 0.5));
        p.setBrush(halo);
        p.drawEllipse(QPointF(9, 9), 3 + 5 * phase, 3 + 5 * phase);
        p.setBrush(QColor(0x34, 0xD3, 0x99));
        p.drawEllipse(QPointF(9, 9), 4, 4);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Pulse reference"));
    QPalette p = window.palette();
    p.setColor(QPalette::Window, QColor(0xFF080B12));
    window.setPalette(p);
    window.setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new NaiveDot, 0, Qt::AlignLeft);
    layout->addWidget(new NaiveDot, 0, Qt::AlignRight);
    window.setGeometry(10, 10, 1280, 720);
    window.show();
    std::printf("[info] Ready.\n");
    std::fflush(stdout);
    return app.exec();
}
