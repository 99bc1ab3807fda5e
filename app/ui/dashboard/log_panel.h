#pragma once

#include "services/app_services.h"
#include "ui/widgets/panel.h"

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QStyledItemDelegate>

class QListView;
class QPushButton;

// The entry's local time as hh:mm:ss with leading zeros (09:05:07).
QString logTimeText(const QDateTime &time);
// The level's dot colour: good green, warn amber, error red, info muted.
QColor levelColor(LogLevel level);

// The activity log as list rows, read from the log on every request: it holds no copy
// of the entries. Display text is "{time} {level}: {message}" for screen readers.
class LogListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { TimeRole = Qt::UserRole + 1, LevelRole, MessageRole };

    explicit LogListModel(AppLog *log, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The log changed: every row may differ.
    void reload();

private:
    AppLog *m_log;
};

// Draws one log row: time, level dot, wrapped message.
class LogRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit LogRowDelegate(QListView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Height of a row showing `message` in a list `width` pixels wide.
    static int rowHeight(const QString &message, int width);

private:
    QListView *m_view;
    // Heights already measured at the current width, by message. The list lays out all
    // its rows again on every change of the log, and wrapping each message anew would
    // cost milliseconds; most messages recur. Bounded: cleared when it grows past
    // twice the log's size.
    mutable QHash<QString, int> m_heights;
    mutable int m_heightsWidth = -1;
};

// The activity log: a 300-pixel scrolling list, newest first, and "Clear".
class LogPanel : public Panel
{
    Q_OBJECT
public:
    static constexpr int listHeight = 300;

    explicit LogPanel(AppServices services, QWidget *parent = nullptr);
    void refresh();

    QListView *list() const { return m_list; }
    QPushButton *clearButton() const { return m_clear; }

private:
    AppServices m_services;
    LogListModel *m_model;
    QListView *m_list;
    QPushButton *m_clear;
};
