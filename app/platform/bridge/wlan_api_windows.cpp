/*
 * Asks the Windows WLAN service about its Wi-Fi interfaces and copies the answers into plain
 * records that hold no pointer into the service's memory. systemWlanApi looks the calls up once
 * and hands out a reader only when the required ones were found. Each query opens its own client
 * handle, lists the interfaces, reads the connected ones in detail and closes the handle again.
 * Errors from opening, listing, reading the connection and reading the BSS list are kept as codes
 * in the record, beside whatever was read before them.
 */
#include "platform/bridge/wlan_api.h"

#include "platform/bridge/system_library_windows.h"

#include <windows.h>
#include <wlanapi.h>

#include <algorithm>
#include <cstddef>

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
    decltype(&WlanGetNetworkBssList) bssList = nullptr; // optional: only the neighbours need it

    // bssList is not tested here: without it the connection can still be read, and readBssList
    // reports the missing call in the record.
    bool complete() const { return open && close && enumerate && query && freeMemory; }
};

class WindowsWlanApi : public WlanApi
{
public:
    explicit WindowsWlanApi(WlanCalls calls)
        : m_calls(calls)
    {
    }

    WlanRecord query() override { return read(false); }
    WlanRecord queryWithNeighbours() override { return read(true); }

private:
    // Both public queries end here; the flag only decides whether readInterface also fetches the
    // BSS list.
    WlanRecord read(bool withNeighbours) const
    {
        WlanRecord record;
        DWORD negotiated = 0;
        HANDLE client = nullptr;
        // The first argument is the client version asked for; 2 is the one for Windows Vista and
        // later. The negotiated version must have somewhere to go but is not used.
        record.openError = m_calls.open(2, nullptr, &negotiated, &client);
        // A failed open gives no handle, so there is nothing to close on this path.
        if (record.openError != ERROR_SUCCESS)
            return record;
        WLAN_INTERFACE_INFO_LIST *list = nullptr;
        record.enumError = m_calls.enumerate(client, nullptr, &list);
        if (record.enumError == ERROR_SUCCESS && list) {
            for (DWORD i = 0; i < list->dwNumberOfItems; ++i)
                record.interfaces.append(readInterface(client, list->InterfaceInfo[i], withNeighbours));
        }
        // The list belongs to the WLAN API and goes back through its own free call, once
        // readInterface has copied what it needs from it.
        if (list)
            m_calls.freeMemory(list);
        m_calls.close(client, nullptr);
        return record;
    }

    WlanInterfaceRecord readInterface(HANDLE client, const WLAN_INTERFACE_INFO &info, bool withNeighbours) const
    {
        WlanInterfaceRecord entry;
        entry.description = QString::fromWCharArray(info.strInterfaceDescription);
        entry.state = quint32(info.isState);
        // An interface that is not connected keeps only its description and state. Its
        // connectionError stays 0, so a 0 there means success only together with a connected
        // state.
        if (info.isState != wlan_interface_state_connected)
            return entry;
        DWORD size = 0;
        void *data = nullptr;
        entry.connectionError = m_calls.query(client, &info.InterfaceGuid, wlan_intf_opcode_current_connection,
                                              nullptr, &size, &data, nullptr);
        // The size is tested before the cast, so a short answer leaves the defaults in place
        // instead of being read past its end.
        if (entry.connectionError == ERROR_SUCCESS && data && size >= sizeof(WLAN_CONNECTION_ATTRIBUTES)) {
            const auto &association = static_cast<const WLAN_CONNECTION_ATTRIBUTES *>(data)->wlanAssociationAttributes;
            // The SSID is a counted byte array without a terminator. The length is capped at the
            // array's size: a reported 40 copies 32 bytes.
            const ULONG length = std::min<ULONG>(association.dot11Ssid.uSSIDLength, DOT11_SSID_MAX_LENGTH);
            entry.ssid = QByteArray(reinterpret_cast<const char *>(association.dot11Ssid.ucSSID), int(length));
            entry.signalQuality = association.wlanSignalQuality;
            entry.phyType = quint32(association.dot11PhyType);
            entry.rxRateKbps = association.ulRxRate;
            entry.bssid = QByteArray(reinterpret_cast<const char *>(association.dot11Bssid), sizeof(DOT11_MAC_ADDRESS));
        }
        if (data)
            m_calls.freeMemory(data);
        // Cleared before reuse: if the next query failed without setting the pointer, the block
        // freed above would be freed a second time.
        data = nullptr;
        size = 0;
        // A driver that does not give the channel leaves it absent; no error is recorded for it.
        if (m_calls.query(client, &info.InterfaceGuid, wlan_intf_opcode_channel_number, nullptr, &size, &data,
                          nullptr)
                == ERROR_SUCCESS
            && data && size >= sizeof(ULONG))
            entry.channel = *static_cast<const ULONG *>(data);
        if (data)
            m_calls.freeMemory(data);
        if (withNeighbours)
            readBssList(client, info.InterfaceGuid, &entry);
        return entry;
    }

    // The last scan's access points, as many as the list's own size says it holds.
    void readBssList(HANDLE client, const GUID &interfaceGuid, WlanInterfaceRecord *entry) const
    {
        if (!m_calls.bssList) {
            entry->bssListError = ERROR_CALL_NOT_IMPLEMENTED;
            return;
        }
        WLAN_BSS_LIST *list = nullptr;
        entry->bssListError = m_calls.bssList(client, &interfaceGuid, nullptr, dot11_BSS_type_any, FALSE, nullptr,
                                              &list);
        if (entry->bssListError == ERROR_SUCCESS && list) {
            constexpr DWORD header = offsetof(WLAN_BSS_LIST, wlanBssEntries);
            // The entry count is held to what the total size has room for: a list that claims 5
            // entries but has space for 3 yields 3. A total no larger than the header yields 0,
            // which also keeps the unsigned subtraction from wrapping.
            const DWORD room = list->dwTotalSize > header ? (list->dwTotalSize - header) / sizeof(WLAN_BSS_ENTRY) : 0;
            const DWORD count = std::min(list->dwNumberOfItems, room);
            for (DWORD i = 0; i < count; ++i) {
                const WLAN_BSS_ENTRY &bss = list->wlanBssEntries[i];
                WlanBssRecord seen;
                const ULONG length = std::min<ULONG>(bss.dot11Ssid.uSSIDLength, DOT11_SSID_MAX_LENGTH);
                seen.ssid = QByteArray(reinterpret_cast<const char *>(bss.dot11Ssid.ucSSID), int(length));
                seen.bssid = QByteArray(reinterpret_cast<const char *>(bss.dot11Bssid), sizeof(DOT11_MAC_ADDRESS));
                seen.rssiDbm = bss.lRssi;
                seen.linkQuality = bss.uLinkQuality;
                seen.centreFrequencyKhz = bss.ulChCenterFrequency;
                entry->bssList.append(seen);
            }
        } else if (entry->bssListError == ERROR_SUCCESS) {
            // Success without a list is turned into an error, so it cannot be mistaken for a scan
            // that heard nothing.
            entry->bssListError = ERROR_INVALID_DATA;
        }
        if (list)
            m_calls.freeMemory(list);
    }

    WlanCalls m_calls;
};

} // namespace

std::unique_ptr<WlanApi> systemWlanApi()
{
    // The lookup runs on the first call only; its outcome, complete or not, holds for the rest of
    // the run.
    static const WlanCalls calls = [] {
        WlanCalls found;
        const SystemLibrary library(L"wlanapi.dll");
        library.lookUp("WlanOpenHandle", &found.open);
        library.lookUp("WlanCloseHandle", &found.close);
        library.lookUp("WlanEnumInterfaces", &found.enumerate);
        library.lookUp("WlanQueryInterface", &found.query);
        library.lookUp("WlanFreeMemory", &found.freeMemory);
        library.lookUp("WlanGetNetworkBssList", &found.bssList);
        return found;
    }();
    if (!calls.complete())
        return nullptr;
    return std::make_unique<WindowsWlanApi>(calls);
}
