/*
 * Sums the received and sent byte counters of the chosen interfaces from the text of
 * /proc/net/dev. Parsing is all or nothing: one malformed line or an overflowing sum makes the
 * whole result absent, so a caller never gets a partial total.
 */
#include "platform/bridge/proc_net_dev.h"

#include <QRegularExpression>

#include <limits>

namespace {
// Positions after the colon: eight receive columns come first, so sent bytes are the ninth field.
constexpr int kReceivedBytesField = 0;
constexpr int kSentBytesField = 8;

bool addChecked(qint64 &sum, quint64 value)
{
    constexpr auto max = static_cast<quint64>(std::numeric_limits<qint64>::max());
    // Comparing with the room left avoids overflowing the addition itself: with sum at max - 5, a
    // value of 6 is refused and sum stays unchanged. The sum must not be negative.
    if (value > max - static_cast<quint64>(sum))
        return false;
    sum += static_cast<qint64>(value);
    return true;
}
} // namespace

std::optional<CounterPair> parseProcNetDev(const QString &text, const std::function<bool(const QString &)> &counted)
{
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() < 2 || !lines[0].trimmed().startsWith(QLatin1String("Inter-|")))
        return std::nullopt;

    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    CounterPair total;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // Old kernels glue the first number to the colon ("eth0:1234"), so split there.
        const qsizetype colon = lines[i].indexOf(QLatin1Char(':'));
        if (colon < 0)
            return std::nullopt;
        const QString name = lines[i].left(colon).trimmed();
        const QStringList fields = lines[i].mid(colon + 1).split(blanks, Qt::SkipEmptyParts);
        if (name.isEmpty() || fields.size() <= kSentBytesField)
            return std::nullopt;
        bool receivedOk = false;
        bool sentOk = false;
        const quint64 received = fields[kReceivedBytesField].toULongLong(&receivedOk);
        const quint64 sent = fields[kSentBytesField].toULongLong(&sentOk);
        if (!receivedOk || !sentOk)
            return std::nullopt;
        // Loopback is left out even when the filter would accept it; an empty filter accepts all
        // the others.
        if (name == QLatin1String("lo") || (counted && !counted(name)))
            continue;
        if (!addChecked(total.received, received) || !addChecked(total.sent, sent))
            return std::nullopt;
        total.interfaces.append(name);
    }
    total.interfaces.sort();
    return total;
}
