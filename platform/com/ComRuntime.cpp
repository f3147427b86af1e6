/*
 * Finds class factories inside the process and creates objects through them, and keeps interface
 * pointers under numeric cookies. CoCreateInstance gets a factory from CoGetClassObject, which
 * tries the registered class objects, then the registered servers, then a library named by the
 * registry. Registration, revocation and lookup share one static table and hold CKvLibraryLock.
 * These calls nest on one thread, and foreign code runs while the lock is held, so the lock has to
 * allow the same thread in again.
 */
#include "platform/com/ComRuntime.h"

#include "platform/com/LibraryLock.h"
#include "platform/win/Registry.h"
#include "platform/win/Utf.h"

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

struct RegisteredClass {
    DWORD cookie;
    CLSID clsid;
    IUnknown* object;
    DWORD context;
};

struct RegisteredServer {
    DWORD cookie;
    LPFNGETCLASSOBJECT getClassObject;
};

// Each entry in classes owns one reference, which Reset or CoRevokeClassObject gives back. Classes
// and servers draw cookies from one counter, so a server's cookie does not match a class entry.
// Reset leaves the counter alone, so a cookie from before it does not name a newer entry.
struct ClassTable {
    std::vector<RegisteredClass> classes;
    std::vector<RegisteredServer> servers;
    DWORD nextCookie = 1;

    ~ClassTable() { Reset(); }
    void Reset() {
        for (RegisteredClass& c : classes)
            c.object->Release();
        classes.clear();
        servers.clear();
    }
};

ClassTable& Table() {
    static ClassTable table;
    return table;
}

// The in-process server of a class as the registry names it: the default value of
// HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32. Libraries once loaded stay loaded.
LPFNGETCLASSOBJECT RegisteredInprocServer(REFCLSID rclsid) {
    const CKvLibraryLock lock;
    std::u16string key = u"CLSID\\" + pravel::com::GuidToString(rclsid) + u"\\InprocServer32";
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return nullptr;
    OLECHAR path[4096];
    // One unit of the buffer is held back: with 2-byte units, 8190 of the 8192 bytes are offered.
    // A longer value makes the query fail, and the class then counts as having no server.
    DWORD cb = sizeof path - sizeof(OLECHAR);
    DWORD type = 0;
    LONG err = RegQueryValueExW(hKey, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(path), &cb);
    RegCloseKey(hKey);
    if (err != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || cb < sizeof(OLECHAR))
        return nullptr;
    std::u16string_view text(path, cb / sizeof(OLECHAR));
    // A registry string may be stored with its terminating NUL counted in the size; left in, it
    // would become part of the file name and of the map key.
    while (!text.empty() && text.back() == 0)
        text.remove_suffix(1);
    std::string file = pravel::win::Utf16ToUtf8(text);
    static std::map<std::string, LPFNGETCLASSOBJECT> loaded;
    auto it = loaded.find(file);
    if (it != loaded.end())
        return it->second;
    LPFNGETCLASSOBJECT fn = nullptr;
    if (void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL))
        fn = reinterpret_cast<LPFNGETCLASSOBJECT>(dlsym(lib, "DllGetClassObject"));
    // A failure is remembered too: a null entry means that a library which did not load, or lacks
    // the export, is not tried again in this process.
    loaded[file] = fn;
    return fn;
}

// The global interface table: cookies for interface pointers, each entry holding one reference.
class CStdGlobalInterfaceTable final : public IGlobalInterfaceTable {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_POINTER;
        // The pointer goes out without AddRef because the counts below are fixed and the table is
        // not freed by Release.
        if (riid == IID_IUnknown || riid == uuidof<IGlobalInterfaceTable>()) {
            *ppv = static_cast<IGlobalInterfaceTable*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The table lives as long as the process, like the platform's own.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }

    HRESULT RegisterInterfaceInGlobal(IUnknown* pUnk, REFIID riid, DWORD* pdwCookie) override {
        if (pdwCookie == nullptr)
            return E_INVALIDARG;
        *pdwCookie = 0;
        if (pUnk == nullptr)
            return E_INVALIDARG;
        // The query checks that the object supports riid and yields the reference that the entry
        // then owns, so the caller keeps its own. The cookie was set to 0 beforehand and stays so
        // on failure; successful calls give 256, 257 and so on.
        IUnknown* held = nullptr;
        HRESULT hr = pUnk->QueryInterface(riid, reinterpret_cast<void**>(&held));
        if (FAILED(hr))
            return hr;
        DWORD cookie = m_next++;
        m_entries[cookie] = Entry{held, riid};
        *pdwCookie = cookie;
        return S_OK;
    }
    HRESULT RevokeInterfaceFromGlobal(DWORD dwCookie) override {
        auto it = m_entries.find(dwCookie);
        if (it == m_entries.end())
            return E_INVALIDARG;
        // The entry is erased before Release, since the object's destructor may call back into
        // this table; the iterator is not used after that.
        IUnknown* held = it->second.object;
        m_entries.erase(it);
        held->Release();
        return S_OK;
    }
    HRESULT GetInterfaceFromGlobal(DWORD dwCookie, REFIID riid, void** ppv) override {
        if (ppv == nullptr)
            return E_INVALIDARG;
        *ppv = nullptr;
        auto it = m_entries.find(dwCookie);
        if (it == m_entries.end())
            return E_INVALIDARG;
        // The caller receives a reference of its own through the query. The entry stays, so one
        // cookie can be used repeatedly until it is revoked.
        return it->second.object->QueryInterface(riid, ppv);
    }

private:
    struct Entry {
        IUnknown* object;
        IID iid;
    };
    std::map<DWORD, Entry> m_entries;
    DWORD m_next = 0x100;
};

// Never destroyed: modules release their pointer to it from their own destructors at exit.
CStdGlobalInterfaceTable& GlobalInterfaceTable() {
    static CStdGlobalInterfaceTable* git = new CStdGlobalInterfaceTable;
    return *git;
}

} // namespace

namespace pravel::com {
void ResetClassTableForTests() {
    Table().Reset();
}
} // namespace pravel::com

// No apartment or per-thread state is kept, so repeated calls also give S_OK and CoUninitialize
// has nothing to undo.
HRESULT CoInitialize(LPVOID) {
    return S_OK;
}
HRESULT CoInitializeEx(LPVOID, DWORD) {
    return S_OK;
}
void CoUninitialize() {}

HRESULT CoRegisterClassObject(REFCLSID rclsid, IUnknown* pUnk, DWORD dwClsContext, DWORD,
                              LPDWORD lpdwRegister) {
    const CKvLibraryLock lock;
    if (lpdwRegister == nullptr || pUnk == nullptr)
        return E_INVALIDARG;
    ClassTable& t = Table();
    // This reference belongs to the table entry; the caller may release its own pointer straight
    // after registering.
    pUnk->AddRef();
    DWORD cookie = t.nextCookie++;
    t.classes.push_back(RegisteredClass{cookie, rclsid, pUnk, dwClsContext});
    *lpdwRegister = cookie;
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD dwRegister) {
    const CKvLibraryLock lock;
    ClassTable& t = Table();
    for (auto it = t.classes.begin(); it != t.classes.end(); ++it) {
        if (it->cookie == dwRegister) {
            // The pointer is saved and the entry erased first, because Release may run a
            // destructor that registers or revokes classes and so changes the vector being walked.
            IUnknown* object = it->object;
            t.classes.erase(it);
            object->Release();
            return S_OK;
        }
    }
    return CO_E_OBJNOTREG;
}

HRESULT CoRegisterInprocServer(LPFNGETCLASSOBJECT pfnGetClassObject, LPDWORD lpdwRegister) {
    const CKvLibraryLock lock;
    if (lpdwRegister == nullptr || pfnGetClassObject == nullptr)
        return E_INVALIDARG;
    ClassTable& t = Table();
    DWORD cookie = t.nextCookie++;
    t.servers.push_back(RegisteredServer{cookie, pfnGetClassObject});
    *lpdwRegister = cookie;
    return S_OK;
}

HRESULT CoRevokeInprocServer(DWORD dwRegister) {
    const CKvLibraryLock lock;
    ClassTable& t = Table();
    for (auto it = t.servers.begin(); it != t.servers.end(); ++it) {
        if (it->cookie == dwRegister) {
            t.servers.erase(it);
            return S_OK;
        }
    }
    return CO_E_OBJNOTREG;
}

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID, REFIID riid, LPVOID* ppv) {
    const CKvLibraryLock lock;
    if (ppv == nullptr)
        return E_INVALIDARG;
    *ppv = nullptr;
    // Only in-process contexts are served: 0x17 & 0x3 is 0x3 and goes on, while
    // CLSCTX_LOCAL_SERVER alone gives 0x4 & 0x3 = 0 and ends here.
    if ((dwClsContext & CLSCTX_INPROC) == 0)
        return REGDB_E_CLASSNOTREG;
    if (rclsid == CLSID_StdGlobalInterfaceTable)
        return CLASS_E_CLASSNOTAVAILABLE; // created with CoCreateInstance only
    ClassTable& t = Table();
    // The first entry with the same class and a shared context bit decides: if its object refuses
    // riid, that error is returned and no later entry or server is asked.
    for (const RegisteredClass& c : t.classes)
        if (c.clsid == rclsid && (c.context & dwClsContext) != 0)
            return c.object->QueryInterface(riid, ppv);
    // Asked from a copy: a server's DllGetClassObject may register further servers. A host registers one
    // or two, which are copied without an allocation.
    constexpr std::size_t kFewServers = 8;
    std::array<LPFNGETCLASSOBJECT, kFewServers> few{};
    std::vector<LPFNGETCLASSOBJECT> many;
    LPFNGETCLASSOBJECT* servers = few.data();
    // With 8 servers the array on the stack is enough; a ninth moves the copy into the vector. A
    // server registered during the calls below is asked from the next lookup on.
    if (t.servers.size() > kFewServers) {
        many.resize(t.servers.size());
        servers = many.data();
    }
    const std::size_t count = t.servers.size();
    for (std::size_t i = 0; i < count; ++i)
        servers[i] = t.servers[i].getClassObject;
    for (std::size_t i = 0; i < count; ++i) {
        HRESULT hr = servers[i](rclsid, riid, ppv);
        // Only CLASS_E_CLASSNOTAVAILABLE means "not mine, ask the next". Any other result is
        // final, including errors such as a refused interface, so a server must return exactly
        // this code for classes it does not know.
        if (hr != CLASS_E_CLASSNOTAVAILABLE)
            return hr;
    }
    if (LPFNGETCLASSOBJECT fn = RegisteredInprocServer(rclsid))
        return fn(rclsid, riid, ppv);
    return REGDB_E_CLASSNOTREG;
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv) {
    const CKvLibraryLock lock;
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    // An aggregated object must first be asked for IUnknown, as the outer object needs the inner
    // one's own IUnknown to control its lifetime.
    if (pUnkOuter != nullptr && riid != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;
    // The interface table has no class factory; requests get the one shared instance, so cookies
    // are valid throughout the process.
    if (rclsid == CLSID_StdGlobalInterfaceTable) {
        if (pUnkOuter != nullptr)
            return CLASS_E_NOAGGREGATION;
        return GlobalInterfaceTable().QueryInterface(riid, ppv);
    }
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory,
                                  reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(pUnkOuter, riid, ppv);
    // The factory is needed only for this one call; its reference is dropped whether or not
    // creation succeeded, and the new object lives on its own count.
    factory->Release();
    return hr;
}

// malloc(0) may return null, which a caller would take for lack of memory, so at least one byte is
// requested.
LPVOID CoTaskMemAlloc(SIZE_T cb) {
    return std::malloc(cb == 0 ? 1 : cb);
}
// Size 0 becomes 1 here too, as realloc with 0 may free the block. A null pv allocates a new
// block; on failure the result is null and the old block still belongs to the caller.
LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb) {
    return std::realloc(pv, cb == 0 ? 1 : cb);
}
void CoTaskMemFree(LPVOID pv) {
    std::free(pv);
}
