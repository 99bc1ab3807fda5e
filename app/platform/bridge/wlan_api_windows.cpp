#include "platform/bridge/wlan_api.h"

#include <windows.h>
#include <wlanapi.h>

#include <algorithm>

namespace {

// wlanapi.dll's calls, looked up at run time: a Windows without the WLAN API (Server
// editions without the wireless feature) keeps netsh.
struct WlanCalls
{
    decltype(&WlanOpenHandle) open = nullptr;
    decltype(&WlanCloseHandle) close = nullptr;
    decltype(&WlanEnumInterfaces) enumerate = nullptr;
    decltype(&WlanQueryInterface) query = nullptr;
    decltype(&WlanFreeMemory) freeMemory = nullptr;

    bool complete() const { return open && close && enumerate && query && freeMemory; }
};

template <typename Function>
void lookUp(HMODULE library, const char *name, Function *into)
{
    *into = reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(library, name)));
}

class WindowsWlanApi : public WlanApi
{
public:
    explicit WindowsWlanApi(WlanCalls calls)
        : m_calls(calls)
    {
    }

    WlanRecord query() override
    {
        WlanRecord record;
        DWORD negotiated = 0;
        HANDLE client = nullptr;
        record.openError = m_calls.open(2, nullptr, &negotiated, &client);
        if (record.openError != ERROR_SUCCESS)
            return record;
        WLAN_INTERFACE_INFO_LIST *list = nullptr;
        record.enumError = m_calls.enumerate(client, nullptr, &list);
        if (record.enumError == ERROR_SUCCESS && list) {
            for (DWORD i = 0; i < list->dwNumberOfItems; ++i)
                record.interfaces.append(readInterface(client, list->InterfaceInfo[i]));
        }
        if (list)
            m_calls.freeMemory(list);
        m_calls.close(client, nullptr);
        return record;
    }

private:
    WlanInterfaceRecord readInterface(HANDLE client, const WLAN_INTERFACE_INFO &info) const
    {
        WlanInterfaceRecord entry;
        entry.description = QString::fromWCharArray(info.strInterfaceDescription);
        entry.state = quint32(info.isState);
        if (info.isState != wlan_interface_state_connected)
            return entry;
        DWORD size = 0;
        void *data = nullptr;
        entry.connectionError = m_calls.query(client, &info.InterfaceGuid, wlan_intf_opcode_current_connection,
                                              nullptr, &size, &data, nullptr);
        if (entry.connectionError == ERROR_SUCCESS && data && size >= sizeof(WLAN_CONNECTION_ATTRIBUTES)) {
            const auto &association = static_cast<const WLAN_CONNECTION_ATTRIBUTES *>(data)->wlanAssociationAttributes;
            const ULONG length = std::min<ULONG>(association.dot11Ssid.uSSIDLength, DOT11_SSID_MAX_LENGTH);
            entry.ssid = QByteArray(reinterpret_cast<const char *>(association.dot11Ssid.ucSSID), int(length));
            entry.signalQuality = association.wlanSignalQuality;
            entry.phyType = quint32(association.dot11PhyType);
            entry.rxRateKbps = association.ulRxRate;
        }
        if (data)
            m_calls.freeMemory(data);
        data = nullptr;
        size = 0;
        if (m_calls.query(client, &info.InterfaceGuid, wlan_intf_opcode_channel_number, nullptr, &size, &data,
                          nullptr)
                == ERROR_SUCCESS
            && data && size >= sizeof(ULONG))
            entry.channel = *static_cast<const ULONG *>(data);
        if (data)
            m_calls.freeMemory(data);
        return entry;
    }

    WlanCalls m_calls;
};

} // namespace

std::unique_ptr<WlanApi> systemWlanApi()
{
    static const WlanCalls calls = [] {
        WlanCalls found;
        const HMODULE library = LoadLibraryExW(L"wlanapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!library)
            return found;
        lookUp(library, "WlanOpenHandle", &found.open);
        lookUp(library, "WlanCloseHandle", &found.close);
        lookUp(library, "WlanEnumInterfaces", &found.enumerate);
        lookUp(library, "WlanQueryInterface", &found.query);
        lookUp(library, "WlanFreeMemory", &found.freeMemory);
        return found;
    }();
    if (!calls.complete())
        return nullptr;
    return std::make_unique<WindowsWlanApi>(calls);
}
