#include "ui/widgets/panel.h"

#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/pill.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

Panel::Panel(QWidget *parent)
    : Panel(QString(), nullptr, nullptr, parent)
{
}

Panel::Panel(const QString &title, QWidget *content, QWidget *trailing, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_card(C::panelFill, C::outline, radius)
{
    m_layout->setContentsMargins(insets, insets, insets, insets);
    m_layout->setSpacing(0);

    m_heading = new QWidget(this);
    m_headingLayout = new QHBoxLayout(m_heading);
    m_headingLayout->setContentsMargins(0, 0, 0, headingGap);
    m_headingLayout->setSpacing(8);
    m_titleLabel = new QLabel(m_heading);
    m_titleLabel->setFont(headingFont(11));
    C::setTextColor(m_titleLabel, C::muted);
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_titleLabel->setMinimumWidth(40);
    // One heading line in every panel, as tall as a chip and at the top of the row: a
    // taller element at the end of one heading must not push its title down and out of
    // line with the panel beside it.
    m_titleLabel->setFixedHeight(Pill::standardHeight());
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_headingLayout->addWidget(m_titleLabel, 1, Qt::AlignTop);
    m_titleLabel->installEventFilter(this);
    m_layout->addWidget(m_heading);

    m_title = title;
    if (trailing)
        setTrailing(trailing);
    if (content)
        setContent(content);
    rebuildHeading();
}

void Panel::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    rebuildHeading();
}

void Panel::setTrailing(QWidget *trailing)
{
    if (trailing == m_trailing)
        return;
    if (m_trailing)
        m_trailing->deleteLater();
    m_trailing = trailing;
    if (trailing)
        m_headingLayout->addWidget(trailing, 0, Qt::AlignTop);
    rebuildHeading();
}

void Panel::setContent(QWidget *content)
{
    if (content == m_content)
        return;
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (content)
        m_layout->addWidget(content);
}

QLabel *Panel::titleLabel() const
{
    return m_title.isEmpty() ? nullptr : m_titleLabel;
}

void Panel::rebuildHeading()
{
    // The trailing element belongs to the heading row: without a title there is none.
    const bool hasTitle = !m_title.isEmpty();
    fitTitle();
    m_titleLabel->setAccessibleName(m_title);
    m_heading->setVisible(hasTitle);
    setAccessibleName(m_title);
}

void Panel::fitTitle()
{
    // A narrow panel shows as much of its title as fits, ending in an ellipsis, rather
    // than a title cut off mid-letter.
    const QString full = m_title.toUpper();
    const int room = m_titleLabel->width();
    m_titleLabel->setText(room > 0 ? m_titleLabel->fontMetrics().elidedText(full, Qt::ElideRight, room) : full);
}

bool Panel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_titleLabel && event->type() == QEvent::Resize)
        fitTitle();
    return QWidget::eventFilter(watched, event);
}

void Panel::resizeEvent(QResizeEvent *event)
{
    m_card.invalidate();
    QWidget::resizeEvent(event);
}

void Panel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    m_card.draw(painter, size(), devicePixelRatioF(), event->rect());
}
