#pragma once

#include "services/app_services.h"
#include "core/models/dns_backup.h"
#include "core/models/dns_provider.h"
#include "core/models/log_level.h"
#include "core/models/network_info.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// Switching the active adapter's DNS servers to a provider and going back to the
// servers saved before the first switch. The asking is the caller's: these run once the
// user has said yes, and leave the telling to the caller as well, so that a screen
// closed meanwhile shows and logs nothing.

// One line for the activity log.
struct DnsLogLine
{
    QString message;
    LogLevel level = LogLevel::info;
    bool operator==(const DnsLogLine &) const = default;
};

// How a switch or a restore ended: the lines for the activity log, in order, and the
// one notice for the user.
struct DnsChangeOutcome
{
    // The bridge made the change.
    bool changed = false;
    QList<DnsLogLine> log;
    QString notice;

    // Adds the lines to `log`.
    void writeTo(AppLog *log) const;
};

// Sets the adapter `info` describes to the provider's two addresses. First the settings
// in force are saved with a backup of `info`'s DNS configuration when they hold none
// yet (they are saved even when one exists, with the families of the new addresses
// added to those the backup lists); without that save on disk nothing is changed, and
// the engine keeps no backup that is not on disk, since a restart could lose the only
// record of the previous servers. Then the bridge makes the change, and the engine
// reads the network again whatever came of it. `info` must have an interface index.
//
// A backup of another connection than `info`'s ends the switch at once, with nothing
// changed or read: that connection's servers are to be restored first. When `info`
// names its connection, the switch ends with nothing saved or changed unless the bridge
// still reports that connection on that adapter.
//
// The bridge's refusal or failure (also one to start its program) ends as a failed
// outcome, and a backup this switch wrote is removed again: nothing was changed, so
// there is nothing to restore. An error of the engine's refresh reaches the caller.
QCoro::Task<DnsChangeOutcome> switchDns(AppServices services, NetworkInfo info, DnsProvider provider);

// The refusals known before the user is asked, from the settings alone: a switch of
// `info` while the backup holds another connection's servers; a restore of a backup
// that cannot be restored. Absent when the change may be asked about. switchDns and
// restoreDns end the same way, so a caller that skips these loses nothing.
std::optional<DnsChangeOutcome> switchRefusedAtOnce(const Settings &settings, const NetworkInfo &info);
std::optional<DnsChangeOutcome> restoreRefusedAtOnce(const DnsBackupView &backup);

// Whether "Restore previous DNS" is offered: a backup is held and its change is still in
// force as far as `info` tells. A network that reconnected (or was restarted) since a
// change that lasts only until then is back on the servers the backup holds, and then
// has nothing to restore. A backup of another connection than the active one, or one
// that cannot be read, is offered: the restore then says why it cannot go ahead.
bool dnsRestoreOffered(const Settings &settings, const NetworkInfo &info);

// Puts the DNS configuration of `backup` back on the adapter it names: its fixed servers,
// or automatic DNS. A backup that names its connection is restored only while the
// bridge reports that connection active (on whichever adapter it is now); otherwise
// the restore ends with nothing changed and the backup kept. Only when that worked is the backup removed from the settings, and
// a failure to save that is one more error line; the engine then reads the network
// again. A backup that is not restorable ends at once, with nothing changed or read.
QCoro::Task<DnsChangeOutcome> restoreDns(AppServices services, DnsBackupView backup);

// What the user is told when a stored backup cannot be restored.
QString unrestorableBackupText();
// ... when the backup's connection is not the active one.
QString otherNetworkActiveText(const DnsBackupView &backup);
// ... when the connection the user was asked about has gone.
QString noLongerActiveText(const NetworkInfo &info);
// ... when a switch would change a second connection while the backup holds another's.
QString otherNetworkChangedText(const DnsBackupView &backup);
