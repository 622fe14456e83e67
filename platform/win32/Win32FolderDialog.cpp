// Platform code only: the form's folder dialog.
#include "Win32Form.h"

#include <objbase.h>
#include <shlobj.h>

namespace {
using TIdList = TWin32Handle<LPITEMIDLIST, ::CoTaskMemFree>;

// The new folder dialog style needs COM in this thread.
class TComApartment {
public:
    // Keeps the HRESULT, so the destructor can balance exactly the initialization that took effect
    // on this thread.
    TComApartment() : Result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~TComApartment() {
        // A failed CoInitializeEx, such as a thread already in another apartment mode, must not be
        // balanced by CoUninitialize.
        if (SUCCEEDED(Result)) CoUninitialize();
    }
    TComApartment(const TComApartment&) = delete;
    TComApartment& operator=(const TComApartment&) = delete;

private:
    HRESULT Result;
};

// Runs when the dialog has been built and selects the folder whose path came in through lParam.
int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED) SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}
} // namespace

bool TWin32Form::BrowseForFolder(const std::string& initial, std::string& chosen) {
    // Declared before the id list, so the list is freed before COM is uninitialized.
    const TComApartment apartment;
    char displayName[MAX_PATH] = {};
    BROWSEINFOA info{};
    info.hwndOwner = Window.get();
    info.pidlRoot = nullptr; // the desktop
    info.pszDisplayName = displayName;
    info.lpszTitle = initial.c_str();
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_STATUSTEXT;
    info.lpfn = BrowseCallback;
    // The pointer stays valid, because initial outlives the modal call.
    info.lParam = reinterpret_cast<LPARAM>(initial.c_str());
    // TIdList frees the returned list with CoTaskMemFree. A cancelled dialog gives null.
    const TIdList list(SHBrowseForFolderA(&info));
    if (!list) return false;
    char path[MAX_PATH] = {};
    if (!SHGetPathFromIDListA(list.get(), path)) return false;
    chosen = path;
    return true;
}
