#pragma once

#include <QList>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A listener whose accept queue is full: the kernel drops further SYNs, so a connect to it
// neither succeeds nor is refused, the way a silent host behaves.
class SilentListener
{
public:
    SilentListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        ::listen(m_listener, 0);
        socklen_t length = sizeof(address);
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Fill the queue until a handshake stays pending; a handful is always enough.
        for (int i = 0; i < 8; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            m_fillers.append(fd);
            ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 200) == 0) {
                m_silent = true;
                break;
            }
        }
    }
    ~SilentListener()
    {
        for (int fd : m_fillers)
            ::close(fd);
        ::close(m_listener);
    }
    bool silent() const { return m_silent; }
    int port() const { return m_port; }

private:
    int m_listener = -1;
    int m_port = 0;
    bool m_silent = false;
    QList<int> m_fillers;
};
