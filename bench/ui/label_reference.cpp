// The memory and wake-up reference of the cost benchmark: the least a Qt Widgets program
// costs, one window of the dashboard's size holding one QLabel. With an argument, that is
// its title and text (the benchmark also uses it as a window that covers another).
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString title = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Label reference");
    QLabel window(title);
    window.setWindowTitle(title);
    window.setAlignment(Qt::AlignCenter);
    window.setGeometry(10, 10, 1280, 720);
    window.show();
    return app.exec();
}
