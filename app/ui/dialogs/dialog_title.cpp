/*
 * Builds the heading label of a dialog, which wraps and shows its text literally; it has no parent
 * until the caller places it.
 */
#include "ui/dialogs/dialog_title.h"

#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"

#include <QLabel>

QLabel *dialogTitle(const QString &text)
{
    auto *title = new QLabel(text);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFont(uiFont(20, QFont::DemiBold));
    QPalette pal = title->palette();
    pal.setColor(QPalette::WindowText, C::textColor);
    title->setPalette(pal);
    return title;
}
