#include "root_view.h"

#include <QFocusEvent>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

RootView::RootView(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xFF080B12));
    setPalette(p);
}

RootView::~RootView()
{
    Q_EMIT detached();
    // Screens go before the services they read.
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
    // A hidden window does not paint, so the first frame is drawn offscreen: it lays out
    // and polishes every widget, and the window is never shown empty.
    QTimer::singleShot(0, this, [this] {
        if (m_content)
            (void)grab();
        Q_EMIT firstFrameReady();
    });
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
