/*
 * Gives dialog buttons one of two looks by setting font, cursor and a style sheet on the button
 * passed in, replacing any sheet it had.
 */
#include "ui/dialogs/button_styles.h"

#include "ui/widgets/fonts.h"

#include <QPushButton>

void styleTextButton(QPushButton *button)
{
    button->setFont(uiFont(14, QFont::DemiBold));
    button->setCursor(Qt::PointingHandCursor);
    // The transparent border reserves the pixel that the focus border later colours, so gaining
    // focus does not shift the text.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { outline: none; color: #22D3EE; background: transparent; border: 1px solid transparent;"
        " border-radius: 10px; padding: 8px 14px; }"
        "QPushButton:hover { background: rgba(34, 211, 238, 28); }"
        "QPushButton:focus { border-color: #22D3EE; }"
        "QPushButton:disabled { color: #4B5568; }"));
}

void styleFilledButton(QPushButton *button)
{
    button->setFont(uiFont(14, QFont::DemiBold));
    button->setCursor(Qt::PointingHandCursor);
    // The focus border is light here because the accent colour would vanish against the fill.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { outline: none; color: #000000; background: #22D3EE; border: 1px solid #22D3EE;"
        " border-radius: 10px; padding: 8px 18px; }"
        "QPushButton:hover { background: #5EE0F3; }"
        "QPushButton:focus { border-color: #E6EAF2; }"
        "QPushButton:disabled { color: #3A4254; background: #1E2738; border-color: #1E2738; }"));
}
