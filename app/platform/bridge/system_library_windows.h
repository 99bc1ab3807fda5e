#pragma once

#include <windows.h>

// One of Windows' own DLLs, loaded at run time from the system folder only (never from
// the program's folder or the working directory, where a planted copy could sit), with
// its calls looked up by name. A call the DLL lacks, or a DLL that is missing, leaves the
// pointer null, so callers test what they need and fall back. The DLL stays loaded for
// the life of the process: the looked-up calls are kept in statics.
class SystemLibrary
{
public:
    explicit SystemLibrary(const wchar_t *name)
        : m_module(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
    {
    }

    bool loaded() const { return m_module != nullptr; }

    template <typename Function>
    void lookUp(const char *name, Function *into) const
    {
        *into = m_module ? reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(m_module, name)))
                         : nullptr;
    }

private:
    HMODULE m_module;
};
