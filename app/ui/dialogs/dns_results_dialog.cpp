/*
 * Shows measured DNS servers as rows of name, bar, median and switch button, and runs the flows
 * that change or restore DNS. Text, colour and scale helpers turn the results into plain values,
 * and the dialog's constructor lays them out. A click passes through start(), which runs apply()
 * or restore() unawaited; those look for a refusal, ask the user, make the change and report it by
 * toast. While m_busy is set the action buttons are disabled. The dialog can be closed or deleted
 * during any co_await, so the coroutines test a QPointer and the visibility before touching it
 * again.
 */
#include "ui/dialogs/dns_results_dialog.h"

#include "core/tasks/unawaited.h"
#include <QCoreApplication>
#include "net/dns/dns_benchmark.h"
#include "ui/dialogs/button_styles.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/dialog_title.h"
#include "ui/dialogs/modal.h"
#include "ui/dialogs/toast.h"
#include "ui/platform_words.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/formatters.h"
#include "ui/widgets/palette.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Sizes in pixels. The name column prefers labelColumn but may shrink to its texts or grow with
// them; valueColumn is the fixed width of a median label, not a limit on its grid column.
constexpr int labelColumn = 150;
constexpr int valueColumn = 76;
constexpr int barHeight = 8;
constexpr int rowGap = 14;
constexpr int columnGap = 12;
// Up to about seven rows are shown before the list scrolls.
constexpr int maxRowsHeight = 340;

// Changes one role in a copy of the widget's palette, so its other colours stay as they were.
void setInk(QWidget *w, const QColor &color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    w->setPalette(pal);
}

// Plain text format keeps markup characters in labels, servers or reasons literal. The label is
// created without a parent and gets one when a layout of a widget takes it.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setInk(label, color);
    return label;
}

// A row's name and address: the column's full width when there is room, down to the
// width of its own texts in a narrow window (longer button texts in some languages).
class NameColumn : public QWidget
{
public:
    // Raises only the preferred width: texts 90 wide ask for 150, texts 180 wide ask for 180. The
    // minimum hint is left alone, which is what lets the layout squeeze the column.
    QSize sizeHint() const override { return {std::max(labelColumn, QWidget::sizeHint().width()), QWidget::sizeHint().height()}; }
};

// A row's median as a bar on a dark track.
class DnsBar : public QWidget
{
public:
    // Clamps the fraction once, so painting can rely on 0 to 1. The two dynamic properties are
    // copies that can be read from outside; paintEvent uses the members, so setting a property
    // later does not change the bar.
    DnsBar(double fraction, QColor color)
        : m_fraction(std::clamp(fraction, 0.0, 1.0))
        , m_color(color)
    {
        setFixedHeight(barHeight);
        // Still a bar in a narrow window: the names give way first.
        setMinimumWidth(2 * barHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setProperty("fraction", m_fraction);
        setProperty("barColor", m_color);
    }

protected:
    // Draws the track first and the fill over it. A fraction of 0, as for a server without a
    // median, leaves just the empty track.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const qreal r = height() / 2.0;
        p.setBrush(C::border);
        p.drawRoundedRect(QRectF(rect()), r, r);
        if (m_fraction <= 0)
            return;
        p.setBrush(m_color);
        // The fill is at least as wide as it is high, so a tiny share still shows as a round dot:
        // 1% of a 200 pixel bar would be 2 pixels and is drawn as 8.
        p.drawRoundedRect(QRectF(0, 0, qMax(qreal(height()), width() * m_fraction), height()), r, r);
    }

private:
    double m_fraction;
    QColor m_color;
};

} // namespace

// The largest median, but at least 1.0, becomes the full length of a bar. Medians of 12 and 48
// give 48; a lone 0.4 gives 1.0, so a very fast server does not fill its track. Results without a
// median are skipped, and an empty list gives 1.0.
double dnsBarScale(const QList<DnsResult> &results)
{
    double scale = 1.0;
    for (const DnsResult &r : results)
        if (const auto m = r.medianMs(); m && *m > scale)
            scale = *m;
    return scale;
}

// A longer bar means a slower server: 12 ms on a scale of 48 fills 0.25. A missing median gives 0,
// and the test of the scale prevents a division by zero for callers that bring their own.
double dnsBarFraction(const DnsResult &result, double scale)
{
    const auto m = result.medianMs();
    if (!m || scale <= 0)
        return 0.0;
    return std::clamp(*m / scale, 0.0, 1.0);
}

QString dnsMedianText(const DnsResult &result)
{
    const auto m = result.medianMs();
    return m ? fmtMs(m) + QStringLiteral(" ms") : naText();
}

// An empty text means there is no such figure; callers test for that and leave the part out
// instead of showing a placeholder.
QString dnsUncachedText(const DnsResult &result)
{
    return result.uncachedMs ? DnsDialog::tr("%1 ms uncached").arg(fmtMs(result.uncachedMs)) : QString();
}

// Empty when nothing failed, so the row and the spoken text mention failures only where there were
// some.
QString dnsFailuresText(const DnsResult &result)
{
    const int failures = result.failures();
    return failures > 0 ? QCoreApplication::translate("Dialogs", "%1 failed").arg(failures) : QString();
}

// Compares the address as text with each provider's primary, so a secondary address or another
// spelling of the same address finds nothing. The IPv4 table is searched first, and the match is
// returned as a copy.
std::optional<DnsProvider> providerForPrimary(const QString &server)
{
    // A network without IPv4 is measured against the IPv6 addresses, and switched to them.
    for (const QList<DnsProvider> *table : {&dnsProviders(), &dnsProviders6()})
        for (const DnsProvider &p : *table)
            if (p.primary == server)
                return p;
    return std::nullopt;
}

// The text, its colour and the highlighted row come from dnsRecommendation() over the same
// results, so they agree. Keep it that way: a separate threshold here could praise a server that
// the rows do not mark.
QString dnsRecommendationText(const QList<DnsResult> &results)
{
    const std::optional<DnsResult> best = dnsRecommendation(results);
    if (!best)
        return QCoreApplication::translate("Dialogs", "Recommendation: keep your current DNS. No server was meaningfully faster.");
    return QCoreApplication::translate("Dialogs", "Recommendation: %1 (%2 ms) is meaningfully faster than your current DNS.")
        .arg(best->label, fmtMs(best->medianMs()));
}

QColor dnsRecommendationColor(const QList<DnsResult> &results)
{
    return dnsRecommendation(results) ? C::green : C::textColor;
}

QString switchButtonText(const DnsProvider &provider)
{
    return QCoreApplication::translate("Dialogs", "Use %1").arg(provider.name);
}

QString switchButtonTip(const DnsProvider &provider)
{
    return QCoreApplication::translate("Dialogs", "Set DNS to %1 and %2").arg(provider.primary, provider.secondary);
}

// Builds one line per result in the order shown: label, server, median, then the uncached figure
// and the failures where they exist. It carries in words what the rows show by bar length and
// colour.
QString dnsResultsSpoken(const QList<DnsResult> &results)
{
    QStringList lines;
    for (const DnsResult &r : results) {
        QString line = r.label + QStringLiteral(", ") + r.server + QStringLiteral(": ") + dnsMedianText(r);
        if (const QString uncached = dnsUncachedText(r); !uncached.isEmpty())
            line += QStringLiteral(", ") + uncached;
        if (const QString failed = dnsFailuresText(r); !failed.isEmpty())
            line += QStringLiteral(", ") + failed;
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// Builds only the texts; nothing is changed here. An unknown staticDns counts as automatic, and an
// unknown adapter name is replaced by a general phrase.
DnsQuestion applyQuestion(const DnsProvider &provider, const NetworkInfo &info, const std::optional<QString> &note,
                          bool againstKeeping)
{
    const QString adapter = info.name.value_or(QCoreApplication::translate("Dialogs", "active adapter"));
    const QString current = info.staticDns.value_or(false)
        ? QCoreApplication::translate("Dialogs", "manual: %1").arg(info.dnsServers.join(QStringLiteral(", ")))
        : QCoreApplication::translate("Dialogs", "automatic / DHCP");
    DnsQuestion q;
    q.title = QCoreApplication::translate("Dialogs", "Change DNS to %1?").arg(provider.name);
    q.ok = QCoreApplication::translate("Dialogs", "Change DNS");
    // The warning against switching comes first, then the change, the optional note, the
    // permission sentence and the way back. Adapter and addresses go into one arg() call on
    // purpose: chained calls would also replace a place marker such as %2 occurring inside an
    // adapter's name.
    q.message = (againstKeeping ? QCoreApplication::translate("Dialogs", "The test recommends keeping your current DNS: no server was "
                                                 "meaningfully faster.\n\n")
                                : QString())
        + QCoreApplication::translate("Dialogs", "This sets DNS on \"%1\" to %2 and %3.").arg(adapter, provider.primary, provider.secondary)
        + (note ? QLatin1Char(' ') + *note : QString()) + QStringLiteral("\n\n") + adminPermissionSentence()
        + QCoreApplication::translate("Dialogs", " Your current settings (%1) are saved so you can restore them at any time.").arg(current);
    return q;
}

// The note is used only for a restore to manual servers; for a return to automatic DNS it is
// dropped even if a caller passes one.
DnsQuestion restoreQuestion(const DnsBackupView &backup, const std::optional<QString> &note)
{
    // Named by what the restore will really do: a manual backup without servers goes
    // back to automatic DNS, so it is not announced as "manual DNS".
    const QString what = backup.toManual()
        ? QCoreApplication::translate("Dialogs", "manual DNS %1").arg(backup.servers.join(QStringLiteral(", ")))
        : QCoreApplication::translate("Dialogs", "automatic DNS (DHCP)");
    DnsQuestion q;
    q.title = QCoreApplication::translate("Dialogs", "Restore previous DNS?");
    q.ok = QCoreApplication::translate("Dialogs", "Restore");
    q.message = QCoreApplication::translate("Dialogs", "Restore %1. ").arg(what)
        + (note && backup.toManual() ? *note + QLatin1Char(' ') : QString()) + adminPermissionSentence();
    return q;
}

// The recommendation label is initialised from m_results, because the parameter has been moved
// from by then. Members initialise in the order of their declaration, so m_results has to stay
// declared before m_recommendation.
DnsDialog::DnsDialog(QWidget *window, AppServices services, QList<DnsResult> results)
    : OverlayDialog(window, bodyWidth + 2 * cardInsets)
    , m_services(services)
    , m_results(std::move(results))
    , m_note(plainLabel(QCoreApplication::translate("Dialogs", "Median of 5 real lookups per server, sent directly (OS cache bypassed). "
                                       "DNS speed affects how fast connections start, not download speed."),
                        uiFont(12), C::muted))
    , m_scroll(new QScrollArea)
    , m_recommendation(plainLabel(dnsRecommendationText(m_results), uiFont(14, QFont::DemiBold),
                                  dnsRecommendationColor(m_results)))
    , m_blocked(plainLabel(QString(), uiFont(13), C::amber))
    , m_restore(new QPushButton(QCoreApplication::translate("Dialogs", "Restore previous DNS")))
    , m_close(new QPushButton(QCoreApplication::translate("Dialogs", "Close")))
{
    setWindowTitle(QCoreApplication::translate("Dialogs", "DNS performance"));
    setAccessibleName(QCoreApplication::translate("Dialogs", "DNS performance"));
    QVBoxLayout *layout = cardLayout();
    layout->addWidget(dialogTitle(QCoreApplication::translate("Dialogs", "DNS performance")));
    layout->addSpacing(10);
    m_note->setWordWrap(true);
    layout->addWidget(m_note);
    layout->addSpacing(16);

    const std::optional<DnsResult> recommended = dnsRecommendation(m_results);
    // One scale for the whole list, so bar lengths can be compared between rows.
    const double scale = dnsBarScale(m_results);
    auto *body = new QWidget;
    body->setAutoFillBackground(false);
    auto *grid = new QGridLayout(body);
    // Room inside the focus mark drawn round the list.
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(columnGap);
    grid->setVerticalSpacing(rowGap);
    // The bar column takes the spare width; the others keep to the width of their contents.
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(2, valueColumn);
    grid->setColumnMinimumWidth(3, 0);
    for (int i = 0; i < m_results.size(); ++i) {
        const DnsResult &result = m_results.at(i);
        // Matched by value, not by position, so two equal results would both be marked.
        const bool isRecommended = recommended && *recommended == result;
        Row row;
        auto *names = new NameColumn;
        auto *nameColumn = new QVBoxLayout(names);
        nameColumn->setContentsMargins(0, 0, 0, 0);
        nameColumn->setSpacing(2);
        row.label = plainLabel(result.label, uiFont(14, QFont::Bold), isRecommended ? C::green : C::textColor);
        row.server = plainLabel(result.server, uiFont(12), C::muted);
        row.server->setTextInteractionFlags(Qt::TextSelectableByMouse);
        nameColumn->addWidget(row.label);
        nameColumn->addWidget(row.server);
        // Caps the names at 150 pixels, or at their own minimum if that is wider, so they do not
        // take room from the bar. This has to follow the adding of both labels, since the minimum
        // is computed from them.
        names->setMaximumWidth(std::max(labelColumn, names->minimumSizeHint().width()));
        grid->addWidget(names, i, 0);

        row.bar = new DnsBar(dnsBarFraction(result, scale), isRecommended ? C::green : C::accent);
        grid->addWidget(row.bar, i, 1, Qt::AlignVCenter);

        QString value = dnsMedianText(result);
        if (const QString failed = dnsFailuresText(result); !failed.isEmpty())
            value += QLatin1Char('\n') + failed;
        // Any failed lookup turns the figure amber, even when the other lookups gave a median.
        row.value = plainLabel(value, figureFont(13, QFont::Medium), result.failures() > 0 ? C::amber : C::textColor);
        row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.value->setFixedWidth(valueColumn);
        if (const QString uncached = dnsUncachedText(result); !uncached.isEmpty()) {
            // Median and uncached figure share one grid cell through this wrapper, so the row
            // remains a single row of the grid.
            auto *figures = new QWidget;
            auto *stack = new QVBoxLayout(figures);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(1);
            stack->addWidget(row.value, 0, Qt::AlignRight);
            row.uncached = plainLabel(uncached, figureFont(11), C::muted);
            row.uncached->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row.uncached->setToolTip(tr("A fresh name this server had not looked up before, so it had to ask the "
                                        "internet: how long a first visit to a new site waits."));
            stack->addWidget(row.uncached, 0, Qt::AlignRight);
            grid->addWidget(figures, i, 2);
        } else {
            // Right-aligned with the figures of rows that show an uncached one, which can
            // make the column wider.
            grid->addWidget(row.value, i, 2, Qt::AlignRight);
        }

        // A resolver that never answered is no choice to offer.
        const std::optional<DnsProvider> provider = providerForPrimary(result.server);
        // A server that is no listed primary gets no button either, because a switch needs the
        // provider's pair of addresses. switchButton is set only in this branch, which is why
        // later loops test it.
        if (provider && result.medianMs()) {
            auto *button = new QToolButton;
            button->setText(switchButtonText(*provider));
            button->setFont(uiFont(12, QFont::DemiBold));
            button->setToolTip(switchButtonTip(*provider));
            button->setAccessibleName(QCoreApplication::translate("Dialogs", "%1 DNS").arg(switchButtonText(*provider)));
            button->setAccessibleDescription(switchButtonTip(*provider));
            button->setCursor(Qt::PointingHandCursor);
            button->setFocusPolicy(Qt::StrongFocus);
            button->setStyleSheet(QStringLiteral(
                "QToolButton { outline: none; color: #22D3EE; background: transparent; border: 1px solid #2F6B78;"
                " border-radius: 8px; padding: 4px 10px; }"
                "QToolButton:hover { background: rgba(34, 211, 238, 28); }"
                "QToolButton:focus { border-color: #22D3EE; background: rgba(34, 211, 238, 20); }"
                "QToolButton:disabled { color: #4B5568; border-color: #2A3447; }"));
            // The handler outlives this pass of the loop, so it captures a copy of the provider.
            const DnsProvider chosen = *provider;
            // The busy test has to come before the call to apply(): a QCoro task starts running
            // when it is called, not when it is handed to start().
            connect(button, &QToolButton::clicked, this, [this, chosen] {
                if (!m_busy)
                    start(apply(chosen), QCoreApplication::translate("Dialogs", "DNS change failed: "));
            });
            row.switchButton = button;
            grid->addWidget(button, i, 3);
        }
        m_rows << row;
    }

    // The scroll area takes ownership of the body. Its layout is set before this call, as
    // QScrollArea requires for the content to show.
    m_scroll->setWidget(body);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The keyboard starts on the results, which a screen reader reads out as one text,
    // and the arrow keys scroll them; Tab goes on to the buttons.
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    m_scroll->setAccessibleName(QCoreApplication::translate("Dialogs", "DNS results"));
    m_scroll->setAccessibleDescription(dnsResultsSpoken(m_results) + QLatin1Char('\n') + m_recommendation->text());
    body->setStyleSheet(QStringLiteral("background: transparent;"));
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: 1px solid transparent;"
                                           " border-radius: 8px; }"
                                           "QScrollArea:focus { border-color: #22D3EE; }"));
    // As wide as the card allows, at most the body width: a narrow window gets a
    // narrower list rather than a dialog that spills past its edges.
    m_scroll->setMaximumWidth(bodyWidth);
    m_scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_scroll->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: #1E2738; border-radius: 3px; min-height: 30px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    fitRows();
    layout->addWidget(m_scroll);
    layout->addSpacing(16);

    m_recommendation->setWordWrap(true);
    layout->addWidget(m_recommendation);
    m_blocked->setWordWrap(true);
    m_blocked->setObjectName(QStringLiteral("dnsBlocked"));
    m_blocked->hide();
    layout->addSpacing(10);
    layout->addWidget(m_blocked);
    layout->addSpacing(10);

    styleTextButton(m_restore);
    styleFilledButton(m_close);
    // Enter closes the dialog instead of changing the system. Push buttons in a dialog are
    // auto-default, so Restore would otherwise become the default button on taking the focus.
    m_close->setDefault(true);
    m_restore->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_restore);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_restore, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            start(restore(), QCoreApplication::translate("Dialogs", "DNS restore failed: "));
    });
    // Sets the first state of Restore from the engine, so it needs the rows and buttons to exist
    // already.
    redraw();
    // Known at once where nothing could make the change: said once, in place of the buttons.
    if (const std::optional<int> index = m_services.engine->info().interfaceIndex) {
        // The check matters only if there is a button to withdraw. Without an interface index it
        // is skipped, and apply() reports the missing adapter when a button is pressed.
        const bool anySwitch = std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row &r) { return r.switchButton; });
        if (anySwitch)
            runUnawaited(tellIfBlocked(*index), this, m_services.log, QCoreApplication::translate("Dialogs", "DNS test: "));
    }
}

QWidget *DnsDialog::firstFocus() const
{
    return m_scroll;
}

// Drops the answer of checkBlocked() to give the Task<> that runUnawaited() is passed here; the
// reason has already been shown by then.
QCoro::Task<> DnsDialog::tellIfBlocked(int interfaceIndex)
{
    co_await checkBlocked(interfaceIndex);
}

// True means that a reason was found and is now displayed. False covers no reason, a failed query
// and a dialog deleted meanwhile, so a caller still has to test its own pointer afterwards.
QCoro::Task<bool> DnsDialog::checkBlocked(int interfaceIndex)
{
    const QPointer<DnsDialog> self(this);
    PlatformBridge *bridge = m_services.bridge;
    std::optional<QString> reason;
    try {
        reason = co_await bridge->dnsChangeBlocker(interfaceIndex);
    } catch (const std::exception &) {
        // Unknown: the switch is tried, and its own outcome tells.
    }
    if (!self || !reason)
        co_return false;
    self->showBlocked(*reason);
    co_return true;
}

// Reached from the check at opening and again from apply(). A reason already on display returns
// early, so a screen reader does not hear it twice; isVisibleTo() also recognises it before the
// dialog itself is on screen. The switch buttons stay hidden from then on, as redraw() only
// enables or disables them.
void DnsDialog::showBlocked(const QString &reason)
{
    if (m_blocked->isVisibleTo(this) && m_blocked->text() == reason)
        return;
    m_blocked->setText(reason);
    m_blocked->show();
    for (const Row &row : std::as_const(m_rows))
        if (row.switchButton)
            row.switchButton->hide();
    // Without the buttons the rows may need less height, so the list is measured again.
    fitRows();
    m_blocked->setFixedHeight(m_blocked->heightForWidth(isVisible() ? qMin<int>(bodyWidth, cardBodyWidth()) : bodyWidth));
    if (isVisible() && m_blocked->isVisible())
        announce(m_blocked, reason);
}

void DnsDialog::start(QCoro::Task<> action, const QString &failurePrefix)
{
    // Started by a button and awaited by nobody: whatever goes wrong inside must still
    // free the dialog and reach the user, or the buttons would stay disabled for good.
    runUnawaited(std::move(action), this, m_services.log, failurePrefix, [this](const QString &error) {
        // A closed dialog has no buttons to free and no place for a toast.
        if (!stillShown())
            return;
        setBusy(false);
        toast(this, error);
    });
}

// Content 260 high gets a list of 260, content 500 high is cut to 340 and scrolls. The frame is
// counted on both sides, or a short list would scroll by that little.
void DnsDialog::fitRows()
{
    // Short lists take just their height; long ones scroll inside the card, which never
    // grows past its window.
    const int rowsHeight = m_scroll->widget()->sizeHint().height() + 2 * m_scroll->frameWidth();
    m_scroll->setFixedHeight(qMin(rowsHeight, maxRowsHeight));
    // The wrapped texts are as tall as they are at the body's width, whatever width the
    // dialog's outer layout asks them about: the card never gets wider than that.
    const int width = isVisible() ? qMin<int>(bodyWidth, cardBodyWidth()) : bodyWidth;
    for (QLabel *text : {m_note, m_recommendation})
        text->setFixedHeight(text->heightForWidth(width));
}

// A narrower card wraps the note and the recommendation into more lines, so their fixed heights
// must be computed again.
void DnsDialog::cardWidthChanged()
{
    fitRows();
}

// Separate from the QPointer test: a closed dialog may still exist as an object, but should no
// longer open questions or toasts.
bool DnsDialog::stillShown() const
{
    return isVisible();
}

// A flag, not a counter: one false frees the buttons however many times true was set. Steps that
// each set and clear it therefore have to run one after the other, not nested.
void DnsDialog::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    redraw();
}

// Reads the engine afresh, so Restore appears or disappears as soon as the busy state ends after a
// change.
void DnsDialog::redraw()
{
    for (const Row &row : std::as_const(m_rows))
        if (row.switchButton)
            row.switchButton->setEnabled(!m_busy);
    m_restore->setVisible(dnsRestoreOffered(m_services.engine->settings(), m_services.engine->info()));
    m_restore->setEnabled(!m_busy);
}

// Gives no value both when the bridge has nothing to say and when it fails. On return the dialog
// is no longer busy and may be gone, so the caller tests both before going on.
QCoro::Task<std::optional<QString>> DnsDialog::changeNote(int interfaceIndex)
{
    const QPointer<DnsDialog> self(this);
    PlatformBridge *bridge = m_services.bridge;
    // The question waits for the bridge (a look at the system's services): no second
    // switch may start meanwhile.
    setBusy(true);
    std::optional<QString> note;
    try {
        note = co_await bridge->dnsChangeNote(interfaceIndex);
    } catch (const std::exception &) {
        // Only a sentence of the question is missing then; the change itself is unaffected.
    }
    if (self)
        self->setBusy(false);
    co_return note;
}

// Ends the busy state first, so the buttons are already up to date when the toast appears. It uses
// the dialog directly and must be called only while that exists.
void DnsDialog::finish(const DnsChangeOutcome &outcome)
{
    setBusy(false);
    outcome.writeTo(m_services.log);
    toast(this, outcome.notice);
}

// The provider is taken by value because the coroutine outlives the click that started it. The
// network description is read once, so the adapter named in the question is the one passed to the
// switch.
QCoro::Task<> DnsDialog::apply(DnsProvider provider)
{
    const QPointer<DnsDialog> self(this);
    // The dialog may be gone by the time the change completes; the services are not.
    const AppServices services = m_services;
    const NetworkInfo info = services.engine->info();
    if (!info.interfaceIndex) {
        toast(this, QCoreApplication::translate("Dialogs", "Active network adapter not found."));
        co_return;
    }
    // A change that would be refused anyway is not asked about.
    if (const std::optional<DnsChangeOutcome> refused = switchRefusedAtOnce(services.engine->settings(), info)) {
        finish(*refused);
        co_return;
    }
    setBusy(true);
    // Asked again although the constructor already did, since the answer may have changed while
    // the dialog was open.
    const bool blocked = co_await checkBlocked(*info.interfaceIndex);
    if (!self)
        co_return;
    self->setBusy(false);
    // A blocked change ends without a toast, because checkBlocked() has put the reason into the
    // dialog.
    if (blocked || !self->stillShown())
        co_return;
    const std::optional<QString> note = co_await changeNote(*info.interfaceIndex);
    if (!self || !self->stillShown())
        co_return;
    // The warning depends on whether the results recommend anything at all. Choosing another
    // provider than the recommended one does not bring it up.
    const DnsQuestion question = applyQuestion(provider, info, note, !dnsRecommendation(self->m_results).has_value());
    const bool confirmed = co_await confirm(self, question.title, question.message, question.ok);
    // The dialog is not marked busy while the question is open, so another action may have started
    // by the time it is answered; m_busy is tested again to keep two changes from overlapping.
    if (!confirmed || !self || self->m_busy)
        co_return;
    self->setBusy(true);
    // Works on the local copies of services and info, so it does not depend on the dialog
    // surviving; the outcome is shown only if it is still open.
    const DnsChangeOutcome outcome = co_await switchDns(services, info, provider);
    if (self && self->stillShown())
        self->finish(outcome);
}

namespace {

// The restore as every screen that offers it runs it. `setBusy` is told while its
// buttons must wait (the bridge's note, the change); the question and the outcome go to
// `screen` while it is shown.
QCoro::Task<> askAndRestore(QPointer<QWidget> screen, AppServices services, std::function<void(bool)> setBusy)
{
    // A copy, so the question and the restore use the same backup even if the settings change
    // while the user decides. Without a stored backup nothing is asked.
    const std::optional<QJsonObject> stored = services.engine->settings().dnsBackup;
    if (!stored || !screen)
        co_return;
    // Frees the buttons even when the screen is hidden, and reports only while it is visible. The
    // captured references point into the coroutine's own frame, so this lambda must not be kept
    // beyond it.
    const auto tell = [&screen, &services, &setBusy](const DnsChangeOutcome &outcome) {
        setBusy(false);
        if (!screen || !screen->isVisible())
            return;
        outcome.writeTo(services.log);
        toast(screen, outcome.notice);
    };
    const DnsBackupView backup = readDnsBackup(*stored);
    if (const std::optional<DnsChangeOutcome> refused = restoreRefusedAtOnce(backup)) {
        tell(*refused);
        co_return;
    }
    std::optional<QString> note;
    // Only a restore to manual servers uses a note, so the bridge is not asked for an automatic
    // one. The index is read without a test: a manual backup that passes the refusal above must
    // have one.
    if (backup.toManual()) {
        setBusy(true);
        try {
            note = co_await services.bridge->dnsChangeNote(*backup.index);
        } catch (const std::exception &) {
            // Only a sentence of the question is missing then.
        }
        // Cleared before the visibility test, so that leaving early does not keep the buttons
        // disabled.
        setBusy(false);
        if (!screen || !screen->isVisible())
            co_return;
    }
    const DnsQuestion question = restoreQuestion(backup, note);
    const bool confirmed = co_await confirm(screen, question.title, question.message, question.ok);
    if (!confirmed || !screen)
        co_return;
    // tell() ends this busy state. If the restore throws, tell() is skipped, and for DnsDialog the
    // error handler in start() clears it.
    setBusy(true);
    const DnsChangeOutcome outcome = co_await restoreDns(services, backup);
    tell(outcome);
}

} // namespace

QCoro::Task<> DnsDialog::restore()
{
    const QPointer<DnsDialog> self(this);
    // Holds the guarded pointer instead of the bare one: the restore may finish after the dialog
    // is deleted, and the call then does nothing.
    const std::function<void(bool)> busy = [self](bool on) {
        if (self)
            self->setBusy(on);
    };
    co_await askAndRestore(QPointer<QWidget>(this), m_services, busy);
}

QCoro::Task<> restorePreviousDnsFlow(QWidget *screen, AppServices services)
{
    // A function that does nothing, for callers without buttons to disable. An empty std::function
    // would throw when called, so one must be passed.
    const std::function<void(bool)> noButtons = [](bool) {};
    co_await askAndRestore(QPointer<QWidget>(screen), services, noButtons);
}

QCoro::Task<> showDnsResultsDialog(QWidget *screen, AppServices services, QList<DnsResult> results)
{
    const QPointer<QWidget> guard(screen);
    // A null screen completes at once without a dialog. The dialog covers the whole window that
    // holds the screen, not just the screen.
    if (!guard || !guard->window())
        co_return;
    co_await showModal(new DnsDialog(guard->window(), services, std::move(results)));
}
