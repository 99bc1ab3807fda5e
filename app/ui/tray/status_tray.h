#pragma once

#include "core/models/net_state.h"
#include "services/app_services.h"

#include <QIcon>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The tray icon's picture: the logo with a dot in the state's colour at its lower right.
QIcon trayPicture(NetState state);
// The tray icon's tooltip: the program's name and the state, then the state's sentence.
QString trayToolTip(NetState state, bool signInWanted, bool passive);
// The menu entry that starts or stops monitoring, for the engine's state.
QString monitorActionText(NetState state);

// The program's icon in the desktop's tray (a StatusNotifierItem on Linux, the
// notification area on Windows). It shows while the background mode wants it; its
// picture and tooltip follow the engine, and its menu opens the window (and the
// history, where there is one), starts or stops monitoring, and quits. The window and
// the quitting are the caller's: the tray only asks for them.
class StatusTray : public QObject
{
    Q_OBJECT
public:
    StatusTray(AppServices services, bool withHistory, QObject *parent = nullptr);
    ~StatusTray() override;

    QSystemTrayIcon *icon() const { return m_icon.get(); }
    QMenu *menu() const { return m_menu.get(); }
    QAction *openAction() const { return m_open; }
    QAction *historyAction() const { return m_history; }
    QAction *monitorAction() const { return m_monitor; }
    QAction *quitAction() const { return m_quit; }

    // Keeps the icon shown for as long as the program runs, whatever the background
    // mode says (a notification came from it and must stay where it can be seen).
    void pin();

Q_SIGNALS:
    void openRequested();
    void historyRequested();
    void quitRequested();

private:
    void refresh();
    void toggleMonitoring();

    AppServices m_services;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    QAction *m_open = nullptr;
    QAction *m_history = nullptr;
    QAction *m_monitor = nullptr;
    QAction *m_quit = nullptr;
    bool m_pinned = false;
    NetState m_shownState = NetState::stopped;
    bool m_pictureSet = false;
};
