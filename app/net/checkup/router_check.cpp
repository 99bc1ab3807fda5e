/*
 * Judges the measurements it is given and words them as findings, sending nothing and keeping no
 * state. routerFinding weighs the pings to the router and then its DNS answer; portalFinding
 * weighs the test page and then the system's own view. In both, the first measurement sets the
 * status, and the optional second one can only move it from fine to worth a look.
 */
#include "net/checkup/router_check.h"

#include <algorithm>
#include <QCoreApplication>

namespace {

constexpr double slowRouterMs = 100;

// One decimal below 10 ms, none from there up: 3.14 gives "3.1" and 12.6 gives "13".
QString ms(double value)
{
    return QString::number(value, 'f', value < 10 ? 1 : 0);
}

} // namespace

CheckFinding routerFinding(const std::optional<PingResult> &ping, std::optional<bool> dnsAnswers)
{
    CheckFinding finding{CheckKind::router, CheckStatus::fine, {}, {}};
    // A run that sent nothing measured nothing. It has to be caught before the test for missing
    // replies, which would blame the router.
    if (!ping || ping->sent == 0)
        return couldNotCheck(CheckKind::router, QCoreApplication::translate("Checkup", "The computer knows no router to ask."));
    // Pings went out and none came back. Returning here also guarantees that the list is not empty
    // below, where the median and the worst value index into it.
    if (ping->timesMs.isEmpty()) {
        finding.status = CheckStatus::problem;
        finding.finding = QCoreApplication::translate("Checkup", "The router does not answer.");
        finding.advice = QCoreApplication::translate("Checkup", "Restart the router, then check its cable or Wi-Fi.");
        return finding;
    }
    QList<double> sorted = ping->timesMs;
    std::sort(sorted.begin(), sorted.end());
    // An even count averages the middle two: 2, 4, 6 and 50 ms give a median of 5, so one slow
    // reply shows in the worst value and not in the typical one.
    const double median = sorted.size() % 2 ? sorted[sorted.size() / 2]
                                            : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
    const double worst = sorted.last();
    const double loss = ping->lossPct();
    const QString figures = QCoreApplication::translate("Checkup", "%1% lost, %2 ms typical, %3 ms at worst")
                                .arg(QString::number(qRound(loss)), ms(median), ms(worst));
    // The tests use the unrounded loss, so 0.4 shows as 0% lost but is still uneven. Without loss,
    // a worst reply of exactly 100 ms is still fine.
    if (loss >= 50) {
        finding.status = CheckStatus::problem;
        finding.finding = QCoreApplication::translate("Checkup", "The way to the router loses packets: %1.").arg(figures);
        finding.advice = QCoreApplication::translate("Checkup", "Move closer to the router or use a cable; restart the router if it persists.");
    } else if (loss > 0 || worst > slowRouterMs) {
        finding.status = CheckStatus::worthALook;
        finding.finding = QCoreApplication::translate("Checkup", "The way to the router is uneven: %1.").arg(figures);
        finding.advice = QCoreApplication::translate("Checkup", "Move closer to the router or use a cable.");
    } else {
        finding.finding = QCoreApplication::translate("Checkup", "The router answers: %1.").arg(figures);
    }
    // An optional equals a bool only when it holds that value, so an absent answer matches neither
    // branch and adds no sentence.
    if (dnsAnswers == false) {
        // A status already set by the pings stays, so a problem is never softened to worth a look.
        if (finding.status == CheckStatus::fine)
            finding.status = CheckStatus::worthALook;
        finding.finding += QCoreApplication::translate("Checkup", " Its DNS server does not answer.");
        // Advice about the way to the router takes precedence over advice about DNS.
        if (finding.advice.isEmpty())
            finding.advice = QCoreApplication::translate("Checkup", "Restart the router, or use another DNS server.");
    } else if (dnsAnswers == true) {
        finding.finding += QCoreApplication::translate("Checkup", " Its DNS server answers.");
    }
    return finding;
}

CheckFinding portalFinding(HttpCheck check, std::optional<bool> osInternet)
{
    CheckFinding finding{CheckKind::portal, CheckStatus::fine, {}, {}};
    switch (check) {
    case HttpCheck::captivePortal:
        finding.status = CheckStatus::problem;
        finding.finding = QCoreApplication::translate("Checkup", "A sign-in page stands between you and the internet.");
        finding.advice = QCoreApplication::translate("Checkup", "Open a web page and sign in or accept the terms.");
        return finding;
    case HttpCheck::failed:
        finding.status = CheckStatus::problem;
        // An absent system verdict gets the same text as false, since only a reported true
        // contradicts the failed page.
        finding.finding = osInternet == true
                              ? QCoreApplication::translate("Checkup", "The system reports internet access, but a test page did not load.")
                              : QCoreApplication::translate("Checkup", "A test page did not load: there is no way to the internet.");
        finding.advice = QCoreApplication::translate("Checkup", "Restart the router; if it persists, ask your provider.");
        return finding;
    case HttpCheck::ok:
        break;
    }
    if (osInternet == false) {
        finding.status = CheckStatus::worthALook;
        finding.finding = QCoreApplication::translate("Checkup", "A test page loads, but the system believes there is no internet access.");
        finding.advice = QCoreApplication::translate("Checkup", "Some programs may wait for the system; reconnecting usually settles it.");
        return finding;
    }
    finding.finding = QCoreApplication::translate("Checkup", "No sign-in page in the way, and the system agrees the internet is reachable.");
    // Without a system verdict the sentence must not claim that the system agrees, so it is
    // replaced.
    if (!osInternet)
        finding.finding = QCoreApplication::translate("Checkup", "No sign-in page in the way; the internet is reachable.");
    return finding;
}
