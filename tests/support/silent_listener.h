/*
 * Provides a loopback port on which connection attempts hang, for exercising connect timeouts. The
 * helpers in the detail namespace hide the differences between Winsock and POSIX sockets. The
 * constructor opens a listener that never accepts, then connects filler sockets until one stays
 * pending; the fillers stay open as long as the object does, which keeps the queue full.
 */
#pragma once

#include <QList>

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace silent_listener_detail {
#ifdef Q_OS_WIN
using Socket = SOCKET;
inline Socket openSocket()
{
    // Winsock must be started before the first socket call; the static initializer does that once
    // per process.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    Q_UNUSED(started);
    return ::socket(AF_INET, SOCK_STREAM, 0);
}
inline void makeNonBlocking(Socket s)
{
    u_long on = 1;
    ::ioctlsocket(s, FIONBIO, &on);
}
inline bool pendsFor200ms(Socket s)
{
    WSAPOLLFD p{s, POLLOUT, 0};
    // Zero means the wait timed out with the socket neither connected nor failed; an error result
    // does not count as pending.
    return ::WSAPoll(&p, 1, 200) == 0;
}
inline void closeSocket(Socket s)
{
    ::closesocket(s);
}
#else
using Socket = int;
inline Socket openSocket()
{
    return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}
inline void makeNonBlocking(Socket s)
{
    Q_UNUSED(s); // opened non-blocking below
}
inline bool pendsFor200ms(Socket s)
{
    pollfd p{s, POLLOUT, 0};
    return ::poll(&p, 1, 200) == 0;
}
inline void closeSocket(Socket s)
{
    ::close(s);
}
#endif
} // namespace silent_listener_detail

// A listener whose accept queue is full: the kernel drops further SYNs, so a connect to it
// neither succeeds nor is refused, the way a silent host behaves.
class SilentListener
{
public:
    SilentListener()
    {
        using namespace silent_listener_detail;
        m_listener = openSocket();
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        ::listen(m_listener, 0);
        // The port was left at 0 for the system to pick. Reading it back also fills in `address`,
        // which the connects below reuse.
        socklen_t length = sizeof(address);
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Fill the queue until a handshake stays pending; a handful is always enough.
        for (int i = 0; i < 8; ++i) {
#ifdef Q_OS_WIN
            const Socket fd = openSocket();
#else
            // Non-blocking from the start, so that connect returns at once and the poll limits the
            // wait.
            const Socket fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
#endif
            makeNonBlocking(fd);
            m_fillers.append(fd);
            ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
            if (pendsFor200ms(fd)) {
                m_silent = true;
                break;
            }
        }
    }
    ~SilentListener()
    {
        for (silent_listener_detail::Socket fd : m_fillers)
            silent_listener_detail::closeSocket(fd);
        silent_listener_detail::closeSocket(m_listener);
    }
    // Stays false when none of the eight attempts was left pending, so check it before relying on
    // the port.
    bool silent() const { return m_silent; }
    int port() const { return m_port; }

private:
    silent_listener_detail::Socket m_listener{};
    int m_port = 0;
    bool m_silent = false;
    QList<silent_listener_detail::Socket> m_fillers;
};
