#ifdef _WIN32
#include "console.h"

#include "runtime_embedding.h"

#include <windows.h>

#include <cstdio>
#include <io.h>

bool AttachParentConsole()
{
    return AttachConsole(ATTACH_PARENT_PROCESS) != 0;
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
