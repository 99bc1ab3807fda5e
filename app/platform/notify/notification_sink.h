#pragma once

#include <QString>

// Where a desktop notification goes: the freedesktop notification service on Linux,
// the tray on Windows. `show` returns at once; delivery is the system's business.
class NotificationSink
{
public:
    virtual ~NotificationSink() = default;
    virtual void show(const QString &title, const QString &body) = 0;
};
