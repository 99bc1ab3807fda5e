/*
 * Lays items out from left to right and starts a new row when the next one does not fit. Measuring
 * and placing share arrange(), so the height reported for a width matches the rows later set at
 * that width. The layout owns its items until takeAt() hands them out.
 */
#include "ui/widgets/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(int horizontalSpacing, int verticalSpacing, QWidget *parent)
    : QLayout(parent)
    , m_hSpacing(horizontalSpacing)
    , m_vSpacing(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    // value() yields null for an index out of range, so a caller can step through the items until
    // it gets null.
    return m_items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const
{
    // The zero height is harmless: arrange() reads only the position and width of the area.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    // Only the largest single item counts, since the rest can wrap onto further rows.
    for (QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        if (width > 0)
            width += m_hSpacing;
        width += item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    return {width, height};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // Rows first, so each row can be centred on its own tallest item.
    QList<QList<QLayoutItem *>> rows(1);
    int x = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const int w = qMin(item->sizeHint().width(), area.width());
        // With width 100 and spacing 10, items of 40 and 50 fill a row exactly (40 + 10 + 50); a
        // following 30 wraps. Testing x > 0 keeps a row's first item from wrapping.
        if (x > 0 && x + m_hSpacing + w > area.width()) {
            rows.append(QList<QLayoutItem *>());
            x = 0;
        }
        x += (x > 0 ? m_hSpacing : 0) + w;
        rows.last().append(item);
    }
    int y = area.y();
    bool first = true;
    for (const auto &row : rows) {
        // The initial row stays empty when no item is visible, leaving just the margins as the
        // height.
        if (row.isEmpty())
            continue;
        if (!first)
            y += m_vSpacing;
        first = false;
        int rowHeight = 0;
        for (QLayoutItem *item : row)
            rowHeight = qMax(rowHeight, item->sizeHint().height());
        if (apply) {
            int cx = area.x();
            for (QLayoutItem *item : row) {
                const QSize hint = item->sizeHint();
                const int w = qMin(hint.width(), area.width());
                // In a row 30 high, an item 20 high starts 5 below the row's top.
                item->setGeometry(QRect(cx, y + (rowHeight - hint.height()) / 2, w, hint.height()));
                cx += w + m_hSpacing;
            }
        }
        y += rowHeight;
    }
    const QMargins m = contentsMargins();
    return y - area.y() + m.top() + m.bottom();
}
