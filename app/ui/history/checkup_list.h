#pragma once

#include "core/models/checkup_record.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The checkups of a range as the History page and the report name them.

// How many findings had each status, worst first, statuses none had left out:
// "1 problem, 2 worth a look, 4 fine, 1 could not check".
QString checkupCountsText(const QList<CheckupFindingRecord> &findings);
// One finding in a line: "Link, fine: <finding> <advice>".
QString checkupFindingText(const CheckupFindingRecord &finding);

// The History page's list of checkups: the latest few of the range, newest first, each
// with its time, how its checks came out and its summary, and a button that shows its
// findings below it (and hides them again). Each entry and its findings take the
// keyboard in turn, as the page's other lists do; a line says how many earlier ones
// only the report lists, and a muted text what will appear while there is none.
class CheckupList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int shownCheckups = 5;

    explicit CheckupList(QWidget *parent = nullptr);

    // The range's checkups, oldest first, as the store gives them; `span` names the range
    // ("24 h").
    void setCheckups(const QList<CheckupRecord> &checkups, const QString &span);

    // Per checkup shown, newest first: its text, the button that shows its findings, and
    // the findings.
    struct Entry
    {
        QLabel *text = nullptr;
        QPushButton *toggle = nullptr;
        QLabel *findings = nullptr;
    };
    const QList<Entry> &entries() const { return m_entries; }
    // The text while the range has no checkup, and the line about earlier ones.
    QLabel *emptyLabel() const { return m_empty; }
    QLabel *moreLabel() const { return m_more; }

private:
    Entry addEntry(const CheckupRecord &checkup);

    QVBoxLayout *m_rows;
    QLabel *m_empty;
    QLabel *m_more;
    QList<Entry> m_entries;
};
