/*
 * Turns engine signals into rate-limited notifications. Each text goes through notify, which shows
 * it, puts it in the single m_held slot with a one-shot timer, or drops it. Only show reaches the
 * sink, and it records the time and kind that later decisions compare against. A held note and a
 * running timer belong together: code that empties the slot must also see to the timer.
 * onStateChanged keeps the state that onDiagnosed reads, so a diagnosis counts only after the
 * change to unstable has arrived.
 */
#include "net/notify/connection_notifier.h"

#include "core/format/duration_text.h"
#include <QCoreApplication>
#include "net/engine/network_engine.h"

#include <QPointer>

ConnectionNotifier::ConnectionNotifier(NetworkEngine *engine, NotificationSink *sink,
                                       std::shared_ptr<TimeSource> time, QObject *parent)
    : QObject(parent)
    , m_sink(sink)
    , m_time(std::move(time))
{
    connect(engine, &NetworkEngine::stateChanged, this, &ConnectionNotifier::onStateChanged);
    connect(engine, &NetworkEngine::diagnosed, this, &ConnectionNotifier::onDiagnosed);
    connect(engine, &NetworkEngine::signInChanged, this, [this](bool wanted) {
        if (wanted)
            notify({QCoreApplication::translate("Notifications", "Sign-in needed"),
                    QCoreApplication::translate("Notifications", "This network wants you to sign in before it lets traffic through. Open the "
                                   "sign-in page from the Pelinor window.")});
    });
}

ConnectionNotifier::~ConnectionNotifier()
{
    // The time source is shared and may outlive this object, so the timer is cancelled and not
    // left to run out.
    if (m_heldTimer)
        m_time->cancel(*std::exchange(m_heldTimer, std::nullopt));
    showHeldRestore();
}

void ConnectionNotifier::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        dropHeld();
}

void ConnectionNotifier::onStateChanged(const StateChangeRecord &change)
{
    m_state = change.to;
    if (change.to != NetState::unstable)
        m_unstableTold = false;
    // Taken out on every change, so an old start time cannot leak into a later outage; only
    // entering offline sets it again.
    const std::optional<QDateTime> offlineSince = std::exchange(m_offlineSince, std::nullopt);
    // Going from offline to stopped skips the restore text, because monitoring ended and nothing
    // shows that the line came back.
    if (change.to == NetState::offline) {
        m_offlineSince = change.at;
        notify({QCoreApplication::translate("Notifications", "Connection lost"),
                QCoreApplication::translate("Notifications", "No answer from the internet since %1.")
                    .arg(change.at.toLocalTime().toString(QStringLiteral("HH:mm"))),
                Kind::loss});
    } else if (change.from == NetState::offline && change.to != NetState::stopped) {
        // A clock set back reads as an instant recovery, as in the log.
        const qint64 seconds = offlineSince ? std::max<qint64>(0, offlineSince->msecsTo(change.at) / 1000) : 0;
        notify({QCoreApplication::translate("Notifications", "Connection restored"),
                QCoreApplication::translate("Notifications", "The connection was down for %1.").arg(durationText(seconds)), Kind::restore});
    } else if (change.to == NetState::stopped) {
        // A restore held back by the minute goes out now: it is still true, and
        // without it the last word the user saw would be "lost". Anything else held is
        // not true any more once monitoring has stopped.
        if (m_heldTimer)
            m_time->cancel(*std::exchange(m_heldTimer, std::nullopt));
        showHeldRestore();
    }
}

void ConnectionNotifier::onDiagnosed(const DiagnosisRecord &diagnosis)
{
    if (m_state != NetState::unstable || m_unstableTold || !diagnosis.beyondHomeNetwork)
        return;
    // Set only once a diagnosis points beyond the home network, so an earlier one that does not
    // leaves a later one in the same spell free to speak.
    m_unstableTold = true;
    notify({QCoreApplication::translate("Notifications", "Connection unstable"),
            QCoreApplication::translate("Notifications", "Your home network is fine (%1) but the internet is not: the trouble lies with your "
                           "provider or the route.")
                .arg(diagnosis.router.isEmpty() ? diagnosis.dns : diagnosis.router)});
}

void ConnectionNotifier::notify(Note note)
{
    if (!m_enabled)
        return;
    if (note.kind == Kind::restore) {
        if (m_held && m_held->kind == Kind::loss) {
            // The user never saw this loss; after a restore already shown, the line
            // working again is old news.
            dropHeld();
            // If the last note shown was of another kind, the restore goes on to the minute rule
            // below, although its loss has been dropped.
            if (m_lastShownKind == Kind::restore)
                return;
        } else if (m_lastShownKind == Kind::loss && !m_held) {
            show(note);
            return;
        }
    }
    const QDateTime now = m_time->now();
    // The distance is absolute: a clock set back an hour reads as 60 minutes passed, not as a
    // negative gap that would hold the note for over an hour. Before the first note it is the
    // largest value, so that one passes.
    const qint64 sinceMs = m_lastShown ? std::abs(m_lastShown->msecsTo(now)) : std::numeric_limits<qint64>::max();
    const qint64 gapMs = std::chrono::milliseconds(minimumGap).count();
    if (sinceMs >= gapMs && !m_held) {
        show(note);
        return;
    }
    m_held = std::move(note);
    // A replacement keeps the running timer. After a note shown at 12:00:00, one arriving at
    // 12:00:20 starts a 40-second wait; a newer one at 12:00:50 takes its place and still goes out
    // at 12:01:00.
    if (m_heldTimer)
        return;
    QPointer<ConnectionNotifier> self(this);
    m_heldTimer = m_time->start(std::chrono::milliseconds(std::max<qint64>(0, gapMs - sinceMs)), false, [self] {
        if (self)
            self->showHeld();
    });
}

void ConnectionNotifier::show(const Note &note)
{
    // The minute counts from the showing, not from the event, so a held note starts a fresh minute
    // when it goes out.
    m_lastShown = m_time->now();
    m_lastShownKind = note.kind;
    m_sink->show(note.title, note.body);
}

void ConnectionNotifier::dropHeld()
{
    m_held.reset();
    if (m_heldTimer)
        m_time->cancel(*std::exchange(m_heldTimer, std::nullopt));
}

void ConnectionNotifier::showHeld()
{
    // The one-shot timer has already finished, so only its id is cleared. A leftover id would make
    // notify hold the next note with no timer left to show it.
    m_heldTimer.reset();
    if (!m_enabled || !m_held)
        return;
    show(*std::exchange(m_held, std::nullopt));
}

void ConnectionNotifier::showHeldRestore()
{
    // The slot is emptied before the kind is checked, so an outdated note is gone either way.
    // Callers cancel the timer first.
    const std::optional<Note> held = std::exchange(m_held, std::nullopt);
    if (!m_enabled || !held || held->kind != Kind::restore)
        return;
    show(*held);
}
