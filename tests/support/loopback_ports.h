#pragma once
// Ports on 127.0.0.1 for tests that start servers of their own.

#include <QList>
#include <QtGlobal>

#include <chrono>

namespace testing_support {

// A port nothing listens on now (the system picked it and it was closed again).
quint16 freePort();
// `count` such ports, all different: each stays taken until all are picked.
QList<quint16> freePorts(int count);
// True once a TCP connection to 127.0.0.1:`port` succeeds, false when `limit` passes
// first; the event loop runs in between.
bool waitForPort(quint16 port, std::chrono::milliseconds limit);

} // namespace testing_support
