/*
 * Walks the kernel's address list and returns the first IPv4 entry of the named interface as
 * dotted text.
 */
#include "platform/bridge/linux_ipv4.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>

std::optional<QString> firstIpv4Address(const QString &interfaceName)
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    // Frees the whole list on each return below; entries point into it, so the text is copied out
    // first.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(list, &freeifaddrs);

    const QByteArray wanted = interfaceName.toUtf8();
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        // Entries without an address have a null ifa_addr, so that test must come first.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || wanted != entry->ifa_name)
            continue;
        const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ifa_addr);
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            return QString::fromLatin1(text);
    }
    return std::nullopt;
}
