#pragma once

#include <QHostAddress>

#include <sys/socket.h>

// The socket address of an IPv4 or IPv6 address and port; false for any other kind.
bool toSockaddr(const QHostAddress &address, quint16 port, sockaddr_storage *out, socklen_t *length);
