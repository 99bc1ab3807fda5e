#pragma once
#ifdef _WIN32

#include <windows.h>

#include <string>

// One running program per user and settings folder, as on Linux. The first start holds a
// named record in the session's own namespace, owned by this user and open to no one else,
// that names its window; a later start finds the record, brings that window to the front
// and ends. So the settings file is only ever written by one process. A record of the same
// name that another user made is ignored: nobody else can keep the program from starting.
class InstanceLock
{
public:
    enum class Claim {
        first,        // this process runs the program
        raisedOther,  // another one runs it and was asked to come to the front
        otherRunning, // another one runs it but has no window to show yet
    };

    explicit InstanceLock(std::wstring name);
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;
    ~InstanceLock();

    // `askToRaise` false (a start at login): a running program is left as it is.
    Claim TryClaim(bool askToRaise = true);

    // After a claim that came out first: the window a later start brings to the front.
    void PublishWindow(HWND window);

    // "Local\Pelinor-<user's SID>-<key of the settings folder>": per session, per user,
    // and apart for programs with different APPDATA folders (a test, a second profile).
    static std::wstring DefaultName();

    // The message a later start posts to the running program's window.
    static UINT BringToFrontMessage();

private:
    struct Record;

    std::wstring name_;
    HANDLE mapping_ = nullptr;
    Record *record_ = nullptr;
};

#endif
