/*
 * Fills in sample adapters and one sample path trace as plain values, without asking the machine
 * anything. Each call returns a fresh object, so a test can alter its own without touching
 * another's. Two samples build on a base: cellular() on routerWifi() and officeEthernet() on
 * unknownInfo(), so a change to the base shows up in them too.
 */
#include "sample_networks.h"

#include <QStringList>

namespace samples {

NetworkInfo homeWifi()
{
    NetworkInfo info;
    info.type = QStringLiteral("wifi");
    info.name = QStringLiteral("Home-5G");
    info.details = QStringLiteral("Intel(R) Wi-Fi 6 AX201");
    info.signalPct = 86;
    info.linkMbps = 866.7;
    info.gateway = QStringLiteral("192.168.1.1");
    info.localIp = QStringLiteral("192.168.1.23");
    info.dnsServers = {QStringLiteral("192.168.1.1"), QStringLiteral("1.1.1.1")};
    info.interfaceIndex = 7;
    info.staticDns = false;
    info.osInternet = true;
    return info;
}

NetworkInfo routerWifi()
{
    NetworkInfo info;
    info.type = QStringLiteral("wifi");
    info.name = QStringLiteral("Wi-Fi");
    info.gateway = QStringLiteral("192.168.1.1");
    info.localIp = QStringLiteral("192.168.1.20");
    info.dnsServers = {QStringLiteral("192.168.1.1")};
    info.interfaceIndex = 12;
    info.staticDns = false;
    return info;
}

NetworkInfo cellular()
{
    NetworkInfo info = routerWifi();
    info.type = QStringLiteral("cellular");
    info.name = QStringLiteral("Mobile");
    return info;
}

NetworkInfo staticEthernet()
{
    NetworkInfo info;
    info.type = QStringLiteral("ethernet");
    info.name = QStringLiteral("Ethernet");
    info.linkMbps = 1000;
    info.staticDns = true;
    info.osInternet = false;
    return info;
}

NetworkInfo officeEthernet()
{
    NetworkInfo info = unknownInfo();
    info.type = QStringLiteral("ethernet");
    info.gateway = QStringLiteral("10.0.0.1");
    info.dnsServers = {QStringLiteral("10.0.0.53")};
    return info;
}

PathTrace lossyPath(int lossFrom)
{
    const QStringList addresses{QStringLiteral("10.0.0.1"), QStringLiteral("100.64.0.1"),
                                QStringLiteral("198.51.100.1"), QStringLiteral("203.0.113.1"),
                                QStringLiteral("1.1.1.1")};
    PathTrace trace;
    trace.at = QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);
    trace.target = addresses.last();
    trace.port = 443;
    trace.reached = true;
    for (int i = 0; i < addresses.size(); ++i) {
        TraceHop hop;
        hop.hop = i + 1;
        hop.address = addresses[i];
        hop.sent = 10;
        hop.target = i + 1 == addresses.size();
        // Hops count from 1 here, and loss shows as fewer times than `sent`. With lossFrom 3, hops
        // 1 and 2 keep 10 replies and hops 3 to 5 get 5; a negative value or one above 5 loses
        // nothing.
        const int replies = lossFrom > 0 && i + 1 >= lossFrom ? 5 : 10;
        for (int n = 0; n < replies; ++n)
            hop.timesMs.append(1.0 + i);
        trace.hops.append(hop);
    }
    // Fixed totals: 50 is 5 hops times 10 probes, so it must follow a change to either. None of
    // the three moves with lossFrom.
    trace.probesSent = 50;
    trace.bytesSent = 3000;
    trace.bytesReceived = 4400;
    return trace;
}

} // namespace samples
