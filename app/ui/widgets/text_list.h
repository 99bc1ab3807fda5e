#pragma once

#include <QLabel>
#include <QList>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;

// One line of a TextList: a row that takes the keyboard, read out by its text.
class TextListRow : public QLabel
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
class TextList : public QWidget
{
    Q_OBJECT
public:
    explicit TextList(const QString &objectName, QWidget *parent = nullptr);

    void setLines(const QStringList &lines, const QString &whenEmpty = QString());
    // The lines, or the sentence shown instead, one a line.
    QString text() const;
    // The rows shown now, top to bottom.
    QList<TextListRow *> rows() const;

private:
    QVBoxLayout *m_layout;
    QList<TextListRow *> m_rows;
};
