#pragma once

#include <QList>
#include <QString>

class QToolButton;
class QVBoxLayout;
class QWidget;

// Gives a full-window page (settings, history) its name and background and returns its
// outer layout, edge to edge, for the top bar and the body.
QVBoxLayout *beginFullPage(QWidget *page, const QString &objectName);

// The bar across the top of a full-window page (settings, history) and the one-pixel
// rule beneath it, added to the page's outer layout: `back` in the page's back-button
// look, the title in 20 px demi-bold, `afterTitle` 16 px after the title, then `actions`
// at the right end. In a window too narrow for all of it the title gives way. Returns the
// bar, which owns the widgets it was given.
QWidget *addPageTopBar(QVBoxLayout *page, QToolButton *back, const QString &title,
                       const QList<QWidget *> &afterTitle, const QList<QWidget *> &actions);
