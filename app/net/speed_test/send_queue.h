#pragma once

#include <QtGlobal>

#include <optional>

// What the system knows and does about the send side of an open TCP connection, for
// measuring an upload by what the peer received rather than by what the program wrote.

// Bytes of the connection that its peer has not acknowledged yet: handed to the system
// and still queued there or on their way. handedToSystem is what the program has given
// the connection so far (for systems that only count what was acknowledged). -1 where
// the system cannot tell.
qint64 unacknowledgedBySystem(qintptr socket, qint64 handedToSystem);

// Makes the coming close a reset: what is still queued is dropped, not sent on for as
// long as the peer lets it.
void resetOnClose(qintptr socket);

// The system's view of an open TCP connection while it carries a transfer: its smoothed
// round-trip time (absent before the first sample) and the bytes it has moved, received
// plus acknowledged by the peer. Absent where the system cannot tell.
struct StreamRound
{
    std::optional<double> rttMs;
    qint64 bytesMoved = 0;
};
std::optional<StreamRound> streamRound(qintptr socket);
