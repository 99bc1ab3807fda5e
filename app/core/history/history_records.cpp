/*
 * Trims the history's records to the limits in history_limits. Each overload takes its record by
 * value, shortens the texts and lists in that copy and returns it, so the caller's own record
 * stays as it was. The overloads share no state and can be called in any order.
 */
#include "core/history/history_records.h"

#include "core/models/text_bounds.h"

#include <algorithm>

using namespace history_limits;

StateChangeRecord boundedRecord(StateChangeRecord record)
{
    record.reason = boundedText(record.reason, textChars);
    return record;
}

DiagnosisRecord boundedRecord(DiagnosisRecord record)
{
    record.router = boundedText(record.router, textChars);
    record.dns = boundedText(record.dns, textChars);
    // The size is checked first because resize() would pad a shorter list with empty entries.
    if (record.recommendations.size() > recommendations)
        record.recommendations.resize(recommendations);
    // Each stays one line: the file keeps them one a line.
    for (QString &advice : record.recommendations)
        advice = boundedText(advice, textChars);
    return record;
}

SpeedRecord boundedRecord(SpeedRecord record)
{
    record.error = boundedText(record.error, textChars);
    // An absent grade stays absent instead of becoming an empty text.
    if (record.latency && record.latency->grade)
        record.latency->grade = boundedText(*record.latency->grade, keyChars);
    return record;
}

TraceRecord boundedRecord(TraceRecord record)
{
    record.trace.target = boundedText(record.trace.target, nameChars);
    record.verdict = boundedText(record.verdict, textChars);
    QList<TraceHop> &hops = record.trace.hops;
    // Qualified because the local `hops` hides the limit of the same name.
    if (hops.size() > history_limits::hops)
        hops.resize(history_limits::hops);
    for (TraceHop &hop : hops) {
        if (hop.address)
            hop.address = boundedText(*hop.address, nameChars);
        if (hop.timesMs.size() > hopSamples)
            hop.timesMs.resize(hopSamples);
        // Must follow the cut above, which keeps the lower bound within the upper one, as
        // std::clamp requires. With 3 times kept, a count of 1 becomes 3 and 500 becomes 100.
        hop.sent = std::clamp(hop.sent, int(hop.timesMs.size()), hopSamples);
    }
    return record;
}

DnsTestRecord boundedRecord(DnsTestRecord record)
{
    record.label = boundedText(record.label, nameChars);
    record.server = boundedText(record.server, nameChars);
    return record;
}

NetworkRecord boundedRecord(NetworkRecord record)
{
    record.name = boundedText(record.name, nameChars);
    record.type = boundedText(record.type, keyChars);
    return record;
}
