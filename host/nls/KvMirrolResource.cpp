#include "host/nls/KvMirrolResource.h"

#include "host/nls/KvGetResHandle.h"
#include "platform/com/AtlBaseModule.h"
#include "platform/win/Resource.h"

CKvMirrolResourceScope::CKvMirrolResourceScope()
    : m_hOld(_AtlBaseModule.SetResourceInstance(KvGetResHandle(u"Mirrol.dll"))) {}

CKvMirrolResourceScope::~CKvMirrolResourceScope() {
    _AtlBaseModule.SetResourceInstance(m_hOld);
}

std::u16string KvLoadResString(UINT i_nID) {
    const OLECHAR* text = nullptr;
    const int n =
        LoadStringW(_AtlBaseModule.GetResourceInstance(), i_nID, reinterpret_cast<LPWSTR>(&text), 0);
    return n > 0 && text != nullptr ? std::u16string(text, static_cast<std::size_t>(n)) : std::u16string();
}

BSTR KvLoadMirrolString(UINT i_nID) {
    CKvMirrolResourceScope scope;
    const std::u16string text = KvLoadResString(i_nID);
    return pravel::com::BstrAlloc(text);
}
