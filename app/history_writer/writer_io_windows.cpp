#include "writer_io.h"

#include <algorithm>
#include <cstring>

#include <windows.h>

namespace writer_io {

namespace {

// A pipe cannot be waited on with a time limit, so one thread does nothing but the
// blocking reads and hands each chunk over: `filled` once a chunk (or the end) is there,
// `drained` once the main thread has taken all of it. The two never use the buffer at
// the same time, and the events order their memory.
struct Pump
{
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE filled = nullptr;
    HANDLE drained = nullptr;
    bool threaded = false;
    char buffer[64 * 1024];
    DWORD got = 0;
    bool ended = false;
    // The main thread's side: a chunk was signalled and not all of it taken yet.
    bool ready = false;
    DWORD taken = 0;
};

DWORD WINAPI pumpThread(void *data)
{
    Pump &pump = *static_cast<Pump *>(data);
    for (;;) {
        DWORD got = 0;
        const BOOL ok = ReadFile(pump.input, pump.buffer, sizeof pump.buffer, &got, nullptr);
        // A broken pipe is the end of a pipe, a read of nothing the end of a file.
        pump.ended = !ok || got == 0;
        pump.got = pump.ended ? 0 : got;
        SetEvent(pump.filled);
        if (pump.ended)
            return 0;
        WaitForSingleObject(pump.drained, INFINITE);
    }
}

Pump &pump()
{
    // Lives as long as the process: its thread may still sit in a read when main returns.
    static Pump *const pump = [] {
        auto *p = new Pump;
        p->input = GetStdHandle(STD_INPUT_HANDLE);
        p->filled = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        p->drained = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (p->filled && p->drained) {
            if (HANDLE thread = CreateThread(nullptr, 0, pumpThread, p, 0, nullptr)) {
                CloseHandle(thread);
                p->threaded = true;
            }
        }
        return p;
    }();
    return *pump;
}

} // namespace

void prepareProcess()
{
    SetPriorityClass(GetCurrentProcess(), BELOW_NORMAL_PRIORITY_CLASS);
}

bool waitForInput(int timeoutMs)
{
    Pump &p = pump();
    // Without its thread the writer reads blocking and checks on the program only between
    // reads: it still ends with its input.
    if (!p.threaded)
        return true;
    if (!p.ready)
        p.ready = WaitForSingleObject(p.filled, DWORD(timeoutMs)) == WAIT_OBJECT_0;
    return p.ready;
}

qsizetype readInput(char *buffer, qsizetype size)
{
    Pump &p = pump();
    if (!p.threaded) {
        DWORD got = 0;
        if (!ReadFile(p.input, buffer, DWORD(std::min<qsizetype>(size, MAXDWORD)), &got, nullptr))
            return 0;
        return qsizetype(got);
    }
    if (!p.ready) {
        WaitForSingleObject(p.filled, INFINITE);
        p.ready = true;
    }
    if (p.ended)
        return 0;
    const DWORD n = DWORD(std::min<qsizetype>(size, qsizetype(p.got - p.taken)));
    std::memcpy(buffer, p.buffer + p.taken, n);
    p.taken += n;
    if (p.taken == p.got) {
        p.ready = false;
        p.taken = 0;
        SetEvent(p.drained);
    }
    return qsizetype(n);
}

bool writeOutput(const char *data, qsizetype size)
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    while (size > 0) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<qsizetype>(size, 1 << 20));
        if (!WriteFile(output, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= qsizetype(written);
    }
    return true;
}

bool parentAlive(qint64 parent)
{
    // The handle is kept, so the id cannot pass to another process while it is open.
    static HANDLE process = nullptr;
    static qint64 opened = 0;
    static bool unknowable = false;
    if (opened != parent) {
        if (process)
            CloseHandle(process);
        process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(parent));
        // A process the writer may not look at is not taken for gone.
        unknowable = !process && GetLastError() == ERROR_ACCESS_DENIED;
        opened = parent;
    }
    if (!process)
        return unknowable;
    return WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

} // namespace writer_io
