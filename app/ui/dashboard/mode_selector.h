#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

// One segment of a segmented selector: an icon and a text, drawn filled in the accent
// tint while it is the chosen one.
class SegmentButton : public QAbstractButton
{
    Q_OBJECT
public:
    SegmentButton(const QString &icon, const QString &label, QWidget *parent = nullptr);

    QString icon() const { return m_icon; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
};

// A two-segment single-choice selector in a capsule: the first segment stands for true,
// the second for false. Exactly one segment is chosen at any time. Choosing the other
// segment with the mouse or the keyboard (Space on the focused segment, or the arrow
// keys) emits `chosen` with its value; the shown choice then follows `setValue`, so the
// selector always shows what its owner holds. Tab stops once, at the chosen segment.
class ModeSelector : public QWidget
{
    Q_OBJECT
public:
    ModeSelector(SegmentButton *whenTrue, SegmentButton *whenFalse, QWidget *parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);

    SegmentButton *segment(bool value) const { return value ? m_true : m_false; }

Q_SIGNALS:
    void chosen(bool value);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(bool value);

    SegmentButton *m_true;
    SegmentButton *m_false;
    bool m_value = true;
};
