/*
 * Builds the program paths from the folders Windows reports, and converts console bytes to text
 * through the OEM code page.
 */
#include "platform/bridge/windows_programs.h"

#include "platform/bridge/code_page_windows.h"

#include <windows.h>

namespace {

using FolderGetter = UINT(WINAPI *)(LPWSTR, UINT);

QString folder(FolderGetter get, const char *fallback)
{
    wchar_t path[MAX_PATH + 1] = {};
    const UINT length = get(path, MAX_PATH + 1);
    // Success gives a length without the terminating null; a value above MAX_PATH is the buffer
    // size wanted, with no path stored.
    if (length == 0 || length > MAX_PATH)
        return QString::fromLatin1(fallback);
    return QString::fromWCharArray(path, int(length));
}

} // namespace

WindowsPrograms WindowsPrograms::installed()
{
    return under(folder(&GetSystemDirectoryW, "C:\\Windows\\System32"),
                 folder(&GetWindowsDirectoryW, "C:\\Windows"));
}

QString decodeCodePage(const QByteArray &bytes, unsigned codePage)
{
    if (bytes.isEmpty())
        return QString();
    // This first call has no output buffer and only counts the UTF-16 units needed.
    const int units = MultiByteToWideChar(codePage, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    // Bytes that cannot be converted are still returned, read as Latin-1.
    if (units <= 0)
        return QString::fromLatin1(bytes);
    QString text(units, Qt::Uninitialized);
    MultiByteToWideChar(codePage, 0, bytes.constData(), int(bytes.size()), reinterpret_cast<wchar_t *>(text.data()),
                        units);
    return text;
}

QString decodeConsoleOutput(const QByteArray &bytes)
{
    return decodeCodePage(bytes, GetOEMCP());
}
