/*
 * Shows the activity log as a scrolling list whose rows are measured and drawn by hand. When the
 * log signals a change, the panel resets the model; the view then asks the model for rows and the
 * delegate for heights and painting. The model reads straight from the log, so a change there must
 * be followed by reload() or the view works with an outdated row count. The Clear button acts on
 * the log, not on the list.
 */
#include "ui/dashboard/log_panel.h"

#include "ui/widgets/fonts.h"
#include <QCoreApplication>
#include "ui/widgets/palette.h"

#include <QFontMetrics>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

namespace {
// rowHeight() and paint() both build on these distances, so a change here keeps the measured and
// the drawn row in step.
constexpr int rowPad = 4;
constexpr int dotSize = 7;
constexpr int dotDrop = 4;
constexpr int timeGap = 10;
constexpr int dotGap = 8;
constexpr int sidePad = 4;

QFont timeFont()
{
    return figureFont(12, QFont::Normal);
}
QFont messageFont()
{
    return uiFont(13);
}
// One sample time stands for all of them, which holds because the figure font has digits of equal
// width. The dots and messages of all rows therefore line up.
int timeWidth()
{
    return QFontMetrics(timeFont()).horizontalAdvance(QStringLiteral("00:00:00"));
}
int messageLeft()
{
    // With a time 50 pixels wide, the message starts at 4 + 50 + 10 + 7 + 8 = 79.
    return sidePad + timeWidth() + timeGap + dotSize + dotGap;
}
} // namespace

QString logTimeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QColor levelColor(LogLevel level)
{
    switch (level) {
    case LogLevel::good:
        return C::green;
    case LogLevel::warn:
        return C::amber;
    case LogLevel::error:
        return C::red;
    case LogLevel::info:
        return C::muted;
    }
    // Reached by a value that matches no case, which is possible because paint() casts the level
    // back from an int.
    return C::muted;
}

LogListModel::LogListModel(AppLog *log, QObject *parent)
    : QAbstractListModel(parent)
    , m_log(log)
{
}

int LogListModel::rowCount(const QModelIndex &parent) const
{
    // Qt asks for the children of a row through a valid parent; a flat list has to answer 0 there.
    return parent.isValid() ? 0 : int(m_log->entries().size());
}

QVariant LogListModel::data(const QModelIndex &index, int role) const
{
    const auto &entries = m_log->entries();
    // The log may already be shorter than the view believes, between a change and the reset that
    // follows it. Such a row gets an empty value.
    if (!index.isValid() || index.row() >= entries.size())
        return {};
    const LogEntry &e = entries[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // A single arg() call fills the three places in one pass, so a "%1" inside a message stays
        // as text.
        return QStringLiteral("%1 %2: %3").arg(logTimeText(e.time), levelName(e.level), e.message);
    case TimeRole:
        return logTimeText(e.time);
    case LevelRole:
        return int(e.level);
    case MessageRole:
        return e.message;
    default:
        return {};
    }
}

void LogListModel::reload()
{
    // The entries have changed by the time this runs, so nothing happens between the two calls. A
    // reset makes the view ask for everything again, and it drops persistent indexes such as the
    // current row.
    beginResetModel();
    endResetModel();
}

LogRowDelegate::LogRowDelegate(QListView *view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
}

int LogRowDelegate::rowHeight(const QString &message, int width)
{
    const QFontMetrics fm(messageFont());
    // The minimum of 40 covers a list too narrow for the columns: at width 60 with the message at
    // 79, the sum would be 60 - 79 - 4 = -23.
    const int textWidth = qMax(40, width - messageLeft() - sidePad);
    const QRect r = fm.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, message);
    // A short or empty message still leaves room for the time beside it. Two lines of 17 pixels
    // give 34 + 8 = 42.
    return qMax(r.height(), QFontMetrics(timeFont()).height()) + 2 * rowPad;
}

QSize LogRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const int width = m_view->viewport()->width();
    // The heights are stored by message alone and so hold for one width only. The initial -1 fits
    // no viewport, so the first call sets the width.
    if (width != m_heightsWidth || m_heights.size() > 2 * AppLog::maxEntries) {
        m_heights.clear();
        m_heightsWidth = width;
    }
    const QString message = index.data(LogListModel::MessageRole).toString();
    auto known = m_heights.constFind(message);
    if (known == m_heights.cend())
        known = m_heights.insert(message, rowHeight(message, width));
    return {width, *known};
}

void LogRowDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    const int top = r.top() + rowPad;
    // The frame appears only on the row with focus and only while the list itself has the
    // keyboard. The half-pixel inset below puts the one-pixel line on pixel centres, which keeps
    // it sharp under antialiasing.
    if (option.state & QStyle::State_HasFocus && m_view->hasFocus()) {
        p->setPen(QPen(C::withAlpha(C::accent, 0.6), 1));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }

    p->setFont(timeFont());
    p->setPen(C::muted);
    const QFontMetrics tm(timeFont());
    // Drawing at a point places the baseline there, so the ascent is added to the top edge.
    p->drawText(QPoint(r.left() + sidePad, top + tm.ascent()), index.data(LogListModel::TimeRole).toString());

    const int dotX = r.left() + sidePad + timeWidth() + timeGap;
    p->setPen(Qt::NoPen);
    p->setBrush(levelColor(LogLevel(index.data(LogListModel::LevelRole).toInt())));
    p->drawEllipse(QRectF(dotX, top + dotDrop, dotSize, dotSize));

    p->setFont(messageFont());
    p->setPen(C::textColor);
    // Uses the margins and padding of rowHeight(), so the text wraps where it was measured; a
    // narrower rectangle could need a line for which the row has no room.
    const QRect text(r.left() + messageLeft(), top, r.width() - messageLeft() - sidePad, r.height() - 2 * rowPad);
    p->drawText(text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                index.data(LogListModel::MessageRole).toString());
    p->restore();
}

LogPanel::LogPanel(AppServices services, QWidget *parent)
    : Panel(parent)
    , m_services(services)
    , m_model(new LogListModel(services.log, this))
    , m_list(new QListView)
    , m_clear(new QPushButton(QCoreApplication::translate("Dashboard", "Clear")))
{
    setTitle(QCoreApplication::translate("Dashboard", "Network activity log"));

    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setFlat(true);
    m_clear->setFont(uiFont(13, QFont::Medium));
    m_clear->setAccessibleName(QCoreApplication::translate("Dashboard", "Clear the activity log"));
    m_clear->setStyleSheet(QStringLiteral(
        "QPushButton { outline: none; color: #22D3EE; border: 1px solid transparent; padding: 2px 8px; border-radius: 8px; background: transparent; }"
        "QPushButton:hover { background: rgba(34, 211, 238, 30); }"
        "QPushButton:focus { border-color: #22D3EE; }"));
    setTrailing(m_clear);
    connect(m_clear, &QPushButton::clicked, this, [this] { m_services.log->clear(); });
    // No first refresh() is needed, since the model reads the log whenever the view asks.
    connect(m_services.log, &AppLog::changed, this, &LogPanel::refresh);

    m_list->setModel(m_model);
    // The view does not take ownership of a delegate, so the list is also passed as its parent.
    m_list->setItemDelegate(new LogRowDelegate(m_list));
    m_list->setFixedHeight(listHeight);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lays the rows out again when the list is resized, which makes sizeHint() measure for the new
    // width.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Wrapped messages give rows of different heights; with uniform sizes the view would use one
    // height for all.
    m_list->setUniformItemSizes(false);
    m_list->setAccessibleName(QCoreApplication::translate("Dashboard", "Network activity log"));
    m_list->setAutoFillBackground(false);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_list->verticalScrollBar()->setStyleSheet(C::scrollBarStyle());
    setContent(m_list);
}

void LogPanel::refresh()
{
    m_model->reload();
}
