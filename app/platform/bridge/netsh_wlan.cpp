#include "platform/bridge/netsh_wlan.h"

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

std::optional<int> toSignal(QString text)
{
    text.remove(QLatin1Char('%'));
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> toRate(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // "nan" and "inf" parse, but are no rate.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

WlanInfo parseNetshWlan(const QString &report)
{
    WlanInfo info;
    info.ssid = firstValue(report, QStringLiteral("SSID"));
    info.radioType = firstValue(report, QStringLiteral("Radio type"));
    info.band = firstValue(report, QStringLiteral("Band"));
    if (const auto text = firstValue(report, QStringLiteral("Signal")))
        info.signalPct = toSignal(*text);
    if (const auto text = firstValue(report, QStringLiteral("Receive rate \\(Mbps\\)")))
        info.rxMbps = toRate(*text);
    return info;
}
