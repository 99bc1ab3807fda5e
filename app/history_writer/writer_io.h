#pragma once

#include <QtGlobal>

// The writer's standard input and output and its view of the program that started it,
// one file per platform: POSIX descriptors on Linux, pipe handles on Windows.
namespace writer_io {

// Sets the process up before anything else runs: an answer to a program that is gone must
// not end the writer before its commit, and the window comes first when both want the
// processor (this only has to keep up with a step every few seconds).
void prepareProcess();

// Waits up to timeoutMs (0: only looks) for input; true when a read would not block,
// which includes the end of input.
bool waitForInput(int timeoutMs);

// Reads what has arrived into buffer, blocking until something has; 0 at the end of input
// or when it cannot be read any more.
qsizetype readInput(char *buffer, qsizetype size);

// Writes all of data to standard output; false once the reader is gone.
bool writeOutput(const char *data, qsizetype size);

// Whether the process with this id, which greeted the writer as the one that started it,
// is still there.
bool parentAlive(qint64 parent);

} // namespace writer_io
