// The whole program's cost on screen: PelinorDesk on a private Xvfb, monitoring started
// (offline here, as nothing is reachable), CPU over a span from /proc/PID/stat
// utime+stime, the largest resident size, and the time from start to the mapped window;
// then the same for a plain Qt window of the same size with two naive 60 fps pulse dots.
//   offline-run build-x/bench/ui/ui_cost_bench [SECONDS]   (default 60)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace {

// The defaults are what a program that never starts reports. Its 0 % and 0 MB would pass the
// budgets, so firstFrameMs stays at -1 and main() tests for that.
struct Figures
{
    double firstFrameMs = -1;
    double cpuPercent = 0;
    double maxRssMb = 0;
};

qint64 cpuTicks(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = f.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return rest.value(11).toLongLong() + rest.value(12).toLongLong(); // utime, stime
}

double rssMb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The kernel gives this value in kB, so "VmRSS: 61440 kB" becomes 60.0. A process that has
    // gone yields 0, which cannot raise the maximum kept by measure().
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Returns what the tool printed, trimmed. No match gives an empty string, which measure() takes as
// "not there yet" and tries again.
QString xdotool(const QString &display, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

Figures measure(const QString &program, const QString &windowName, bool pressStart, const QString &display,
                int seconds)
{
    Figures figures;
    // Declared before proc so that it is destroyed after it: the directory handed to the program
    // outlives the process on every return path.
    QTemporaryDir data;
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("APPDATA"), data.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), data.path());
    proc.setProcessEnvironment(env);
    proc.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    // Started before the process is launched, so the first-frame time includes creating the
    // process and loading its libraries.
    clock.start();
    proc.start(program, {});
    if (!proc.waitForStarted(5000))
        return figures;
    QString window;
    while (clock.elapsed() < 20000 && window.isEmpty()) {
        // The name is a regular expression, anchored to match the whole title. If several windows
        // match, the first line of the output is used. Each try costs one run of xdotool plus a 5
        // ms pause, which sets the resolution of the figure.
        window = xdotool(display, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                   QStringLiteral("^%1$").arg(windowName)})
                     .section(QLatin1Char('\n'), 0, 0);
        if (window.isEmpty())
            QThread::msleep(5);
    }
    figures.firstFrameMs = window.isEmpty() ? -1 : clock.nsecsElapsed() / 1e6;
    // No window manager is started on this display, so focus is set explicitly, and --sync waits
    // for it before the key is sent.
    if (pressStart && !window.isEmpty()) {
        xdotool(display, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        xdotool(display, {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("space")});
    }
    QThread::sleep(2); // let start-up work settle
    const qint64 pid = proc.processId();
    // Taken after the pause, so start-up work stays out of the CPU figure.
    const qint64 ticks0 = cpuTicks(pid);
    QElapsedTimer span;
    span.start();
    for (int i = 0; i < seconds; ++i) {
        QThread::sleep(1);
        figures.maxRssMb = qMax(figures.maxRssMb, rssMb(pid));
    }
    const qint64 ticks1 = cpuTicks(pid);
    const double wall = span.nsecsElapsed() / 1e9;
    // A share of one core, over the measured time rather than the nominal seconds. At 100 ticks a
    // second, 120 ticks in 60 s are 1.2 s of CPU time, or 2 %.
    figures.cpuPercent = double(ticks1 - ticks0) / double(sysconf(_SC_CLK_TCK)) / wall * 100.0;
    proc.terminate();
    if (!proc.waitForFinished(10000)) {
        proc.kill();
        proc.waitForFinished();
    }
    return figures;
}

} // namespace

// Exits with 0 when the budgets are met, 1 when they are not and 2 when a needed tool is absent.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Text that is not a number becomes 0 in atoi() and is then raised to 5, as is any smaller
    // value.
    const int seconds = argc > 1 ? qBound(5, atoi(argv[1]), 600) : 60;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        std::fprintf(stderr, "Xvfb and xdotool are needed\n");
        return 2;
    }
    // Starting between 150 and 189 by process ID makes it less likely that runs side by side pick
    // the same display. Numbers whose socket exists are skipped.
    int n = 150 + int(getpid() % 40);
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
        ++n;
    const QString display = QStringLiteral(":%1").arg(n);
    QProcess server;
    server.start(xvfb, {display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1920x1080x24"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // The socket shows that the server is up. The wait ends after about 5 s (200 × 25 ms) even if
    // it never appears.
    for (int i = 0; i < 200 && !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); ++i)
        QThread::msleep(25);

    std::printf("measuring %d s each on %s\n", seconds, qPrintable(display));
    std::fflush(stdout);
    // The two programs run one after the other on the same server, so neither takes CPU time from
    // the other.
    const Figures desk = measure(QStringLiteral(PELINOR_DESK_PATH), QStringLiteral("Pelinor"), true, display, seconds);
    const Figures ref = measure(QStringLiteral(PULSE_REFERENCE_PATH), QStringLiteral("Pulse reference"), false,
                                display, seconds);
    server.terminate();
    server.waitForFinished(5000);

    std::printf("%-44s %10s %10s %12s\n", "", "CPU %", "max RSS MB", "1st frame ms");
    std::printf("%-44s %10.2f %10.1f %12.0f\n", "PelinorDesk, monitoring, window shown", desk.cpuPercent,
                desk.maxRssMb, desk.firstFrameMs);
    std::printf("%-44s %10.2f %10.1f %12.0f\n", "reference: plain window, two 60 fps dots", ref.cpuPercent,
                ref.maxRssMb, ref.firstFrameMs);
    // The test for firstFrameMs >= 0 is needed because -1, meaning no window was found, would pass
    // the 500 ms limit.
    const bool ok = desk.cpuPercent <= 2.0 && desk.cpuPercent < ref.cpuPercent && desk.maxRssMb < 60
                    && desk.firstFrameMs >= 0 && desk.firstFrameMs <= 500;
    std::printf("budgets (CPU <= 2%% and below the reference, RSS < 60 MB, first frame <= 500 ms): %s\n",
                ok ? "met" : "NOT met");
    return ok ? 0 : 1;
}
