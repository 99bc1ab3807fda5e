#include "shell/root_view.h"

#include "services/background_mode.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/window_cover.h"

#include <QDialog>
#include <QFocusEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

RootView::RootView(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    setMinimumSize(minimumWindowSize);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, C::background);
    setPalette(p);
}

RootView::~RootView()
{
    Q_EMIT detached();
    // Screens go before the services they read; so do the dialogs, which sit on the
    // window above the view (a checkup waiting on its offer keeps itself as it goes).
    if (QWidget *top = window(); top != this) {
        for (QDialog *dialog : top->findChildren<QDialog *>(Qt::FindDirectChildrenOnly))
            delete dialog;
    }
    delete m_content;
    m_content = nullptr;
    while (!m_owned.isEmpty())
        m_owned.takeLast().reset();
}

void RootView::setContent(QWidget *content)
{
    delete m_content;
    m_content = content;
    m_layout->addWidget(content);
    // The host focuses the view before the content exists; the content picks where the
    // keyboard starts.
    if (hasFocus() || window()->focusWidget() == this || !window()->focusWidget())
        content->setFocus();
    // A window that others cover paints nothing, as a minimised one.
    WindowCover::instance()->watch(window());
    // A hidden window does not paint, so the first frame is drawn offscreen: it lays out
    // and polishes every widget, and the window is never shown empty.
    QTimer::singleShot(0, this, [this] {
        keepWindowOnScreen();
        if (m_content)
            (void)grab();
        Q_EMIT firstFrameReady();
    });
}

QRect fitWindowRect(const QRect &wanted, const QRect &available)
{
    if (available.isEmpty() || available.contains(wanted))
        return wanted;
    QRect fitted(wanted.topLeft(), wanted.size().boundedTo(available.size()));
    if (fitted.right() > available.right())
        fitted.moveRight(available.right());
    if (fitted.bottom() > available.bottom())
        fitted.moveBottom(available.bottom());
    if (fitted.left() < available.left())
        fitted.moveLeft(available.left());
    if (fitted.top() < available.top())
        fitted.moveTop(available.top());
    return fitted;
}

void RootView::keepWindowOnScreen()
{
    // The host asks for its size in logical pixels; at a large scale (2x on a 1920x1080
    // screen) that may be more than the screen holds, and the title bar would be lost.
    QWidget *w = window();
    const QScreen *screen = w->screen();
    if (!screen)
        return;
    // The frame (title bar, borders) counts too, where a window manager adds one.
    const QMargins frame(w->geometry().left() - w->frameGeometry().left(),
                         w->geometry().top() - w->frameGeometry().top(),
                         w->frameGeometry().right() - w->geometry().right(),
                         w->frameGeometry().bottom() - w->geometry().bottom());
    const QRect fitted = fitWindowRect(w->frameGeometry(), screen->availableGeometry()) - frame;
    if (fitted != w->geometry())
        w->setGeometry(fitted);
}

void RootView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (m_content)
        m_content->setFocus(event->reason());
}

void RootView::adopt(std::shared_ptr<void> owned)
{
    m_owned.append(std::move(owned));
}

void RootView::setBackgroundMode(BackgroundMode *mode)
{
    m_background = mode;
}

bool RootView::keepsRunningWhenClosed() const
{
    return m_background && m_background->closeHides();
}

void RootView::quit()
{
    if (m_background)
        m_background->beginQuit();
    // The host's window, hidden or not: its close runs the whole shut-down.
    window()->close();
}
