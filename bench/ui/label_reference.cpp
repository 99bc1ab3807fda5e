// The memory and wake-up reference of the cost benchmark: the least a Qt Widgets program
// costs, one window of the dashboard's size holding one QLabel.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Label reference"));
    window.setWindowTitle(QStringLiteral("Label reference"));
    window.setAlignment(Qt::AlignCenter);
    window.setGeometry(10, 10, 1280, 720);
    window.show();
    return app.exec();
}
