#include "platform/bridge/netsh_wlan.h"

#include "platform/bridge/wlan_details.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Between the label, the colon and the value only blanks on the same line are allowed:
// with \s there, a label with an empty value would swallow the next line as its value
// (an empty "SSID :" would read the BSSID line). The value starts with a non-blank, and
// the lazy group keeps trailing blanks and the carriage return of CRLF out.
std::optional<QString> firstValue(const QString &report, const QString &label)
{
    const QRegularExpression pattern(QStringLiteral("^\\s*") + label
                                         + QStringLiteral("\\h*:\\h*(\\S.*?)\\s*$"),
                                     QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pattern.match(report);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

// A signal is a percentage; anything outside 0 to 100 is no reading.
std::optional<int> toSignal(QString text)
{
    text.remove(QLatin1Char('%'));
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < 0 || value > 100)
        return std::nullopt;
    return value;
}

// Far above any Wi-Fi standard's rate; a larger or negative figure is no reading.
constexpr double maxRateMbps = 100000;

std::optional<double> toRate(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // "nan" and "inf" parse, but are no rate.
    if (!ok || !std::isfinite(value) || value < 0 || value > maxRateMbps)
        return std::nullopt;
    return value;
}

std::optional<QString> printableValue(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    return printableName(*value);
}

} // namespace

WlanInfo parseNetshWlan(const QString &report)
{
    WlanInfo info;
    info.ssid = printableValue(firstValue(report, QStringLiteral("SSID")));
    info.radioType = printableValue(firstValue(report, QStringLiteral("Radio type")));
    info.band = printableValue(firstValue(report, QStringLiteral("Band")));
    if (const auto text = firstValue(report, QStringLiteral("Signal")))
        info.signalPct = toSignal(*text);
    if (const auto text = firstValue(report, QStringLiteral("Receive rate \\(Mbps\\)")))
        info.rxMbps = toRate(*text);
    return info;
}
