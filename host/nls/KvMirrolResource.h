// Strings of the host's resource library Mirrol (captions, descriptions, group names, font names), loaded by
// number with the module's resource instance switched to Mirrol for the load and given back afterwards. The
// switch is process-wide while it lasts. Every load of a Mirrol string goes through these.
#pragma once

#include "platform/com/Bstr.h"

#include <string>

// Switches the resource instance to Mirrol (KvGetResHandle("Mirrol.dll")) for the scope's life.
class CKvMirrolResourceScope {
public:
    CKvMirrolResourceScope();
    ~CKvMirrolResourceScope();
    CKvMirrolResourceScope(const CKvMirrolResourceScope&) = delete;
    CKvMirrolResourceScope& operator=(const CKvMirrolResourceScope&) = delete;

private:
    HINSTANCE m_hOld;
};

// The string from the current resource instance; empty when it has none of that number.
std::u16string KvLoadResString(UINT i_nID);
// The Mirrol string as a new BSTR (empty when Mirrol has none of that number); null only when out of memory.
BSTR KvLoadMirrolString(UINT i_nID);
