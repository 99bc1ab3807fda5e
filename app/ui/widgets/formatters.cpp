#include "ui/widgets/formatters.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPowersOfTen[] = {1.0, 10.0, 100.0, 1000.0};
// From here on every double is a whole number, so no rounding is left to do.
constexpr double kTwoPow53 = 9007199254740992.0;

// The whole number nearest to a × 10^decimals for a >= 0 and a < 2^53, an exact half
// going up. The product is kept exactly as p + err (fma gives the rounding error of
// the multiplication), so a binary value such as 0.125 or 1.005 is judged by what it
// really is, not by what a rounded product or printf's half-to-even makes of it.
long long scaledRoundUp(double a, int decimals)
{
    const double scale = kPowersOfTen[decimals];
    const double p = a * scale;
    const double err = std::fma(a, scale, -p);
    const double whole = std::floor(p);
    long long n = static_cast<long long>(whole);
    const double frac = p - whole; // exact: both are multiples of p's ulp
    if (frac == 0.0) {
        // p is whole; the remainder is err alone, which may exceed a half once p's
        // ulp is 1 or more.
        const double errWhole = std::floor(err);
        n += static_cast<long long>(errWhole);
        if (err - errWhole >= 0.5)
            ++n;
    } else if (frac > 0.5 || (frac == 0.5 && err >= 0.0)) {
        // Below 2^52 frac is a multiple of an ulp of at most 1/2 and |err| is at most
        // half an ulp, so err can only tip the balance at an exact half.
        ++n;
    }
    return n;
}

// The whole number nearest to a ÷ 10^(3 − decimals) for 0 <= a < 2^53, an exact half
// going up. Dividing in floating point would already round (1150 ÷ 1000 is stored as
// 1.1499...), so the split is done on the whole part in integers, where it is exact.
long long thousandthsRoundUp(double a, int decimals)
{
    const long long divisor = static_cast<long long>(kPowersOfTen[3 - decimals]);
    const double whole = std::floor(a);
    const long long w = static_cast<long long>(whole);
    const double rest = double(w % divisor) + (a - whole); // exact: fewer bits than a
    return w / divisor + (rest * 2.0 >= double(divisor) ? 1 : 0);
}

QString withPoint(long long n, int decimals)
{
    QString digits = QString::number(n);
    if (decimals > 0) {
        if (digits.size() <= decimals)
            digits.prepend(QString(decimals + 1 - digits.size(), QLatin1Char('0')));
        digits.insert(digits.size() - decimals, QLatin1Char('.'));
    }
    return digits;
}

QString signedText(bool negative, QString digits)
{
    const bool zero = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('.');
    });
    if (negative && !zero)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value > 0 ? QStringLiteral("∞") : QStringLiteral("-∞");
}

} // namespace

QString fmtFixed(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 3);
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const double a = std::fabs(value);
    if (a >= kTwoPow53) // whole already: exact, nothing to round
        return signedText(value < 0, QString::number(a, 'f', decimals));
    return signedText(value < 0, withPoint(scaledRoundUp(a, decimals), decimals));
}

QString fmtThousands(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 3);
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const double a = std::fabs(value);
    if (a >= kTwoPow53)
        return fmtFixed(value / 1000.0, decimals);
    return signedText(value < 0, withPoint(thousandthsRoundUp(a, decimals), decimals));
}

QString fmtBytes(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1048576)
        return fmtFixed(double(bytes) / 1024.0, 1) + QStringLiteral(" KB");
    return fmtFixed(double(bytes) / 1048576.0, 2) + QStringLiteral(" MB");
}

QString fmtMbps(std::optional<double> mbps)
{
    if (!mbps)
        return naText();
    return fmtFixed(*mbps, *mbps < 10 ? 2 : 1);
}

QString fmtMs(std::optional<double> ms)
{
    if (!ms)
        return naText();
    return fmtFixed(*ms, *ms < 10 ? 1 : 0);
}

QString fmtKbps(std::optional<double> kbps)
{
    if (!kbps)
        return naText();
    if (*kbps < 1000)
        return fmtFixed(*kbps, 0) + QStringLiteral(" kbps");
    return fmtThousands(*kbps, 1) + QStringLiteral(" Mbps"); // also NaN
}
