#pragma once

#include "core/history/history_records.h"
#include "net/engine/time_source.h"
#include "platform/notify/notification_sink.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class NetworkEngine;

// Tells the user, outside the window, when the connection is lost, when it comes back
// (with how long it was down) and when it turns unstable and the diagnosis finds the
// home network fine (the trouble lies with the provider or the route).
//
// At most one notification a minute. What comes sooner is held, the newest replacing an
// older one, and shown when the minute is over: a restore right after a loss must still
// reach the user, or the last word they saw would be "lost"; for the same reason a held
// restore is shown at once when monitoring stops or the program closes. Turned off,
// nothing is shown and nothing is held.
class ConnectionNotifier : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds minimumGap{60};

    ConnectionNotifier(NetworkEngine *engine, NotificationSink *sink, std::shared_ptr<TimeSource> time,
                       QObject *parent = nullptr);
    ~ConnectionNotifier() override;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

private:
    struct Note
    {
        QString title;
        QString body;
        bool restore = false;
    };

    void onStateChanged(const StateChangeRecord &change);
    void onDiagnosed(const DiagnosisRecord &diagnosis);
    void notify(Note note);
    void showHeld();
    // Shows a held restore at once (monitoring stopped, or the program is closing) and
    // drops anything else held.
    void showHeldRestore();

    NotificationSink *m_sink;
    std::shared_ptr<TimeSource> m_time;
    bool m_enabled = true;
    NetState m_state = NetState::stopped;
    // The current unstable spell has been told about.
    bool m_unstableTold = false;
    std::optional<QDateTime> m_offlineSince;
    std::optional<QDateTime> m_lastShown;
    std::optional<Note> m_held;
    std::optional<TimeSource::TimerId> m_heldTimer;
};
