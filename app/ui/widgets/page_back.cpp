/*
 * Styles a button the caller supplies, in place; its clicks and its ownership stay with the
 * caller.
 */
#include "ui/widgets/page_back.h"

#include "ui/widgets/fonts.h"
#include <QCoreApplication>

#include <QToolButton>

void stylePageBackButton(QToolButton *button)
{
    button->setText(Icon::glyph(0xe5c4)); // arrow_back
    button->setFont(iconFont(24));
    button->setToolTip(QCoreApplication::translate("Widgets", "Back"));
    button->setAccessibleName(QCoreApplication::translate("Widgets", "Back"));
    button->setCursor(Qt::PointingHandCursor);
    // The style sheet's 20px radius is half this side, which makes the button round; change the
    // two together.
    button->setFixedSize(40, 40);
    // The transparent border already takes its pixel, so focus only recolours it.
    button->setStyleSheet(QStringLiteral(
        "QToolButton { outline: none; color: #E6EAF2; background: transparent; border: 1px solid transparent; border-radius: 20px; }"
        "QToolButton:hover { background: rgba(230, 234, 242, 20); }"
        "QToolButton:focus { border-color: #22D3EE; }"));
}
