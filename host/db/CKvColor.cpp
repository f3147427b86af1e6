/*
 * Keeps a colour as one encoded LONG, with an RGB value in the low bits and at most one flag above
 * it saying that the colour comes from elsewhere. Setters and Load let only valid encodings into
 * that value, and the getters, the index lookup and the comparison all derive their answers from
 * it. A flag takes precedence over the RGB value stored beneath it.
 */
#include "host/db/CKvColor.h"

#include "host/db/DbObjects.h"
#include "host/db/KvHostRecord.h"
#include "host/kv/CKvColIndexMap.h"

namespace {

constexpr LONG kFlags = kKvColorByLayer | kKvColorByBlock | kKvColorForeground;
constexpr ULONG kRecordBytes = 4;

} // namespace

bool CKvColor::IsEncodedColor(LONG i_lColor) {
    const LONG flags = i_lColor & kFlags;
    if ((i_lColor & ~(kFlags | kKvColorRGBMask)) != 0)
        return false;
    // Comparing with each single flag rejects combinations: 0x80000000 passes as by layer, but the
    // same value with a second flag added equals none of the three.
    return flags == 0 || flags == kKvColorByLayer || flags == kKvColorByBlock || flags == kKvColorForeground;
}

HRESULT CKvColor::get_Color(LONG* o_plColor) {
    if (o_plColor == nullptr)
        return E_POINTER;
    *o_plColor = m_lColor;
    return S_OK;
}

HRESULT CKvColor::put_Color(LONG i_lColor) {
    if (!IsEncodedColor(i_lColor))
        return E_INVALIDARG;
    m_lColor = i_lColor;
    return S_OK;
}

HRESULT CKvColor::SetFlag(LONG i_lFlag) {
    // Replaces any earlier flag but keeps the RGB bits, so get_RGB still returns the old value
    // afterwards. The flag is not checked here; callers pass one of the three constants.
    m_lColor = (m_lColor & kKvColorRGBMask) | i_lFlag;
    return S_OK;
}

HRESULT CKvColor::HasFlag(LONG i_lFlag, VARIANT_BOOL* o_pvbIs) const {
    if (o_pvbIs == nullptr)
        return E_POINTER;
    *o_pvbIs = (m_lColor & i_lFlag) != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CKvColor::SetByLayer() {
    return SetFlag(kKvColorByLayer);
}
HRESULT CKvColor::SetByBlock() {
    return SetFlag(kKvColorByBlock);
}
HRESULT CKvColor::SetForeground() {
    return SetFlag(kKvColorForeground);
}
HRESULT CKvColor::IsByLayer(VARIANT_BOOL* o_pvbIs) {
    return HasFlag(kKvColorByLayer, o_pvbIs);
}
HRESULT CKvColor::IsByBlock(VARIANT_BOOL* o_pvbIs) {
    return HasFlag(kKvColorByBlock, o_pvbIs);
}
HRESULT CKvColor::IsForeground(VARIANT_BOOL* o_pvbIs) {
    return HasFlag(kKvColorForeground, o_pvbIs);
}

HRESULT CKvColor::get_RGB(LONG* o_plRGB) {
    if (o_plRGB == nullptr)
        return E_POINTER;
    *o_plRGB = m_lColor & kKvColorRGBMask;
    return S_OK;
}

HRESULT CKvColor::put_RGB(LONG i_lRGB) {
    if ((i_lRGB & ~kKvColorRGBMask) != 0)
        return E_INVALIDARG;
    // Assigning the whole value also drops any flag: a by-layer colour given RGB 0x0000FF becomes
    // exactly 0x000000FF.
    m_lColor = i_lRGB;
    return S_OK;
}

HRESULT CKvColor::GetColorIndex(LONG* o_plIndex) {
    if (o_plIndex == nullptr)
        return E_POINTER;
    if ((m_lColor & kKvColorByLayer) != 0) {
        *o_plIndex = kKvColIndexByLayer;
        return S_OK;
    }
    if ((m_lColor & kKvColorByBlock) != 0) {
        *o_plIndex = kKvColIndexByBlock;
        return S_OK;
    }
    if ((m_lColor & kKvColorForeground) != 0) {
        *o_plIndex = 7;
        return S_OK;
    }
    *o_plIndex = -1;
    // No flag is set at this point, so the stored value is a plain RGB value and can be looked up
    // as it is. S_FALSE tells the caller that the map gave no index for it.
    return CKvColIndexMap::GetColIndexByRGB(static_cast<COLORREF>(m_lColor), o_plIndex) ? S_OK : S_FALSE;
}

HRESULT CKvColor::JudgeSame(IKvColor* i_ipOther, VARIANT_BOOL* o_pvbSame) {
    if (o_pvbSame == nullptr)
        return E_POINTER;
    if (i_ipOther == nullptr)
        return E_INVALIDARG;
    LONG other = 0;
    // The other colour is read through its interface, so it need not be a CKvColor.
    HRESULT hr = i_ipOther->get_Color(&other);
    if (FAILED(hr))
        return hr;
    // A flagged colour is the same as another of that flag whatever RGB value it keeps underneath.
    auto meaning = [](LONG color) { return (color & kFlags) != 0 ? (color & kFlags) : color; };
    *o_pvbSame = meaning(m_lColor) == meaning(other) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CKvColor::Load(IStorage*, IStream* i_ipStream, IKvDataBase*) {
    CKvStreamRecordIn in(i_ipStream);
    std::vector<BYTE> bytes;
    HRESULT hr = in.ReadFixed(bytes, kRecordBytes);
    if (FAILED(hr))
        return hr;
    CKvRecordReader r(bytes);
    LONG color = 0;
    // The member is assigned only after this check, so a failed load leaves the previous colour in
    // place.
    if (!r.I32(color) || !IsEncodedColor(color))
        return in.Fail(E_FAIL);
    m_lColor = color;
    return S_OK;
}

HRESULT CKvColor::Save(IStorage*, IStream* i_ipStream, IKvDataBase*) {
    CKvRecordWriter w;
    w.I32(m_lColor);
    return w.WriteTo(i_ipStream);
}

HRESULT CKvColor::GetClassID(CLSID* o_pClsid) {
    if (o_pClsid == nullptr)
        return E_POINTER;
    *o_pClsid = CLSID_KvColor;
    return S_OK;
}

HRESULT KvCreateColor(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvColor>(i_ipOuter, o_ppObj);
}
