#include "platform/bridge/netstat_e.h"

#include <QRegularExpression>

std::optional<CounterPair> parseNetstatE(const QString &report)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*\\S+\\s+(\\d+)\\s+(\\d+)\\s*$"),
                                            QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pattern.match(report);
    if (!match.hasMatch())
        return std::nullopt;
    bool receivedOk = false;
    bool sentOk = false;
    CounterPair pair;
    pair.received = match.captured(1).toLongLong(&receivedOk, 10);
    pair.sent = match.captured(2).toLongLong(&sentOk, 10);
    // A total beyond 64 bits cannot be represented; a wrapped or clamped value would
    // read as a counter reset to the caller.
    if (!receivedOk || !sentOk)
        return std::nullopt;
    return pair;
}
