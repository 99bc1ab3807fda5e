/*
 * Changes the system's DNS servers to a chosen provider and puts the earlier ones back, keeping a
 * backup in the settings in between. Switching saves the backup before it touches the system;
 * restoring touches the system first and drops the backup only afterwards. Either way the engine's
 * network information is then read again, and the caller gets an outcome with log lines and a
 * notice.
 */
#include "net/dns/dns_switch.h"

#include <exception>
#include <optional>

namespace {

QString errorText(const std::exception &e)
{
    // The program's exceptions carry UTF-8 (a settings path may hold any letter); the
    // local 8-bit code page of Windows would garble it.
    return QString::fromUtf8(e.what());
}

// The prefix goes to the log only; the notice carries the bare reason.
DnsChangeOutcome failed(const QString &prefix, const QString &failure)
{
    DnsChangeOutcome outcome;
    outcome.log << DnsLogLine{prefix + failure, LogLevel::error};
    outcome.notice = failure;
    return outcome;
}

DnsChangeOutcome succeeded(const QString &logLine, const QString &notice)
{
    DnsChangeOutcome outcome;
    outcome.changed = true;
    outcome.log << DnsLogLine{logLine, LogLevel::good};
    outcome.notice = notice;
    return outcome;
}

} // namespace

void DnsChangeOutcome::writeTo(AppLog *appLog) const
{
    for (const DnsLogLine &line : log)
        appLog->add(line.message, line.level);
}

QString unrestorableBackupText()
{
    return QStringLiteral("The saved DNS settings are incomplete and cannot be restored.");
}

QCoro::Task<DnsChangeOutcome> switchDns(AppServices services, NetworkInfo info, DnsProvider provider)
{
    std::optional<QString> failure;
    Settings withBackup = services.engine->settings().copy();
    // A backup already there is kept: switching to one provider and then another must still lead
    // back to the servers from before the first switch.
    if (!withBackup.dnsBackup)
        withBackup.dnsBackup = makeDnsBackup(info);
    try {
        co_await services.saveSettings(withBackup);
    } catch (const std::exception &e) {
        failure = QStringLiteral("The DNS backup could not be saved, so DNS was not changed: ") + errorText(e);
    }
    if (!failure) {
        try {
            const QStringList servers{provider.primary, provider.secondary};
            // The bridge reports a refusal as text and success as an empty optional; an exception
            // is turned into the same text, so one check below covers both.
            failure = co_await services.bridge->setDns(info.interfaceIndex.value_or(0), servers);
        } catch (const std::exception &e) {
            failure = errorText(e);
        }
    }
    // Runs after a failure as well. The error is carried out of the handlers in a variable because
    // C++ does not allow co_await inside a catch block.
    co_await services.engine->refreshInfo();

    if (failure)
        co_return failed(QStringLiteral("DNS change failed: "), *failure);
    co_return succeeded(QStringLiteral("DNS changed to ") + provider.name + QStringLiteral("."),
                        QStringLiteral("DNS changed to ") + provider.name
                            + QStringLiteral(". Run the DNS test again to compare."));
}

QCoro::Task<DnsChangeOutcome> restoreDns(AppServices services, DnsBackupView backup)
{
    // Only a hand-edited file gets here; the backup stays for the user to mend.
    if (!backup.restorable())
        co_return failed(QStringLiteral("DNS restore failed: "), unrestorableBackupText());

    std::optional<QString> failure;
    try {
        // Reached only for a restorable backup: its own servers are set again if it holds a manual
        // setup, otherwise the interface is reset.
        if (backup.toManual())
            failure = co_await services.bridge->setDns(*backup.index, backup.servers);
        else
            failure = co_await services.bridge->resetDns(*backup.index);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    std::optional<QString> saveFailure;
    // After a failed restore the backup stays in the settings, so the user can try again.
    if (!failure) {
        Settings withoutBackup = services.engine->settings().copy();
        withoutBackup.dnsBackup.reset();
        try {
            co_await services.saveSettings(withoutBackup);
        } catch (const std::exception &e) {
            saveFailure = errorText(e);
        }
    }
    co_await services.engine->refreshInfo();

    if (failure)
        co_return failed(QStringLiteral("DNS restore failed: "), *failure);
    const QString restored = QStringLiteral("Previous DNS settings restored.");
    DnsChangeOutcome outcome = succeeded(restored, restored);
    // The system's DNS is already back, so a failed save adds an error line but the outcome still
    // counts as changed.
    if (saveFailure)
        outcome.log << DnsLogLine{QStringLiteral("Settings could not be saved: ") + *saveFailure, LogLevel::error};
    co_return outcome;
}
