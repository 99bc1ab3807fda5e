#pragma once
// Telling when a child program has finished what it was doing and waits for input
// (Linux: its main thread sleeps in poll, ppoll, select or epoll).

#include <QtGlobal>

#include <chrono>

namespace testing_support {

// True once the main thread of process `pid` is found waiting for events twice in a row,
// a few milliseconds apart; false when `limit` passes first or the process is gone. The
// test's event loop runs meanwhile. Needs to be the process's parent or root.
bool waitForIdle(qint64 pid, std::chrono::milliseconds limit = std::chrono::seconds(10));

} // namespace testing_support
