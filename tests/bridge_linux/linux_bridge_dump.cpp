// Prints the bridge's network reading and traffic counters as one JSON line, for tests
// that run it inside a network namespace they built.
#include "platform/bridge/linux_bridge.h"

#include "coro_wait.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {
template <typename T>
QJsonValue orNull(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Never the machine's own system bus: only a bus a test names, else none at all.
    LinuxBridgeHooks hooks;
    const QString address = qEnvironmentVariable("PELINOR_TEST_SYSTEM_BUS", QStringLiteral("unix:path=/nonexistent/bus"));
    hooks.systemBus = [address] { return QDBusConnection::connectToBus(address, QStringLiteral("test-bus")); };
    LinuxBridge bridge(makeProcessRunner(), QStringLiteral("/"), hooks);
    const NetworkInfo info = testing_support::awaitTask(bridge.networkInfo());
    const auto counters = testing_support::awaitTask(bridge.trafficCounters());

    QJsonObject out{
        {QStringLiteral("type"), info.type},
        {QStringLiteral("name"), orNull(info.name)},
        {QStringLiteral("linkMbps"), orNull(info.linkMbps)},
        {QStringLiteral("gateway"), orNull(info.gateway)},
        {QStringLiteral("localIp"), orNull(info.localIp)},
        {QStringLiteral("dnsServers"), QJsonArray::fromStringList(info.dnsServers)},
        {QStringLiteral("interfaceIndex"), orNull(info.interfaceIndex)},
        {QStringLiteral("received"), counters ? QJsonValue(double(counters->received)) : QJsonValue()},
        {QStringLiteral("sent"), counters ? QJsonValue(double(counters->sent)) : QJsonValue()},
    };
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
    return 0;
}
