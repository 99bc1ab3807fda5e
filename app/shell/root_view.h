#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <memory>

class BackgroundMode;
class QVBoxLayout;

// `wanted` (a window's rectangle) kept inside `available` (a screen's available area):
// unchanged whenever it fits, otherwise as large as it can be up to its own size and
// moved in by the least that puts it inside.
QRect fitWindowRect(const QRect &wanted, const QRect &available);

// The widget the host embeds. It stays empty until start-up hands it the home screen,
// then keeps the window inside its screen's available area and announces its first
// frame so the host can show the window. The window cannot be made smaller than
// minimumWindowSize, the smallest size every screen and dialog fits in.
//
// The host reads keepsRunningWhenClosed when its window is closed: while it is true the
// host only hides the window (the program goes on in the tray) instead of tearing the
// view down. It shows the window again on windowRequested.
class RootView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool keepsRunningWhenClosed READ keepsRunningWhenClosed)
public:
    static constexpr QSize minimumWindowSize{480, 400};

    explicit RootView(QWidget *parent = nullptr);
    ~RootView() override;

    // Takes ownership of the home screen and announces the first frame.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    // Keeps an object alive exactly as long as the view (the services, the root object).
    void adopt(std::shared_ptr<void> owned);

    // What closing the window does; without a mode it ends the program.
    void setBackgroundMode(BackgroundMode *mode);
    bool keepsRunningWhenClosed() const;
    // Ends the program as closing the window does when nothing keeps it in the tray.
    void quit();

protected:
    void focusInEvent(QFocusEvent *event) override;

Q_SIGNALS:
    void firstFrameReady();
    // Start-up could not complete; the host ends the program.
    void startFailed();
    // The view is being torn down (the window closes).
    void detached();
    // The window is wanted on screen (from the tray): the host shows it and raises it.
    void windowRequested();

private:
    void keepWindowOnScreen();

    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    QList<std::shared_ptr<void>> m_owned;
    QPointer<BackgroundMode> m_background;
};
