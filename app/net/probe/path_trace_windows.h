#pragma once

#include <QString>

#include <optional>

// What one reply buffer of IcmpSendEcho2 (v6: Icmp6SendEcho2) says: the status
// and the address that answered. Absent when the buffer holds no reply.
struct EchoReading
{
    unsigned long status = 0;
    QString from;
    // The helper's own round trip in whole milliseconds.
    std::optional<unsigned long> roundTripMs;
};
std::optional<EchoReading> readEchoReply(void *buffer, unsigned long size, bool v6);
