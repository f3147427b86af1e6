/*
 * Keeps one process-wide table from clipboard format to global memory handle, guarded by a mutex
 * and an open flag. Setting, fetching and emptying work only between a successful open and a
 * close, while asking which formats exist works at any time. A block placed here belongs to the
 * table until it is replaced or the table is emptied. When just one of the two text formats is
 * present, a request for the other converts it and stores the result, marked as derived so that a
 * new source text can discard it.
 */
#include "platform/win/Clipboard.h"

#include "platform/win/CodePage.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

struct ClipboardEntry {
    HANDLE handle = nullptr;
    bool bConverted = false; // made from the other text format on request
};

// The exported functions hold lock for their whole body. It is not recursive, so none of them may
// call another.
struct ClipboardState {
    std::mutex lock;
    bool bOpen = false;
    std::map<UINT, ClipboardEntry> data;
};

ClipboardState& Clipboard() {
    static auto* s_pState = new ClipboardState(); // never destroyed, like the data it owns
    return *s_pState;
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The caller must hold state.lock. Null handles are legal entries and are skipped; handles fetched
// from the table earlier are dead afterwards.
void FreeAll(ClipboardState& state) {
    for (auto& [format, entry] : state.data)
        if (entry.handle != nullptr)
            GlobalFree(entry.handle);
    state.data.clear();
}

HGLOBAL NewBlock(const void* bytes, std::size_t size) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    if (h == nullptr)
        return nullptr;
    std::memcpy(GlobalLock(h), bytes, size);
    GlobalUnlock(h);
    return h;
}

// Converts the text held in the other text format, reading no further than its block (the text need not be
// terminated within it).
HGLOBAL Synthesize(UINT format, HGLOBAL source) {
    const SIZE_T cb = GlobalSize(source);
    const void* p = GlobalLock(source);
    if (p == nullptr)
        return nullptr;
    HGLOBAL result = nullptr;
    if (format == CF_TEXT) {
        const auto* wide = static_cast<const char16_t*>(p);
        std::size_t n = 0;
        // The division drops an odd last byte: a 5-byte block offers at most two characters.
        while (n < cb / sizeof(char16_t) && wide[n] != 0)
            ++n;
        const std::string narrow = pravel::win::U16ToMultiByte(CP_ACP, std::u16string_view(wide, n));
        // size() + 1 takes the terminator that c_str() guarantees, so "AB" fills 3 bytes here and
        // 6 in the wide branch.
        result = NewBlock(narrow.c_str(), narrow.size() + 1);
    } else {
        const auto* narrow = static_cast<const char*>(p);
        const std::size_t n = strnlen(narrow, cb);
        const std::u16string wide = pravel::win::MultiByteToU16(CP_ACP, std::string_view(narrow, n));
        result = NewBlock(wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
    }
    GlobalUnlock(source);
    return result;
}

// The text format that stands in for the given one; an impossible format number for the others.
UINT OtherTextFormat(UINT format) {
    return format == CF_TEXT ? CF_UNICODETEXT : (format == CF_UNICODETEXT ? CF_TEXT : 0xFFFFFFFFu);
}

} // namespace

BOOL OpenClipboard(HWND) {
    ClipboardState& state = Clipboard();
    std::lock_guard guard(state.lock);
    if (state.bOpen)
        return Fail(ERROR_ACCESS_DENIED);
    state.bOpen = true;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& state = Clipboard();
    std::lock_guard guard(state.lock);
    if (!state.bOpen)
        return Fail(ERROR_CLIPBOARD_NOT_OPEN);
    state.bOpen = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& state = Clipboard();
    std::lock_guard guard(state.lock);
    if (!state.bOpen)
        return Fail(ERROR_CLIPBOARD_NOT_OPEN);
    FreeAll(state);
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
    ClipboardState& state = Clipboard();
    std::lock_guard guard(state.lock);
    if (!state.bOpen) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    if (hMem != nullptr && !pravel::win::IsGlobalHandle(hMem)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // operator[] creates an empty entry for a new format. Setting the same handle again must not
    // free it, hence the comparison.
    ClipboardEntry& entry = state.data[uFormat];
    if (entry.handle != nullptr && entry.handle != hMem)
        GlobalFree(entry.handle);
    entry = ClipboardEntry{hMem, false};
    // A copy converted from the text this replaces is out of date.
    auto other = state.data.find(OtherTextFormat(uFormat));
    if (other != state.data.end() && other->second.bConverted) {
        GlobalFree(other->second.handle);
        state.data.erase(other);
    }
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat) {
    ClipboardState& state = Clipboard();
    std::lock_guard guard(state.lock);
    if (!state.bOpen) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    auto it = state.data.find(uFormat);
    // An entry with a null handle answers null here, without trying the other text format.
    if (it != state.data.end())
        return it->second.handle;
    auto other = state.data.find(OtherTextFormat(uFormat));
    if (other == state.data.end() || other->second.handle == nullptr)
        return nullptr;
    HGLOBAL converted = Synthesize(uFormat, other->second.handle);
    // Storing the copy gives the table ownership of it, and later requests return the same handle.
    if (converted != nullptr)
        state.data.emplace(uFormat, ClipboardEntry{converted, true});
    return converted;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    ClipboardState& state = Clipboard();
    std::lock_guard guard(state.lock);
    // Looks at keys only, so an entry with a null handle counts as available, and the clipboard
    // need not be open.
    return (state.data.count(format) != 0 || state.data.count(OtherTextFormat(format)) != 0) ? TRUE : FALSE;
}

int CountClipboardFormats() {
    ClipboardState& state = Clipboard();
    std::lock_guard guard(state.lock);
    int count = static_cast<int>(state.data.size());
    // The text format that is not there yet but would be converted on request counts too.
    if (state.data.count(CF_TEXT) != state.data.count(CF_UNICODETEXT))
        ++count;
    return count;
}

void ClipboardResetForTests() {
    ClipboardState& state = Clipboard();
    std::lock_guard guard(state.lock);
    FreeAll(state);
    state.bOpen = false;
}
