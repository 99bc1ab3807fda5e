/*
 * Walks Qt's focus chain to list the widgets under a root that Tab can reach, links widgets into a
 * given Tab order, and lets Return or Enter click a focused button.
 */
#include "ui/widgets/keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace {

bool takesTab(const QWidget *w)
{
    // A widget with a focus proxy is left out because its focus goes to the proxy.
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
}

template <typename Keep>
QList<QWidget *> chainUnder(QWidget *root, Keep keep)
{
    QList<QWidget *> found;
    // The chain is a ring through the whole window; a bound keeps a broken ring from
    // turning this into an endless walk.
    int guard = 100000;
    // The walk starts after `root` and stops on coming back to it, so `root` itself is not listed.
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
    // The keypad's Enter carries KeypadModifier, so that one is tolerated; Ctrl+Return and the
    // like are refused.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    if (!button || !button->isEnabled() || !scope->isAncestorOf(button))
        return false;
    button->animateClick();
    event->accept();
    return true;
}

QList<QWidget *> tabStops(QWidget *root)
{
    QWidget *window = root->window();
    // Visibility is asked relative to the window, so the list is also right before the window is
    // shown.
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
