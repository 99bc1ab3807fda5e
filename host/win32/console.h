#pragma once
#ifdef _WIN32

// Attaches to the console of the process that started this one; false when there is none
// (started from the desktop).
bool AttachParentConsole();

// Opens a console of this process's own and sends standard output and standard error to
// it, for a debugging session started without a console. Does nothing when no console
// can be allocated.
void OpenDebugConsole();

#endif
