/*
 * Builds the frame of a full-window page. beginFullPage comes first and returns the vertical
 * layout that addPageTopBar appends the bar and its rule to; a body added to that layout
 * afterwards lands below them.
 */
#include "ui/widgets/page_top_bar.h"

#include "ui/widgets/fonts.h"
#include "ui/widgets/page_back.h"
#include "ui/widgets/palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The page body's margin: the actions line up with the panels' right edge.
constexpr int pageMargin = 24;

} // namespace

QVBoxLayout *beginFullPage(QWidget *page, const QString &objectName)
{
    page->setObjectName(objectName);
    // Makes the page fill itself with its palette's Window colour, which is set just below.
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, C::background);
    page->setPalette(pal);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    return outer;
}

QWidget *addPageTopBar(QVBoxLayout *page, QToolButton *back, const QString &title,
                       const QList<QWidget *> &afterTitle, const QList<QWidget *> &actions)
{
    // Created without a parent: adding it to the page's layout gives it one, as adding the widgets
    // to the bar's layout does for them.
    auto *bar = new QWidget;
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 10, pageMargin, 10);
    layout->setSpacing(8);
    stylePageBackButton(back);
    layout->addWidget(back);
    auto *heading = new QLabel(title);
    heading->setFont(uiFont(20, QFont::DemiBold));
    C::setTextColor(heading, C::textColor);
    layout->addWidget(heading);
    if (!afterTitle.isEmpty())
        layout->addSpacing(16);
    for (QWidget *widget : afterTitle)
        layout->addWidget(widget);
    // The stretch takes all spare width, which pushes the actions to the right end.
    layout->addStretch(1);
    for (QWidget *widget : actions)
        layout->addWidget(widget);
    page->addWidget(bar);

    auto *rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #1E2738;"));
    page->addWidget(rule);
    return bar;
}
