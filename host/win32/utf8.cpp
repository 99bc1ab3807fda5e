/*
 * Converts Windows' UTF-16 text to UTF-8 and applies that to the process's own command line.
 */
#ifdef _WIN32
#include "utf8.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

std::string ToUtf8(const wchar_t *text)
{
    if (!text)
        return {};
    // The longest command line Windows accepts; anything longer is not an argument.
    const int length = int(wcsnlen(text, 32767));
    // This call only measures. The length is given, so no terminating zero is counted: "é" is one
    // unit in, two bytes out. A length of 0 fails here and gives the empty text.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0, nullptr, nullptr);
    if (size == 0)
        return {};
    std::string result(size_t(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, result.data(), size, nullptr, nullptr) == 0)
        return {};
    return result;
}

std::vector<std::string> CollectArguments()
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return {};
    std::vector<std::string> result;
    // A failed conversion still takes its place, so later arguments keep their positions.
    for (int i = 1; i < count; ++i)
        result.push_back(ToUtf8(arguments[i]));
    LocalFree(arguments);
    return result;
}
#endif
