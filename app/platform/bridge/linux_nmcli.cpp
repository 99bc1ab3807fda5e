/*
 * Turns the terse text nmcli prints into values, with one stateless function for each report; text
 * of an unexpected shape ends as an absent value or a plain verdict, not as an error.
 */
#include "platform/bridge/linux_nmcli.h"

#include <QRegularExpression>

std::optional<bool> parseNmConnectivity(const QString &text)
{
    const QString line = text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    const QString running = line.section(QLatin1Char(':'), 0, 0);
    // Takes all that follows the first colon, so "running:full" gives "full"; a line without a
    // colon leaves this empty and ends as absent.
    const QString connectivity = line.section(QLatin1Char(':'), 1);
    if (running != QLatin1String("running"))
        return std::nullopt;
    if (connectivity == QLatin1String("full"))
        return true;
    if (connectivity == QLatin1String("none") || connectivity == QLatin1String("portal")
        || connectivity == QLatin1String("limited"))
        return false;
    // "unknown": the connectivity check is switched off, so there is no verdict.
    return std::nullopt;
}

std::optional<QString> parseNmConnectionUuid(const QString &text)
{
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    const QString value = text.trimmed();
    if (!uuid.match(value).hasMatch())
        return std::nullopt;
    return value;
}

bool parseNmStaticDns(const QString &text)
{
    return !text.trimmed().isEmpty();
}
