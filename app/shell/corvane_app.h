#pragma once

#include "services/app_services.h"
#include "ui/widgets/palette.h"

#include <QObject>
#include <QWidget>

#include <functional>

class Dashboard;
class QStackedWidget;

// The stages of the application's life the root state reacts to. Only `detached` (the
// view is being torn down) changes anything; a minimised or hidden window keeps
// monitoring.
enum class AppLifecycle { resumed, inactive, hidden, paused, detached };

// Ties the engine to the application's life. On creation it starts one network read so
// the dashboard shows the adapter before monitoring runs; when the view is detached it
// stops monitoring (logging the stop line only if monitoring ran); when it is destroyed
// it disposes of the engine, which is the last thing that happens to it.
class CorvaneAppState : public QObject
{
    Q_OBJECT
public:
    explicit CorvaneAppState(AppServices services, QObject *parent = nullptr);
    ~CorvaneAppState() override;

    void lifecycleChanged(AppLifecycle state);

private:
    AppServices m_services;
    bool m_disposed = false;
};

// The root object: the program's title, theme and locale, and the page stack whose home
// is the dashboard. Pages pushed on top (the settings page) cover the dashboard until
// they close; the keyboard goes to a page's first control when it opens, and back to the
// settings button when it closes. Ctrl+Q closes the window, as its close button does.
class CorvaneApp : public QWidget
{
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget *(const AppServices &services)>;

    explicit CorvaneApp(AppServices services, QWidget *parent = nullptr);
    ~CorvaneApp() override;

    static QString title() { return QStringLiteral("Pelinor"); }

    const AppServices &services() const { return m_services; }
    CorvaneAppState *appState() const { return m_state; }
    Dashboard *dashboard() const { return m_dashboard; }

    // Shows `page` over the dashboard and takes it over; closing or deleting the page
    // returns to the dashboard.
    void pushPage(QWidget *page);
    QWidget *currentPage() const;

    // What the header's settings button opens. Without a factory the button does nothing.
    void setSettingsPageFactory(PageFactory factory);
    void openSettings();
    // What the header's history button opens; the button shows only once there is one.
    void setHistoryPageFactory(PageFactory factory);
    void openHistory();

    // Gives the keyboard to the page on top: the dashboard's main action, or a pushed
    // page's first control.
    void focusCurrentPage();

protected:
    void focusInEvent(QFocusEvent *event) override;
    // A change of the desktop's theme resets the tooltips' palette to the desktop's
    // (often light); the program's dark one is put back.
    void changeEvent(QEvent *event) override;

private:
    AppServices m_services;
    CorvaneAppState *m_state;
    QStackedWidget *m_stack;
    Dashboard *m_dashboard;
    PageFactory m_settingsFactory;
    PageFactory m_historyFactory;
    // The header button that opened the page on top; the keyboard goes back to it.
    QWidget *m_opener = nullptr;
};
