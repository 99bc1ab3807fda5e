#pragma once

#include <QString>

// The options of this computer's copy that settings.json does not hold (its format is
// fixed): how long the connection history is kept, whether the desktop is notified,
// whether monitoring goes on in the tray once the window is closed, and whether the
// program keeps to English whatever the system's language.
// Kept in options.json beside settings.json.
struct LocalOptions
{
    static constexpr int defaultHistoryDays = 30;
    static constexpr int lowestHistoryDays = 1;
    static constexpr int highestHistoryDays = 365;

    int historyDays = defaultHistoryDays;
    bool notifications = true;
    bool englishOnly = false;
    bool keepMonitoring = false;

    bool operator==(const LocalOptions &) const = default;
};

// Reads and writes options.json. Reading never fails: a missing file gives the
// defaults, a damaged one the defaults too (it is kept as options.json.bad, earlier
// copies moving down), values out of range are held to it and a value of the wrong type
// takes its default. Only a regular file is read (up to 1 MB, whole): a FIFO, a device
// or a folder in its place is set aside the same way, never waited on. Writing
// replaces the file in one step.
class LocalOptionsStore
{
public:
    // An empty `dataDir` keeps nothing: load() gives the defaults and save() fails.
    explicit LocalOptionsStore(const QString &dataDir);

    QString file() const { return m_file; }
    LocalOptions load();
    // False when the file could not be written.
    bool save(const LocalOptions &options);
    // The log line for what the last load() set aside; empty when it set nothing aside.
    QString setAside() const { return m_setAside; }

private:
    QString m_file;
    QString m_setAside;
};
