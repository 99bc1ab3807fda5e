/*
 * Shows short notices one at a time on a card floating near the bottom of the main window. toast()
 * resolves the screen to its outermost window and hands the message to a single queue, which shows
 * it at once if no card is up or keeps it for later. A single-shot timer drives the rest: when it
 * fires, the card closes and the next entry whose window is still visible takes its place. The
 * functions in the toasts namespace read and reset that same queue.
 */
#include "ui/dialogs/toast.h"

#include "ui/widgets/announce.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int maxCardWidth = 560;
constexpr int bottomGap = 24;

// The floating card of one notice: a child of the window drawn above everything else in
// it, dialogs included, so its rounded corners show the window behind them on every
// platform. It never takes focus or clicks.
class ToastCard : public QWidget
{
public:
    ToastCard(const QString &message, QWidget *window)
        : QWidget(window)
        , m_label(new QLabel(message, this))
    {
        setObjectName(QStringLiteral("toast"));
        setAccessibleName(message);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_DeleteOnClose);
        // A child widget is not moved when its parent is resized, so the card watches its window
        // and places itself again.
        window->installEventFilter(this);
        m_label->setTextFormat(Qt::PlainText);
        m_label->setWordWrap(true);
        m_label->setFont(uiFont(14));
        QPalette pal = m_label->palette();
        pal.setColor(QPalette::WindowText, C::textColor);
        m_label->setPalette(pal);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(18, 14, 18, 14);
        layout->addWidget(m_label);
    }

    // Sizes the card to its text, then centres it 24 pixels above the bottom edge. In a window 800
    // wide, `available` is 752: text 300 wide gives 300 + 36 + 2 = 338 and x = 231, while text 900
    // wide holds the card at 560 and wraps. Wrapping makes the height depend on the width, so the
    // width is settled first.
    void placeOver(QWidget *window)
    {
        // From the bottom edge of the window, in its own coordinates.
        const int available = qMax(160, window->width() - 2 * bottomGap);
        // One line when it fits, wrapped at the card's widest otherwise.
        const QMargins m = layout()->contentsMargins();
        const int natural = m_label->fontMetrics().horizontalAdvance(m_label->text()) + m.left() + m.right() + 2;
        const int width = qMin(qMin(maxCardWidth, available), natural);
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
        resize(width, height);
        move((window->width() - width) / 2, window->height() - bottomGap - height);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            placeOver(parentWidget());
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Inset by half a pixel so the 1-pixel outline falls inside the widget instead of being
        // clipped at its edge.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        p.fillPath(path, QColor::fromRgba(0xFF1B2334));
        p.setPen(QPen(C::border.lighter(140), 1));
        p.drawPath(path);
    }

private:
    QLabel *m_label;
};

struct Pending
{
    QString message;
    QPointer<QWidget> window;
};

// The one queue of the program's notices.
class ToastQueue : public QObject
{
public:
    explicit ToastQueue(QObject *parent)
        : QObject(parent)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { finishShown(); });
    }

    // The card belongs to its window, not to the queue, so it has to be deleted here. If the
    // window already took it along, the pointer is null and the delete does nothing.
    ~ToastQueue() override { delete m_card.data(); }

    static ToastQueue *instance()
    {
        // The queue is a child of the application object and dies with it. The QPointer then turns
        // null, so a later application object gets a fresh queue, and without one callers receive
        // null.
        static QPointer<ToastQueue> queue;
        if (!queue && QCoreApplication::instance())
            queue = new ToastQueue(QCoreApplication::instance());
        return queue;
    }

    void add(const QString &message, QWidget *window)
    {
        // Recorded before the window is looked at, so the history also holds notices that are
        // dropped at their turn.
        m_history.append(message);
        m_pending.append({message, window});
        if (!m_card)
            showNext();
    }

    QString shown() const { return m_card ? m_shownText : QString(); }
    QWidget *shownWidget() const { return m_card; }

    QStringList queued() const
    {
        QStringList texts;
        for (const Pending &p : m_pending)
            texts.append(p.message);
        return texts;
    }

    QStringList history() const { return m_history; }

    void clear()
    {
        m_timer.stop();
        m_pending.clear();
        m_history.clear();
        if (m_card)
            m_card->close();
        m_shownText.clear();
    }

    // Read when a card is put up, so a change applies from the next card on and leaves the running
    // timer alone.
    std::chrono::milliseconds duration = std::chrono::seconds(4);

private:
    void finishShown()
    {
        if (m_card)
            m_card->close();
        // Closing deletes the card only once control is back in the event loop, so m_card may
        // still be set here; the emptied text is what makes shown() report nothing.
        m_shownText.clear();
        showNext();
    }

    void showNext()
    {
        // Entries are taken off before they are checked, so the loop ends at the first card shown
        // or at an empty queue.
        while (!m_pending.isEmpty()) {
            const Pending next = m_pending.takeFirst();
            // A notice for a window that has closed meanwhile has nobody to tell.
            if (!next.window || !next.window->isVisible())
                continue;
            auto *card = new ToastCard(next.message, next.window);
            card->placeOver(next.window);
            card->show();
            card->raise();
            announce(card, next.message);
            m_card = card;
            m_shownText = next.message;
            m_timer.start(duration);
            return;
        }
    }

    QList<Pending> m_pending;
    QStringList m_history;
    QPointer<QWidget> m_card;
    QString m_shownText;
    QTimer m_timer;
};

// Climbs until a window has no parent, so a notice from a dialog opened over another dialog lands
// on the window beneath both. `screen` must not be null; toast() checks that first.
QWidget *mainWindowOf(QWidget *screen)
{
    QWidget *window = screen->window();
    // A dialog's window has the window it was opened over as parent.
    while (window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

} // namespace

void toast(QWidget *screen, QString message)
{
    ToastQueue *queue = ToastQueue::instance();
    if (!screen || !queue)
        return;
    queue->add(message, mainWindowOf(screen));
}

namespace toasts {

QString shown()
{
    ToastQueue *queue = ToastQueue::instance();
    return queue ? queue->shown() : QString();
}

QStringList queued()
{
    ToastQueue *queue = ToastQueue::instance();
    return queue ? queue->queued() : QStringList();
}

QStringList history()
{
    ToastQueue *queue = ToastQueue::instance();
    return queue ? queue->history() : QStringList();
}

void clear()
{
    if (ToastQueue *queue = ToastQueue::instance())
        queue->clear();
}

void setDuration(std::chrono::milliseconds duration)
{
    if (ToastQueue *queue = ToastQueue::instance())
        queue->duration = duration;
}

std::chrono::milliseconds duration()
{
    ToastQueue *queue = ToastQueue::instance();
    return queue ? queue->duration : std::chrono::seconds(4);
}

QWidget *shownWidget()
{
    ToastQueue *queue = ToastQueue::instance();
    return queue ? queue->shownWidget() : nullptr;
}

} // namespace toasts
