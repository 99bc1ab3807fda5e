#pragma once

#include <QString>

#include <optional>

// A number written with a fixed count of decimals, rounded to the nearest with an exact
// half going away from zero (printf would round an exact binary half to even). A value
// that is not finite reads "N/A", and a result that rounds to zero carries no sign.
QString fixedText(double value, int decimals);

// As fixedText, and "N/A" for an absent figure.
QString fixedText(std::optional<double> value, int decimals);

// A figure followed by its unit (" ms", " Mbps", "%"); "N/A" stays bare, since an
// absent figure has no unit ("N/A", never "N/A ms" or "N/A%").
QString withUnit(const QString &figure, QStringView unit);

// value / 1000 with `decimals` digits (0 to 3), rounded as fixedText from the exact
// quotient: 1150 gives "1.2" with 1 decimal, although 1150 / 1000 has no exact binary value.
QString thousandthsText(double value, int decimals);
