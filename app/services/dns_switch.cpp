#include "services/dns_switch.h"

#include <exception>
#include <QCoreApplication>
#include <optional>

namespace {

QString errorText(const std::exception &e)
{
    // The program's exceptions carry UTF-8 (a settings path may hold any letter); the
    // local 8-bit code page of Windows would garble it.
    return QString::fromUtf8(e.what());
}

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
    return QCoreApplication::translate("Services", "The saved DNS settings are incomplete and cannot be restored.");
}

QString otherNetworkActiveText(const DnsBackupView &backup)
{
    if (!backup.network)
        return QCoreApplication::translate("Services", "The saved DNS settings belong to another network. Connect to it and restore again; "
                              "nothing was changed.");
    return QCoreApplication::translate("Services", "The saved DNS settings belong to \"%1\", which is not the active network. Connect to "
                          "\"%1\" and restore again; nothing was changed.")
        .arg(*backup.network);
}

QString noLongerActiveText(const NetworkInfo &info)
{
    if (!info.name)
        return QCoreApplication::translate("Services", "The network is no longer the active one; nothing was changed.");
    return QCoreApplication::translate("Services", "\"%1\" is no longer the active network; nothing was changed.").arg(*info.name);
}

QString otherNetworkChangedText(const DnsBackupView &backup)
{
    const QString network = backup.network ? QStringLiteral("\"") + *backup.network + QStringLiteral("\"")
                                           : QCoreApplication::translate("Services", "another network");
    return QCoreApplication::translate("Services", "DNS is still changed on %1. Connect to it and restore its previous DNS first; "
                          "nothing was changed.")
        .arg(network);
}

std::optional<DnsChangeOutcome> switchRefusedAtOnce(const Settings &settings, const NetworkInfo &info)
{
    if (!settings.dnsBackup)
        return std::nullopt;
    // There is one backup: a change on a second connection would leave that one with no
    // record of what it had.
    const DnsBackupView earlier = readDnsBackup(*settings.dnsBackup);
    if (earlier.connection && earlier.connection != info.connectionId)
        return failed(QCoreApplication::translate("Services", "DNS change failed: "), otherNetworkChangedText(earlier));
    return std::nullopt;
}

bool dnsRestoreOffered(const Settings &settings, const NetworkInfo &info)
{
    if (!settings.dnsBackup)
        return false;
    const DnsBackupView backup = readDnsBackup(*settings.dnsBackup);
    if (!backup.restorable() || (backup.connection && backup.connection != info.connectionId) || info.dnsServers.isEmpty())
        return true;
    // Compared in the families the change set (all of them in a backup that predates the list).
    const auto inChangedFamilies = [&backup](QStringList servers) {
        servers.removeIf([&backup](const QString &server) {
            const QString family = server.contains(QLatin1Char(':')) ? QStringLiteral("ipv6") : QStringLiteral("ipv4");
            return !backup.families.isEmpty() && !backup.families.contains(family);
        });
        servers.sort();
        return servers;
    };
    return inChangedFamilies(info.dnsServers) != inChangedFamilies(backup.servers);
}

std::optional<DnsChangeOutcome> restoreRefusedAtOnce(const DnsBackupView &backup)
{
    // Only a hand-edited file gets here; the backup stays for the user to mend.
    if (!backup.restorable())
        return failed(QCoreApplication::translate("Services", "DNS restore failed: "), unrestorableBackupText());
    return std::nullopt;
}

QCoro::Task<DnsChangeOutcome> switchDns(AppServices services, NetworkInfo info, DnsProvider provider)
{
    const QStringList servers{provider.primary, provider.secondary};
    if (std::optional<DnsChangeOutcome> refused = switchRefusedAtOnce(services.engine->settings(), info))
        co_return *refused;
    std::optional<QJsonObject> kept = services.engine->settings().dnsBackup;

    if (info.connectionId) {
        // The user was asked about this connection; the adapter may carry another by now,
        // whose servers the backup would not hold.
        const NetworkInfo now = co_await services.bridge->networkInfo();
        if (now.connectionId != info.connectionId || now.interfaceIndex != info.interfaceIndex)
            co_return failed(QCoreApplication::translate("Services", "DNS change failed: "), noLongerActiveText(info));
        kept = services.engine->settings().dnsBackup;
    }

    std::optional<QString> failure;
    Settings withBackup = services.engine->settings().copy();
    withBackup.dnsBackup = kept ? withChangedFamilies(*kept, servers) : makeDnsBackup(info, servers);
    try {
        co_await services.saveSettings(withBackup);
    } catch (const std::exception &e) {
        failure = QCoreApplication::translate("Services", "The DNS backup could not be saved, so DNS was not changed: ") + errorText(e);
        // The engine took the new settings before the write failed; a backup that is
        // not on disk must not offer a restore of a change that never happened.
        Settings unsaved = services.engine->settings().copy();
        unsaved.dnsBackup = kept;
        services.engine->updateSettings(unsaved);
    }
    bool backupWritten = false;
    if (!failure) {
        backupWritten = true;
        try {
            failure = co_await services.bridge->setDns(info.interfaceIndex.value_or(0), servers);
        } catch (const std::exception &e) {
            failure = errorText(e);
        }
    }
    std::optional<QString> unsaved;
    if (failure && backupWritten) {
        // Nothing changed: the backup goes back to what it was, and no restore is offered
        // for a change that never happened.
        Settings before = services.engine->settings().copy();
        before.dnsBackup = kept;
        try {
            co_await services.saveSettings(before);
        } catch (const std::exception &e) {
            unsaved = errorText(e);
        }
    }
    co_await services.engine->refreshInfo();

    if (failure) {
        DnsChangeOutcome outcome = failed(QCoreApplication::translate("Services", "DNS change failed: "), *failure);
        if (unsaved)
            outcome.log << DnsLogLine{QCoreApplication::translate("Services", "Settings could not be saved: ") + *unsaved, LogLevel::error};
        co_return outcome;
    }
    co_return succeeded(QCoreApplication::translate("Services", "DNS changed to %1.").arg(provider.name),
                        QCoreApplication::translate("Services", "DNS changed to %1. Run the DNS test again to compare.").arg(provider.name));
}

QCoro::Task<DnsChangeOutcome> restoreDns(AppServices services, DnsBackupView backup)
{
    if (std::optional<DnsChangeOutcome> refused = restoreRefusedAtOnce(backup))
        co_return *refused;

    // A backup that names its connection is put back on that connection only: the one
    // active now may be another network's, which was never changed.
    int index = *backup.index;
    if (backup.connection) {
        const NetworkInfo now = co_await services.bridge->networkInfo();
        if (now.connectionId != backup.connection || !now.interfaceIndex)
            co_return failed(QCoreApplication::translate("Services", "DNS restore failed: "), otherNetworkActiveText(backup));
        index = *now.interfaceIndex;
    }

    std::optional<QString> failure;
    try {
        if (backup.toManual())
            failure = co_await services.bridge->setDns(index, backup.servers);
        else
            failure = co_await services.bridge->resetDns(index);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    std::optional<QString> saveFailure;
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
        co_return failed(QCoreApplication::translate("Services", "DNS restore failed: "), *failure);
    const QString restored = QCoreApplication::translate("Services", "Previous DNS settings restored.");
    DnsChangeOutcome outcome = succeeded(restored, restored);
    if (saveFailure)
        outcome.log << DnsLogLine{QCoreApplication::translate("Services", "Settings could not be saved: ") + *saveFailure, LogLevel::error};
    co_return outcome;
}
