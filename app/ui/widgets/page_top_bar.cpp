#include "ui/widgets/page_top_bar.h"

#include "ui/widgets/fonts.h"
#include "ui/widgets/page_back.h"
#include "ui/widgets/palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The page body's margin: the actions line up with the panels' right edge.
constexpr int pageMargin = 24;
// Between the title and the controls after it.
constexpr int afterTitleGap = 16;

// A bar that gives up its title in a window too narrow for it and everything else (the
// controls' texts are longer in some languages): the back button still says where it
// leads, and the page fits the width the dashboard fits.
class TopBar : public QWidget
{
public:
    void setHeading(QLabel *heading, int gap)
    {
        m_heading = heading;
        m_gap = gap;
    }

    QSize minimumSizeHint() const override
    {
        QSize size = QWidget::minimumSizeHint();
        if (m_heading && m_heading->isVisibleTo(this))
            size.rwidth() -= headingRoom();
        return size;
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (!m_heading || !layout())
            return;
        const bool shown = m_heading->isVisibleTo(this);
        const int full = layout()->minimumSize().width() + (shown ? 0 : headingRoom());
        if ((width() >= full) != shown)
            m_heading->setVisible(!shown);
    }

private:
    int headingRoom() const { return m_heading->minimumSizeHint().width() + m_gap; }

    QLabel *m_heading = nullptr;
    int m_gap = 0;
};

} // namespace

QVBoxLayout *beginFullPage(QWidget *page, const QString &objectName)
{
    page->setObjectName(objectName);
    // Makes the page fill itself with its palette's Window colour, which is set just below.
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, C::background);
    page->setPalette(pal);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    return outer;
}

QWidget *addPageTopBar(QVBoxLayout *page, QToolButton *back, const QString &title,
                       const QList<QWidget *> &afterTitle, const QList<QWidget *> &actions)
{
    auto *bar = new TopBar;
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 10, pageMargin, 10);
    layout->setSpacing(8);
    stylePageBackButton(back);
    layout->addWidget(back);
    auto *heading = new QLabel(title);
    heading->setFont(uiFont(20, QFont::DemiBold));
    C::setTextColor(heading, C::textColor);
    layout->addWidget(heading);
    if (!afterTitle.isEmpty())
        layout->addSpacing(afterTitleGap);
    bar->setHeading(heading, layout->spacing() + (afterTitle.isEmpty() ? 0 : afterTitleGap + layout->spacing()));
    for (QWidget *widget : afterTitle)
        layout->addWidget(widget);
    layout->addStretch(1);
    for (QWidget *widget : actions)
        layout->addWidget(widget);
    page->addWidget(bar);

    auto *rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #1E2738;"));
    page->addWidget(rule);
    return bar;
}
