#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <chrono>
#include <optional>

namespace testing_support {

// A program under test that speaks in lines: what it says is collected line by line,
// and it is told commands one line each. Stopped by its PID, however the test ends.
class LineProcess
{
public:
    LineProcess() { connectOutput(); }
    explicit LineProcess(const QProcessEnvironment &environment)
    {
        m_process.setProcessEnvironment(environment);
        connectOutput();
    }
    ~LineProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    LineProcess(const LineProcess &) = delete;
    LineProcess &operator=(const LineProcess &) = delete;

    bool start(const QString &program, const QStringList &arguments)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, arguments);
        return m_process.waitForStarted(5000);
    }
    void send(const QString &command) { m_process.write(command.toUtf8() + '\n'); }

    // The first line from `from` on that matches, waiting up to `limit` for it (less
    // when the program ends first).
    std::optional<QString> waitForLine(const QRegularExpression &pattern, std::chrono::milliseconds limit,
                                       qsizetype from = 0)
    {
        std::optional<QString> found;
        const bool ended = QTest::qWaitFor(
            [&] {
                for (qsizetype i = from; i < m_lines.size() && !found; ++i) {
                    if (pattern.match(m_lines.at(i)).hasMatch())
                        found = m_lines.at(i);
                }
                return found.has_value() || m_process.state() == QProcess::NotRunning;
            },
            int(limit.count()));
        Q_UNUSED(ended) // a line, or the program's end, or the limit
        return found;
    }
    // Its exit code once it ended by itself within `limit`; -1 otherwise.
    int waitForExit(std::chrono::milliseconds limit)
    {
        const bool ended =
            QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; }, int(limit.count()));
        if (!ended || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }

    const QStringList &lines() const { return m_lines; }
    QByteArray said() const { return m_lines.join(QLatin1Char('\n')).toUtf8(); }

private:
    void connectOutput()
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] {
            while (m_process.canReadLine())
                m_lines.append(QString::fromUtf8(m_process.readLine()).chopped(1));
        });
    }

    QProcess m_process;
    QStringList m_lines;
};

} // namespace testing_support
