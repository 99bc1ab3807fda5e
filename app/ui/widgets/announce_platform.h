#pragma once

#include <QString>

class QWidget;

// Hands an alert's text to the platform's own screen-reader channel where Qt's bridge
// does not carry alerts as speech. Linux: nothing more to do.
void announceOnPlatform(QWidget *source, const QString &text);

#ifdef Q_OS_WIN
#include <windows.h>

#include <optional>

// The two calls of UIAutomationCore.dll a notification needs. The provider is an
// IRawElementProviderSimple, held here as the IUnknown it derives from.
struct UiaNotificationCalls
{
    using HostProviderFromHwnd = HRESULT(WINAPI *)(HWND window, IUnknown **provider);
    using RaiseNotificationEvent = HRESULT(WINAPI *)(IUnknown *provider, int kind, int processing, BSTR text,
                                                     BSTR activityId);
    HostProviderFromHwnd hostProviderFromHwnd = nullptr;
    RaiseNotificationEvent raiseNotificationEvent = nullptr;
};

// NotificationKind_Other and NotificationProcessing_ImportantMostRecent: a newer state or
// notice replaces one not spoken yet.
constexpr int uiaNotificationKindOther = 4;
constexpr int uiaNotificationImportantMostRecent = 1;
constexpr wchar_t uiaNotificationActivity[] = L"Pelinor.Announcement";

// The calls as Windows offers them, looked up once at run time; empty where it has none
// (UiaRaiseNotificationEvent came with Windows 10 1709).
UiaNotificationCalls systemUiaNotificationCalls();

// Replaces the calls used from now on (a test's recorder); nullopt puts Windows' back.
void setUiaNotificationCalls(std::optional<UiaNotificationCalls> calls);
#endif
