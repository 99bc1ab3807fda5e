#pragma once

#include <QDateTime>
#include <QString>

// How long ago `moment` was, as a short caption: "just now" under a minute (and for a
// moment in the future), "{minutes} min ago" under an hour, else "{hours} h ago".
// Whole units, truncated. `now` defaults to the local clock.
QString ago(const QDateTime &moment, const QDateTime &now = QDateTime::currentDateTime());
