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

QStringList parseResolvectlDns(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList servers;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1String("):"));
        if (!line.trimmed().startsWith(QLatin1String("Link ")) || colon < 0)
            continue;
        const QStringList words = line.mid(colon + 2).split(blanks, Qt::SkipEmptyParts);
        for (const QString &word : words) {
            // Newer versions may add a port or a server name: "192.0.2.53:53#dns.test".
            const QString address = word.section(QLatin1Char('#'), 0, 0).section(QLatin1Char(':'), 0, 0);
            if (isIpv4Literal(address) && !servers.contains(address))
                servers.append(address);
        }
    }
    return servers;
}
