#include "net/engine/number_text.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdio>

QString fixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("N/A");
    decimals = std::clamp(decimals, 0, 17);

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
