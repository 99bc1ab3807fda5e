/*
 * Handles keys and focus for pages and dialogs: pressing buttons, listing and ordering tab stops,
 * and scrolling. The two listing functions share one walk round Qt's focus chain and differ only
 * in the filter they pass. Arrow keys reach the same scrolling function from a page's own key
 * handler or, for plain buttons, through an application-wide event filter that acts before the
 * button does.
 */
#include "ui/widgets/keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// A widget with a focus proxy is left out because the focus goes to the proxy, which the walk
// meets on its own.
bool takesTab(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
}

// The walk starts after `root` and ends on coming back to it, so `root` itself is not in the list.
template <typename Keep>
QList<QWidget *> chainUnder(QWidget *root, Keep keep)
{
    QList<QWidget *> found;
    // The chain is a ring through the whole window; a bound keeps a broken ring from
    // turning this into an endless walk.
    int guard = 100000;
    for (QWidget *w = root->nextInFocusChain(); w && w != root && guard > 0; w = w->nextInFocusChain(), --guard) {
        if (root->isAncestorOf(w) && takesTab(w) && keep(w))
            found.append(w);
    }
    return found;
}

} // namespace

bool pressFocusedButton(QWidget *scope, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // The keypad's Enter carries KeypadModifier, so that one modifier must not count as a
    // combination.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    if (!button || !button->isEnabled() || !scope->isAncestorOf(button))
        return false;
    // The click is delivered later from the event loop, so the button's action has not yet run
    // when this returns true.
    button->animateClick();
    event->accept();
    return true;
}

QList<QWidget *> tabStops(QWidget *root)
{
    QWidget *window = root->window();
    // Visibility is judged relative to the window, so the list is also right before the window
    // itself is shown.
    return chainUnder(root, [window](const QWidget *w) { return w->isEnabled() && w->isVisibleTo(window); });
}

QList<QWidget *> focusableUnder(QWidget *root)
{
    return chainUnder(root, [](const QWidget *) { return true; });
}

void chainFocus(const QList<QWidget *> &order)
{
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

bool scrollByKey(QScrollArea *area, QKeyEvent *event)
{
    QScrollBar *bar = area->verticalScrollBar();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ControlModifier)
        return false;
    QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
    switch (event->key()) {
    case Qt::Key_PageDown:
        action = QAbstractSlider::SliderPageStepAdd;
        break;
    case Qt::Key_PageUp:
        action = QAbstractSlider::SliderPageStepSub;
        break;
    case Qt::Key_Down:
        action = QAbstractSlider::SliderSingleStepAdd;
        break;
    case Qt::Key_Up:
        action = QAbstractSlider::SliderSingleStepSub;
        break;
    case Qt::Key_End:
        action = QAbstractSlider::SliderToMaximum;
        break;
    case Qt::Key_Home:
        action = QAbstractSlider::SliderToMinimum;
        break;
    default:
        return false;
    }
    // The bar keeps the move within its range; a key pressed at the very end still counts as
    // handled.
    bar->triggerAction(action);
    return true;
}

namespace {
// A plain button takes the arrow keys to move the focus to the next control; on a page
// that scrolls they scroll it instead, as they do from anywhere else on the page.
class ArrowsScroll final : public QObject
{
public:
    explicit ArrowsScroll(QScrollArea *area)
        : QObject(area)
        , m_area(area)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        QWidget *page = m_area->parentWidget();
        // Buttons in a group or an exclusive set keep the arrows, which move between the set's
        // members. The test uses the area's parent, so buttons beside the scroll area on the same
        // page scroll it too.
        if (!button || button->group() || button->autoExclusive() || !page || !page->isAncestorOf(button))
            return false;
        return scrollByKey(m_area, key);
    }

private:
    QScrollArea *m_area;
};
} // namespace

void keepFocusInView(QScrollArea *area)
{
    // Both the filter and the connection are bound to `area` and end with it.
    qApp->installEventFilter(new ArrowsScroll(area));
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget *, QWidget *now) {
        if (now && area->widget() && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now, 16, 16);
    });
}
