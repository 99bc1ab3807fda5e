#pragma once

#include "ui/widgets/wrap_label.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;

// One line of a TextList: a row that takes the keyboard, read out by its text.
class TextListRow : public WrapLabel
{
    Q_OBJECT
public:
    explicit TextListRow(QWidget *parent = nullptr);

protected:
    // Up and Down go to the row above or below; at either end they are left to the
    // page (which scrolls with them).
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// The lines of a list on a page that scrolls as a whole: each line a row of its own that
// Tab stops at and the arrows move between, named for a screen reader by its text, in
// a list named by the owner. Without lines it shows one sentence in the muted colour
// instead, a row of its own too, so the place is still reached and read.
// A long list is built a few rows per turn of the event loop, after the turn that set it:
// laying out a month of lines at once held the window for tens of milliseconds. built()
// says when every row shows its line; a short list is shown at once.
class TextList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowsAtOnce = 8;
    static constexpr int rowsPerTurn = 3;
    static constexpr int rowsRemovedPerTurn = 40;

    explicit TextList(const QString &objectName, QWidget *parent = nullptr);

    void setLines(const QStringList &lines, const QString &whenEmpty = QString());
    // The lines, or the sentence shown instead, one a line (also those still being built).
    QString text() const;
    // The rows shown now, top to bottom.
    QList<TextListRow *> rows() const;
    bool isBuilding() const { return m_building; }

Q_SIGNALS:
    void built();

private:
    // Shows up to `count` more lines and removes up to `removals` rows left over; true
    // when the rows are done.
    bool buildSome(int count, int removals);
    void buildInTurns(quint64 generation);

    QVBoxLayout *m_layout;
    QList<TextListRow *> m_rows;
    QStringList m_shown;
    bool m_muted = false;
    int m_next = 0;
    bool m_building = false;
    quint64 m_generation = 0;
};
