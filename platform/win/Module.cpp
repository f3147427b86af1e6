/*
 * Turns addresses inside loaded modules into load-address handles and file paths by asking the
 * dynamic loader. ModuleFromAddress supplies the handles; the program's own comes from passing it
 * an address out of the auxiliary vector. A path lookup goes from handle to link map entry to file
 * name, with /proc/self/exe answering for the program. Nothing is cached or reference counted, so
 * holding a handle does not keep a module loaded.
 */
#include "platform/win/Module.h"

#include "platform/win/Utf.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>

namespace {

// The program's path, or the library's that holds pAddress; empty when no module holds it.
std::string ModulePath(const void* pAddress) {
    if (pAddress == nullptr) {
        std::error_code ec;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : exe.string();
    }
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(pAddress, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0)
        return std::string();
    // The program's own entry has an empty name; the loader then reports argv[0], which need not be a path.
    if (map == nullptr || map->l_name == nullptr || map->l_name[0] == 0)
        return ModulePath(nullptr);
    // Resolves links and dot segments in the loader's name; if that fails, the name is returned as
    // the loader gave it.
    std::error_code ec;
    std::filesystem::path path = std::filesystem::weakly_canonical(map->l_name, ec);
    return ec ? std::string(map->l_name) : path.string();
}

HMODULE ProgramHandle() {
    // The program headers lie inside the program's image.
    return pravel::win::ModuleFromAddress(reinterpret_cast<const void*>(getauxval(AT_PHDR)));
}

} // namespace

namespace pravel::win {

// A failed dladdr sets no last error, so GetModuleHandleExW sets one itself.
HMODULE ModuleFromAddress(const void* pAddress) {
    Dl_info info{};
    if (pAddress == nullptr || dladdr(pAddress, &info) == 0 || info.dli_fbase == nullptr)
        return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

} // namespace pravel::win

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
    const std::string path = ModulePath(hModule);
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (lpFilename == nullptr || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::u16string wide = pravel::win::Utf8ToUtf16(path);
    // The NUL needs a unit too. A 4-unit path with nSize 4 is cut to 3 units plus the NUL and
    // returns 4; with nSize 5 it fits and also returns 4. Callers detect truncation by comparing
    // the result with nSize.
    if (wide.size() >= nSize) {
        std::memcpy(lpFilename, wide.data(), (nSize - 1) * sizeof(char16_t));
        lpFilename[nSize - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, wide.data(), wide.size() * sizeof(char16_t));
    lpFilename[wide.size()] = 0;
    return static_cast<DWORD>(wide.size());
}

HMODULE GetModuleHandleW(LPCWSTR lpModuleName) {
    if (lpModuleName != nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return ProgramHandle();
}

BOOL GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule) {
    if (phModule == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *phModule = (dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) != 0
                    ? pravel::win::ModuleFromAddress(lpModuleName)
                    : GetModuleHandleW(lpModuleName);
    if (*phModule == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}
