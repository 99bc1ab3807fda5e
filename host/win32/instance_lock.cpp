#ifdef _WIN32
#include "instance_lock.h"

#include <aclapi.h>
#include <sddl.h>

#include <cwctype>
#include <memory>
#include <vector>

struct InstanceLock::Record
{
    DWORD processId;
    DWORD reserved;
    unsigned long long window;
};

namespace {

struct LocalFreeDeleter
{
    void operator()(void *memory) const { LocalFree(memory); }
};

// The user this process runs as, as a SID in a buffer of its own, and as text.
struct CurrentUser
{
    std::vector<BYTE> buffer;
    std::wstring text;

    PSID sid() const { return buffer.empty() ? nullptr : reinterpret_cast<const TOKEN_USER *>(buffer.data())->User.Sid; }
};

CurrentUser currentUser()
{
    CurrentUser user;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return user;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user.buffer.resize(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, user.buffer.data(), size, &size)) {
        user.buffer.clear();
    } else {
        wchar_t *text = nullptr;
        if (ConvertSidToStringSidW(user.sid(), &text)) {
            user.text = text;
            LocalFree(text);
        }
    }
    CloseHandle(token);
    return user;
}

// FNV-1a over the folder's name, case folded as Windows compares paths: a key to tell
// folders apart, not a secret.
std::wstring folderKey(const std::wstring &folder)
{
    unsigned long long hash = 1469598103934665603ull;
    for (wchar_t c : folder) {
        const auto folded = static_cast<unsigned long long>(std::towlower(c == L'/' ? L'\\' : c));
        hash = (hash ^ (folded & 0xFF)) * 1099511628211ull;
        hash = (hash ^ (folded >> 8)) * 1099511628211ull;
    }
    wchar_t text[17];
    for (int i = 15; i >= 0; --i, hash >>= 4)
        text[i] = L"0123456789abcdef"[hash & 0xF];
    text[16] = 0;
    return text;
}

bool ownedBy(HANDLE object, PSID user)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor)
        != ERROR_SUCCESS)
        return false;
    const bool same = owner && user && EqualSid(owner, user);
    LocalFree(descriptor);
    return same;
}

} // namespace

InstanceLock::InstanceLock(std::wstring name)
    : name_(std::move(name))
{
}

InstanceLock::~InstanceLock()
{
    if (record_)
        UnmapViewOfFile(record_);
    if (mapping_)
        CloseHandle(mapping_);
}

InstanceLock::Claim InstanceLock::TryClaim(bool askToRaise)
{
    const CurrentUser user = currentUser();
    // Owned by this user, and only this user may open it.
    const std::wstring sddl = L"O:" + user.text + L"D:P(A;;GA;;;" + user.text + L")";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (user.text.empty()
        || !ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return Claim::first; // no lock can be had: better a program that runs than one that refuses
    const std::unique_ptr<void, LocalFreeDeleter> descriptorOwner(descriptor);
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};

    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0, sizeof(Record),
                                        name_.c_str());
    const DWORD error = GetLastError();
    if (!mapping)
        return Claim::first; // another user's object of that name, closed to us
    if (error != ERROR_ALREADY_EXISTS) {
        mapping_ = mapping;
        record_ = static_cast<Record *>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, sizeof(Record)));
        if (record_)
            *record_ = Record{GetCurrentProcessId(), 0, 0};
        return Claim::first;
    }
    if (!ownedBy(mapping, user.sid())) {
        CloseHandle(mapping);
        return Claim::first;
    }
    if (!askToRaise) {
        CloseHandle(mapping);
        return Claim::otherRunning;
    }

    const auto *record = static_cast<const Record *>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(Record)));
    bool raised = false;
    // The running program publishes its window right after opening it; give one that is
    // just starting a moment to get there.
    for (int waited = 0; record && !raised && waited <= 3000; waited += 100) {
        const auto window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(record->window));
        DWORD owner = 0;
        if (window && IsWindow(window) && GetWindowThreadProcessId(window, &owner) && owner == record->processId) {
            // This start is what the user just did, so it may hand the foreground on.
            AllowSetForegroundWindow(owner);
            raised = PostMessageW(window, BringToFrontMessage(), 0, 0) != 0;
        } else {
            Sleep(100);
        }
    }
    if (record)
        UnmapViewOfFile(record);
    CloseHandle(mapping);
    return raised ? Claim::raisedOther : Claim::otherRunning;
}

void InstanceLock::PublishWindow(HWND window)
{
    if (record_)
        record_->window = static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(window));
}

std::wstring InstanceLock::DefaultName()
{
    // The settings folder is APPDATA's; without it the temporary folder's.
    std::wstring folder(32768, L'\0');
    DWORD length = GetEnvironmentVariableW(L"APPDATA", folder.data(), DWORD(folder.size()));
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND)
        length = GetTempPathW(DWORD(folder.size()), folder.data());
    folder.resize(length < folder.size() ? length : 0);
    return L"Local\\Pelinor-" + currentUser().text + L"-" + folderKey(folder);
}

UINT InstanceLock::BringToFrontMessage()
{
    static const UINT message = RegisterWindowMessageW(L"Pelinor.BringToFront");
    return message;
}
#endif
