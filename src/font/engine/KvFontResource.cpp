/*
 * Points the ATL module's resource instance at Mirrol.dll while a guard object lives, then
 * restores the earlier instance.
 */
#include "src/font/engine/KvFontResource.h"

#include "host/nls/KvGetResHandle.h"
#include "platform/com/AtlBaseModule.h"

CKvMirrolResource::CKvMirrolResource() {
    if (HINSTANCE mirrol = KvGetResHandle(u"Mirrol.dll")) {
        m_hPrevious = _AtlBaseModule.SetResourceInstance(mirrol);
        m_bSwitched = true;
    }
}

CKvMirrolResource::~CKvMirrolResource() {
    if (m_bSwitched)
        _AtlBaseModule.SetResourceInstance(m_hPrevious);
}

CString CKvMirrolResource::Load(UINT i_nID) const {
    CString text;
    if (m_bSwitched)
        text.LoadString(i_nID);
    return text;
}

CString CKvMirrolResource::LoadOne(UINT i_nID) {
    // The temporary guard lives until the full expression ends, so the string loads before the
    // restore.
    return CKvMirrolResource().Load(i_nID);
}
