#include "platform/bridge/dns_change.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace {

bool isIpv6Text(const QString &text)
{
    // Only hex digits, colons and the dots of an embedded IPv4 tail may appear, so no
    // zone ("%12"), blank or quote can slip through; the parser then checks the form.
    static const QRegularExpression alphabet(QStringLiteral("\\A[0-9A-Fa-f:.]+\\z"));
    if (!text.contains(QLatin1Char(':')) || !alphabet.match(text).hasMatch())
        return false;
    QHostAddress address;
    return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv6Protocol;
}

} // namespace

bool isIpv4Literal(const QString &text)
{
    // Spelled out digit by digit rather than through an address parser: parsers accept
    // shorthand ("1.1", "0x1.1.1.1", "1.1.1.1 ") that must not reach a command. \A and \z,
    // unlike ^ and $, also refuse a trailing line break.
    static const QRegularExpression pattern(QStringLiteral(
        "\\A(?:(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\.){3}"
        "(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\z"));
    return pattern.match(text).hasMatch();
}

bool isDnsServerLiteral(const QString &text)
{
    return isIpv4Literal(text) || isIpv6Text(text);
}

QStringList validDnsServers(const QStringList &servers)
{
    QStringList valid;
    for (const QString &server : servers) {
        if (isDnsServerLiteral(server))
            valid.append(server);
    }
    return valid;
}
