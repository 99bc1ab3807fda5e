#include "ui/widgets/text_rows.h"

#include "ui/widgets/palette.h"
#include "ui/widgets/wrap_label.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TextRows::TextRows(const QFont &font, QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The first row is made here, so it takes its place in the keyboard's order with
    // the widgets made around it; the others follow it.
    m_rows.append(makeRow());
}

QLabel *TextRows::makeRow()
{
    auto *row = new WrapLabel(this);
    row->setTextFormat(Qt::PlainText);
    row->setWordWrap(true);
    row->setFont(m_font);
    // In this order: the label picks a focus policy of its own for the flags.
    row->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    row->setFocusPolicy(Qt::StrongFocus);
    C::setTextColor(row, m_color.isValid() ? m_color : C::textColor);
    m_layout->addWidget(row);
    if (!m_rows.isEmpty())
        QWidget::setTabOrder(m_rows.last(), row);
    return row;
}

void TextRows::setLines(const QStringList &lines, const QColor &color)
{
    m_lines = lines;
    m_color = color;
    m_next = 0;
    m_building = true;
    // Not in the turn that sets the lines: that one lays out and paints the texts set
    // beside them.
    const quint64 generation = ++m_generation;
    QTimer::singleShot(0, this, [this, generation] { buildSome(generation); });
}

void TextRows::buildSome(quint64 generation)
{
    if (generation != m_generation)
        return;
    const int wanted = std::max<int>(1, int(m_lines.size()));
    if (m_next < wanted) {
        const int end = std::min(wanted, m_next + rowsPerTurn);
        for (; m_next < end; ++m_next) {
            if (m_next == m_rows.size())
                m_rows.append(makeRow());
            QLabel *row = m_rows.at(m_next);
            const QString text = m_lines.value(m_next);
            if (row->text() != text)
                row->setText(text);
            if (row->palette().color(QPalette::WindowText) != m_color)
                C::setTextColor(row, m_color);
            row->setAccessibleName(text);
        }
        QTimer::singleShot(0, this, [this, generation] { buildSome(generation); });
        return;
    }
    // Rows left over from a longer list go in turns of their own too.
    if (m_rows.size() > wanted) {
        for (int i = 0; i < rowsRemovedPerTurn && m_rows.size() > wanted; ++i)
            delete m_rows.takeLast();
        QTimer::singleShot(0, this, [this, generation] { buildSome(generation); });
        return;
    }
    m_building = false;
    Q_EMIT built();
}
