/*
 * Sums up one server's query samples, keeping unanswered queries out of the median and counting
 * them as failures instead.
 */
#include "core/models/dns_result.h"

#include "core/stats/stats.h"

std::optional<double> DnsResult::medianMs() const
{
    QList<double> answered;
    for (const auto &sample : samplesMs)
        if (sample)
            answered.append(*sample);
    return median(answered);
}

int DnsResult::failures() const
{
    int count = 0;
    for (const auto &sample : samplesMs)
        if (!sample)
            ++count;
    return count;
}
