/*
 * Builds fixed NetworkInfo values for use as test inputs. Each call returns a fresh value, so a
 * caller can alter its own without affecting others. Fields that are not assigned keep what the
 * starting value gave them.
 */
#include "sample_networks.h"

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
    // Only the type and name differ, so an edit to routerWifi(), for example to its interface
    // index 12, carries over to this network.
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
    // Starts from unknownInfo() and not from a plain NetworkInfo, so fields left alone below hold
    // what that function gives.
    NetworkInfo info = unknownInfo();
    info.type = QStringLiteral("ethernet");
    info.gateway = QStringLiteral("10.0.0.1");
    info.dnsServers = {QStringLiteral("10.0.0.53")};
    return info;
}

} // namespace samples
