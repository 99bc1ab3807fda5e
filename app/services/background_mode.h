#pragma once

#include <QObject>

// Whether the program goes on monitoring with its window closed. The tray icon shows
// while the user asked for that or the program was started hidden, provided the desktop
// has a tray to show it in; while it shows, closing the window only hides the window.
// Without a tray, closing the window ends the program whatever the option says.
class BackgroundMode : public QObject
{
    Q_OBJECT
public:
    BackgroundMode(bool trayAvailable, bool startedHidden, QObject *parent = nullptr);

    bool trayAvailable() const { return m_trayAvailable; }
    bool startedHidden() const { return m_startedHidden; }
    // The user's option, "Keep monitoring when the window is closed".
    bool keepMonitoring() const { return m_keepMonitoring; }
    void setKeepMonitoring(bool on);

    bool iconWanted() const { return m_trayAvailable && (m_keepMonitoring || m_startedHidden); }
    // What closing the window does now: hide it (true) or end the program.
    bool closeHides() const { return iconWanted() && !m_quitting; }
    // From now on closing the window ends the program (the tray's Quit).
    void beginQuit();

Q_SIGNALS:
    void changed();

private:
    bool m_trayAvailable;
    bool m_startedHidden;
    bool m_keepMonitoring = false;
    bool m_quitting = false;
};
