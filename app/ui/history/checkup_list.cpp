/*
 * Puts the checkups of a range into words and into a list of widgets. The status counts drive both
 * the count text and the coloured mark, through one order from worst to best. setCheckups() throws
 * the old entries away and has addEntry() build a box for each checkup it shows; the box owns the
 * entry's two labels and its button. What the labels show is markup, so text from a record is
 * escaped on its way in, while the accessible names carry the same words plain.
 */
#include "ui/history/checkup_list.h"

#include "net/checkup/checkup_keeping.h"
#include "ui/dialogs/button_styles.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/palette.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

// The computer's time zone decides the day as well as the hour: 23:30 UTC reads as 00:30 of the
// next day one hour further east.
QString localTime(const QDateTime &at)
{
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Worst first, as the counts are said.
constexpr std::array bySeverity{CheckStatus::problem, CheckStatus::worthALook, CheckStatus::fine,
                                CheckStatus::couldNotCheck};

// Only the problems have a singular of their own: 1 gives "1 problem", 3 gives "3 problems". The
// caller leaves out statuses with a count of zero.
QString countText(CheckStatus status, int n)
{
    switch (status) {
    case CheckStatus::problem:
        return n == 1 ? QCoreApplication::translate("CheckupList", "1 problem") : QCoreApplication::translate("CheckupList", "%1 problems").arg(n);
    case CheckStatus::worthALook:
        return QCoreApplication::translate("CheckupList", "%1 worth a look").arg(n);
    case CheckStatus::fine:
        return QCoreApplication::translate("CheckupList", "%1 fine").arg(n);
    // Without a default label, a compiler that warns about unhandled enum values points here when
    // a status is added.
    case CheckStatus::couldNotCheck:
        break;
    }
    return QCoreApplication::translate("CheckupList", "%1 could not check").arg(n);
}

// The status that colours a checkup's mark: the worst any of its checks had.
CheckStatus worstStatus(const QList<CheckupFindingRecord> &findings)
{
    // The counts are looked up by the status's numeric value, so the statuses must stay within 0
    // to 3.
    const std::array<int, 4> counts = statusCounts(findings);
    // The first status with a count decides: two fine and one worth a look give worthALook.
    for (CheckStatus status : bySeverity)
        if (counts[std::size_t(status)] > 0 && status != CheckStatus::couldNotCheck)
            return status;
    // Reached only with no findings or when no check could be done. One fine among three that
    // could not check still gives fine.
    return CheckStatus::couldNotCheck;
}

// The result is plain text; a caller that puts it into markup has to escape it.
QString sentences(const CheckupFindingRecord &finding)
{
    return finding.advice.isEmpty() ? finding.finding : finding.finding + u' ' + finding.advice;
}

// Returns markup, so the label that shows it must be set to rich text.
QString dot(CheckStatus status)
{
    return QStringLiteral("<span style=\"color:%1\">&#9679;</span>").arg(C::checkStatus(status).name());
}

// The label has no parent yet; the layout it is added to gives it one.
QLabel *listText(const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setFont(uiFont(13));
    C::setTextColor(label, C::textColor);
    // In this order: the label picks a focus policy of its own for the flags.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
    return label;
}

} // namespace

QString checkupCountsText(const QList<CheckupFindingRecord> &findings)
{
    const std::array<int, 4> counts = statusCounts(findings);
    QStringList parts;
    for (CheckStatus status : bySeverity)
        if (const int n = counts[std::size_t(status)]; n > 0)
            parts << countText(status, n);
    // An empty list leaves every count at zero, and so no parts to join.
    return parts.isEmpty() ? QCoreApplication::translate("CheckupList", "no checks") : parts.join(QStringLiteral(", "));
}

QString checkupFindingText(const CheckupFindingRecord &finding)
{
    // The three texts are filled in by one call, so a "%1" inside a finding is kept as it is and
    // not taken for a place to fill. The status is in lower case because it stands in the middle
    // of the line.
    return QStringLiteral("%1, %2: %3")
        .arg(keptCheckTitle(finding.check), checkStatusText(finding.status).toLower(), sentences(finding));
}

CheckupList::CheckupList(QWidget *parent)
    : QWidget(parent)
    , m_rows(new QVBoxLayout)
    , m_empty(new QLabel)
    , m_more(new QLabel)
{
    setObjectName(QStringLiteral("historyCheckups"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(14);
    for (QLabel *label : {m_empty, m_more}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFont(uiFont(13));
        C::setTextColor(label, C::muted);
    }
    m_empty->setObjectName(QStringLiteral("checkupsEmpty"));
    m_more->setObjectName(QStringLiteral("checkupsMore"));
    layout->addWidget(m_empty);
    // m_rows was made without a parent; adding it here hands it to this layout.
    layout->addLayout(m_rows);
    layout->addWidget(m_more);
    m_more->hide();
}

// Labels and buttons taken from entries() before this call no longer exist after it.
void CheckupList::setCheckups(const QList<CheckupRecord> &checkups, const QString &span)
{
    // The text's parent is the entry's box. Deleting the box takes its children along and removes
    // it from m_rows.
    for (const Entry &entry : std::as_const(m_entries))
        delete entry.text->parentWidget();
    m_entries.clear();
    // The newest is last in the list, so the walk goes backwards. With 8 checkups it takes indexes
    // 7 down to 3 and leaves 3 earlier ones for the line below.
    for (qsizetype i = checkups.size() - 1; i >= 0 && m_entries.size() < shownCheckups; --i)
        m_entries.append(addEntry(checkups.at(i)));
    m_empty->setVisible(checkups.isEmpty());
    m_empty->setText(tr("No checkups in the last %1. Run one from Diagnostics and what it found is kept here, "
                        "each check in a sentence.")
                         .arg(span));
    const qsizetype earlier = checkups.size() - m_entries.size();
    m_more->setVisible(earlier > 0);
    m_more->setText(earlier == 1 ? tr("1 earlier checkup of this range is in the report.")
                                 : tr("%1 earlier checkups of this range are in the report.").arg(earlier));
}

CheckupList::Entry CheckupList::addEntry(const CheckupRecord &checkup)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    Entry entry{listText(QStringLiteral("checkupText")), new QPushButton(tr("Show findings")),
                listText(QStringLiteral("checkupFindings"))};

    const QString when = localTime(checkup.at);
    const QString counts = checkupCountsText(checkup.findings);
    entry.text->setTextFormat(Qt::RichText);
    entry.text->setText(QStringLiteral("%1 <b>%2</b> &middot; %3<br>%4")
                            .arg(dot(worstStatus(checkup.findings)), when.toHtmlEscaped(), counts.toHtmlEscaped(),
                                 checkup.summary.toHtmlEscaped()));
    // The mark's colour says nothing when read aloud, so the counts stand in for it here.
    entry.text->setAccessibleName(tr("Checkup of %1: %2. %3").arg(when, counts, checkup.summary));

    // The same findings twice: marked up for the eye, plain for the accessible name.
    QStringList lines;
    QStringList plain;
    for (const CheckupFindingRecord &finding : checkup.findings) {
        lines << QStringLiteral("%1 <b>%2</b> &middot; %3: %4")
                     .arg(dot(finding.status), keptCheckTitle(finding.check).toHtmlEscaped(),
                          checkStatusText(finding.status).toHtmlEscaped(), sentences(finding).toHtmlEscaped());
        plain << checkupFindingText(finding);
    }
    entry.findings->setTextFormat(Qt::RichText);
    entry.findings->setText(lines.join(QStringLiteral("<br>")));
    entry.findings->setAccessibleName(plain.join(QLatin1Char('\n')));
    entry.findings->setContentsMargins(18, 0, 0, 0);
    // Hidden to match the button, which starts unchecked.
    entry.findings->hide();

    QPushButton *toggle = entry.toggle;
    styleTextButton(toggle);
    toggle->setAutoDefault(false);
    toggle->setCheckable(true);
    toggle->setEnabled(!checkup.findings.isEmpty());
    toggle->setAccessibleName(tr("Show the findings of the checkup of %1").arg(when));
    QLabel *findings = entry.findings;
    // The time is captured by value because the record is only borrowed for this call. The button
    // and the findings share a box, so neither pointer outlives the other.
    connect(toggle, &QPushButton::toggled, findings, [toggle, findings, when](bool shown) {
        findings->setVisible(shown);
        toggle->setText(shown ? tr("Hide findings") : tr("Show findings"));
        toggle->setAccessibleName(shown ? tr("Hide the findings of the checkup of %1").arg(when)
                                        : tr("Show the findings of the checkup of %1").arg(when));
    });

    layout->addWidget(entry.text);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(toggle);
    // The stretch takes the spare width, so the button keeps its own size at the left.
    buttonRow->addStretch(1);
    layout->addLayout(buttonRow);
    layout->addWidget(entry.findings);
    // Rows are appended, so the order of the calls is the order on the page.
    m_rows->addWidget(box);
    return entry;
}
