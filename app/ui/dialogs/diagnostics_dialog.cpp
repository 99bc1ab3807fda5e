/*
 * Shows the network's state as a table of labels and values, with actions that test it, trace the
 * path or change something. The engine holds most results: an action lets it or the bridge work,
 * then redraw() and redrawTrace() read the state anew; only the HTTP result lives here, in
 * m_httpText. The labels are built once and later values are matched to them by index, so
 * diagnosticsRows() must give the same rows in the same order whatever it is passed. The
 * coroutines here can outlive the dialog, so they hold a QPointer to it and test that before
 * touching it after a wait.
 */
#include "ui/dialogs/diagnostics_dialog.h"

#include "core/tasks/unawaited.h"
#include <QCoreApplication>
#include "ui/dialogs/checkup_panel.h"
#include "ui/widgets/flow_layout.h"
#include "ui/dialogs/button_styles.h"
#include "ui/dialogs/dialog_title.h"
#include "ui/dialogs/dns_results_dialog.h"
#include "ui/dialogs/modal.h"
#include "net/probe/http204.h"
#include "platform/bridge/dns_change.h"
#include "ui/dialogs/toast.h"
#include "ui/platform_words.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/formatters.h"
#include "ui/widgets/palette.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString orNa(const std::optional<QString> &text)
{
    // An empty text tells the user as little as a missing one.
    return text && !text->isEmpty() ? *text : naText();
}

// A missing value is a third answer of its own and must not read as "no".
QString yesNo(const std::optional<bool> &value, const QString &yes, const QString &no)
{
    if (!value)
        return naText();
    return *value ? yes : no;
}

// Tells three cases apart: no ping was made, a ping was made but has no average because nothing
// came back, and a ping with an average and its loss.
QString pingText(const std::optional<PingResult> &ping)
{
    if (!ping)
        return QCoreApplication::translate("Dialogs", "Not run");
    const std::optional<double> avg = ping->avgMs();
    if (!avg)
        return QCoreApplication::translate("Dialogs", "No reply (router may block ping)");
    return QCoreApplication::translate("Dialogs", "%1 ms avg, %2% loss").arg(fmtMs(avg), fixedText(ping->lossPct(), 0));
}

// As tall as its table at the body width, so the card shows every row when the window
// has room and scrolls only when it has not.
class BodyScroll : public QScrollArea
{
public:
    QSize sizeHint() const override
    {
        // The widget is the whole scrolled body, with the checkup panel and the trace as well as
        // the table. Until one with a layout is set, the default hint has to do.
        const QWidget *table = widget();
        if (!table || !table->layout())
            return QScrollArea::sizeHint();
        // At the width it has once the card is fitted to the window, the body width before.
        const int w = isVisible() && width() > 0 ? width() : DiagnosticsDialog::bodyWidth;
        // The height follows the real width, since wrapped labels grow taller when narrow, but the
        // width asked for stays the full one. A card squeezed by a small window can therefore
        // widen again.
        return QSize(DiagnosticsDialog::bodyWidth, table->layout()->totalHeightForWidth(w));
    }
};

// The check used unless setHttpCheck() puts another in its place.
QCoro::Task<HttpCheck> productCheck()
{
    return http204();
}

} // namespace

// There is no default branch, so a compiler that checks switches can point out a newly added
// value. A failed check leaves the switch and gets the last text.
QString httpCheckText(HttpCheck check)
{
    switch (check) {
    case HttpCheck::ok:
        return QCoreApplication::translate("Dialogs", "OK (HTTP 204)");
    case HttpCheck::captivePortal:
        return QCoreApplication::translate("Dialogs", "Intercepted: captive portal / sign-in page");
    case HttpCheck::failed:
        break;
    }
    return QCoreApplication::translate("Dialogs", "Failed");
}

// Used for the header of the grid and for the first row of traceRows(). The order must match the
// cells from hopTableRows(), as both are placed by column number, and column 1 is the one that
// stretches and wraps.
QStringList traceTableTitles()
{
    return {QCoreApplication::translate("Dialogs", "Hop"), QCoreApplication::translate("Dialogs", "Who"), QCoreApplication::translate("Dialogs", "Address"), QCoreApplication::translate("Dialogs", "Loss"),
            QCoreApplication::translate("Dialogs", "Median")};
}

// Depends on nothing but its arguments, so the constructor can call it with empty data just to
// learn the labels. It returns 13 rows whatever is missing; a row left out for some networks would
// shift the values below it to the wrong labels.
QList<QPair<QString, QString>> diagnosticsRows(const NetworkInfo &info, const std::optional<PingResult> &gatewayPing,
                                                const std::optional<QString> &httpText)
{
    QList<QPair<QString, QString>> rows;
    // The label arrives as a plain literal, marked with QT_TRANSLATE_NOOP so that the translation
    // tools find it, and is translated only here.
    auto row = [&rows](const char *label, const QString &value) {
        rows.append(qMakePair(QCoreApplication::translate("Dialogs", label), value));
    };
    row(QT_TRANSLATE_NOOP("Dialogs", "Connection"), typeLabel(info.type));
    row(QT_TRANSLATE_NOOP("Dialogs", "Name"), orNa(info.name));
    row(QT_TRANSLATE_NOOP("Dialogs", "Details"), orNa(info.details));
    // Exactly one of the three branches adds the row. A known percentage comes first, so the hint
    // about the permission appears only when there is no figure to show.
    if (info.signalPct)
        row(QT_TRANSLATE_NOOP("Dialogs", "Signal"), QStringLiteral("%1%").arg(*info.signalPct));
    else if (info.wlanLocationDenied)
        row(QT_TRANSLATE_NOOP("Dialogs", "Signal"), QCoreApplication::translate("Dialogs", "Windows needs location permission to show Wi-Fi details"));
    else
        row(QT_TRANSLATE_NOOP("Dialogs", "Signal"), naText());
    row(QT_TRANSLATE_NOOP("Dialogs", "Link rate"), info.linkMbps ? fixedText(*info.linkMbps, 0) + QStringLiteral(" Mbps") : naText());
    row(QT_TRANSLATE_NOOP("Dialogs", "Metered"), naText());
    row(QT_TRANSLATE_NOOP("Dialogs", "Local IP"), orNa(info.localIp));
    row(QT_TRANSLATE_NOOP("Dialogs", "Gateway (router)"), orNa(info.gateway));
    row(QT_TRANSLATE_NOOP("Dialogs", "DNS servers"), info.dnsServers.isEmpty() ? naText() : info.dnsServers.join(QStringLiteral(", ")));
    row(QT_TRANSLATE_NOOP("Dialogs", "DNS mode"), yesNo(info.staticDns, QCoreApplication::translate("Dialogs", "Manual"), QCoreApplication::translate("Dialogs", "Automatic (DHCP)")));
    row(QT_TRANSLATE_NOOP("Dialogs", "OS says internet"), yesNo(info.osInternet, QCoreApplication::translate("Dialogs", "Yes"), QCoreApplication::translate("Dialogs", "No")));
    row(QT_TRANSLATE_NOOP("Dialogs", "Router ping"), pingText(gatewayPing));
    row(QT_TRANSLATE_NOOP("Dialogs", "HTTP check"), httpText.value_or(QCoreApplication::translate("Dialogs", "Not run")));
    return rows;
}

// Builds the widgets once and leaves the values to redraw(). The engine must not be null: it is
// connected to and read before the constructor returns, whereas the bridge is first needed when a
// button is pressed.
DiagnosticsDialog::DiagnosticsDialog(AppServices services, QWidget *window)
    : OverlayDialog(window, bodyWidth + 2 * cardInsets)
    , m_services(services)
    , m_httpCheck(productCheck)
    , m_scroll(new BodyScroll)
    , m_traceStatus(new QLabel)
    , m_hopTable(new QWidget)
    , m_hopGrid(new QGridLayout(m_hopTable))
    , m_test(new QPushButton)
    , m_trace(new QPushButton)
    , m_flush(new QPushButton(QCoreApplication::translate("Dialogs", "Flush DNS cache")))
    , m_settings(new QPushButton(networkSettingsLabel()))
    , m_close(new QPushButton(QCoreApplication::translate("Dialogs", "Close")))
    , m_restoreDns(new QPushButton(QCoreApplication::translate("Dialogs", "Restore previous DNS")))
{
    setWindowTitle(diagnosticsTitle());
    QVBoxLayout *layout = cardLayout();
    layout->addWidget(dialogTitle(diagnosticsTitle()));
    layout->addSpacing(16);

    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("diagnosticsTable"));
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(9);
    grid->setColumnMinimumWidth(0, labelWidth);
    grid->setColumnStretch(1, 1);
    QPalette labelPal;
    labelPal.setColor(QPalette::WindowText, C::muted);
    QPalette valuePal;
    valuePal.setColor(QPalette::WindowText, C::textColor);
    valuePal.setColor(QPalette::Highlight, C::accent);
    valuePal.setColor(QPalette::HighlightedText, Qt::black);
    // Only the labels of these rows are used; the values for an unknown network are dropped, and
    // redraw() at the end fills in the real ones.
    const auto rows = diagnosticsRows(unknownInfo(), std::nullopt, std::nullopt);
    for (int i = 0; i < rows.size(); ++i) {
        auto *label = new QLabel(rows[i].first);
        label->setFont(uiFont(14));
        label->setPalette(labelPal);
        label->setFixedWidth(labelWidth);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto *value = new QLabel;
        value->setFont(uiFont(14, QFont::Medium));
        value->setPalette(valuePal);
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(true);
        // Selectable, so the user can copy a value into a support request.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        value->setCursor(Qt::IBeamCursor);
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(label, i, 0);
        grid->addWidget(value, i, 1);
        m_rows.append(qMakePair(label, value));
        if (rows[i].first == QLatin1String("DNS servers"))
            grid->addWidget(m_restoreDns, i, 2, Qt::AlignRight | Qt::AlignTop);
    }
    styleTextButton(m_restoreDns);
    // As tall as a line of the table, so the row keeps its height.
    m_restoreDns->setFont(uiFont(13, QFont::DemiBold));
    // Works on the exact text that styleTextButton() sets. If the padding there changes, replace()
    // finds nothing, reports nothing, and the button keeps its full height.
    m_restoreDns->setStyleSheet(m_restoreDns->styleSheet().replace(QStringLiteral("padding: 8px 14px"),
                                                                   QStringLiteral("padding: 0px 8px")));
    m_restoreDns->setAutoDefault(false);
    connect(m_restoreDns, &QPushButton::clicked, this,
            [this] { runUnawaited(restorePreviousDnsFlow(this, m_services), this, m_services.log, {}); });
    // A restore ends with the network read again, and then there is nothing to restore.
    connect(m_services.engine, &NetworkEngine::changed, this, [this] {
        m_restoreDns->setVisible(dnsRestoreOffered(m_services.engine->settings(), m_services.engine->info()));
    });

    // Below the rows: the trace's verdict and its hops.
    m_traceStatus->setFont(uiFont(14, QFont::Medium));
    m_traceStatus->setPalette(valuePal);
    m_traceStatus->setTextFormat(Qt::PlainText);
    m_traceStatus->setWordWrap(true);
    m_traceStatus->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_traceStatus->setObjectName(QStringLiteral("traceStatus"));
    m_hopTable->setObjectName(QStringLiteral("traceTable"));
    m_hopGrid->setContentsMargins(0, 0, 0, 0);
    m_hopGrid->setHorizontalSpacing(12);
    m_hopGrid->setVerticalSpacing(6);
    m_hopGrid->setColumnStretch(1, 1);
    const QStringList titles = traceTableTitles();
    // The titles take row 0 of the grid, which is why redrawTrace() puts hop r in row r + 1.
    for (int column = 0; column < titles.size(); ++column) {
        auto *title = new QLabel(titles[column]);
        title->setFont(uiFont(13));
        title->setPalette(labelPal);
        m_hopGrid->addWidget(title, 0, column);
    }
    // The checkup, the table and the trace scroll together as one body. The dialog's title and its
    // bottom buttons are outside it and stay in view.
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(12);
    m_checkup = new CheckupPanel(m_services);
    bodyLayout->addWidget(m_checkup);
    bodyLayout->addWidget(table);
    bodyLayout->addSpacing(6);
    // The trace's own line: its title and its action, apart from the dialog's buttons.
    auto *traceLine = new QHBoxLayout;
    auto *traceTitle = new QLabel(QCoreApplication::translate("Dialogs", "Path to the internet"));
    traceTitle->setFont(uiFont(14));
    traceTitle->setPalette(labelPal);
    traceLine->addWidget(traceTitle);
    traceLine->addStretch(1);
    traceLine->addWidget(m_trace);
    bodyLayout->addLayout(traceLine);
    bodyLayout->addWidget(m_traceStatus);
    bodyLayout->addWidget(m_hopTable);

    m_scroll->setWidget(body);
    // Lets the body follow the width of the scroll area, so long values wrap; with the horizontal
    // bar off, anything wider would be cut.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets the list shrink in a low window, down to 80 pixels, and scroll from there.
    m_scroll->setMinimumHeight(80);
    // Tab goes to the controls, and the list scrolls to each; the list is no stop of its own.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 8px; }"
        "QScrollBar::handle:vertical { background: #2A3447; border-radius: 4px; min-height: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"));
    layout->addWidget(m_scroll, 1);
    layout->addSpacing(20);

    styleTextButton(m_test);
    styleTextButton(m_trace);
    styleTextButton(m_flush);
    styleTextButton(m_settings);
    styleFilledButton(m_close);
    m_settings->setToolTip(networkSettingsTarget());
    // Return is meant for Close. An auto-default button takes over as the default while it has the
    // focus, so the other four have that turned off.
    m_close->setDefault(true);
    for (QPushButton *b : {m_test, m_trace, m_flush, m_settings})
        b->setAutoDefault(false);
    // Wrapping, so that a narrow window still shows every button inside the card.
    auto *buttonRow = new QWidget;
    auto *buttons = new FlowLayout(4, 8, buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    // The trace button is left out because it already stands on the trace's own line.
    for (QPushButton *b : {m_test, m_flush, m_settings, m_close})
        buttons->addWidget(b);
    layout->addWidget(buttonRow);

    connect(m_test, &QPushButton::clicked, this, [this] { runUnawaited(runTest(), this, m_services.log, {}); });
    connect(m_trace, &QPushButton::clicked, this, [this] { runUnawaited(runTrace(), this, m_services.log, {}); });
    // A change in the engine redraws the trace but not the table, whose values are written by
    // redraw() when the dialog is built and when a test starts or ends.
    connect(m_services.engine, &NetworkEngine::changed, this, &DiagnosticsDialog::redrawTrace);
    connect(m_flush, &QPushButton::clicked, this, [this] { runUnawaited(flushDns(), this, m_services.log, {}); });
    connect(m_settings, &QPushButton::clicked, this,
            [this] { runUnawaited(openSettings(), this, m_services.log, {}); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    // Has to come last: it writes to the rows, reads the scroll area's widget and may show the hop
    // table, which would open as a window of its own if it had no parent yet.
    redraw();
}

DiagnosticsDialog::~DiagnosticsDialog()
{
    // Asks a running trace to stop. The flag is shared with the coroutine, so it stays valid for
    // the engine after the dialog is gone.
    if (m_cancelTrace)
        *m_cancelTrace = true;
}

void DiagnosticsDialog::setHttpCheck(HttpCheckFn check)
{
    // A test already running has its own copy and finishes with the earlier check.
    m_httpCheck = std::move(check);
}

void DiagnosticsDialog::redraw()
{
    const NetworkInfo &info = m_services.engine->info();
    const auto rows = diagnosticsRows(info, m_services.engine->gatewayPing(), m_httpText);
    for (int i = 0; i < rows.size() && i < m_rows.size(); ++i)
        m_rows[i].second->setText(rows[i].second);
    // "&&": a lone ampersand would underline the next letter as a shortcut.
    m_test->setText(m_busy ? QCoreApplication::translate("Dialogs", "Testing...") : QCoreApplication::translate("Dialogs", "Test router && HTTP"));
    // Without a gateway there is no router to ping, so the test is not offered. While one runs,
    // the button is off and says so.
    m_test->setEnabled(!m_busy && info.gateway.has_value());
    m_restoreDns->setVisible(dnsRestoreOffered(m_services.engine->settings(), info));
    redrawTrace();
}

void DiagnosticsDialog::redrawTrace()
{
    const NetworkEngine *engine = m_services.engine;
    // Either this dialog's own trace or one that the engine started for something else.
    const bool running = tracing() || engine->pathTracing();
    m_trace->setText(tracing() ? QCoreApplication::translate("Dialogs", "Cancel trace") : QCoreApplication::translate("Dialogs", "Trace path"));
    // A trace of the diagnosis runs to its end; this dialog cancels only its own.
    m_trace->setEnabled(tracing() || !engine->pathTracing());
    const std::optional<PathTrace> &trace = engine->lastTrace();
    const std::optional<PathVerdict> &verdict = engine->pathVerdict();
    const QString status = traceStatus();
    m_traceStatus->setText(status);
    m_traceStatus->setVisible(!status.isEmpty());

    // Empty during a trace, so the hops of the last one do not stand beside "Tracing...", and
    // empty until both the trace and its verdict exist.
    const QList<QStringList> rows = trace && verdict && !running ? hopTableRows(*trace, *verdict) : QList<QStringList>();
    // Surplus rows go from the end: with 12 hops shown and 8 wanted, the last four are deleted.
    // Deleting a label also takes it out of the grid.
    while (m_hopCells.size() > rows.size()) {
        for (QLabel *cell : m_hopCells.takeLast())
            delete cell;
    }
    QPalette valuePal;
    valuePal.setColor(QPalette::WindowText, C::textColor);
    for (int r = 0; r < rows.size(); ++r) {
        // Labels are made only for rows that do not exist yet and are reused otherwise. With 8
        // rows there and 10 wanted, r = 8 and r = 9 create new ones.
        if (r == m_hopCells.size()) {
            QList<QLabel *> cells;
            for (int column = 0; column < rows[r].size(); ++column) {
                auto *cell = new QLabel;
                cell->setFont(uiFont(13, QFont::Medium));
                cell->setPalette(valuePal);
                cell->setTextFormat(Qt::PlainText);
                cell->setWordWrap(column == 1);
                cell->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
                m_hopGrid->addWidget(cell, r + 1, column);
                cells.append(cell);
            }
            m_hopCells.append(cells);
        }
        // Relies on hopTableRows() giving the same number of columns every time, since a reused
        // row has only the cells it was created with.
        for (int column = 0; column < rows[r].size(); ++column)
            m_hopCells[r][column]->setText(rows[r][column]);
    }
    m_hopTable->setVisible(!rows.isEmpty());
    // The card grows with the table where the window has room, now rather than on the
    // next layout pass.
    if (QLayout *body = m_scroll->widget()->layout())
        body->invalidate();
    // Makes the layout ask BodyScroll for its size hint again, now that the hops have changed the
    // height.
    m_scroll->updateGeometry();
    // Worked from the inside out: the body, then the card, then the dialog around it. Before the
    // dialog is shown this is not needed, as showing it runs the layouts.
    if (isVisible()) {
        m_scroll->widget()->adjustSize();
        if (QLayout *card = this->card()->layout())
            card->activate();
        if (layout())
            layout()->activate();
    }
}

QString DiagnosticsDialog::traceStatus() const
{
    const NetworkEngine *engine = m_services.engine;
    // Tested first, because the engine may still hold the verdict of an earlier trace.
    if (tracing() || engine->pathTracing())
        return QCoreApplication::translate("Dialogs", "Tracing...");
    if (const std::optional<PathVerdict> &verdict = engine->pathVerdict())
        return verdict->sentence;
    return {};
}

QList<QStringList> DiagnosticsDialog::traceRows() const
{
    QList<QStringList> rows;
    // isHidden() asks whether the table itself was hidden, so the rows can be read even before the
    // dialog is on screen, where isVisible() would be false.
    if (m_hopTable->isHidden())
        return rows;
    rows.append(traceTableTitles());
    for (const QList<QLabel *> &cells : m_hopCells) {
        QStringList texts;
        for (const QLabel *cell : cells)
            texts.append(cell->text());
        rows.append(texts);
    }
    return rows;
}

QCoro::Task<> DiagnosticsDialog::runTrace()
{
    // The second press on the button cancels. It only raises the flag; the first call is still
    // waiting for the engine, and it clears m_cancelTrace and redraws once the trace ends.
    if (m_cancelTrace) {
        *m_cancelTrace = true;
        co_return;
    }
    const QPointer<DiagnosticsDialog> self(this);
    NetworkEngine *engine = m_services.engine;
    const auto cancel = std::make_shared<bool>(false);
    // Set before the redraw, so that the button already reads "Cancel trace" while the engine
    // works.
    m_cancelTrace = cancel;
    redrawTrace();
    try {
        co_await engine->runPathTrace(cancel);
    } catch (...) {
        // Reset even when the dialog is closed, or the next press would be taken for a cancel. The
        // error is passed on afterwards.
        if (self)
            self->m_cancelTrace.reset();
        if (self && self->isVisible())
            self->redrawTrace();
        throw;
    }
    if (!self)
        co_return;
    self->m_cancelTrace.reset();
    self->redrawTrace();
}

void DiagnosticsDialog::setBusy(bool busy)
{
    // The whole dialog is redrawn, so whatever the table should show must be stored before this is
    // called.
    m_busy = busy;
    redraw();
}

QString DiagnosticsDialog::valueOf(const QString &label) const
{
    const QLabel *value = valueLabel(label);
    return value ? value->text() : QString();
}

// Compares with the label as displayed, hence in the language of the interface, and gives null
// when no row has it.
QLabel *DiagnosticsDialog::valueLabel(const QString &label) const
{
    for (const auto &row : m_rows) {
        if (row.first->text() == label)
            return row.second;
    }
    return nullptr;
}

QStringList DiagnosticsDialog::labels() const
{
    QStringList texts;
    for (const auto &row : m_rows)
        texts.append(row.first->text());
    return texts;
}

QCoro::Task<> DiagnosticsDialog::runTest()
{
    // One test at a time; a second call ends at once and leaves the first alone.
    if (m_busy)
        co_return;
    // After each wait only these locals may be used until `self` says the dialog is there.
    const QPointer<DiagnosticsDialog> self(this);
    NetworkEngine *engine = m_services.engine;
    // The copy lives as long as this coroutine, so the function stays valid through the wait even
    // if the dialog goes or setHttpCheck() replaces it.
    const HttpCheckFn check = m_httpCheck;
    setBusy(true);
    HttpCheck outcome = HttpCheck::failed;
    try {
        outcome = co_await check();
        // Starts once the HTTP check is done. Its result is not returned here: the engine keeps it
        // and redraw() reads it from there.
        co_await engine->runGatewayPing();
    } catch (...) {
        // The dialog must not stay "Testing..." after an unexpected error.
        if (self && self->isVisible())
            self->setBusy(false);
        throw;
    }
    if (!self || !self->isVisible())
        co_return;
    // Stored first, since setBusy() redraws the table with it.
    self->m_httpText = httpCheckText(outcome);
    self->setBusy(false);
}

QCoro::Task<> DiagnosticsDialog::flushDns()
{
    const QPointer<DiagnosticsDialog> self(this);
    // Taken out of the dialog now, because the log is still written to after the wait, when the
    // dialog may be gone.
    PlatformBridge *bridge = m_services.bridge;
    AppLog *log = m_services.log;
    QString text;
    LogLevel level = LogLevel::good;
    try {
        const std::optional<QString> error = co_await bridge->flushDns();
        text = error ? *error : QCoreApplication::translate("Dialogs", "DNS cache flushed.");
        // No error text means success. A system without a DNS cache to flush is reported as
        // information, not as an error.
        level = !error ? LogLevel::good : *error == noDnsCacheMessage() ? LogLevel::info : LogLevel::error;
    } catch (const BridgeError &e) {
        // The flush program could not be started at all: said like a failed flush, so
        // the press is never left without an answer.
        text = QString::fromUtf8(e.what());
        level = LogLevel::error;
    }
    // Logged whether or not the dialog is still open; the toast needs it on screen.
    log->add(text, level);
    if (self && self->isVisible())
        toast(self, text);
}

QCoro::Task<> DiagnosticsDialog::openSettings()
{
    const QPointer<DiagnosticsDialog> self(this);
    AppLog *log = m_services.log;
    try {
        // Success says nothing, since the settings window is the answer. Only a failure is logged
        // and shown.
        co_await m_services.bridge->openNetworkSettings();
    } catch (const BridgeError &e) {
        const QString text = QString::fromUtf8(e.what());
        log->add(text, LogLevel::error);
        if (self && self->isVisible())
            toast(self, text);
    }
}

QCoro::Task<> showDiagnosticsDialog(QWidget *screen, AppServices services, bool startCheckup)
{
    const QPointer<QWidget> guard(screen);
    if (!guard || !guard->window())
        co_return;
    // Made for the top-level window that holds the screen, so the card covers all of it and not
    // just the part that asked.
    auto *dialog = new DiagnosticsDialog(services, guard->window());
    // Once the dialog is up, so that a question in passive mode opens over it.
    if (startCheckup)
        QTimer::singleShot(0, dialog->checkupPanel()->runButton(), &QAbstractButton::click);
    // The zero timer above fires only when control returns to the event loop, which happens during
    // this wait. The button is the timer's context, so if it is destroyed first the click is
    // dropped.
    co_await showModal(dialog);
}
