#include "net/engine/number_text.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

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

        QByteArray digits = QByteArray::number(units);
        if (digits.size() <= decimals)
            digits.prepend(QByteArray(decimals + 1 - digits.size(), '0'));
        QByteArray text = digits.left(digits.size() - decimals);
        if (decimals > 0)
            text += '.' + digits.right(decimals);
        if (value < 0 && units != 0)
            text.prepend('-');
        return QString::fromLatin1(text);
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

    QByteArray text = digits.left(digits.size() - decimals);
    if (decimals > 0)
        text += '.' + digits.right(decimals);
    const bool zero = std::all_of(digits.cbegin(), digits.cend(), [](char c) { return c == '0'; });
    if (value < 0 && !zero)
        text.prepend('-');
    return QString::fromLatin1(text);
}

QString fixedText(std::optional<double> value, int decimals)
{
    return value ? fixedText(*value, decimals) : QStringLiteral("N/A");
}
