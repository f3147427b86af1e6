#include "src/dim/base/CKvDimOverrideMap.h"

#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/MathConstService.h"
#include "host/idl/StyleRef.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/LibraryLock.h"
#include "src/entity/KvEntityRecord.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbDimension.h"

#include <cmath>
#include <set>

namespace {

// The maps alive in the process, by address.
std::set<const CKvDimOverrideMap*>& LiveMaps() {
    static std::set<const CKvDimOverrideMap*> maps;
    return maps;
}

bool IsObjectKey(LONG i_lKey) {
    return i_lKey == kDimOvrTxtStyle || i_lKey == kDimOvrBLColor || i_lKey == kDimOvrDLColor ||
           i_lKey == kDimOvrTxtColor;
}

bool IsColorKey(LONG i_lKey) {
    return i_lKey == kDimOvrBLColor || i_lKey == kDimOvrDLColor || i_lKey == kDimOvrTxtColor;
}

bool HoldsObject(const VARIANT& i_Value) {
    return i_Value.vt == VT_UNKNOWN || i_Value.vt == VT_DISPATCH;
}

IUnknown* ObjectOf(const VARIANT& i_Value) {
    return i_Value.vt == VT_UNKNOWN    ? i_Value.punkVal
           : i_Value.vt == VT_DISPATCH ? i_Value.pdispVal
                                       : nullptr;
}

// A new StyleRef to the object (the object a given StyleRef refers to).
HRESULT NewStyleRefTo(IUnknown* i_ipObj, CComVariant& o_Value) {
    CComPtr<IKvDbObject> target;
    CComPtr<StyleRef> given;
    if (SUCCEEDED(i_ipObj->QueryInterface(uuidof<StyleRef>(), reinterpret_cast<void**>(&given))))
        given->GetRefObj(&target);
    else if (FAILED(i_ipObj->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&target))))
        return E_INVALIDARG;
    CComPtr<StyleRef> ref;
    HRESULT hr = KvCreateDbObject(DoStyleRef, &ref);
    if (FAILED(hr))
        return hr;
    ref->SetRefObj(target);
    o_Value = static_cast<IUnknown*>(ref.p);
    return S_OK;
}

// The value as the key holds it: an object of the key's interface, or the key's type.
HRESULT Normalised(LONG i_lKey, const VARIANT& i_Value, CComVariant& o_Value) {
    if (IsObjectKey(i_lKey)) {
        IUnknown* obj = ObjectOf(i_Value);
        if (obj == nullptr)
            return E_INVALIDARG;
        if (i_lKey == kDimOvrTxtStyle)
            return NewStyleRefTo(obj, o_Value);
        CComPtr<IKvColor> color;
        if (FAILED(obj->QueryInterface(uuidof<IKvColor>(), reinterpret_cast<void**>(&color))))
            return E_INVALIDARG;
        o_Value = static_cast<IUnknown*>(color.p);
        return S_OK;
    }
    if (HoldsObject(i_Value) || i_Value.vt == VT_NULL)
        return E_INVALIDARG;
    const VARTYPE type = CKvDimOverrideMap::KeyType(i_lKey);
    if (type == VT_EMPTY) {
        // A key of no property keeps any value the record can write.
        CComPtr<IStream> probe;
        if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &probe)) ||
            FAILED(CComVariant(i_Value).WriteToStream(probe)))
            return E_INVALIDARG;
        return o_Value.Copy(&i_Value);
    }
    if (FAILED(o_Value.ChangeType(type, &i_Value)))
        return E_INVALIDARG;
    // A length or scale that is no number cannot be applied.
    if (type == VT_R8 && !std::isfinite(o_Value.dblVal))
        return E_INVALIDARG;
    return S_OK;
}

// A copy of an object value, cloned (StyleRef: a new one to the same object; colour: a new colour of the
// same value).
HRESULT ClonedObject(LONG i_lKey, const VARIANT& i_Value, CComVariant& o_Value) {
    IUnknown* obj = ObjectOf(i_Value);
    if (obj == nullptr)
        return E_INVALIDARG;
    if (i_lKey == kDimOvrTxtStyle)
        return NewStyleRefTo(obj, o_Value);
    CComPtr<IKvColor> color, copy;
    if (FAILED(obj->QueryInterface(uuidof<IKvColor>(), reinterpret_cast<void**>(&color))))
        return E_INVALIDARG;
    HRESULT hr = KvCreateDbObject(DoColor, &copy);
    if (FAILED(hr))
        return hr;
    LONG value = 0;
    color->get_Color(&value);
    copy->put_Color(value);
    o_Value = static_cast<IUnknown*>(copy.p);
    return S_OK;
}

} // namespace

CKvDimOverrideMap::CKvDimOverrideMap() {
    const CKvLibraryLock lock;
    LiveMaps().insert(this);
}

CKvDimOverrideMap::~CKvDimOverrideMap() {
    const CKvLibraryLock lock;
    LiveMaps().erase(this);
}

const CKvDimOverrideMap* CKvDimOverrideMap::FromAddress(LONG_PTR i_lAddress) {
    const CKvLibraryLock lock;
    for (const CKvDimOverrideMap* map : LiveMaps())
        if (reinterpret_cast<LONG_PTR>(map) == i_lAddress)
            return map;
    return nullptr;
}

VARTYPE CKvDimOverrideMap::KeyType(LONG i_lKey) {
    switch (i_lKey) {
    case kDimOvrGapToDL:
    case kDimOvrTxtHeight:
    case kDimOvrArrowSize:
    case kDimOvrScale:
    case kDimOvrMScale:
    case kDimOvrDLExtLen:
        return VT_R8;
    case kDimOvrPrefix:
    case kDimOvrSuffix:
    case kDimOvrAltPrefix:
    case kDimOvrAltSuffix:
        return VT_BSTR;
    case kDimOvrTxtStyle:
    case kDimOvrBLColor:
    case kDimOvrDLColor:
    case kDimOvrTxtColor:
        return VT_UNKNOWN;
    case kDimOvrUnused:
        return VT_EMPTY;
    default:
        return i_lKey >= 0 && i_lKey <= kDimOvrLastKey ? VT_I2 : VT_EMPTY;
    }
}

HRESULT CKvDimOverrideMap::Set(LONG i_lKey, const VARIANT& i_Value) {
    if (i_Value.vt == VT_EMPTY) {
        m_Entries.erase(i_lKey);
        return S_OK;
    }
    CComVariant value;
    const HRESULT hr = Normalised(i_lKey, i_Value, value);
    if (FAILED(hr))
        return hr;
    m_Entries[i_lKey] = std::move(value);
    return S_OK;
}

HRESULT CKvDimOverrideMap::Get(LONG i_lKey, VARIANT* o_pValue) const {
    const auto it = m_Entries.find(i_lKey);
    if (it == m_Entries.end())
        return E_FAIL;
    CComVariant copy;
    const HRESULT hr = copy.Copy(&it->second);
    if (FAILED(hr))
        return hr;
    return o_pValue == nullptr ? S_OK : copy.Detach(o_pValue);
}

void CKvDimOverrideMap::Merge(Entries&& i_Entries) {
    for (auto& [key, value] : i_Entries)
        m_Entries.try_emplace(key, std::move(value));
}

HRESULT CKvDimOverrideMap::CopyFrom(const CKvDimOverrideMap& i_Other, bool i_bCloneObjects) {
    if (&i_Other == this)
        return S_OK;
    Entries copy;
    for (const auto& [key, value] : i_Other.m_Entries) {
        CComVariant item;
        const HRESULT hr =
            i_bCloneObjects && HoldsObject(value) ? ClonedObject(key, value, item) : item.Copy(&value);
        if (FAILED(hr))
            return hr;
        copy.emplace(key, std::move(item));
    }
    m_Entries = std::move(copy);
    return S_OK;
}

HRESULT CKvDimOverrideMap::ApplyTo(IKvDimStyle* io_ipStyle) const {
    if (io_ipStyle == nullptr)
        return E_INVALIDARG;
    for (const auto& [key, value] : m_Entries) {
        const VARTYPE type = KeyType(key);
        if (type == VT_EMPTY)
            continue;
        if (type == VT_UNKNOWN) {
            IUnknown* obj = ObjectOf(value);
            if (obj == nullptr)
                continue;
            if (key == kDimOvrTxtStyle) {
                CComPtr<StyleRef> ref;
                CComPtr<IKvDbObject> target;
                CComPtr<IKvTxtStyle> style;
                if (SUCCEEDED(obj->QueryInterface(uuidof<StyleRef>(), reinterpret_cast<void**>(&ref))) &&
                    SUCCEEDED(ref->GetRefObj(&target)) && target != nullptr &&
                    SUCCEEDED(
                        target->QueryInterface(uuidof<IKvTxtStyle>(), reinterpret_cast<void**>(&style))))
                    io_ipStyle->SetTxtStyle(style);
                continue;
            }
            CComPtr<IKvColor> color;
            if (FAILED(obj->QueryInterface(uuidof<IKvColor>(), reinterpret_cast<void**>(&color))))
                continue;
            if (key == kDimOvrBLColor)
                io_ipStyle->SetBLColor(color);
            else if (key == kDimOvrDLColor)
                io_ipStyle->SetDLColor(color);
            else
                io_ipStyle->SetTxtColor(color);
            continue;
        }
        // Values read from a record may hold another type: converted, or skipped when they cannot be.
        CComVariant v;
        if (FAILED(v.ChangeType(type, &value)))
            continue;
        switch (key) {
        case kDimOvrGapToDL:
            io_ipStyle->SetGapToDL(v.dblVal);
            break;
        case kDimOvrTxtHeight:
            io_ipStyle->SetTxtHeight(v.dblVal);
            break;
        case kDimOvrArrowSize:
            io_ipStyle->SetArrowSize(v.dblVal);
            break;
        case kDimOvrScale:
            io_ipStyle->SetScale(v.dblVal);
            break;
        case kDimOvrMScale:
            io_ipStyle->SetMScale(v.dblVal);
            break;
        case kDimOvrDLExtLen:
            io_ipStyle->SetDLExtLen(v.dblVal);
            break;
        case kDimOvrPrefix:
            io_ipStyle->SetPrefix(v.bstrVal);
            break;
        case kDimOvrSuffix:
            io_ipStyle->SetSuffix(v.bstrVal);
            break;
        case kDimOvrAltPrefix:
            io_ipStyle->SetAltPrefix(v.bstrVal);
            break;
        case kDimOvrAltSuffix:
            io_ipStyle->SetAltSuffix(v.bstrVal);
            break;
        case kDimOvrDrawTxtFrm:
            io_ipStyle->SetDrawTxtFrm(v.iVal);
            break;
        case kDimOvrTxtVPos:
            io_ipStyle->SetTxtVPos(v.iVal);
            break;
        case kDimOvrTxtAlign:
            io_ipStyle->SetTxtAlign(v.iVal);
            break;
        case kDimOvrAngTxtAlign:
            io_ipStyle->SetAngTxtAlign(v.iVal);
            break;
        case kDimOvrAngTxtVPos:
            io_ipStyle->SetAngTxtVPos(v.iVal);
            break;
        case kDimOvrLArrowStyle:
            io_ipStyle->SetLArrowStyle(v.iVal);
            break;
        case kDimOvrRArrowStyle:
            io_ipStyle->SetRArrowStyle(v.iVal);
            break;
        case kDimOvrLeadArrowStyle:
            io_ipStyle->SetLeadArrowStyle(v.iVal);
            break;
        case kDimOvrAngUnit:
            io_ipStyle->SetAngUnit(v.iVal);
            break;
        case kDimOvrDispAltUnit:
            io_ipStyle->SetDispAltUnit(v.iVal);
            break;
        case kDimOvrLBLOn:
            io_ipStyle->SetLBLOn(v.iVal);
            break;
        case kDimOvrRBLOn:
            io_ipStyle->SetRBLOn(v.iVal);
            break;
        case kDimOvrLDLOn:
            io_ipStyle->SetLDLOn(v.iVal);
            break;
        case kDimOvrRDLOn:
            io_ipStyle->SetRDLOn(v.iVal);
            break;
        case kDimOvrPrec:
            io_ipStyle->SetPrec(v.iVal);
            break;
        case kDimOvrAngPrec:
            io_ipStyle->SetAngPrec(v.iVal);
            break;
        default:
            break;
        }
    }
    return S_OK;
}

namespace {

// The comparisons of RecordDifferences, one property each.
struct DiffRecorder {
    IKvDimStyle* ipOld;
    IKvDimStyle* ipNew;
    CKvDimOverrideMap& map;
    double dDistTol;

    void Double(LONG i_lKey, HRESULT (IKvDimStyle::*i_Get)(double*), double i_dTol = 0.0001,
                double i_dPreset = 0.0) {
        double a = i_dPreset, b = i_dPreset;
        (ipOld->*i_Get)(&a);
        (ipNew->*i_Get)(&b);
        if (std::fabs(a - b) > i_dTol)
            map.Set(i_lKey, CComVariant(b));
    }
    template <class V>
    void Short(LONG i_lKey, HRESULT (IKvDimStyle::*i_Get)(V*)) {
        V a = 0, b = 0;
        (ipOld->*i_Get)(&a);
        (ipNew->*i_Get)(&b);
        if (a != b)
            map.Set(i_lKey, CComVariant(static_cast<SHORT>(b)));
    }
    void String(LONG i_lKey, HRESULT (IKvDimStyle::*i_Get)(BSTR*)) {
        CComBSTR a, b;
        (ipOld->*i_Get)(&a);
        (ipNew->*i_Get)(&b);
        if (VarBstrCmp(a, b, LOCALE_USER_DEFAULT, 0) != VARCMP_EQ) {
            CComVariant v;
            v.vt = VT_BSTR;
            v.bstrVal = pravel::com::BstrAlloc(pravel::com::BstrView(b));
            map.Set(i_lKey, v);
        }
    }
    void Color(LONG i_lKey, HRESULT (IKvDimStyle::*i_Get)(IKvColor**)) {
        CComPtr<IKvColor> a, b;
        (ipOld->*i_Get)(&a);
        (ipNew->*i_Get)(&b);
        VARIANT_BOOL same = VARIANT_TRUE;
        if (a != nullptr && b != nullptr)
            a->JudgeSame(b, &same);
        else
            same = a.p == b.p ? VARIANT_TRUE : VARIANT_FALSE;
        if (same == VARIANT_FALSE && b != nullptr)
            map.Set(i_lKey, CComVariant(static_cast<IUnknown*>(b.p)));
    }
    void TxtStyle() {
        CComPtr<IKvTxtStyle> a, b;
        ipOld->GetTxtStyle(&a);
        ipNew->GetTxtStyle(&b);
        BOOL same = TRUE;
        CComPtr<IKvDbObject> oa, ob;
        if (a != nullptr && b != nullptr &&
            SUCCEEDED(a->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&oa))) &&
            SUCCEEDED(b->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&ob))))
            oa->JudgeSame(ob, &same);
        else
            same = a.p == b.p ? TRUE : FALSE;
        if (!same && b != nullptr)
            map.Set(kDimOvrTxtStyle, CComVariant(static_cast<IUnknown*>(b.p)));
    }
};

} // namespace

HRESULT CKvDimOverrideMap::RecordDifferences(IKvDimStyle* i_ipOld, IKvDimStyle* i_ipNew) {
    if (i_ipOld == nullptr || i_ipNew == nullptr)
        return E_INVALIDARG;
    Clear();
    double distTol = 1e-6;
    CComPtr<MathConstService> consts;
    if (SUCCEEDED(KvCreateMathObject(MoMathConst, &consts)))
        consts->GetDistTol(&distTol);
    DiffRecorder d{i_ipOld, i_ipNew, *this, distTol};
    d.Double(kDimOvrGapToDL, &IKvDimStyle::GetGapToDL);
    d.TxtStyle();
    {
        double a = 0.0, b = 0.0;
        i_ipOld->GetTxtHeight(0, &a);
        i_ipNew->GetTxtHeight(0, &b);
        if (std::fabs(a - b) > distTol)
            Set(kDimOvrTxtHeight, CComVariant(b));
    }
    d.Short(kDimOvrDrawTxtFrm, &IKvDimStyle::IsDrawTxtFrm);
    d.Short(kDimOvrTxtVPos, &IKvDimStyle::GetTxtVPos);
    d.String(kDimOvrPrefix, &IKvDimStyle::GetPrefix);
    d.String(kDimOvrAltPrefix, &IKvDimStyle::GetAltPrefix);
    d.String(kDimOvrSuffix, &IKvDimStyle::GetSuffix);
    d.String(kDimOvrAltSuffix, &IKvDimStyle::GetAltSuffix);
    d.Short(kDimOvrTxtAlign, &IKvDimStyle::GetTxtAlign);
    d.Short(kDimOvrAngTxtAlign, &IKvDimStyle::GetAngTxtAlign);
    d.Short(kDimOvrAngTxtVPos, &IKvDimStyle::GetAngTxtVPos);
    d.Short(kDimOvrLArrowStyle, &IKvDimStyle::GetLArrowStyle);
    d.Short(kDimOvrRArrowStyle, &IKvDimStyle::GetRArrowStyle);
    d.Short(kDimOvrLeadArrowStyle, &IKvDimStyle::GetLeadArrowStyle);
    d.Double(kDimOvrArrowSize, &IKvDimStyle::GetArrowSize);
    d.Double(kDimOvrScale, &IKvDimStyle::GetScale);
    d.Short(kDimOvrPrec, &IKvDimStyle::GetPrec);
    d.Short(kDimOvrAngPrec, &IKvDimStyle::GetAngPrec);
    d.Short(kDimOvrAngUnit, &IKvDimStyle::GetAngUnit);
    d.Color(kDimOvrBLColor, &IKvDimStyle::GetBLColor);
    d.Color(kDimOvrDLColor, &IKvDimStyle::GetDLColor);
    d.Double(kDimOvrMScale, &IKvDimStyle::GetMScale, 0.0001, 1.0);
    d.Color(kDimOvrTxtColor, &IKvDimStyle::GetTxtColor);
    d.Short(kDimOvrDispAltUnit, &IKvDimStyle::IsDispAltUnit);
    d.Short(kDimOvrLBLOn, &IKvDimStyle::IsLBLOn);
    d.Short(kDimOvrRBLOn, &IKvDimStyle::IsRBLOn);
    d.Short(kDimOvrLDLOn, &IKvDimStyle::IsLDLOn);
    d.Short(kDimOvrRDLOn, &IKvDimStyle::IsRDLOn);
    d.Double(kDimOvrDLExtLen, &IKvDimStyle::GetDLExtLen);
    return S_OK;
}

HRESULT CKvDimOverrideMap::Save(IStream* i_ipStream, IKvDataBase* i_ipDb) const {
    HRESULT hr = KvWriteLong(i_ipStream, static_cast<LONG>(m_Entries.size()));
    for (auto it = m_Entries.begin(); SUCCEEDED(hr) && it != m_Entries.end(); ++it) {
        const auto& [key, value] = *it;
        hr = KvWriteLong(i_ipStream, key);
        if (FAILED(hr))
            break;
        if (IsObjectKey(key)) {
            // The invariant holds the key's object; a map that broke it could not be read back.
            IUnknown* obj = ObjectOf(value);
            if (obj == nullptr)
                return E_UNEXPECTED;
            if (key == kDimOvrTxtStyle) {
                CComPtr<StyleRef> ref;
                hr = obj->QueryInterface(uuidof<StyleRef>(), reinterpret_cast<void**>(&ref));
                if (SUCCEEDED(hr))
                    hr = ref->Save(nullptr, i_ipStream, i_ipDb);
            } else {
                CComPtr<IKvColor> color;
                hr = obj->QueryInterface(uuidof<IKvColor>(), reinterpret_cast<void**>(&color));
                if (SUCCEEDED(hr))
                    hr = color->Save(nullptr, i_ipStream, i_ipDb);
            }
        } else {
            if (HoldsObject(value))
                return E_UNEXPECTED;
            hr = value.WriteToStream(i_ipStream);
        }
    }
    return hr;
}

HRESULT CKvDimOverrideMap::Read(IStream* i_ipStream, IKvDataBase* i_ipDb, Entries& o_Entries) {
    o_Entries.clear();
    LONG count = 0;
    HRESULT hr = KvReadLong(i_ipStream, count);
    if (FAILED(hr))
        return hr;
    if (count < 0 || count > kMaxDimOverrideEntries)
        return E_FAIL;
    for (LONG i = 0; i < count; ++i) {
        LONG key = 0;
        if (FAILED(hr = KvReadLong(i_ipStream, key)))
            return hr;
        CComVariant value;
        if (key == kDimOvrTxtStyle) {
            CComPtr<StyleRef> ref;
            if (FAILED(hr = KvCreateDbObject(DoStyleRef, &ref)) ||
                FAILED(hr = ref->Load(nullptr, i_ipStream, i_ipDb)))
                return hr;
            value = static_cast<IUnknown*>(ref.p);
        } else if (IsColorKey(key)) {
            CComPtr<IKvColor> color;
            if (FAILED(hr = KvCreateDbObject(DoColor, &color)) ||
                FAILED(hr = color->Load(nullptr, i_ipStream, i_ipDb)))
                return hr;
            value = static_cast<IUnknown*>(color.p);
        } else {
            if (FAILED(hr = value.ReadFromStream(i_ipStream)))
                return hr;
            if (HoldsObject(value))
                return E_FAIL;
        }
        o_Entries.try_emplace(key, std::move(value));
    }
    return S_OK;
}
