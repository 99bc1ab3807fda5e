#pragma once

#include <QString>

// What every text kept for later (the history, a checkup) is held to: at most `limit`
// UTF-16 units; a longer text is cut and ends with "…", never inside a surrogate pair;
// control characters (line breaks among them) become spaces, so that a kept text stays
// one line whatever the network or a system call handed over.
QString boundedText(const QString &text, int limit);
