#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Whether a top-level window is fully covered by other windows, where the platform says
// so: an X11 display without a compositor reports it (VisibilityNotify); elsewhere a
// window never counts as covered. While a watched window is covered it paints nothing
// (its updates are off, and it is drawn once when it comes back) and isOnScreen() is
// false for everything in it, as for a minimised window.
class WindowCover : public QObject
{
    Q_OBJECT
public:
    // The one of the running application (owned by it).
    static WindowCover *instance();
    ~WindowCover() override;

    // Follows `window` (a top-level widget) from now on; again when it gets a new native
    // window.
    void watch(QWidget *window);
    bool isCovered(const QWidget *window) const;
    // Whether every watched window is covered (false when none is watched).
    bool allCovered() const;

Q_SIGNALS:
    void changed(QWidget *window, bool covered);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowCover(QObject *parent);
    // The platform's part: asks to be told when `window` is covered or uncovered.
    void follow(QWidget *window);
    void setCovered(QWidget *window, bool covered);

    struct Watched
    {
        QPointer<QWidget> window;
        bool covered = false;
    };
    QList<Watched> m_watched;
    class Platform;
    Platform *m_platform = nullptr;
};
