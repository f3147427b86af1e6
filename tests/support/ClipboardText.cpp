#include "tests/support/ClipboardText.h"

#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"

#include <algorithm>

bool KvPutClipboardText(std::u16string_view i_sText) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (i_sText.size() + 1) * sizeof(WCHAR));
    auto* data = static_cast<WCHAR*>(GlobalLock(block));
    std::copy(i_sText.begin(), i_sText.end(), data);
    data[i_sText.size()] = 0;
    GlobalUnlock(block);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
    return true;
}
