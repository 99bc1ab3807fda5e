#include "platform/autostart/start_at_login.h"

#include <QCoreApplication>

#include <windows.h>

#include <string>

namespace {

const wchar_t runKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t valueName[] = L"Pelinor";

} // namespace

bool startsAtLogin()
{
    return RegGetValueW(HKEY_CURRENT_USER, runKey, valueName, RRF_RT_REG_SZ, nullptr, nullptr, nullptr)
           == ERROR_SUCCESS;
}

QString setStartAtLogin(bool on, const QString &program)
{
    if (!on) {
        const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, runKey, valueName);
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            return QCoreApplication::translate("StartAtLogin", "the Run value could not be removed (error %1).")
                .arg(status);
        return {};
    }
    const std::optional<QString> value = runValue(program);
    if (!value)
        return QCoreApplication::translate("StartAtLogin", "the program's path cannot be written in the Run value.");
    const std::wstring text = value->toStdWString();
    const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, runKey, valueName, REG_SZ, text.c_str(),
                                           DWORD((text.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS)
        return QCoreApplication::translate("StartAtLogin", "the Run value could not be written (error %1).").arg(status);
    return {};
}
