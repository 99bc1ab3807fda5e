/*
 * Speaks a text through a UI Automation notification raised on the top-level window of its source
 * widget. The replaced calls are used when set, otherwise those looked up from Windows. If a call,
 * a native window or a provider is lacking, the function returns without raising anything.
 */
#include "ui/widgets/announce_platform.h"

#include <QWidget>
#include <QWindow>

#include <oleauto.h>

#include "platform/bridge/system_library_windows.h"

namespace {

std::optional<UiaNotificationCalls> &replacedCalls()
{
    static std::optional<UiaNotificationCalls> calls;
    return calls;
}

// Owns one BSTR from allocation to destruction; copying is deleted because two owners would free
// the same string twice.
struct BstrText
{
    explicit BstrText(const QString &text)
        : value(SysAllocStringLen(reinterpret_cast<const OLECHAR *>(text.utf16()), UINT(text.size())))
    {
    }
    ~BstrText() { SysFreeString(value); }
    BstrText(const BstrText &) = delete;
    BstrText &operator=(const BstrText &) = delete;
    BSTR value;
};

} // namespace

UiaNotificationCalls systemUiaNotificationCalls()
{
    // The static initializer runs on the first call only, so a failed lookup is also kept and not
    // tried again.
    static const UiaNotificationCalls calls = [] {
        UiaNotificationCalls found;
        // Qt's own accessibility uses the same library.
        const SystemLibrary uia(L"UIAutomationCore.dll");
        uia.lookUp("UiaHostProviderFromHwnd", &found.hostProviderFromHwnd);
        uia.lookUp("UiaRaiseNotificationEvent", &found.raiseNotificationEvent);
        return found;
    }();
    return calls;
}

void setUiaNotificationCalls(std::optional<UiaNotificationCalls> calls)
{
    replacedCalls() = calls;
}

void announceOnPlatform(QWidget *source, const QString &text)
{
    if (!source || text.isEmpty())
        return;
    const UiaNotificationCalls calls = replacedCalls() ? *replacedCalls() : systemUiaNotificationCalls();
    if (!calls.hostProviderFromHwnd || !calls.raiseNotificationEvent)
        return;
    // The window the alert shows in; one without a native window yet shows nothing.
    QWindow *window = source->window()->windowHandle();
    // Tested before winId() is called on it below.
    if (!window)
        return;
    IUnknown *provider = nullptr;
    if (FAILED(calls.hostProviderFromHwnd(reinterpret_cast<HWND>(window->winId()), &provider)) || !provider)
        return;
    const BstrText spoken(text);
    const BstrText activity(QString::fromWCharArray(uiaNotificationActivity));
    calls.raiseNotificationEvent(provider, uiaNotificationKindOther, uiaNotificationImportantMostRecent, spoken.value,
                                 activity.value);
    // Gives back the reference obtained from hostProviderFromHwnd; the early return above leaves
    // only when there is none to release.
    provider->Release();
}
