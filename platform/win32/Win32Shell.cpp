// Platform code only: the shell's special folders, verbs and save dialog.
#include "Win32Shell.h"

#include "Win32Api.h"

#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>

namespace {
// An item-identifier list goes back through the shell's own allocator.
struct TShellFree {
    // Fetches the shell's allocator for each free and releases its reference afterwards.
    void operator()(ITEMIDLIST* list) const {
        IMalloc* allocator = nullptr;
        if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator) {
            allocator->Free(list);
            allocator->Release();
        }
    }
};
} // namespace

// Gives the path of the all-users application data folder. path is left untouched on failure.
bool TWin32Shell::CommonAppDataFolder(std::string& path) {
    ITEMIDLIST* raw = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_COMMON_APPDATA, &raw)) || !raw)
        return false;
    // From here on, the list is freed on every return.
    const std::unique_ptr<ITEMIDLIST, TShellFree> list(raw);
    // SHGetPathFromIDListA writes into a buffer of MAX_PATH characters.
    char buffer[MAX_PATH] = {};
    if (!SHGetPathFromIDListA(list.get(), buffer)) return false;
    path = buffer;
    return true;
}

std::intptr_t TWin32Shell::Execute(std::uintptr_t owner, const std::string& verb,
                                   const std::string& file, int showCommand) {
    // The HINSTANCE result is returned as an integer. Under the API's rule, a value above 32 means
    // success and 32 or less is an error code.
    return reinterpret_cast<std::intptr_t>(ShellExecuteA(
        reinterpret_cast<HWND>(owner), verb.c_str(), file.c_str(), nullptr, nullptr, showCommand));
}

bool TWin32Shell::ChooseSaveFile(std::uintptr_t owner, const std::string& title,
                                 const std::string& typeName, const std::string& extension,
                                 std::string& fileName) {
    // Pairs of a type's name and its pattern, each ended by a NUL, and one more NUL at the end.
    const std::string pattern = "*." + extension;
    // For a typeName of "Text file" and an extension of "txt", the filter becomes "Text file
    // (*.txt)\0*.txt\0", and c_str supplies the final NUL.
    std::string filter = typeName + " (" + pattern + ")";
    filter += '\0';
    filter += pattern;
    filter += '\0';
    std::string buffer = fileName;
    // The buffer starts with the suggested name and is padded with NULs to at least 32768
    // characters, always one more than the name, so a terminator fits.
    buffer.resize(std::max<std::size_t>(buffer.size() + 1, 32768), '\0');
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = reinterpret_cast<HWND>(owner);
    dialog.lpstrFilter = filter.c_str();
    // Index 1 selects the first, and only, type in the filter.
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrTitle = title.c_str();
    // The dialog appends this extension when the user types a name without one.
    dialog.lpstrDefExt = extension.c_str();
    // The dialog asks before overwriting, requires an existing folder, hides the read-only box and
    // leaves the current directory unchanged.
    dialog.Flags =
        OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameA(&dialog)) return false;
    // Reading through c_str stops at the first NUL, which drops the padding.
    fileName = buffer.c_str();
    return true;
}
