/*
 * Splits each line on runs of whitespace, so tabs and indentation do not matter, and a
 * commented-out entry drops out because its first word is not exactly `nameserver`.
 */
#include "platform/bridge/linux_resolv.h"

#include <QRegularExpression>

QStringList parseResolvConf(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList servers;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        if (words.size() >= 2 && words[0] == QLatin1String("nameserver") && isIpv4Literal(words[1]))
            servers.append(words[1]);
    }
    return servers;
}
