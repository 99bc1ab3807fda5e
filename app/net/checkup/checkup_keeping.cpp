/*
 * Translates check kinds to fixed text keys and back through one table, and flattens a finished
 * checkup into a record that holds those keys instead of enum values.
 */
#include "net/checkup/checkup_keeping.h"

#include <array>
#include <utility>

namespace {

// Both directions read this table, so a new kind needs one row here and the written size raised
// with it.
constexpr std::array<std::pair<CheckKind, const char *>, 8> keys{{
    {CheckKind::link, "link"},
    {CheckKind::router, "router"},
    {CheckKind::path, "path"},
    {CheckKind::dns, "dns"},
    {CheckKind::ipv6, "ipv6"},
    {CheckKind::pathMtu, "path_mtu"},
    {CheckKind::portal, "portal"},
    {CheckKind::underLoad, "under_load"},
}};

} // namespace

QString checkKey(CheckKind kind)
{
    for (const auto &[k, key] : keys)
        if (k == kind)
            return QLatin1String(key);
    // No row holds this word, so checkKindOfKey gives nothing for it and keptCheckTitle shows it
    // as it stands.
    return QStringLiteral("unknown");
}

std::optional<CheckKind> checkKindOfKey(const QString &key)
{
    for (const auto &[kind, k] : keys)
        if (key == QLatin1String(k))
            return kind;
    return std::nullopt;
}

QString keptCheckTitle(const QString &key)
{
    const std::optional<CheckKind> kind = checkKindOfKey(key);
    return kind ? checkTitle(*kind) : key;
}

CheckupRecord checkupRecord(const QDateTime &at, const QList<CheckFinding> &findings, const QString &summary)
{
    CheckupRecord record{at, summary, {}};
    for (const CheckFinding &finding : findings)
        record.findings.append({checkKey(finding.kind), finding.status, finding.finding, finding.advice});
    return record;
}
