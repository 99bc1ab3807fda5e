// PelinorDesk: the program the user starts. It opens the main window, loads the
// application module from data/ next to itself, and exits 0 once the window is closed.
#include "host_window.h"
#include "launch_paths.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Before QApplication, which removes the options it recognises from argv.
    QStringList arguments = collectArguments(argc, argv);
    QApplication application(argc, argv);

    const LaunchPaths paths = LaunchPaths::fromBase(QStringLiteral("data"), std::move(arguments))
                                  .resolvedAgainst(QDir(QCoreApplication::applicationDirPath()));
    HostWindow window(paths);
    if (!window.open()) {
        std::fputs("Failed to create view controller.\n", stderr);
        std::fflush(stderr);
        return 1;
    }
    window.setExitOnClose(true);
    // 0 after the window was closed; 1 when the module's start-up failed.
    return application.exec();
}
