/*
 * Keeps a registry in process memory: five root trees of named keys with typed values, which start
 * empty and are not written anywhere. Most calls go through OnKey, which takes the one lock, lets
 * Walk resolve the handle and follow the subkey path, then runs the call's own lambda on the node
 * found. Open handles are small heap objects listed in a set and sharing ownership of their node,
 * so a deleted key outlives its removal from the tree until its handles are closed. Such a node is
 * only marked deleted, and later calls through those handles report that.
 */
#include "platform/win/Registry.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// An empty name is the key's default value, which a null value name also reaches through ViewOf.
struct RegValue {
    std::u16string name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct RegNode {
    std::u16string name;
    // Not owning, since the parent owns the child and a shared pointer back would form a cycle.
    // Null for a root and for a detached node. A node kept alive by a handle may outlive its
    // parent, but it is then marked deleted and Resolve refuses it before this pointer is read.
    RegNode* parent = nullptr;
    // Keyed by the upper-cased name, which is also the enumeration order.
    std::map<std::u16string, std::shared_ptr<RegNode>> children;
    // In order of first setting, which is the order RegEnumValueW indexes. Overwriting a value
    // keeps its place.
    std::vector<RegValue> values;
    bool deleted = false;
    FILETIME lastWrite{};
};

} // namespace

// One object per open call, so two opens of the same key give different handles that share the
// node and must each be closed.
struct HKEY__ {
    std::shared_ptr<RegNode> node;
};

namespace {

constexpr int kRootCount = 5;

struct RegistryState {
    std::mutex lock;
    std::shared_ptr<RegNode> roots[kRootCount];
    // The handles now open. A caller's pointer is looked up here before it is dereferenced, so a
    // closed or invented handle is rejected without reading its memory.
    std::unordered_set<HKEY> handles;
};

FILETIME Now() {
    // 100-nanosecond intervals since 1601-01-01.
    constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ull;
    const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    // Nanoseconds divided by 100 give the 100 ns units: one second after the Unix epoch adds
    // 10,000,000. The 64-bit sum is then split into its low and high halves.
    const std::uint64_t t = kUnixEpochAsFileTime + static_cast<std::uint64_t>(since1970 / 100);
    return FILETIME{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
}

std::shared_ptr<RegNode> NewRoot() {
    auto node = std::make_shared<RegNode>();
    node->lastWrite = Now();
    return node;
}

RegistryState& State() {
    // Never destroyed, so that registrations from static destructors still find it.
    static RegistryState* s_pState = [] {
        auto* state = new RegistryState();
        for (auto& root : state->roots)
            root = NewRoot();
        return state;
    }();
    return *s_pState;
}

// Gives the slot in RegistryState::roots for a predefined key, or -1 for anything else, which is
// then treated as an opened handle. The results must stay below kRootCount.
int RootIndex(HKEY hKey) {
    switch (reinterpret_cast<ULONG_PTR>(hKey)) {
    case 0x80000000u:
        return 0;
    case 0x80000001u:
        return 1;
    case 0x80000002u:
        return 2;
    case 0x80000003u:
        return 3;
    case 0x80000005u:
        return 4;
    default:
        return -1;
    }
}

// Folds ASCII letters only, independent of locale; other characters must match exactly. Children's
// map keys, lookups and erasures must use this same folding or a key could not be found again.
std::u16string Fold(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    return out;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && Fold(a) == Fold(b);
}

std::u16string_view ViewOf(LPCWSTR p) {
    return p == nullptr ? std::u16string_view() : std::u16string_view(p);
}

// The caller holds the lock.
LONG Resolve(RegistryState& state, HKEY hKey, std::shared_ptr<RegNode>& node) {
    // Predefined keys are tested first because they are plain constants: they are not in the
    // handle set and must not be dereferenced.
    const int root = RootIndex(hKey);
    if (root >= 0) {
        node = state.roots[root];
        return ERROR_SUCCESS;
    }
    if (hKey == nullptr || state.handles.count(hKey) == 0)
        return ERROR_INVALID_HANDLE;
    node = hKey->node;
    // The node is still set when the key is deleted, so callers must check the result before using
    // it.
    return node->deleted ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

LONG SplitPath(LPCWSTR lpSubKey, std::vector<std::u16string_view>& parts) {
    const std::u16string_view path = ViewOf(lpSubKey);
    if (!path.empty() && path[0] == u'\\')
        return ERROR_BAD_PATHNAME;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(u'\\', start);
        if (end == std::u16string_view::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return ERROR_SUCCESS;
}

std::shared_ptr<RegNode> FindChild(const RegNode& node, std::u16string_view name) {
    auto it = node.children.find(Fold(name));
    return it == node.children.end() ? nullptr : it->second;
}

// Opens (or with bCreate, creates) the key at lpSubKey below hKey. The caller holds the lock.
LONG Walk(RegistryState& state, HKEY hKey, LPCWSTR lpSubKey, bool bCreate, std::shared_ptr<RegNode>& result,
          bool* pbCreated = nullptr) {
    std::shared_ptr<RegNode> node;
    LONG err = Resolve(state, hKey, node);
    if (err != ERROR_SUCCESS)
        return err;
    std::vector<std::u16string_view> parts;
    err = SplitPath(lpSubKey, parts);
    if (err != ERROR_SUCCESS)
        return err;
    // Once one part is missing, those after it are missing too, so this flag also tells whether
    // the last key is new. Missing intermediate keys are created along the way.
    bool bCreated = false;
    for (std::u16string_view part : parts) {
        std::shared_ptr<RegNode> child = FindChild(*node, part);
        if (child == nullptr) {
            if (!bCreate)
                return ERROR_FILE_NOT_FOUND;
            child = std::make_shared<RegNode>();
            // The name keeps the spelling of its first creation for enumeration, while the map key
            // is folded. Opening it later in another case finds this node and leaves the spelling
            // alone.
            child->name = std::u16string(part);
            child->parent = node.get();
            child->lastWrite = Now();
            node->children.emplace(Fold(part), child);
            bCreated = true;
        }
        node = std::move(child);
    }
    if (pbCreated != nullptr)
        *pbCreated = bCreated;
    result = std::move(node);
    return ERROR_SUCCESS;
}

HKEY NewHandle(RegistryState& state, std::shared_ptr<RegNode> node) {
    auto* h = new HKEY__{std::move(node)};
    state.handles.insert(h);
    return h;
}

// Marks the whole subtree before letting go of it, so that handles open on any descendant get
// ERROR_KEY_DELETED. It does not unlink the node from its own parent; Detach does that.
void MarkDeleted(RegNode& node) {
    node.deleted = true;
    for (auto& [name, child] : node.children)
        MarkDeleted(*child);
    node.children.clear();
    node.values.clear();
}

// Erasing the map entry may drop the tree's last reference, so the caller must hold its own shared
// pointer to the node. A root has no parent and is left as it is.
void Detach(RegNode& node) {
    if (node.parent != nullptr) {
        RegNode* parent = node.parent;
        node.parent = nullptr;
        parent->lastWrite = Now();
        parent->children.erase(Fold(node.name));
    }
}

// The pointer points into the vector and is valid only until a value is added or removed.
RegValue* FindValue(RegNode& node, std::u16string_view name) {
    for (RegValue& v : node.values)
        if (SameName(v.name, name))
            return &v;
    return nullptr;
}

// Copies a name into a caller's buffer: *pcch is the buffer size with the NUL on the way in and the length
// without it on the way out.
LONG CopyName(std::u16string_view name, LPWSTR buffer, LPDWORD pcch) {
    if (buffer == nullptr || pcch == nullptr)
        return ERROR_INVALID_PARAMETER;
    // A three-character name needs *pcch of at least 4 and leaves it at 3. When the buffer is too
    // short, neither the buffer nor *pcch is changed.
    if (name.size() + 1 > *pcch)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.data(), name.size() * sizeof(char16_t));
    buffer[name.size()] = 0;
    *pcch = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Copies value data as RegQueryValueEx does: null lpData asks for the size, a short buffer gives
// ERROR_MORE_DATA.
LONG CopyData(const RegValue& value, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    if (lpData != nullptr && lpcbData == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (lpType != nullptr)
        *lpType = value.type;
    const auto size = static_cast<DWORD>(value.data.size());
    // The needed size is reported even on failure, so the caller can allocate and ask again. The
    // type has been written by then as well.
    if (lpData != nullptr && *lpcbData < size) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
    }
    if (lpData != nullptr && size > 0)
        std::memcpy(lpData, value.data.data(), size);
    if (lpcbData != nullptr)
        *lpcbData = size;
    return ERROR_SUCCESS;
}

// Keys store no class name, so the caller gets an empty string of length 0.
void ClearClass(LPWSTR lpClass, LPDWORD lpcchClass) {
    if (lpcchClass != nullptr) {
        if (lpClass != nullptr && *lpcchClass > 0)
            lpClass[0] = 0;
        *lpcchClass = 0;
    }
}

// Runs f(state, node) under the lock on the key that lpSubKey names below hKey (hKey's own key for a null or
// empty lpSubKey), created first when bCreate.
template <class F>
LONG OnKey(HKEY hKey, LPCWSTR lpSubKey, bool bCreate, F&& f, bool* pbCreated = nullptr) {
    // The mutex is not recursive and is held while f runs, so f must not call back into a function
    // that locks the registry. The local node pointer keeps the key alive through f even if f
    // removes it from the tree.
    RegistryState& state = State();
    std::lock_guard guard(state.lock);
    std::shared_ptr<RegNode> node;
    const LONG err = Walk(state, hKey, lpSubKey, bCreate, node, pbCreated);
    return err != ERROR_SUCCESS ? err : f(state, node);
}

template <class F>
LONG OnKey(HKEY hKey, F&& f) {
    return OnKey(hKey, nullptr, false, std::forward<F>(f));
}

} // namespace

LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM, const SECURITY_ATTRIBUTES*,
                     PHKEY phkResult, LPDWORD lpdwDisposition) {
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    bool bCreated = false;
    const LONG err = OnKey(
        hKey, lpSubKey, true,
        [&](RegistryState& state, std::shared_ptr<RegNode>& node) {
            *phkResult = NewHandle(state, node);
            return ERROR_SUCCESS;
        },
        &bCreated);
    // Written after OnKey returns, and only on success; a failed call leaves the disposition
    // untouched.
    if (err == ERROR_SUCCESS && lpdwDisposition != nullptr)
        *lpdwDisposition = bCreated ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return err;
}

LONG RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
    return RegCreateKeyExW(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           phkResult, nullptr);
}

LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    return OnKey(hKey, lpSubKey, false, [&](RegistryState& state, std::shared_ptr<RegNode>& node) {
        *phkResult = NewHandle(state, node);
        return ERROR_SUCCESS;
    });
}

LONG RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
    return RegOpenKeyExW(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

LONG RegCloseKey(HKEY hKey) {
    // Closing a predefined key succeeds and does nothing.
    if (RootIndex(hKey) >= 0)
        return ERROR_SUCCESS;
    RegistryState& state = State();
    std::lock_guard guard(state.lock);
    // Does not go through Resolve, so a handle to a deleted key can still be closed. Erasing from
    // the set first both checks the handle and makes a second close fail; the delete then releases
    // its share of the node.
    if (hKey == nullptr || state.handles.erase(hKey) == 0)
        return ERROR_INVALID_HANDLE;
    delete hKey;
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
    if (lpData == nullptr && cbData > 0)
        return ERROR_INVALID_PARAMETER;
    return OnKey(hKey, [&](RegistryState&, std::shared_ptr<RegNode>& node) {
        const std::u16string_view name = ViewOf(lpValueName);
        RegValue* value = FindValue(*node, name);
        // The pointer is taken again after push_back, as the vector may have moved its elements.
        // Existing values are overwritten in place, type included.
        if (value == nullptr) {
            node->values.push_back(RegValue{std::u16string(name), REG_NONE, {}});
            value = &node->values.back();
        }
        value->type = dwType;
        value->data.assign(lpData, lpData + cbData);
        node->lastWrite = Now();
        return ERROR_SUCCESS;
    });
}

LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData) {
    return OnKey(hKey, [&](RegistryState&, std::shared_ptr<RegNode>& node) {
        const RegValue* value = FindValue(*node, ViewOf(lpValueName));
        return value == nullptr ? ERROR_FILE_NOT_FOUND : CopyData(*value, lpType, lpData, lpcbData);
    });
}

LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
    return OnKey(hKey, [&](RegistryState&, std::shared_ptr<RegNode>& node) {
        const RegValue* value = FindValue(*node, ViewOf(lpValueName));
        if (value == nullptr)
            return ERROR_FILE_NOT_FOUND;
        // The pointer difference is the value's index. Values behind it move down by one, which
        // shifts later RegEnumValueW indexes.
        node->values.erase(node->values.begin() + (value - node->values.data()));
        node->lastWrite = Now();
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
    return OnKey(hKey, lpSubKey, false, [](RegistryState&, std::shared_ptr<RegNode>& node) {
        // Roots and keys that still have subkeys are refused; values do not prevent deletion. With
        // a null or empty lpSubKey the key of hKey itself is deleted.
        if (node->parent == nullptr || !node->children.empty())
            return ERROR_ACCESS_DENIED;
        Detach(*node);
        MarkDeleted(*node);
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) {
    return OnKey(hKey, lpSubKey, false, [&](RegistryState&, std::shared_ptr<RegNode>& node) {
        // Without a subkey the key itself stays, along with its handles, and only its contents go;
        // this also works on a root. With a subkey, the named key is removed too.
        if (ViewOf(lpSubKey).empty()) {
            for (auto& [name, child] : node->children)
                MarkDeleted(*child);
            node->children.clear();
            node->values.clear();
            node->lastWrite = Now();
        } else {
            Detach(*node);
            MarkDeleted(*node);
        }
        return ERROR_SUCCESS;
    });
}

LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR lpClass,
                   LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
    return OnKey(hKey, [&](RegistryState&, std::shared_ptr<RegNode>& node) {
        if (dwIndex >= node->children.size())
            return ERROR_NO_MORE_ITEMS;
        // Walks the map from its start, so the cost grows with the index. Indexes follow the
        // folded names and shift when a key is created or deleted between calls.
        const RegNode& child = *std::next(node->children.begin(), dwIndex)->second;
        const LONG err = CopyName(child.name, lpName, lpcchName);
        if (err != ERROR_SUCCESS)
            return err;
        ClearClass(lpClass, lpcchClass);
        if (lpftLastWriteTime != nullptr)
            *lpftLastWriteTime = child.lastWrite;
        return ERROR_SUCCESS;
    });
}

LONG RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD,
                   LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    return OnKey(hKey, [&](RegistryState&, std::shared_ptr<RegNode>& node) {
        if (dwIndex >= node->values.size())
            return ERROR_NO_MORE_ITEMS;
        const RegValue& value = node->values[dwIndex];
        // The name is copied before the data, so when only the data buffer is too short, the name
        // and its length have already been written.
        const LONG err = CopyName(value.name, lpValueName, lpcchValueName);
        return err != ERROR_SUCCESS ? err : CopyData(value, lpType, lpData, lpcbData);
    });
}

LONG RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                      LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                      LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                      PFILETIME lpftLastWriteTime) {
    return OnKey(hKey, [&](RegistryState&, std::shared_ptr<RegNode>& node) {
        ClearClass(lpClass, lpcchClass);
        // Name maxima are in UTF-16 units without the NUL, so a buffer needs one more; the data
        // maximum is in bytes. For subkeys Run and Setup the longest is 5. A key with none reports
        // 0.
        std::size_t maxSubKey = 0, maxValueName = 0, maxValue = 0;
        for (const auto& [name, child] : node->children)
            maxSubKey = std::max(maxSubKey, child->name.size());
        for (const RegValue& v : node->values) {
            maxValueName = std::max(maxValueName, v.name.size());
            maxValue = std::max(maxValue, v.data.size());
        }
        auto put = [](LPDWORD p, std::size_t v) {
            if (p != nullptr)
                *p = static_cast<DWORD>(v);
        };
        put(lpcSubKeys, node->children.size());
        put(lpcbMaxSubKeyLen, maxSubKey);
        put(lpcbMaxClassLen, 0);
        put(lpcValues, node->values.size());
        put(lpcbMaxValueNameLen, maxValueName);
        put(lpcbMaxValueLen, maxValue);
        put(lpcbSecurityDescriptor, 0);
        if (lpftLastWriteTime != nullptr)
            *lpftLastWriteTime = node->lastWrite;
        return ERROR_SUCCESS;
    });
}

// Old trees are marked deleted before being replaced, so handles opened earlier fail with
// ERROR_KEY_DELETED but can still be closed. The predefined keys lead to the new empty roots at
// once.
void RegistryResetForTests() {
    RegistryState& state = State();
    std::lock_guard guard(state.lock);
    for (auto& root : state.roots) {
        MarkDeleted(*root);
        root = NewRoot();
    }
}
