/*
 * Holds the state behind the tray icon and the closing of the window, and emits changed only when
 * a value really changes.
 */
#include "services/background_mode.h"

BackgroundMode::BackgroundMode(bool trayAvailable, bool startedHidden, QObject *parent)
    : QObject(parent)
    , m_trayAvailable(trayAvailable)
    , m_startedHidden(startedHidden)
{
}

void BackgroundMode::setKeepMonitoring(bool on)
{
    if (m_keepMonitoring == on)
        return;
    m_keepMonitoring = on;
    Q_EMIT changed();
}

void BackgroundMode::beginQuit()
{
    // Quitting is one-way: nothing here clears the flag, and a repeated call emits nothing.
    if (m_quitting)
        return;
    m_quitting = true;
    Q_EMIT changed();
}
