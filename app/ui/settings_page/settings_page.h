#pragma once

#include "services/app_services.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class ToggleSwitch;

// The integer a settings input holds: blanks at both ends are ignored, then decimal
// digits with an optional leading sign, or "0x" (or "0X") after the optional sign and
// hexadecimal digits. Anything else (empty text, a fraction, letters, blanks inside,
// a number beyond 64 bits) is not a number: absent.
std::optional<qint64> parseSettingInteger(const QString &text);

// The notice for an input that is not a number in its range:
// "{label}: enter a number from {min} to {max}."
QString invalidSettingNotice(const QString &label, int min, int max);

// The privacy note, naming the connectivity-check host and the speed-test host, and
// where the connection history is kept when there is one.
QString privacyNote(const QString &checkHost, const QString &speedHost,
                    const std::optional<QString> &historyFile = std::nullopt);

// One numeric input of the settings page.
struct Field
{
    QString label;
    QString help;
    std::function<int(const Settings &)> read;
    std::function<void(Settings &, int)> write;
    int min = 0;
    int max = 0;
    // The key of the field in the settings file.
    QString key;
    QLineEdit *ctl = nullptr;
};

struct SettingSection
{
    QString title;
    QList<Field> fields;
};

// What a screen reader says of a field beside its name: its hint, its unit and its range,
// as "Network quiet. In seconds, from 2 to 600."
QString fieldDescription(const QString &sectionTitle, const Field &field);

// The sections and fields of the page in display and checking order, without inputs.
QList<SettingSection> settingSections();

// The full-window page where the user edits the monitoring intervals, the detection
// thresholds and the speed-test data limits, and (with the program's services) how long
// the history is kept, whether the desktop is notified, and clears the history.
//
// It edits a private copy of the settings in force, taken when it is made. Typing only
// changes the inputs' text; Save checks every input in table order, reports the first
// one that is not a number in its range as a notice and stops, or hands the copy to
// AppServices::saveSettings, logs "Settings saved." and closes the page. Reset asks
// first, then puts every value back to its default while keeping the DNS backup of the
// settings in force, and stays open showing the defaults. The back control closes the
// page and discards every edit, and so does Escape. A save that fails to write the file leaves the page
// open and logs nothing.
class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int fieldWidth = 230;

    explicit SettingsPage(AppServices services, QWidget *parent = nullptr);

    // The working copy the inputs are checked into.
    const Settings &workingCopy() const { return m_s; }
    // The sections of inputs, each a title and its fields, in display and checking order.
    const QList<SettingSection> &fields() const { return m_fields; }
    // The input with this label, or null.
    QLineEdit *input(const QString &label) const;

    QToolButton *backButton() const { return m_back; }
    QPushButton *resetButton() const { return m_reset; }
    QPushButton *saveButton() const { return m_save; }
    QLabel *privacyLabel() const { return m_privacy; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // Present with the program's options (and the clear button with a history).
    ToggleSwitch *notificationsSwitch() const { return m_notifications; }
    ToggleSwitch *englishSwitch() const { return m_english; }
    // Present with the program's background mode: "Keep monitoring when the window is
    // closed" (disabled where the desktop has no tray, and then the note says why) and
    // "Start at login".
    ToggleSwitch *keepMonitoringSwitch() const { return m_keepMonitoring; }
    ToggleSwitch *startAtLoginSwitch() const { return m_startAtLogin; }
    QLabel *trayNote() const { return m_trayNote; }
    QPushButton *clearHistoryButton() const { return m_clearHistory; }
    // The options the inputs are checked into.
    const LocalOptions &workingOptions() const { return m_options; }

    QCoro::Task<> save();
    QCoro::Task<> reset();
    // Asks first; then deletes every recorded entry.
    QCoro::Task<> clearHistory();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillInputs();
    QWidget *optionsPanel();
    QWidget *backgroundPanel();
    // Writes or removes the start-at-login entry when the switch differs from it.
    void applyStartAtLogin() const;

    AppServices m_services;
    Settings m_s;
    LocalOptions m_options;
    ToggleSwitch *m_notifications = nullptr;
    ToggleSwitch *m_english = nullptr;
    ToggleSwitch *m_keepMonitoring = nullptr;
    ToggleSwitch *m_startAtLogin = nullptr;
    QLabel *m_trayNote = nullptr;
    QPushButton *m_clearHistory = nullptr;
    QList<SettingSection> m_fields;
    QToolButton *m_back;
    QPushButton *m_reset;
    QPushButton *m_save;
    QScrollArea *m_scroll;
    QLabel *m_privacy = nullptr;
};
