// A stand-in for the app module, loaded by the real PelinorDesk in the process tests. It
// reports on standard output what the host handed it and what the host did with its
// view, so the tests can see from outside what happened inside.
//   PELINOR_PROBE_MODE=decline  returns no view
//   PELINOR_PROBE_MODE=close    closes the window once it is shown
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {
void report(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
} // namespace

class ProbeView : public QWidget
{
    Q_OBJECT
public:
    ProbeView()
    {
        // Announce the first frame a little later, so a host that shows the window early
        // is caught.
        QTimer::singleShot(100, this, [this] {
            if (qgetenv("PELINOR_PROBE_MODE") == "fail") {
                Q_EMIT startFailed();
                return;
            }
            report("probe: visible before first frame " + QByteArray(window()->isVisible() ? "yes" : "no"));
            Q_EMIT firstFrameReady();
            waitForShown(0);
        });
    }
    ~ProbeView() override { report("probe: detached"); }

Q_SIGNALS:
    void firstFrameReady();
    void startFailed();
    void detached();

private:
    void waitForShown(int attempt)
    {
        QWidget *top = window();
        if (!top->isVisible()) {
            if (attempt < 100)
                QTimer::singleShot(50, this, [this, attempt] { waitForShown(attempt + 1); });
            else
                report("probe: never shown");
            return;
        }
        const QRect frame = top->geometry();
        report(QStringLiteral("probe: shown \"%1\" %2,%3 %4x%5")
                   .arg(top->windowTitle())
                   .arg(frame.x())
                   .arg(frame.y())
                   .arg(frame.width())
                   .arg(frame.height())
                   .toUtf8());
        if (qgetenv("PELINOR_PROBE_MODE") == "close")
            top->close();
    }
};

extern "C" Q_DECL_EXPORT QWidget *pelinorCreateView(const QStringList *arguments)
{
    report("probe: arguments " + QByteArray::number(arguments ? arguments->size() : -1));
    if (arguments) {
        for (const QString &argument : *arguments)
            report("probe: argument " + argument.toUtf8().toHex());
    }
    if (qgetenv("PELINOR_PROBE_MODE") == "decline")
        return nullptr;
    return new ProbeView;
}

#include "probe_module.moc"
