/*
 * Shows what was recorded over the last day, week or month as text, charts and lists, and saves
 * that range as a report. Each reading goes through load(), which reads in slices and hands the
 * result to showRange(); finishLoading() then reports loaded() once the lists are built. Work that
 * waits remembers a counter, m_generation for readings and m_saveGeneration for reports, and gives
 * up when the counter has moved on. A report reads m_from to m_to again instead of using what the
 * page holds.
 */
#include "ui/history/history_page.h"

#include "core/format/duration_text.h"
#include <QCoreApplication>
#include "core/format/number_text.h"
#include "core/history/history_reading.h"
#include "core/history/history_store.h"
#include "core/tasks/unawaited.h"
#include "ui/dialogs/button_styles.h"
#include "ui/dialogs/toast.h"
#include "ui/history/checkup_list.h"
#include "ui/history/history_charts.h"
#include "ui/history/history_report.h"
#include "ui/history/history_text.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/keyboard.h"
#include "ui/widgets/page_top_bar.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/text_list.h"
#include "ui/widgets/wrap_label.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QPointer>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used for the saved line and for the body, so that their edges line up.
constexpr int pageMargin = 24;
// The DNS tests listed: the latest few.
constexpr int shownDnsTests = 5;
// Limits only the lines of text; the chart above them is given every speed test of the range.
constexpr int shownSpeedLatencies = 5;

// Its outcome is shown and logged by the task itself.
QCoro::Task<> withoutResult(QCoro::Task<QString> task)
{
    // The task is taken by value, so it lives in this coroutine until it is done, and moved
    // because a task cannot be copied.
    co_await std::move(task);
}

// Plain text, so a recorded name with angle brackets in it is shown as it is and not read as
// markup. The label has no parent until a layout takes it.
QLabel *bodyLabel(const QString &name)
{
    auto *label = new WrapLabel;
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(uiFont(13));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    C::setTextColor(label, C::textColor);
    return label;
}

QLabel *emptyLabel(const QString &name)
{
    QLabel *label = bodyLabel(name);
    // Comes after bodyLabel(), whose text colour it replaces.
    C::setTextColor(label, C::muted);
    return label;
}

// A layout gives no room to hidden widgets, so a chart and its empty text can share one box and
// take turns in the same place. The third widget may be left out.
QWidget *stack(QWidget *a, QWidget *b, QWidget *c = nullptr)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(a);
    layout->addWidget(b);
    if (c)
        layout->addWidget(c);
    return box;
}

// One entry of a chart's key: its mark and its words, never broken apart.
QString keyEntry(const QColor &color, const QString &mark, const QString &words)
{
    // The words are escaped before their spaces are replaced; the other way round, the ampersands
    // of the non-breaking spaces would be escaped too and show as text. The mark is a character
    // entity already and goes in unescaped.
    return QStringLiteral("<span style='color:%1'>%2</span>&nbsp;%3")
        .arg(color.name(), mark, words.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")));
}

// Between the entries of a key: the line may break there (in a narrow window, or where
// the words are long).
QString keyGap() { return QStringLiteral("&nbsp;&nbsp; "); }

QLabel *legend()
{
    // The colours come from C::state(), as those of the timeline's bands do, so the key cannot
    // differ from the picture.
    QStringList parts;
    for (NetState state : {NetState::normal, NetState::idle, NetState::busy, NetState::unstable, NetState::offline})
        parts << keyEntry(C::state(state), QStringLiteral("&#9632;"), label(state));
    // The strip's own dark ground where nothing was recorded.
    parts << keyEntry(C::controlOutline, QStringLiteral("&#9633;"), QCoreApplication::translate("History", "NOT MONITORED"));
    auto *text = new QLabel(parts.join(keyGap()));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setFont(uiFont(11));
    C::setTextColor(text, C::muted);
    // The squares tell a screen reader nothing, so the colours are named in words. A change to the
    // states or their colours has to be made here as well.
    text->setAccessibleName(QCoreApplication::translate("History", "Colours: normal green, idle blue, busy amber, unstable orange, offline red; empty: not monitored"));
    return text;
}

} // namespace

// Builds the whole page once and starts the first reading last, when every widget that showRange()
// fills is there. Most widgets are made without a parent and get one from the layout they are put
// into.
HistoryPage::HistoryPage(AppServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_back(new QToolButton)
    , m_ranges(new QButtonGroup(this))
    , m_report(new QPushButton(QCoreApplication::translate("History", "Save report")))
    , m_scroll(new QScrollArea)
    , m_summary(bodyLabel(QStringLiteral("historySummary")))
    , m_timeline(new HistoryChart(36))
    , m_timelineEmpty(emptyLabel(QStringLiteral("timelineEmpty")))
    , m_timelineKey(legend())
    , m_latency(new HistoryChart(170))
    , m_latencyEmpty(emptyLabel(QStringLiteral("latencyEmpty")))
    , m_periods(new TextList(QStringLiteral("historyPeriods")))
    , m_speeds(new HistoryChart(120))
    , m_speedsEmpty(emptyLabel(QStringLiteral("speedsEmpty")))
    , m_speedLatency(new TextList(QStringLiteral("historySpeedLatency")))
    , m_dnsTests(new TextList(QStringLiteral("historyDnsTests")))
    , m_checkups(new CheckupList)
    , m_savedRow(new QWidget)
    , m_saved(new QLabel)
    , m_openSaved(new QPushButton(QCoreApplication::translate("History", "Open")))
    , m_openFile([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    QVBoxLayout *outer = beginFullPage(this, QStringLiteral("historyPage"));

    QList<QWidget *> rangeButtons;
    for (HistoryRange range : {HistoryRange::day, HistoryRange::week, HistoryRange::month}) {
        auto *button = new QPushButton(rangeLabel(range));
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setAccessibleName(QCoreApplication::translate("History", "Show the last %1").arg(rangeLabel(range)));
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral(
            "QPushButton { outline: none; color: #8A94A8; background: transparent; border: 1px solid #5E6A84;"
            " border-radius: 14px; padding: 4px 12px; font-size: 13px; }"
            "QPushButton:checked { color: #000000; background: #22D3EE; border-color: #22D3EE; }"
            "QPushButton:focus { border-color: #E6EAF2; }"));
        // The range itself is the button's id: idClicked hands it back to setRange(), and
        // rangeButton() finds the button by it.
        m_ranges->addButton(button, int(range));
        rangeButtons.append(button);
    }
    m_ranges->button(int(m_range))->setChecked(true);
    styleFilledButton(m_report);
    m_report->setAutoDefault(false);
    addPageTopBar(outer, m_back, QCoreApplication::translate("History", "History"), rangeButtons, {m_report});

    // Where the last report went, with a way to open it; hidden until one is saved.
    auto *savedLine = new QHBoxLayout(m_savedRow);
    savedLine->setContentsMargins(pageMargin, 8, pageMargin, 0);
    savedLine->setSpacing(12);
    m_saved->setObjectName(QStringLiteral("historySaved"));
    m_saved->setFont(uiFont(13));
    m_saved->setWordWrap(true);
    m_saved->setTextInteractionFlags(Qt::TextSelectableByMouse);
    C::setTextColor(m_saved, C::muted);
    styleTextButton(m_openSaved);
    m_openSaved->setAutoDefault(false);
    m_openSaved->setAccessibleName(QCoreApplication::translate("History", "Open the saved report"));
    savedLine->addWidget(m_saved, 1);
    savedLine->addWidget(m_openSaved, 0, Qt::AlignVCenter);
    m_savedRow->setStyleSheet(QStringLiteral("background: %1;").arg(C::background.name()));
    m_savedRow->hide();
    outer->addWidget(m_savedRow);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("historyBody"));
    auto *list = new QVBoxLayout(body);
    list->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    list->setSpacing(16);
    list->addWidget(new Panel(QCoreApplication::translate("History", "Summary"), m_summary));
    m_timeline->setAccessibleName(QCoreApplication::translate("History", "State timeline"));
    // Both the chart with its key and the empty text are placed here; showRange() shows one or the
    // other.
    list->addWidget(new Panel(QCoreApplication::translate("History", "Connection states"), stack(m_timeline, m_timelineKey, m_timelineEmpty)));
    m_latency->setAccessibleName(QCoreApplication::translate("History", "Latency chart"));
    m_latencyKey = new QLabel(
        QStringList{keyEntry(C::accent, QStringLiteral("&#9644;"), QCoreApplication::translate("History", "median")),
                    keyEntry(C::violet, QStringLiteral("&#9644;"), QCoreApplication::translate("History", "95th percentile")),
                    keyEntry(C::red, QStringLiteral("&#9632;"), QCoreApplication::translate("History", "lost checks"))}
            .join(keyGap()));
    m_latencyKey->setWordWrap(true);
    m_latencyKey->setFont(uiFont(11));
    C::setTextColor(m_latencyKey, C::muted);
    list->addWidget(new Panel(QCoreApplication::translate("History", "Latency"), stack(m_latency, m_latencyKey, m_latencyEmpty)));
    list->addWidget(new Panel(QCoreApplication::translate("History", "Outages and unstable periods"), m_periods));
    m_speeds->setAccessibleName(QCoreApplication::translate("History", "Speed tests chart"));
    list->addWidget(new Panel(QCoreApplication::translate("History", "Speed tests"), stack(m_speeds, m_speedLatency, m_speedsEmpty)));
    list->addWidget(new Panel(QCoreApplication::translate("History", "DNS tests"), m_dnsTests));
    list->addWidget(new Panel(tr("Checkups"), m_checkups));
    // Takes up the spare height, so that a short page keeps its panels together at the top.
    list->addStretch(1);

    m_scroll->setWidget(body);
    // The body follows the width of the view, so its texts wrap to the window. That is what lets
    // the page do without a horizontal scroll bar.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area is no stop for Tab; the keys that scroll it come through keyPressEvent().
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget#historyBody { background: %1; }")
                                .arg(C::background.name()));
    m_scroll->verticalScrollBar()->setStyleSheet(C::scrollBarStyle());
    outer->addWidget(m_scroll, 1);
    keepFocusInView(m_scroll);
    // The summary and each line of the lists take the keyboard in turn, so what lies
    // below the fold is reached with Tab and read out as it gets the focus.
    // In this order: the label picks a focus policy of its own for the flags.
    m_summary->setTextInteractionFlags(m_summary->textInteractionFlags() | Qt::TextSelectableByKeyboard);
    m_summary->setFocusPolicy(Qt::StrongFocus);
    m_periods->setAccessibleName(tr("Outages and unstable periods"));
    // A long list is built over a few turns; the page has loaded once the last is done.
    for (TextList *list : {m_periods, m_speedLatency, m_dnsTests})
        connect(list, &TextList::built, this, &HistoryPage::finishLoading);
    m_speedLatency->setAccessibleName(tr("Latency during speed tests"));
    m_dnsTests->setAccessibleName(tr("DNS tests"));

    // The button and Escape both close the widget, so closeEvent() stops running work either way.
    connect(m_back, &QToolButton::clicked, this, &QWidget::close);
    connect(m_ranges, &QButtonGroup::idClicked, this, [this](int id) { setRange(HistoryRange(id)); });
    connect(m_report, &QPushButton::clicked, this, &HistoryPage::saveReport);
    connect(m_openSaved, &QPushButton::clicked, this, [this] {
        // A missing opener and one that returns false are told in the same way, with the path, so
        // that the file can still be found by hand.
        if (!m_openFile || !m_openFile(m_savedUrl))
            toast(this, QCoreApplication::translate("History", "Could not open %1. Open it from your file manager.")
                            .arg(QDir::toNativeSeparators(m_savedUrl.toLocalFile())));
    });
    // Made afresh each time it is opened, so this one read is up to date; a clear answered
    // while it is open (the writer may answer late) empties it.
    if (m_services.history)
        connect(m_services.history, &HistoryStore::cleared, this, [this](quint64, bool ok) {
            // A clear that did not succeed leaves the page as it is.
            if (ok)
                reload();
        });
    reload();
}

// Null when the group has no button for the range.
QPushButton *HistoryPage::rangeButton(HistoryRange range) const
{
    return qobject_cast<QPushButton *>(m_ranges->button(int(range)));
}

// Reads again even when the range is the one already shown.
void HistoryPage::setRange(HistoryRange range)
{
    m_range = range;
    // Needed when the call does not come from a click. Checking a button in code does not emit
    // idClicked, so no second reading starts from here.
    m_ranges->button(int(range))->setChecked(true);
    // The keyboard stays on the range button; the new summary is read out when it is
    // there.
    runUnawaited(load(++m_generation, true), this, m_services.log, QCoreApplication::translate("History", "History could not be shown: "));
}

// Reads the current range without reading the summary out. The raised generation makes a reading
// still under way give up.
void HistoryPage::reload()
{
    runUnawaited(load(++m_generation, false), this, m_services.log, QCoreApplication::translate("History", "History could not be shown: "));
}

QCoro::Task<> HistoryPage::load(quint64 generation, bool announce)
{
    // The page and the store can both be destroyed while the reading waits, so neither is reached
    // through a bare pointer afterwards.
    const QPointer<HistoryPage> self(this);
    const QPointer<HistoryStore> store(m_services.history);
    // With a store its own clock sets the end of the range, without one the computer's.
    m_to = store ? store->now() : QDateTime::currentDateTime();
    m_from = m_to.addSecs(-rangeSeconds(m_range));
    // Copies for the reading: the members are set anew by the next call, which may come while this
    // one waits.
    const QDateTime from = m_from;
    const QDateTime to = m_to;
    // The flags describe the newest reading only. m_readAgain is cleared because this reading is
    // the one it asked for, and m_hasData goes false so that no report can be started from a page
    // that is still being filled.
    m_loading = true;
    m_readAgain = false;
    m_hasData = false;
    updateReportButton();
    m_summary->setText(QCoreApplication::translate("History", "Reading the last %1…").arg(rangeLabel(m_range)));

    // Holds only copies, so it can be asked at any time. The page is tested first, because its
    // generation can only be read while it exists.
    const std::function<bool()> stillWanted = [self, generation] { return self && self->m_generation == generation; };
    std::optional<RangeReading> reading =
        co_await readRangeInSlices(store, from, to, rangeBuckets(m_range), stillWanted);
    // Checked again after the wait, before any member is touched. A reading that was overtaken
    // leaves the flags alone: the newer reading or closeEvent() has already set them.
    if (!reading || !stillWanted())
        co_return;
    self->showRange(reading->steps, reading->rest, announce);
}

// Fills every panel in one go, without waiting. "Empty" here means that the summary has no lines,
// and it switches the timeline, latency and period texts; speed tests, DNS tests and checkups go
// by their own lists, since they can exist without any monitoring.
void HistoryPage::showRange(const StepDigest &steps, const HistoryData &data, bool announce)
{
    const HistorySummary summary = summarize(steps, data);
    const QString span = rangeLabel(m_range);
    QStringList lines = summaryLines(summary, m_range);
    const bool empty = lines.isEmpty();
    // Added at the end, because the chart descriptions below pick summary lines by position.
    if (const QString networks = networksLine(data.networks); !empty && !networks.isEmpty())
        lines << networks;
    m_summary->setText(empty ? QCoreApplication::translate("History", "Nothing was recorded in the last %1. While monitoring runs, every "
                                              "check is kept here, and this summary fills in after the first one.")
                                   .arg(span)
                             : lines.join(QLatin1Char('\n')));
    m_summary->setAccessibleName(m_summary->text());

    // The charts paint long after this call, when the digest and the data it was given may be
    // gone. Their painters therefore capture copies, which Qt's lists share until one is changed.
    const QList<StateBand> bands = steps.bands();
    const QDateTime rangeFrom = data.from;
    const QDateTime rangeTo = data.to;
    // Either the chart and its key or the empty text is visible, never both.
    m_timeline->setVisible(!empty);
    m_timelineKey->setVisible(!empty);
    m_timelineEmpty->setVisible(empty);
    m_timelineEmpty->setText(QCoreApplication::translate("History", "The states of the connection appear here as coloured bands once "
                                            "monitoring has run (press START BOOST on the dashboard)."));
    m_timeline->setPainter([bands, rangeFrom, rangeTo](QPainter &p, const QRectF &r) {
        paintStateTimeline(p, r, bands, rangeFrom, rangeTo);
    });

    const QList<LatencyBucket> buckets = steps.buckets();
    m_latency->setVisible(!empty);
    m_latencyKey->setVisible(!empty);
    m_latencyEmpty->setVisible(empty);
    m_latencyEmpty->setText(QCoreApplication::translate("History", "Latency per half hour (per 3 or 12 hours in the longer ranges) appears "
                                           "here after the first checks."));
    // Relies on the order of summaryLines(): index 3 is read out for the latency chart and index 4
    // for the speed tests. value() gives an empty string where the list is shorter.
    m_latency->setAccessibleDescription(empty ? QString() : lines.value(3));
    m_latency->setPainter([buckets](QPainter &p, const QRectF &r) { paintLatencyChart(p, r, buckets); });

    QStringList periodLines;
    for (const HistoryPeriod &period : historyPeriods(data, steps.lastStep()))
        periodLines << periodLine(period);
    // Two texts for an empty list: one for a range without any records, one for a range that was
    // monitored and had no trouble.
    m_periods->setLines(periodLines,
                        empty ? QCoreApplication::translate("History", "Outages and unstable periods are listed here, with "
                                                                       "what the diagnosis found, as they happen.")
                              : QCoreApplication::translate("History", "No outages or unstable periods in the last %1.")
                                    .arg(span));

    const QList<SpeedRecord> speeds = data.speeds;
    m_speeds->setVisible(!speeds.isEmpty());
    m_speedsEmpty->setVisible(speeds.isEmpty());
    m_speedsEmpty->setText(QCoreApplication::translate("History", "No speed tests in the last %1. Run one from the dashboard and its "
                                          "result appears here against your best.")
                               .arg(span));
    m_speeds->setAccessibleDescription(speeds.isEmpty() ? QString() : lines.value(4));
    // The whole range is passed along, not just the times of the tests, so a single test still
    // stands at its proper place on the time axis.
    m_speeds->setPainter([speeds, rangeFrom, rangeTo](QPainter &p, const QRectF &r) {
        paintSpeedChart(p, r, speeds, rangeFrom, rangeTo);
    });
    const QStringList latencyLines = speedLatencyLines(speeds, shownSpeedLatencies);
    // Speed tests may have no latency to list. The list is then hidden, as it has no text of its
    // own for that case.
    m_speedLatency->setVisible(!latencyLines.isEmpty());
    m_speedLatency->setLines(latencyLines);

    const QStringList dnsLines = dnsTestLines(data.dnsTests, shownDnsTests);
    m_dnsTests->setLines(dnsLines, QCoreApplication::translate("History", "No DNS tests in the last %1. Run one from the "
                                                                          "dashboard and each resolver's answer time "
                                                                          "appears here.")
                                       .arg(span));
    m_checkups->setCheckups(data.checkups, span);
    // A checkup is worth a report even where monitoring never ran.
    m_hasData = !empty || !data.checkups.isEmpty();
    // Has to follow m_hasData, which decides whether the button can be used.
    updateReportButton();
    // Only a change of range asks for this; the first reading and one after a clear stay silent.
    if (announce)
        raiseAlert(m_summary);
    // Called here as well as on built(), so that loading also ends when no list has anything left
    // to build.
    finishLoading();
}

// May run several times for one reading, from showRange() and from each list that is done. The
// first queued call that finds all lists built clears m_loading and emits loaded(); the others
// then find it cleared and do nothing.
void HistoryPage::finishLoading()
{
    // Done once the new texts are laid out (at the next turn) and the long lists built:
    // whoever hears loaded() then sees the page as drawn. A newer reading started
    // meanwhile keeps it loading.
    QTimer::singleShot(0, this, [this, generation = m_generation] {
        // The generation was taken when the call was queued, so a leftover from an older reading
        // cannot end the newer one.
        if (generation != m_generation || !m_loading)
            return;
        // A list still building calls again through built(), so returning here loses nothing.
        for (const TextList *list : {m_periods, m_speedLatency, m_dnsTests})
            if (list->isBuilding())
                return;
        m_loading = false;
        Q_EMIT loaded();
    });
}

// Reads in one go, for the times the page last set. Without a store the result has the range's
// times and empty lists.
HistoryData HistoryPage::readRange() const
{
    HistoryData data =
        m_services.history ? m_services.history->range(m_from, m_to.addMSecs(1)) : HistoryData{m_from, m_to, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
    // The store was asked for one millisecond more than the range; the end is put back so that the
    // result names the range the page shows.
    data.to = m_to;
    return data;
}

// The first taker wins: plain Escape closes, then a focused button may use the key, then the
// scroll area. Only a key none of them wants goes on to QWidget. Escape with a modifier is not a
// close and takes the rest of the way.
void HistoryPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    if (!pressFocusedButton(this, event) && !scrollByKey(m_scroll, event))
        QWidget::keyPressEvent(event);
}

void HistoryPage::closeEvent(QCloseEvent *event)
{
    // So does a report being written, leaving no file behind.
    ++m_saveGeneration;
    // A reading under way stops at its next slice.
    if (m_loading) {
        // Raising the generation makes the reading's own check fail. The page is left with its
        // "Reading" text, so m_readAgain has the next show start over; a page that had finished
        // loading is shown again as it was.
        ++m_generation;
        m_loading = false;
        m_readAgain = true;
    }
    QWidget::closeEvent(event);
}

void HistoryPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events also come when nothing was interrupted; the flag keeps those from reading again.
    // load() clears it.
    if (m_readAgain)
        reload();
}

void HistoryPage::saveReport()
{
    // One report at a time, from choosing the file to the end of writing.
    if (m_saving || m_saveDialog)
        return;
    // The documents folder, or home where there is none; never the working folder the
    // program happened to start in.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt can name a documents folder that does not exist on disk, so the name alone is not enough.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // Qt's own dialog in the program's palette: a native one follows the desktop's
    // theme, often light, and cannot offer the three kinds of file.
    auto *dialog = new QFileDialog(this, QCoreApplication::translate("History", "Save history report"), folder);
    dialog->setObjectName(QStringLiteral("historySaveDialog"));
    // Set before the other properties, as Qt asks for this option.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setPalette(themePalette());
    dialog->setNameFilters(reportFileTypes());
    dialog->selectNameFilter(reportFileTypes().constFirst());
    // Belongs to the first filter, selected just above; the handler below changes it when another
    // filter is picked.
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    // The day in the name is the last day of the range shown, not the day of saving, which differs
    // when the page stays open past midnight.
    dialog->selectFile(QStringLiteral("pelinor-history-%1.pdf").arg(m_to.toString(QStringLiteral("yyyy-MM-dd"))));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAccessibleName(QCoreApplication::translate("History", "Save history report"));
    connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString &type) {
        // Only the CSV filter gets the csv suffix. The filter for both kinds keeps pdf, and the
        // CSV's name is worked out later by reportFilesFor().
        dialog->setDefaultSuffix(reportKindsOf(type) == ReportKinds::csv ? QStringLiteral("csv") : QStringLiteral("pdf"));
    });
    // The kind of report goes by the selected filter, not by the ending typed. The dialog can
    // still be asked here, because it emits this signal before it is deleted.
    connect(dialog, &QFileDialog::fileSelected, this, [this, dialog](const QString &chosen) {
        if (chosen.isEmpty())
            return;
        runUnawaited(withoutResult(saveReportTo(chosen, reportKindsOf(dialog->selectedNameFilter()))), this,
                     m_services.log, QCoreApplication::translate("History", "History report could not be saved: "));
    });
    m_saveDialog = dialog;
    // Returns at once and does not block; the choice arrives through fileSelected, and a cancelled
    // dialog simply never sends it.
    dialog->open();
}

void HistoryPage::showSaved(const ReportFiles &files)
{
    QStringList names;
    // A path is empty when that kind was not asked for, so the line names one file or two.
    for (const QString &path : {files.pdf, files.csv}) {
        if (!path.isEmpty())
            names << QDir::toNativeSeparators(path);
    }
    m_saved->setText(QCoreApplication::translate("History", "Report saved: %1").arg(names.join(QCoreApplication::translate("History", " and "))));
    // The Open button has a single target: the PDF where there is one, otherwise the CSV.
    m_savedUrl = QUrl::fromLocalFile(files.pdf.isEmpty() ? files.csv : files.pdf);
    m_savedRow->show();
}

// Has to be called after each change of m_hasData or m_saving; the button does not follow them by
// itself.
void HistoryPage::updateReportButton()
{
    m_report->setEnabled(m_hasData && !m_saving);
    m_report->setText(m_saving ? QCoreApplication::translate("History", "Saving report…") : QCoreApplication::translate("History", "Save report"));
}

// Gives an empty string on success and the error otherwise. The chosen path is taken by value
// because the caller's string may be gone before the writing ends.
QCoro::Task<QString> HistoryPage::saveReportTo(QString chosen, ReportKinds kinds)
{
    // Refused before any state is touched, so the report being written is not disturbed.
    if (m_saving)
        co_return QCoreApplication::translate("History", "A report is already being saved. Wait until it is done.");
    const QPointer<HistoryPage> self(this);
    const ReportFiles files = reportFilesFor(chosen, kinds);
    // Read and not raised: m_saving already keeps a second save out, and closeEvent() is what
    // raises it.
    const quint64 generation = m_saveGeneration;
    const std::function<bool()> stillWanted = [self, generation] {
        return self && self->m_saveGeneration == generation;
    };
    // Set before the wait, so that a second call made while the files are written meets the check
    // above.
    m_saving = true;
    updateReportButton();
    // The range shown, read again: the page keeps only what it draws, the CSV has every
    // check.
    const QString error =
        co_await saveHistoryReport(files, m_services.history, m_from, m_to, m_range, stillWanted);
    // With the page gone only local values may be used; the caller still gets the result.
    if (!self)
        co_return error;
    // Reset before the error is looked at, so the button works again after a failure as well.
    m_saving = false;
    updateReportButton();
    if (!error.isEmpty()) {
        // A report dropped because it was no longer wanted, as when the page is closed, only goes
        // to the log. Other errors are shown to the user.
        if (error == reportDroppedText())
            m_services.log->add(error);
        else
            toast(this, error);
        co_return error;
    }
    // Comes first, because the log line and the notice below take their names from m_saved and
    // m_savedUrl, which it sets.
    showSaved(files);
    // Keeps everything after the first ": ", so "Report saved: a.pdf and a.csv" is logged with
    // "a.pdf and a.csv". A translation of that text has to keep the colon and the space.
    m_services.log->add(QCoreApplication::translate("History", "History report saved: %1.").arg(m_saved->text().section(QStringLiteral(": "), 1)));
    // The notice has the bare file name; the full path stays in the saved line.
    const QString shownName = QFileInfo(m_savedUrl.toLocalFile()).fileName();
    toast(this, kinds == ReportKinds::both ? QCoreApplication::translate("History", "Report saved: %1 and its CSV.").arg(shownName)
                                           : QCoreApplication::translate("History", "Report saved: %1.").arg(shownName));
    co_return QString();
}
