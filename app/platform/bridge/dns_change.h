#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// What every bridge checks and says when it changes DNS servers: only address literals
// ever enter a DNS command, and the outcome texts read the same on every system.

// True for a dotted-decimal IPv4 literal: four decimal numbers 0-255 without leading
// zeros (some parsers read those as octal) and nothing else in the text.
bool isIpv4Literal(const QString &text);

// Whether `text` is, as a whole, a DNS server address that may enter a DNS command:
// an IPv4 literal as above or an IPv6 address in its standard text form without a zone;
// no blanks, nothing before or after.
bool isDnsServerLiteral(const QString &text);

// The entries that are DNS server literals, in order; everything else is dropped.
QStringList validDnsServers(const QStringList &servers);

inline QString noValidServersMessage() { return QCoreApplication::translate("Platform", "No valid DNS servers."); }
inline QString declinedMessage() { return QCoreApplication::translate("Platform", "Administrator permission was declined."); }
inline QString commandFailedMessage(int exitCode)
{
    return QCoreApplication::translate("Platform", "Command failed (exit %1).").arg(exitCode);
}
