#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

// What one child process did.
struct CommandOutput
{
    bool started = false;   // false: the program could not be found or started
    bool timedOut = false;  // ended by us when its time limit passed
    bool outputCut = false; // ended by us when it printed more than kCommandOutputCap
    int exitCode = -1;      // -1 unless the program ended by itself
    QByteArray standardOutput;
    QByteArray standardError;
};

// No report a reader asks for comes near this many bytes on one channel; a program that
// prints more is ended, and its read counts as failed.
constexpr qsizetype kCommandOutputCap = 1024 * 1024;

// Starts programs with an argument list and no shell. The bridges take one so that
// tests can record every command and answer with canned output.
class CommandRunner
{
public:
    virtual ~CommandRunner() = default;
    // No time limit when `limit` is absent.
    virtual QCoro::Task<CommandOutput> run(QString program, QStringList arguments,
                                           std::optional<std::chrono::milliseconds> limit) = 0;
    // Starts a program that outlives the call; false when it could not be started.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

// The real runner, on QProcess.
std::unique_ptr<CommandRunner> makeProcessRunner();
