/*
 * Turns byte counts, rates and times into short display text, choosing the unit or the number of
 * decimals from the raw value and leaving the rounding to the shared text helpers.
 */
#include "ui/widgets/formatters.h"

#include "core/format/number_text.h"

QString fmtBytes(qint64 bytes)
{
    // Negative counts also end here, so -2048 reads "-2048 B".
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1048576)
        return fixedText(double(bytes) / 1024.0, 1) + QStringLiteral(" KB");
    return fixedText(double(bytes) / 1048576.0, 2) + QStringLiteral(" MB");
}

QString fmtMbps(std::optional<double> mbps)
{
    if (!mbps)
        return naText();
    // 9.996 is still below 10 and gets two decimals, so it reads "10.00".
    return fixedText(*mbps, *mbps < 10 ? 2 : 1);
}

QString fmtMs(std::optional<double> ms)
{
    if (!ms)
        return naText();
    return fixedText(*ms, *ms < 10 ? 1 : 0);
}

QString fmtKbps(std::optional<double> kbps)
{
    if (!kbps)
        return naText();
    if (*kbps < 1000)
        return fixedText(*kbps, 0) + QStringLiteral(" kbps");
    return thousandthsText(*kbps, 1) + QStringLiteral(" Mbps"); // also NaN
}
