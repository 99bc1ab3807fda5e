// PelinorDesk (installed as pelinor): the program the user starts. It opens the main
// window, loads the application module (see moduleFolderFor), and exits 0 once the
// window is closed.
#include "desktop_options.h"
#include "host_window.h"
#include "launch_paths.h"
#include "single_instance.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {
// A program started with a standard stream closed would hand that number to the next
// file it opens, and console lines would land in it. /dev/null takes the place instead.
void keepStandardStreamsOpen()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1) {
            const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (null >= 0 && null != fd) {
                ::dup2(null, fd);
                ::close(null);
            }
        }
    }
}
// Out of memory inside a handler drops that one event instead of ending the program
// through an exception no caller is left to take.
class HostApplication final : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::bad_alloc &) {
            std::fputs("Out of memory while handling an event; the event was dropped.\n", stderr);
            return false;
        }
    }
};
// Without a display Qt would abort with a message about platform plugins.
bool haveDisplay()
{
    const bool platformChosen = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    return platformChosen || !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
} // namespace

int main(int argc, char *argv[])
{
    keepStandardStreamsOpen();
    // A console that went away (`PelinorDesk | head -1`) must not end the program: its
    // writes fail and the console copy of the log is dropped.
    ::signal(SIGPIPE, SIG_IGN);

    if (const std::optional<DesktopAnswer> answer =
            answerDesktopOption(std::vector<std::string_view>(argv + std::min(argc, 1), argv + argc), "pelinor",
                                PELINOR_VERSION)) {
        std::fputs(answer->text.c_str(), stdout);
        return answer->exitCode;
    }
    if (!haveDisplay()) {
        std::fputs("Pelinor needs a graphical session: no display found.\n", stderr);
        return 1;
    }

    // Before QApplication, which removes the options it recognises from argv.
    QStringList arguments = collectArguments(argc, argv);
    HostApplication application(argc, argv);
    // The window's class ("Pelinor") and the desktop entry's name let a desktop match the
    // window to the entry, its icon and its launcher; the theme's icon once installed,
    // else the compiled-in logo.
    QCoreApplication::setApplicationName(QStringLiteral("Pelinor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELINOR_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(PELINOR_APP_ID));
    QGuiApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral(PELINOR_APP_ID), QIcon(QStringLiteral(":/pelinor/logo.png"))));

    // Started at login with the program already running: nothing more happens.
    const bool background = arguments.contains(QLatin1String(backgroundOption.data(), qsizetype(backgroundOption.size())));
    SingleInstance instance(SingleInstance::defaultFolder(), SingleInstance::defaultKey());
    switch (instance.claim(!background)) {
    case SingleInstance::Claim::first:
        break;
    case SingleInstance::Claim::raisedOther:
        std::fputs("Pelinor is already running; its window was brought to the front.\n", stdout);
        return 0;
    case SingleInstance::Claim::otherRunning:
        std::fputs("Pelinor is already running.\n", stdout);
        return 0;
    }

    const QDir executableDir(QCoreApplication::applicationDirPath());
    const QString moduleFolder = moduleFolderFor(executableDir, QStringLiteral(PELINOR_INSTALLED_MODULE_FOLDER));
    const LaunchPaths paths = LaunchPaths::fromBase(moduleFolder, std::move(arguments)).resolvedAgainst(executableDir);
    HostWindow window(paths);
    window.setStartHidden(background);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window, &HostWindow::bringToFront);
    if (!window.open()) {
        std::fputs("Failed to create view controller.\n", stderr);
        std::fprintf(stderr, "%s\n", window.openError().toLocal8Bit().constData());
        std::fflush(stderr);
        return 1;
    }
    window.setExitOnClose(true);
    // 0 after the window was closed; 1 when the module's start-up failed.
    return application.exec();
}
