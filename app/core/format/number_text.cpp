#include "core/format/number_text.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// `digits` is the rounded magnitude in units of 10^-decimals; a result that rounds to zero
// carries no sign.
QString placed(QByteArray digits, int decimals, bool negative)
{
    if (digits.size() <= decimals)
        digits.prepend(QByteArray(decimals + 1 - digits.size(), '0'));
    QByteArray text = digits.left(digits.size() - decimals);
    if (decimals > 0)
        text += '.' + digits.right(decimals);
    const bool zero = std::all_of(digits.cbegin(), digits.cend(), [](char c) { return c == '0'; });
    if (negative && !zero)
        text.prepend('-');
    return QString::fromLatin1(text);
}

// With up to 4 decimals, |value| x 10^decimals needs at most 53 + 10 significant bits, so
// an x87 long double (64 bits) holds the product exactly and an exact half is seen as one.
std::optional<QString> fastFixedText(double value, int decimals)
{
    if constexpr (std::numeric_limits<long double>::digits < 64) {
        return std::nullopt;
    } else {
        if (decimals > 4)
            return std::nullopt;
        long double scale = 1;
        for (int i = 0; i < decimals; ++i)
            scale *= 10;
        const long double scaled = std::fabs((long double)value) * scale;
        if (scaled >= 4.0e18L)
            return std::nullopt;
        long double whole = std::floor(scaled);
        if (scaled - whole >= 0.5L)
            whole += 1;
        const auto units = static_cast<unsigned long long>(whole);
        return placed(QByteArray::number(units), decimals, value < 0);
    }
}

} // namespace

QString fixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("N/A");
    decimals = std::clamp(decimals, 0, 17);
    if (const std::optional<QString> fast = fastFixedText(value, decimals))
        return *fast;

    // 1100 decimals cover the longest fraction a double can have (1074 digits), so glibc
    // writes the value's exact expansion and the rounding below sees true halves.
    static constexpr int exactDigits = 1100;
    QByteArray exact(exactDigits + 400, '\0');
    const int length = std::snprintf(exact.data(), size_t(exact.size()), "%.*f", exactDigits, std::fabs(value));
    exact.truncate(length);

    const qsizetype point = exact.indexOf('.');
    QByteArray digits = exact.left(point) + exact.mid(point + 1, decimals);
    const bool roundUp = exact.at(point + 1 + decimals) >= '5';
    if (roundUp) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                digits[i] = char(digits[i] + 1);
                break;
            }
        }
        if (i < 0)
            digits.prepend('1');
    }

    return placed(digits, decimals, value < 0);
}

QString fixedText(std::optional<double> value, int decimals)
{
    return value ? fixedText(*value, decimals) : QStringLiteral("N/A");
}

QString withUnit(const QString &figure, QStringView unit)
{
    if (figure == QLatin1String("N/A"))
        return figure;
    return figure + unit.toString();
}

QString thousandthsText(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 3);
    if (!std::isfinite(value))
        return QStringLiteral("N/A");
    // From 2^53 on every double is whole, and the quotient's own rounding is all there is.
    const double a = std::fabs(value);
    if (a >= 9007199254740992.0)
        return fixedText(value / 1000.0, decimals);
    // Dividing in floating point would already round (1150 / 1000 is stored as 1.1499...),
    // so the whole part is split in integers, where it is exact.
    long long divisor = 1;
    for (int i = decimals; i < 3; ++i)
        divisor *= 10;
    const double whole = std::floor(a);
    const auto w = static_cast<long long>(whole);
    const double rest = double(w % divisor) + (a - whole); // exact: fewer bits than a
    const long long units = w / divisor + (rest * 2.0 >= double(divisor) ? 1 : 0);
    return placed(QByteArray::number(units), decimals, value < 0);
}
