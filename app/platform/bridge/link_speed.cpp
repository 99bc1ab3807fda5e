/*
 * Reads link-speed text in two steps: a loose pattern finds number and unit, then a strict one
 * decides between a value and an exception.
 */
#include "platform/bridge/link_speed.h"

#include <QRegularExpression>

#include <stdexcept>

std::optional<double> parseLinkSpeed(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("([\\d.]+)\\s*([KMG])bps"));
    // [\d.]+ also takes "1.2.3" or "."; only a plain decimal number is a speed.
    static const QRegularExpression decimal(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));

    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString number = match.captured(1);
    bool ok = false;
    // When the strict pattern refuses the number, ok stays false, so "1.2.3 Gbps" throws below
    // instead of counting as 0.
    const double value = decimal.match(number).hasMatch() ? number.toDouble(&ok) : 0.0;
    if (!ok)
        throw std::invalid_argument("link speed is not a decimal number: " + number.toStdString());

    const QChar unit = match.captured(2).at(0);
    // Mbps is the base: "1 Gbps" gives 1000, "100 Kbps" gives 0.1.
    if (unit == QLatin1Char('G'))
        return value * 1000.0;
    if (unit == QLatin1Char('K'))
        return value / 1000.0;
    return value;
}
