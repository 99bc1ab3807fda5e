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
// (with how long it was down), when it turns unstable and the diagnosis finds the
// home network fine (the trouble lies with the provider or the route), and when the
// network begins to want a sign-in (once for each time it does).
//
// At most one notification a minute, with one exception: a restore that follows a shown
// loss is shown at once, since holding it would leave "lost" as the last word while the
// line already works again. Anything else that comes sooner is held, the newest
// replacing an older one, and shown when the minute is over. A restore that arrives
// while its loss is still held cancels both when the user's last word is already
// "restored"; a held restore is shown at once when monitoring stops or the program
// closes. Turned off, nothing is shown and nothing is held.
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
    enum class Kind { loss, restore, other };
    struct Note
    {
        QString title;
        QString body;
        Kind kind = Kind::other;
    };

    void onStateChanged(const StateChangeRecord &change);
    void onDiagnosed(const DiagnosisRecord &diagnosis);
    void notify(Note note);
    void show(const Note &note);
    void dropHeld();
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
    Kind m_lastShownKind = Kind::other;
    std::optional<Note> m_held;
    std::optional<TimeSource::TimerId> m_heldTimer;
};
