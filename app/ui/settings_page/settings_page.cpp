/*
 * Builds the settings page from a table of numeric ranges and carries the edits from its inputs to
 * the engine. Each range becomes a Field whose read and write functions reach one int in Settings,
 * and inputBlock ties the field to its line edit through ctl. Text flows back only in save(),
 * which parses and checks the fields in order, writes them into m_s and m_options, then stores the
 * options and the settings. The optional panels add their own controls and must be built before
 * fillInputs() runs. Saving, resetting and clearing the history are coroutines started through
 * runUnawaited.
 */
#include "ui/settings_page/settings_page.h"

#include "core/models/settings_store.h"
#include "platform/autostart/start_at_login.h"
#include "services/background_mode.h"

#include <QCoreApplication>
#ifdef PELINOR_HISTORY
#include "core/history/history_store.h"
#endif
#include "ui/widgets/toggle_switch.h"
#include "core/tasks/unawaited.h"
#include "net/probe/http204.h"
#include "net/speed_test/speed_tester.h"
#include "ui/widgets/flow_layout.h"
#include "ui/dialogs/button_styles.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/toast.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/keyboard.h"
#include "ui/widgets/page_top_bar.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/panel.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int pageMargin = 24;
constexpr int sectionGap = 16;

// Gives 0 to 15 for an ASCII digit or a letter a to f in either case, and -1 for anything else.
// The caller compares the result with the base, so 'a' gives 10 and is refused in a decimal
// number.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Turns one row of the range table into a field without an input; ctl stays null until inputBlock
// sets it. The table holds untranslated text, so label and help are looked up here, at run time.
Field field(const SettingRange &range)
{
    Field f;
    f.label = QCoreApplication::translate("Settings", range.label);
    f.help = QCoreApplication::translate("Settings", range.help);
    f.key = QString::fromUtf8(range.key);
    f.read = [member = range.member](const Settings &s) { return s.*member; };
    f.write = [member = range.member](Settings &s, int value) { s.*member = value; };
    f.min = range.lowest;
    f.max = range.highest;
    return f;
}

QString settingsPageFailed()
{
    return QCoreApplication::translate("Settings", "Settings page: ");
}

QPalette textPalette(const QColor &color)
{
    QPalette pal;
    pal.setColor(QPalette::WindowText, color);
    return pal;
}

// Stacks label, input and hint in one column and stores the input in f.ctl, so f must be the
// element that stays in m_fields or is copied there afterwards. The block has no parent yet: the
// caller has to put it into a layout.
QWidget *inputBlock(Field &f, const QString &sectionTitle)
{
    auto *block = new QWidget;
    block->setFixedWidth(SettingsPage::fieldWidth);
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);

    auto *label = new QLabel(f.label);
    label->setFont(uiFont(12, QFont::Medium));
    label->setPalette(textPalette(C::textColor.darker(115)));
    layout->addWidget(label);

    auto *edit = new QLineEdit;
    edit->setObjectName(f.key);
    edit->setAccessibleName(f.label);
    edit->setAccessibleDescription(fieldDescription(sectionTitle, f));
    edit->setFont(figureFont(15, QFont::Normal));
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edit->setStyleSheet(QStringLiteral(
        "QLineEdit { color: #E6EAF2; background: #0B101A; border: 1px solid #5E6A84; border-radius: 8px;"
        " padding: 6px 10px; selection-background-color: #22D3EE; selection-color: #000000; }"
        "QLineEdit:hover { border-color: #3A4660; }"
        "QLineEdit:focus { border-color: #22D3EE; }"));
    label->setBuddy(edit);
    layout->addWidget(edit);

    auto *help = new QLabel(f.help);
    help->setFont(uiFont(11));
    help->setPalette(textPalette(C::muted));
    // One line each, so the inputs of a row line up (the hints all fit the width).
    layout->addWidget(help);

    f.ctl = edit;
    return block;
}

} // namespace

// The label's brackets win over the section's title. A label with "(ms)" gives "ms", spoken as
// "milliseconds"; a label without brackets, in a section whose title contains the translated word
// "seconds", gives that word. With neither, the sentence leaves the unit out.
QString fieldDescription(const QString &sectionTitle, const Field &field)
{
    // The unit is in the label's brackets, or for the intervals in the section's title.
    static const QRegularExpression bracketed(QStringLiteral("\\(([^)]+)\\)"));
    const QRegularExpressionMatch inLabel = bracketed.match(field.label);
    const QString seconds = QCoreApplication::translate("Settings", "seconds");
    QString unit = inLabel.hasMatch()              ? inLabel.captured(1)
                   : sectionTitle.contains(seconds) ? seconds
                                                    : QString();
    const QHash<QString, QString> spoken = {{QStringLiteral("ms"), QCoreApplication::translate("Settings", "milliseconds")},
                                            {QStringLiteral("%"), QCoreApplication::translate("Settings", "percent")},
                                            {QStringLiteral("MB"), QCoreApplication::translate("Settings", "megabytes")}};
    unit = spoken.value(unit, unit);
    return unit.isEmpty() ? QCoreApplication::translate("Settings", "%1. A number from %2 to %3.").arg(field.help).arg(field.min).arg(field.max)
                          : QCoreApplication::translate("Settings", "%1. In %2, from %3 to %4.").arg(field.help, unit).arg(field.min).arg(field.max);
}

// Reads a sign, then an optional 0x prefix, then digits gathered in an unsigned magnitude. "-0x1F"
// sets the sign, switches to base 16 and gathers 1, then 1 * 16 + 15 = 31, giving -31. The range
// of a field is not checked here; save() does that.
std::optional<qint64> parseSettingInteger(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    // Needs two characters left, so a plain "0" stays decimal. A leading zero alone does not
    // change the base: "010" is ten.
    if (i + 1 < t.size() && t[i] == QLatin1Char('0') && (t[i + 1] == QLatin1Char('x') || t[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Catches empty text, a sign on its own and a bare "0x", which would otherwise come out as 0.
    if (i >= t.size())
        return std::nullopt;
    // Accumulated as a magnitude so the most negative 64-bit value still fits.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (; i < t.size(); ++i) {
        const int digit = hexDigit(t[i]);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        // Tested before multiplying, as the product could wrap around. With the positive limit
        // 9223372036854775807 and digit 8 the quotient is 922337203685477579, so
        // 922337203685477580 followed by 8 is refused, while followed by 7 it gives exactly the
        // limit and passes.
        if (magnitude > (limit - quint64(digit)) / quint64(base))
            return std::nullopt;
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    // The magnitude of the lowest value, 9223372036854775808, does not fit a positive qint64 that
    // could be negated, so that value is returned directly.
    if (negative)
        return magnitude == limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    return qint64(magnitude);
}

// Each arg() fills the lowest marker left. A label with "(%)" in it does no harm, because a
// percent sign followed by a bracket is not a marker.
QString invalidSettingNotice(const QString &label, int min, int max)
{
    return QCoreApplication::translate("Settings", "%1: enter a number from %2 to %3.").arg(label).arg(min).arg(max);
}

QString privacyNote(const QString &checkHost, const QString &speedHost, const std::optional<QString> &historyFile)
{
    QString note =
        QCoreApplication::translate("Settings", "All measurements stay on this device. The app never reads browsing history or other "
                                    "apps' traffic contents, sends no analytics and has no accounts. Network contacts: "
                                    "1.1.1.1 / 8.8.8.8 / 9.9.9.9 (TCP handshake only), %1 (connectivity check), public "
                                    "DNS servers (DNS test), %2 (speed test, only when you press it).")
            .arg(checkHost, speedHost);
    if (historyFile)
        note += QCoreApplication::translate("Settings", " The connection history (each check's state and latency, outages, diagnoses and "
                               "test results) is kept in %1 on this computer only; it never leaves it, and Clear "
                               "history deletes it.")
                    .arg(QDir::toNativeSeparators(*historyFile));
    return note;
}

// Groups neighbouring rows: a new section starts when the translated title differs from the last
// one's. Rows titled A, A, B give two sections, with two fields and one; A, B, A would give three.
// The rows of a section must therefore stand together in the table.
QList<SettingSection> settingSections()
{
    QList<SettingSection> sections;
    for (const SettingRange &range : numericSettingRanges()) {
        const QString title = QCoreApplication::translate("Settings", range.section);
        if (sections.isEmpty() || sections.last().title != title)
            sections.append({title, {}});
        sections.last().fields.append(field(range));
    }
    return sections;
}

// Works on copies of the engine's settings and the current options, so typing changes neither
// original. The inputs of the table's sections are made first; the optional panels, the privacy
// note and the scroll area follow.
SettingsPage::SettingsPage(AppServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_s(services.engine->settings().copy())
    , m_options(services.currentOptions())
    , m_fields(settingSections())
    , m_back(new QToolButton)
    , m_reset(new QPushButton(QCoreApplication::translate("Settings", "Reset settings")))
    , m_save(new QPushButton(QCoreApplication::translate("Settings", "Save")))
    , m_scroll(new QScrollArea)
{
    QVBoxLayout *outer = beginFullPage(this, QStringLiteral("settingsPage"));

    // Top bar: back, title, then the two actions on the right.
    styleTextButton(m_reset);
    styleFilledButton(m_save);
    m_reset->setAutoDefault(false);
    m_save->setAutoDefault(false);
    addPageTopBar(outer, m_back, QCoreApplication::translate("Settings", "Settings"), {}, {m_reset, m_save})
        ->setObjectName(QStringLiteral("settingsTopBar"));

    // The scrolling list of sections and the privacy note.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("settingsBody"));
    auto *list = new QVBoxLayout(body);
    list->setContentsMargins(pageMargin, pageMargin, pageMargin, pageMargin);
    list->setSpacing(sectionGap);
    // Taken by reference, because inputBlock writes ctl into the field that m_fields holds.
    for (SettingSection &section : m_fields) {
        auto *content = new QWidget;
        auto *flow = new FlowLayout(16, 16, content);
        for (Field &f : section.fields)
            flow->addWidget(inputBlock(f, section.title));
        list->addWidget(new Panel(section.title, content));
    }
    // Comes after the loop above, since optionsPanel() may append a section to m_fields: inside
    // the loop that could invalidate the iteration, and before it the appended field would be
    // given a second input.
    if (m_services.options)
        list->addWidget(optionsPanel());
    if (m_services.background)
        list->addWidget(backgroundPanel());
    std::optional<QString> historyFile;
#ifdef PELINOR_HISTORY
    if (m_services.history)
        historyFile = m_services.history->file();
#endif
    m_privacy =
        new QLabel(privacyNote(defaultCheckUrl().host(), SpeedEndpoints::defaults().downUrl.host(), historyFile));
    m_privacy->setObjectName(QStringLiteral("privacyNote"));
    // The note can hold a file path, and characters such as & or < in it must show as they are.
    m_privacy->setTextFormat(Qt::PlainText);
    m_privacy->setWordWrap(true);
    m_privacy->setFont(uiFont(13));
    m_privacy->setPalette(textPalette(C::muted));
    list->addWidget(new Panel(QCoreApplication::translate("Settings", "Privacy"), m_privacy));
    list->addStretch(1);

    m_scroll->setWidget(body);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from input to input and the list scrolls to each; the list itself is no
    // stop of its own.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget#settingsBody { background: %1; }")
                                .arg(C::background.name()));
    m_scroll->verticalScrollBar()->setStyleSheet(C::scrollBarStyle());
    outer->addWidget(m_scroll, 1);
    keepFocusInView(m_scroll);

    // Uses the ctl of every field, including the one for the history days, so it has to follow the
    // panels.
    fillInputs();

    connect(m_back, &QToolButton::clicked, this, &QWidget::close);
    connect(m_save, &QPushButton::clicked, this, [this] { runUnawaited(save(), this, m_services.log, settingsPageFailed()); });
    connect(m_reset, &QPushButton::clicked, this, [this] { runUnawaited(reset(), this, m_services.log, settingsPageFailed()); });
}

// Makes the history and notification controls. The number of days joins m_fields and is checked by
// save() with the rest; the switches write into m_options at once, but that copy is stored only by
// save().
QWidget *SettingsPage::optionsPanel()
{
    SettingSection section{QCoreApplication::translate("Settings", "History and notifications"), {}};
    auto *content = new QWidget;
    auto *flow = new FlowLayout(16, 16, content);
#ifdef PELINOR_HISTORY
    if (m_services.history) {
        // Checked with the other inputs, in the same way; it fills the page's options.
        Field days;
        days.label = QCoreApplication::translate("Settings", "Keep history (days)");
        days.help = QCoreApplication::translate("Settings", "Older entries are deleted");
        days.key = QStringLiteral("historyDays");
        days.min = LocalOptions::lowestHistoryDays;
        days.max = LocalOptions::highestHistoryDays;
        days.read = [this](const Settings &) { return m_options.historyDays; };
        days.write = [this](Settings &, int value) { m_options.historyDays = value; };
        section.fields.append(days);
        // Passes the element in the list, not days: inputBlock sets ctl on what it is given, and
        // the copy appended to m_fields below must carry that pointer, which fillInputs() and
        // save() use without a check.
        flow->addWidget(inputBlock(section.fields.last(), section.title));
    }
#endif
    auto *notify = new SwitchCapsule(QCoreApplication::translate("Settings", "Desktop notifications"));
    notify->setObjectName(QStringLiteral("notificationsCapsule"));
    m_notifications = notify->toggle();
    m_notifications->setAccessibleName(QCoreApplication::translate("Settings", "Desktop notifications"));
    m_notifications->setAccessibleDescription(
        QCoreApplication::translate("Settings", "When the connection is lost, comes back, or is unstable beyond your router; at most one a minute"));
    m_notifications->setChecked(m_options.notifications);
    connect(m_notifications, &QAbstractButton::toggled, this, [this](bool on) { m_options.notifications = on; });
    flow->addWidget(notify);
    // The program speaks the system's language when it has it; this keeps it in English.
    auto *english = new SwitchCapsule(QCoreApplication::translate("Settings", "Always in English"));
    english->setObjectName(QStringLiteral("englishCapsule"));
    m_english = english->toggle();
    m_english->setAccessibleName(QCoreApplication::translate("Settings", "Always in English"));
    m_english->setAccessibleDescription(
        QCoreApplication::translate("Settings", "Shows Pelinor in English whatever the system's language, from the next start"));
    m_english->setChecked(m_options.englishOnly);
    connect(m_english, &QAbstractButton::toggled, this, [this](bool on) { m_options.englishOnly = on; });
    flow->addWidget(english);
#ifdef PELINOR_HISTORY
    if (m_services.history) {
        m_clearHistory = new QPushButton(QCoreApplication::translate("Settings", "Clear history"));
        m_clearHistory->setObjectName(QStringLiteral("clearHistory"));
        styleTextButton(m_clearHistory);
        m_clearHistory->setAutoDefault(false);
        connect(m_clearHistory, &QPushButton::clicked, this,
                [this] { runUnawaited(clearHistory(), this, m_services.log, settingsPageFailed()); });
        flow->addWidget(m_clearHistory);
    }
#endif
    if (!section.fields.isEmpty())
        m_fields.append(section);
    return new Panel(section.title, content);
}

// The two switches work differently: the first edits m_options, while start at login is no option
// of the page but is read through startsAtLogin() and compared with it again in
// applyStartAtLogin().
QWidget *SettingsPage::backgroundPanel()
{
    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);
    auto *flow = new FlowLayout(16, 16);
    rows->addLayout(flow);

    // tr() looks these texts up under the class's own context, SettingsPage, not the "Settings"
    // context used elsewhere on the page. A text moved between the two needs its translation moved
    // as well.
    auto *keep = new SwitchCapsule(tr("Keep monitoring when the window is closed"));
    keep->setObjectName(QStringLiteral("keepMonitoringCapsule"));
    m_keepMonitoring = keep->toggle();
    m_keepMonitoring->setAccessibleName(tr("Keep monitoring when the window is closed"));
    m_keepMonitoring->setAccessibleDescription(
        tr("Closing the window leaves the program in the tray, checking and recording the connection"));
    const bool tray = m_services.background->trayAvailable();
    // Without a tray the switch shows off, but this runs before the connection below, so m_options
    // keeps the stored choice and save() hands it on unchanged.
    m_keepMonitoring->setChecked(tray && m_options.keepMonitoring);
    m_keepMonitoring->setEnabled(tray);
    keep->setEnabled(tray);
    // The switch draws no state of its own for this: its text reads as out of use.
    if (!tray)
        C::setTextColor(keep->textLabel(), C::muted);
    connect(m_keepMonitoring, &QAbstractButton::toggled, this, [this](bool on) { m_options.keepMonitoring = on; });
    flow->addWidget(keep);

    auto *login = new SwitchCapsule(tr("Start at login"));
    login->setObjectName(QStringLiteral("startAtLoginCapsule"));
    m_startAtLogin = login->toggle();
    m_startAtLogin->setAccessibleName(tr("Start at login"));
    m_startAtLogin->setAccessibleDescription(tr("Starts in the tray with monitoring on when you log in"));
    m_startAtLogin->setChecked(startsAtLogin());
    flow->addWidget(login);

    if (!tray) {
        m_trayNote = new QLabel(tr("This desktop has no tray to keep the program in, so closing the window ends "
                                   "the program."));
        m_trayNote->setObjectName(QStringLiteral("trayNote"));
        m_trayNote->setTextFormat(Qt::PlainText);
        m_trayNote->setWordWrap(true);
        m_trayNote->setFont(uiFont(13));
        m_trayNote->setPalette(textPalette(C::muted));
        rows->addWidget(m_trayNote);
    }
    return new Panel(tr("In the background"), content);
}

// The switch is null when there is no background panel. The entry is read anew at save time, so
// nothing is written if the switch already agrees with it. An empty text from setStartAtLogin
// means success; a failure is logged as a warning and save() carries on.
void SettingsPage::applyStartAtLogin() const
{
    if (!m_startAtLogin || m_startAtLogin->isChecked() == startsAtLogin())
        return;
    const QString failure = setStartAtLogin(m_startAtLogin->isChecked(), QCoreApplication::applicationFilePath());
    if (!failure.isEmpty())
        m_services.log->add(tr("Start at login could not be changed: %1").arg(failure), LogLevel::warn);
}

QCoro::Task<> SettingsPage::clearHistory()
{
#ifdef PELINOR_HISTORY
    const AppServices services = m_services;
    const bool confirmed = co_await confirm(
        this, QCoreApplication::translate("Settings", "Clear history?"),
        QCoreApplication::translate("Settings", "Every recorded check, outage, diagnosis and test result is deleted from this computer. "
                       "This cannot be undone."),
        QCoreApplication::translate("Settings", "Clear"));
    if (!confirmed || !services.history)
        co_return;
    // The history writer answers once the rows are gone; the page waits for it, a while.
    const QPointer<SettingsPage> self(this);
    m_clearHistory->setEnabled(false);
    const std::optional<bool> cleared = co_await clearHistoryAwaited(services.history, std::chrono::seconds(10));
    // Absent means the ten seconds passed without an answer, so the text says "not cleared yet";
    // true is logged as cleared, and false adds no line here.
    if (!cleared)
        services.log->add(QCoreApplication::translate("Settings", "History is not cleared yet: the history writer has not answered."),
                          LogLevel::warn);
    else if (*cleared)
        services.log->add(QCoreApplication::translate("Settings", "History cleared."));
    if (!self)
        co_return;
    self->m_clearHistory->setEnabled(true);
    self->update();
#else
    // A build without a history has no button that asks for this.
    co_return;
#endif
}

// Plain Escape closes the page; with a modifier it is treated like any other key. A focused button
// is tried next, then scrolling, and what neither takes goes to QWidget.
void SettingsPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // The same as the back control: every unsaved edit is dropped.
        close();
        return;
    }
    if (!pressFocusedButton(this, event) && !scrollByKey(m_scroll, event))
        QWidget::keyPressEvent(event);
}

// Reads through each field's own function, so the days input shows m_options while the others show
// m_s. Text typed but not saved is overwritten.
void SettingsPage::fillInputs()
{
    for (SettingSection &section : m_fields)
        for (Field &f : section.fields)
            f.ctl->setText(QString::number(f.read(m_s)));
}

QLineEdit *SettingsPage::input(const QString &label) const
{
    for (const SettingSection &section : m_fields)
        for (const Field &f : section.fields)
            if (f.label == label)
                return f.ctl;
    return nullptr;
}

// Checks and writes in one pass: the first bad input stops it with a notice, before anything is
// stored. Fields ahead of that one are then already in the working copies, which are handed on
// only after a full pass.
QCoro::Task<> SettingsPage::save()
{
    for (const SettingSection &section : m_fields) {
        for (const Field &f : section.fields) {
            const std::optional<qint64> number = parseSettingInteger(f.ctl->text());
            // Compared as 64-bit values before narrowing: 4294967297 is out of range here, whereas
            // cut to int first it would turn into 1.
            if (!number || *number < f.min || *number > f.max) {
                toast(this, invalidSettingNotice(f.label, f.min, f.max));
                co_return;
            }
            f.write(m_s, int(*number));
        }
    }
    // Both are taken before the wait below. The page may be gone when it ends; the log is then
    // still reached through the copied services, and closing is skipped.
    const QPointer<SettingsPage> self(this);
    const AppServices services = m_services;
    // Start at login and the options are dealt with before the settings. A failure reported by
    // either gives a warning and does not keep the settings from being saved.
    applyStartAtLogin();
    if (services.options && !services.saveOptions(m_options))
        services.log->add(QCoreApplication::translate("Settings", "Could not write %1; the history and notification options hold until the "
                                         "program ends.")
                              .arg(QDir::toNativeSeparators(services.options->file())),
                          LogLevel::warn);
    try {
        co_await services.saveSettings(m_s);
    } catch (const SettingsSaveError &) {
        // The engine already holds the new settings; the page stays open for another try.
        co_return;
    }
    services.log->add(QCoreApplication::translate("Settings", "Settings saved."));
    if (self)
        self->close();
}

// Waits twice, for the question and for the write, and looks at self after each before touching
// the page again. Only the settings go back to defaults: m_options and the start-at-login entry
// stay as they are.
QCoro::Task<> SettingsPage::reset()
{
    const QPointer<SettingsPage> self(this);
    const AppServices services = m_services;
    const bool confirmed = co_await confirm(this, QCoreApplication::translate("Settings", "Reset settings?"),
                                            QCoreApplication::translate("Settings", "All intervals, thresholds and limits go back to defaults. "
                                                           "A saved DNS backup is kept so you can still restore your DNS."),
                                            QCoreApplication::translate("Settings", "Reset"));
    if (!confirmed || !self)
        co_return;
    Settings defaults;
    // From the settings in force, not the working copy: the backup must survive.
    defaults.dnsBackup = services.engine->settings().dnsBackup;
    // The working copy has to match what is saved: fillInputs() reads it afterwards, and the next
    // save() starts from it, DNS backup included.
    m_s = defaults;
    try {
        co_await services.saveSettings(defaults);
    } catch (const SettingsSaveError &) {
        co_return;
    }
    services.log->add(QCoreApplication::translate("Settings", "Settings reset to defaults."));
    if (self)
        self->fillInputs();
}
