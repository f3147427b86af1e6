// Text put on the clipboard as another program puts it: a movable global block holding the UTF-16 units and
// their terminating zero, handed over under CF_UNICODETEXT.
#pragma once

#include <string_view>

// False, and the clipboard unchanged, when the clipboard cannot be opened.
bool KvPutClipboardText(std::u16string_view i_sText);
