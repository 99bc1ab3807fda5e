#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// A column of text lines, one wrapping label per line, drawn as one block of lines
// would be. Each row takes the keyboard in turn (Tab), is read out by its text as it
// gets it, and can be selected by mouse and keyboard. A long list is built a few rows
// per turn of the event loop: laying out a month of lines at once held the window for
// tens of milliseconds. built() says when every row shows its line.
class TextRows : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowsPerTurn = 3;
    static constexpr int rowsRemovedPerTurn = 40;

    explicit TextRows(const QFont &font, QWidget *parent = nullptr);

    // Shows `lines` (at least one row stays, empty when there is none) in `color`.
    void setLines(const QStringList &lines, const QColor &color);
    // Every line set, including those whose rows are still being built.
    QStringList lines() const { return m_lines; }
    // The rows as built so far, top to bottom.
    QList<QLabel *> rows() const { return m_rows; }
    bool isBuilding() const { return m_building; }

Q_SIGNALS:
    void built();

private:
    void buildSome(quint64 generation);
    QLabel *makeRow();

    QFont m_font;
    QVBoxLayout *m_layout;
    QList<QLabel *> m_rows;
    QStringList m_lines;
    QColor m_color;
    int m_next = 0;
    bool m_building = false;
    quint64 m_generation = 0;
};
