// PelinorDesk: the program the user starts.
#include "host_window.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);

    // Launch paths are relative to the executable's own folder, not the working directory.
    const QDir base(QCoreApplication::applicationDirPath());
    const QString modulePath = base.filePath(QStringLiteral("data/app.so"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

    HostWindow window;
    if (!window.embedModule(modulePath, arguments)) {
        std::fputs("Failed to create view controller.\n", stderr);
        return 1;
    }
    application.exec();
    return 0;
}
