// Platform code only: the product's other programs, through named mutexes and window messages.
#include "Win32Peers.h"

#include "Win32Api.h"

namespace {
// The class of the product's dialog windows (the form's own).
const char* const ProductWindowClass = "VELKForm";

struct TPost {
    UINT Message;
    int Count;
};

BOOL CALLBACK PostIfProduct(HWND window, LPARAM data) {
    char name[64] = {};
    if (GetClassNameA(window, name, sizeof name) > 0 && lstrcmpA(name, ProductWindowClass) == 0) {
        auto* post = reinterpret_cast<TPost*>(data);
        if (PostMessageA(window, post->Message, 0, 0)) ++post->Count;
    }
    return TRUE;
}
} // namespace

bool TWin32Peers::MutexExists(const std::string& name) {
    const TFileHandle mutex(OpenMutexA(SYNCHRONIZE, FALSE, name.c_str()));
    // A mutex we may not open exists all the same.
    return mutex || GetLastError() == ERROR_ACCESS_DENIED;
}

int TWin32Peers::PostToProductWindows(std::uint32_t message) {
    TPost post{message, 0};
    EnumWindows(PostIfProduct, reinterpret_cast<LPARAM>(&post));
    return post.Count;
}
