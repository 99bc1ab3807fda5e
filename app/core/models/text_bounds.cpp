#include "core/models/text_bounds.h"

#include <algorithm>

QString boundedText(const QString &text, int limit)
{
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), limit));
    for (const QChar c : text) {
        if (out.size() >= limit)
            break;
        out.append(c.category() == QChar::Other_Control ? QChar(u' ') : c);
    }
    if (out.size() < text.size()) {
        out.chop(1);
        // Never half of a pair: the cut text stays valid UTF-16.
        if (!out.isEmpty() && out.back().isHighSurrogate())
            out.chop(1);
        out.append(QChar(0x2026));
    }
    return out;
}
