#include "ui/widgets/text_list.h"

#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// Room below a row's text for the line that shows it has the keyboard. None on the
// sides, so the text stays in line with the rest of the panel.
constexpr int rowPadding = 2;
constexpr int markWidth = 2;

class RowAccessible final : public QAccessibleWidget
{
public:
    explicit RowAccessible(QWidget *row)
        : QAccessibleWidget(row, QAccessible::ListItem)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *textListFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TextListRow"))
        return new RowAccessible(static_cast<QWidget *>(object));
    if (className == QLatin1String("TextList"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::List);
    return nullptr;
}

void installTextListFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(textListFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
} // namespace

TextListRow::TextListRow(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFont(uiFont(13));
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // After the flags, which pick a focus policy of their own.
    setFocusPolicy(Qt::StrongFocus);
    setContentsMargins(0, rowPadding, 0, rowPadding + markWidth);
}

void TextListRow::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto *list = qobject_cast<TextList *>(parentWidget())) {
            const QList<TextListRow *> rows = list->rows();
            const qsizetype at = rows.indexOf(this) + (key == Qt::Key_Down ? 1 : -1);
            if (at >= 0 && at < rows.size()) {
                rows[at]->setFocus(key == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                event->accept();
                return;
            }
        }
    }
    QLabel::keyPressEvent(event);
}

void TextListRow::paintEvent(QPaintEvent *event)
{
    // A tint behind the text and the accent underneath, as a list marks its current row.
    if (hasFocus()) {
        QPainter p(this);
        p.fillRect(rect(), C::withAlpha(C::accent, 0.10));
        p.fillRect(QRect(0, height() - markWidth, width(), markWidth), C::accent);
    }
    QLabel::paintEvent(event);
}

TextList::TextList(const QString &objectName, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    installTextListFactory();
    setObjectName(objectName);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The first row exists from the start, so it takes its place in the page's Tab
    // order as the list does; later rows are put right behind it.
    m_rows.append(new TextListRow(this));
    m_layout->addWidget(m_rows.first());
}

void TextList::setLines(const QStringList &lines, const QString &whenEmpty)
{
    const QStringList shown = lines.isEmpty() ? QStringList{whenEmpty} : lines;
    while (m_rows.size() < shown.size()) {
        auto *row = new TextListRow(this);
        QWidget::setTabOrder(m_rows.last(), row);
        m_layout->addWidget(row);
        m_rows.append(row);
    }
    while (m_rows.size() > shown.size()) {
        TextListRow *gone = m_rows.takeLast();
        // The keyboard stays in the list when its row goes.
        if (gone->hasFocus())
            m_rows.last()->setFocus(Qt::OtherFocusReason);
        delete gone;
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        m_rows[i]->setText(shown[i]);
        C::setTextColor(m_rows[i], lines.isEmpty() ? C::muted : C::textColor);
    }
}

QString TextList::text() const
{
    QStringList texts;
    for (const TextListRow *row : m_rows)
        texts << row->text();
    return texts.join(QLatin1Char('\n'));
}

QList<TextListRow *> TextList::rows() const
{
    return m_rows;
}
