#pragma once

#include "ui/widgets/card.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The titled card that frames every dashboard panel and the settings page: an optional
// heading row (the title upper-cased, small, letter-spaced, in the muted colour, with
// an optional trailing element at its right end), 14 pixels of space, then the content
// at the full inner width. Panel fill, one-pixel border, corner radius 16, 18 pixels
// inside. Without a title there is no heading row and no space above the content.
// The panel owns the elements it is given; replacing one deletes the old one.
class Panel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int insets = 18;
    static constexpr int headingGap = 14;
    static constexpr int radius = 16;

    explicit Panel(QWidget *parent = nullptr);
    Panel(const QString &title, QWidget *content, QWidget *trailing = nullptr,
          QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QWidget *trailing() const { return m_trailing; }
    void setTrailing(QWidget *trailing);
    QWidget *content() const { return m_content; }
    void setContent(QWidget *content);

    // The heading label, or null while there is no title.
    QLabel *titleLabel() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildHeading();
    void fitTitle();

    QString m_title;
    QPointer<QWidget> m_trailing;
    QPointer<QWidget> m_content;
    QVBoxLayout *m_layout;
    QWidget *m_heading = nullptr;
    QLabel *m_titleLabel = nullptr;
    QHBoxLayout *m_headingLayout = nullptr;
    CardCache m_card;
};
