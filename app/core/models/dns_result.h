#pragma once

#include <QList>
#include <QString>

#include <optional>

// Benchmark result of one DNS server: one entry per query, in query order, absent
// when that query got no answer.
struct DnsResult
{
    QString label;
    QString server;
    QList<std::optional<double>> samplesMs;
    // One lookup of a fresh random name under a well-known domain, which the server had
    // to ask the internet for; absent when it was not asked or did not answer.
    std::optional<double> uncachedMs{};
    // The fresh name was asked: one lookup more than samplesMs holds.
    bool freshAsked = false;

    // Median of the answered queries; absent when none answered.
    std::optional<double> medianMs() const;
    // Number of queries without an answer.
    int failures() const;
    // Entries for the adapter's own resolvers carry a label beginning with "Current".
    bool isCurrent() const { return label.startsWith(QLatin1String("Current")); }

    bool operator==(const DnsResult &) const = default;
};
