#pragma once

#include "platform/bridge/command_runner.h"
#include "platform/bridge/platform_bridge.h"
#include "platform/bridge/windows_programs.h"

#include <QByteArray>

class WlanApi;

#include <chrono>

// How long a reading program may run before it is ended and its read counts as failed.
// A hung reader must not stall the monitoring loop that awaits it. Changes that wait on
// the consent prompt have no limit: the user may take as long as they like.
struct WindowsReadLimits
{
    std::chrono::milliseconds script = std::chrono::seconds(30);
    std::chrono::milliseconds reports = std::chrono::seconds(10); // netsh, netstat
};

// The bridge on Windows: PowerShell, the WLAN API (netsh where it cannot be used), netstat,
// ipconfig and explorer.exe, the programs started through the given runner (tests hand in one that records commands and answers with
// canned output). It keeps no state between calls; every call starts its own processes.
//
// Only decimal integers and validated IPv4 or IPv6 literals in single quotes ever enter a
// command text; nothing else from settings, network or user reaches PowerShell.
class WindowsBridge : public PlatformBridge
{
public:
    // `wlan`: the WLAN API for the Wi-Fi details; without it netsh is asked.
    explicit WindowsBridge(std::unique_ptr<CommandRunner> runner = makeProcessRunner(),
                           WindowsReadLimits limits = {},
                           WindowsPrograms programs = WindowsPrograms::installed(),
                           std::unique_ptr<WlanApi> wlan = nullptr);
    ~WindowsBridge() override;

    QCoro::Task<QString> dataDir() override;
    QCoro::Task<NetworkInfo> networkInfo() override;
    QCoro::Task<> startBackgroundNotification() override;
    QCoro::Task<> stopBackgroundNotification() override;
    QCoro::Task<std::optional<CounterPair>> trafficCounters() override;
    QCoro::Task<std::optional<QString>> setDns(int interfaceIndex, QStringList servers) override;
    QCoro::Task<std::optional<QString>> resetDns(int interfaceIndex) override;
    QCoro::Task<std::optional<QString>> flushDns() override;
    QCoro::Task<> openNetworkSettings() override;
    // From the WLAN API's BSS list of the last scan, for the first connected Wi-Fi
    // interface; absent without the API (netsh's report is not read for this).
    QCoro::Task<std::optional<WifiNeighbours>> wifiNeighbours() override;

private:
    friend class TestWindowsBridge;

    // A console program's standard output, decoded in the console's code page; "" when the program could not be started,
    // ran past `limit`, or the runner failed.
    QCoro::Task<QString> run(QString program, QStringList arguments,
                             std::chrono::milliseconds limit);
    // The network-info script's output (UTF-8, as the script sets it), trimmed. Throws BridgeError when PowerShell cannot
    // be started or runs past its limit.
    QCoro::Task<QString> ps();
    // Runs `command` in an elevated PowerShell behind the consent prompt; absent on
    // success, else the message for the user. Throws BridgeError when PowerShell cannot
    // be started at all.
    QCoro::Task<std::optional<QString>> elevated(QString command);
    // The UTF-16 code units of `text`, low byte first, without a byte-order mark.
    static QByteArray utf16le(const QString &text);

    std::unique_ptr<CommandRunner> m_runner;
    WindowsReadLimits m_limits;
    WindowsPrograms m_programs;
    std::unique_ptr<WlanApi> m_wlan;
};

// The fixed PowerShell script that prints the active connection as one line of JSON
// ("{}" when no adapter that is up has a default route).
QString windowsNetworkInfoScript();
