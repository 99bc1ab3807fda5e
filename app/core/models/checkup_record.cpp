/*
 * Cuts a checkup to its limits, counts its findings by status, and turns findings into JSON text
 * and back. Statuses are stored as words whose position in statusKeys is the enum's value, so the
 * table and CheckStatus must change together. Reading applies the limits itself; writing does not,
 * and relies on boundedCheckup() for that.
 */
#include "core/models/checkup_record.h"

#include "core/models/text_bounds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The file's words for each status, in CheckStatus's order.
constexpr std::array statusKeys{"fine", "worth_a_look", "problem", "could_not_check"};

// An exact, case-sensitive match; the empty text of a missing status matches no word and so ends
// at the fallback.
CheckStatus statusOfKey(const QString &key)
{
    for (std::size_t i = 0; i < statusKeys.size(); ++i)
        if (key == QLatin1String(statusKeys[i]))
            return CheckStatus(i);
    return CheckStatus::couldNotCheck;
}

QString keyOfStatus(CheckStatus status)
{
    // A negative status turns into a huge unsigned number, so the one comparison below catches
    // values on both sides of the range.
    const auto i = std::size_t(status);
    return QLatin1String(i < statusKeys.size() ? statusKeys[i] : statusKeys.back());
}

} // namespace

CheckupRecord boundedCheckup(CheckupRecord record)
{
    record.summary = boundedText(record.summary, checkup_limits::textChars);
    // Cut before the loop, so texts about to be dropped are not processed: of 20 findings the
    // first 16 stay.
    if (record.findings.size() > checkup_limits::findings)
        record.findings.resize(checkup_limits::findings);
    for (CheckupFindingRecord &finding : record.findings) {
        finding.check = boundedText(finding.check, checkup_limits::keyChars);
        finding.finding = boundedText(finding.finding, checkup_limits::textChars);
        finding.advice = boundedText(finding.advice, checkup_limits::textChars);
        if (int(finding.status) < 0 || std::size_t(finding.status) >= statusKeys.size())
            finding.status = CheckStatus::couldNotCheck;
    }
    return record;
}

// Fine, problem, fine gives {2, 0, 1, 0}. A status out of range is left uncounted, so the sum can
// be less than the number of findings.
std::array<int, 4> statusCounts(const QList<CheckupFindingRecord> &findings)
{
    std::array<int, 4> counts{};
    for (const CheckupFindingRecord &finding : findings)
        if (std::size_t(finding.status) < counts.size())
            ++counts[std::size_t(finding.status)];
    return counts;
}

QString checkupFindingsToJson(const QList<CheckupFindingRecord> &findings)
{
    QJsonArray array;
    for (const CheckupFindingRecord &finding : findings) {
        QJsonObject entry;
        entry.insert(QStringLiteral("check"), finding.check);
        entry.insert(QStringLiteral("status"), keyOfStatus(finding.status));
        entry.insert(QStringLiteral("finding"), finding.finding);
        entry.insert(QStringLiteral("advice"), finding.advice);
        array.append(entry);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<CheckupFindingRecord> checkupFindingsFromJson(const QString &text)
{
    QList<CheckupFindingRecord> findings;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        return findings;
    for (const QJsonValue &value : document.array()) {
        // Counts the findings kept, not the entries read, so skipped entries do not use up the
        // limit.
        if (findings.size() >= checkup_limits::findings)
            break;
        const QJsonObject entry = value.toObject();
        const QString check = entry.value(QStringLiteral("check")).toString();
        // An entry that is no object becomes an empty one above, so this test drops it as well.
        if (check.isEmpty())
            continue;
        findings.append({boundedText(check, checkup_limits::keyChars),
                         statusOfKey(entry.value(QStringLiteral("status")).toString()),
                         boundedText(entry.value(QStringLiteral("finding")).toString(), checkup_limits::textChars),
                         boundedText(entry.value(QStringLiteral("advice")).toString(), checkup_limits::textChars)});
    }
    return findings;
}
