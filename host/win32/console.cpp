#ifdef _WIN32
#include "console.h"

#include "runtime_embedding.h"

#include <windows.h>

#include <cstdio>
#include <io.h>

bool AttachParentConsole()
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    // A GUI program's streams start unconnected; streams the parent redirected (to a file
    // or a pipe) are kept as they are.
    if (!GetStdHandle(STD_OUTPUT_HANDLE))
        std::freopen("CONOUT$", "w", stdout);
    if (!GetStdHandle(STD_ERROR_HANDLE))
        std::freopen("CONOUT$", "w", stderr);
    ResyncRuntimeOutputStreams();
    return true;
}

void OpenDebugConsole()
{
    if (!AllocConsole())
        return;
    if (!std::freopen("CONOUT$", "w", stdout))
        _dup2(_fileno(stdout), 1);
    if (!std::freopen("CONOUT$", "w", stderr))
        _dup2(_fileno(stdout), 2);
    ResyncRuntimeOutputStreams();
}
#endif
