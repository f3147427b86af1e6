// The binary's module instance and resource instance. String and script loads read the resource instance,
// which callers switch for the duration of a load from another resource library and then restore.
#pragma once

#include "platform/com/Types.h"

class CAtlBaseModule {
public:
    HINSTANCE GetModuleInstance() const { return m_hInst; }
    HINSTANCE GetResourceInstance() const { return m_hInstResource; }
    // Returns the previous resource instance.
    HINSTANCE SetResourceInstance(HINSTANCE hInst) {
        HINSTANCE old = m_hInstResource;
        m_hInstResource = hInst;
        return old;
    }
    // Sets both instances; the module does this once when it starts.
    void SetModuleInstance(HINSTANCE hInst) {
        m_hInst = hInst;
        m_hInstResource = hInst;
    }

private:
    HINSTANCE m_hInst = nullptr;
    HINSTANCE m_hInstResource = nullptr;
};

extern CAtlBaseModule _AtlBaseModule;
