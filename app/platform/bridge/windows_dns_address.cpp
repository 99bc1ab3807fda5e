#include "platform/bridge/windows_dns_address.h"

#include <QRegularExpression>

bool isDnsServerLiteral(const QString &text)
{
    // Spelled out digit by digit rather than through an address parser: parsers accept
    // shorthand ("1.1", "0x1.1.1.1", "1.1.1.1 ") that must not reach a command.
    static const QRegularExpression pattern(QStringLiteral(
        "\\A(?:(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\.){3}"
        "(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\z"));
    return pattern.match(text).hasMatch();
}
