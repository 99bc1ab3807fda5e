#pragma once

#include "platform/bridge/command_runner.h"

#include <QHash>
#include <QList>

// A runner that records every program (its full path) with its arguments and time limit,
// and answers from canned outputs by program name ("netsh" for "...\\netsh.exe"). A
// program without an answer cannot be started.
class RecordingRunner final : public CommandRunner
{
public:
    struct Call
    {
        QString program;
        QStringList arguments;
        std::optional<std::chrono::milliseconds> limit;

        QString name() const { return programName(program); }
    };

    // The file name of a program path without its folder and ".exe", in lower case.
    static QString programName(const QString &program)
    {
        QString name = program.section(QLatin1Char('\\'), -1).section(QLatin1Char('/'), -1).toLower();
        if (name.endsWith(QLatin1String(".exe")))
            name.chop(4);
        return name;
    }

    QHash<QString, CommandOutput> answers;
    bool detachedStarts = true;
    QList<Call> calls;
    QList<Call> detached;

    static CommandOutput ran(QByteArray standardOutput, int exitCode = 0)
    {
        CommandOutput output;
        output.started = true;
        output.exitCode = exitCode;
        output.standardOutput = std::move(standardOutput);
        return output;
    }

    static CommandOutput timedOut(QByteArray partialOutput = {})
    {
        CommandOutput output = ran(std::move(partialOutput), -1);
        output.timedOut = true;
        return output;
    }

    QCoro::Task<CommandOutput> run(QString program, QStringList arguments,
                                   std::optional<std::chrono::milliseconds> limit) override
    {
        calls.append(Call{program, arguments, limit});
        co_return answers.value(programName(program), CommandOutput{});
    }

    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        detached.append(Call{program, arguments, std::nullopt});
        return detachedStarts;
    }
};
