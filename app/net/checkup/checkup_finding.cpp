/*
 * Turns check outcomes into the words a person reads: titles, status words and one closing
 * summary. The summary walks the findings once, ranks each by how bad it is and then by how near
 * the user it lies, and shows the winner's own sentences. When nothing ranks, it goes by how many
 * checks could not run. The fixed texts go through the "Checkup" translation context, and nothing
 * is kept between calls.
 */
#include "net/checkup/checkup_finding.h"

#include <algorithm>
#include <QCoreApplication>
#include <array>

namespace {

// Nearest the user first: what the summary prefers between equally bad findings.
constexpr std::array summaryOrder{CheckKind::portal, CheckKind::link, CheckKind::router, CheckKind::path,
                                  CheckKind::pathMtu, CheckKind::dns, CheckKind::underLoad, CheckKind::ipv6};

// The position in summaryOrder, lower being nearer: portal gives 0, ipv6 gives 7. A kind left out
// of the array would give 8 and lose to every listed one.
int nearness(CheckKind kind)
{
    return int(std::find(summaryOrder.begin(), summaryOrder.end(), kind) - summaryOrder.begin());
}

// couldNotCheck ranks 0 together with fine, so a check that did not run is counted by the summary
// but can't become its headline.
int severity(CheckStatus status)
{
    switch (status) {
    case CheckStatus::problem:
        return 2;
    case CheckStatus::worthALook:
        return 1;
    case CheckStatus::fine:
    case CheckStatus::couldNotCheck:
        break;
    }
    return 0;
}

QString sentence(const CheckFinding &finding)
{
    return finding.advice.isEmpty() ? finding.finding : finding.finding + QLatin1Char(' ') + finding.advice;
}

} // namespace

QString checkTitle(CheckKind kind)
{
    switch (kind) {
    case CheckKind::link:
        return QCoreApplication::translate("Checkup", "Link");
    case CheckKind::router:
        return QCoreApplication::translate("Checkup", "Router");
    case CheckKind::path:
        return QCoreApplication::translate("Checkup", "Path");
    case CheckKind::dns:
        return QCoreApplication::translate("Checkup", "DNS");
    case CheckKind::ipv6:
        return QCoreApplication::translate("Checkup", "IPv6");
    case CheckKind::pathMtu:
        return QCoreApplication::translate("Checkup", "Path MTU");
    case CheckKind::portal:
        return QCoreApplication::translate("Checkup", "Captive portal");
    case CheckKind::underLoad:
        return QCoreApplication::translate("Checkup", "Under load");
    }
    return {};
}

QString checkStatusText(CheckStatus status)
{
    switch (status) {
    case CheckStatus::fine:
        return QCoreApplication::translate("Checkup", "Fine");
    case CheckStatus::worthALook:
        return QCoreApplication::translate("Checkup", "Worth a look");
    case CheckStatus::problem:
        return QCoreApplication::translate("Checkup", "Problem");
    case CheckStatus::couldNotCheck:
        break;
    }
    return QCoreApplication::translate("Checkup", "Could not check");
}

CheckFinding couldNotCheck(CheckKind kind, QString reason)
{
    return CheckFinding{kind, CheckStatus::couldNotCheck, std::move(reason), {}};
}

QString checkupSummary(const QList<CheckFinding> &findings)
{
    // Points into the caller's list, so the winning finding is not copied until its sentence is
    // built.
    const CheckFinding *worst = nullptr;
    int unchecked = 0;
    for (const CheckFinding &finding : findings) {
        if (finding.status == CheckStatus::couldNotCheck)
            ++unchecked;
        if (severity(finding.status) == 0)
            continue;
        // Both comparisons are strict, so on a full tie the earlier finding stays. With DNS and
        // router both worth a look, the router wins by 2 against 5; a link problem beats both, as
        // severity 2 is above 1.
        if (!worst || severity(finding.status) > severity(worst->status)
            || (severity(finding.status) == severity(worst->status) && nearness(finding.kind) < nearness(worst->kind)))
            worst = &finding;
    }
    if (worst)
        return sentence(*worst);
    // Has to come before the test for no unchecked checks: an empty list also has none, and would
    // otherwise claim that every check passed.
    if (findings.isEmpty() || unchecked == findings.size())
        return QCoreApplication::translate("Checkup", "The checkup could not examine this connection.");
    if (unchecked == 0)
        return QCoreApplication::translate("Checkup", "Your connection is fine: every check passed.");
    if (unchecked == 1)
        return QCoreApplication::translate("Checkup", "Your connection looks fine; 1 check could not run.");
    return QCoreApplication::translate("Checkup", "Your connection looks fine; %1 checks could not run.").arg(unchecked);
}
