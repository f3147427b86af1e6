// Grips and properties of the linear dimension: five grips (the two derive points, the two intersection
// points and the location point) and its own property group (precision, the two terminators, the text
// alignment, the text frame and reversed terminators), edited through the style overrides.
//
// Decisions:
// - A property value is converted to its type (VT_I2) before it is used; terminator kinds outside 0 to 19
//   and alignments outside 0 to 2 are refused with E_INVALIDARG, the dimension unchanged.
// - UpdateByGrip and SetPropVal pass on the failures of the setters they call.
// - Dragging a derive point keeps its binding: the member is moved to the grip's place after the old
//   points were taken, never copied into itself.
#include "src/dim/linear/CKvDbDimLinear.h"

#include "host/idl/IKvGrip.h"
#include "host/nls/KvMirrolResource.h"
#include "platform/com/CComVariant.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimGrips.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/entity/KvPropGroups.h"

using namespace KvDimGeom;

namespace {

// Connects the grips and the property keys of the dimension to its setters. GetGrips offers the
// current points, UpdateByGrip sends a dragged one to the matching setter and regenerates, and
// UpdateGripPosition reads the place back into the grip. Properties take a similar path: values
// are read from the dimension's style, written as style overrides and followed by a new
// generation, while foreign keys go to the base class. Reversed terminators are the exception,
// being kept in the dimension's data. The grip numbers must stay consecutive, since UpdateByGrip
// passes the first and the last of them as its limits.
enum eKvLinearGrip : LONG {
    kGripDeriveL = 0,
    kGripDeriveR = 1,
    kGripIntL = 2,
    kGripIntR = 3,
    kGripLoc = 4,
};

// Keys 66 to 70 are tested as a range, 85 on its own. A key added inside the range would land in
// the default branches, which read the text frame in GetPropVal and write the reversed flag in
// SetPropVal.
enum eKvLinearPropKey : LONG {
    kPropAlign = 66,
    kPropFrame = 67,
    kPropReverse = 68,
    kPropLArrow = 69,
    kPropRArrow = 70,
    kPropPrec = 85,
};

// The position of a caption is the terminator kind it stands for, so the order is fixed. The 20
// entries cover kinds 0 to 19 and have to grow together with kMaxArrowKind.
constexpr UINT kArrowChoices[] = {42366, 42367, 42368, 42369, 42624, 42625, 42626, 42769, 42786, 42787,
                                  42788, 42789, 42790, 42791, 42792, 42793, 42794, 42795, 42796, 42797};
constexpr SHORT kMaxArrowKind = 19;
constexpr SHORT kMaxAlign = 2;

bool IsOwnKey(LONG i_lKey) {
    return i_lKey == kPropPrec || (i_lKey >= kPropAlign && i_lKey <= kPropRArrow);
}

// Numbers the captions from 0 in the order given, so the caller's list order defines the property
// values. A property without the enum interface is left without choices.
void AddChoices(IKvDbProperty* i_ipProp, std::initializer_list<UINT> i_Captions) {
    CComQIPtr<IKvDbEnumProperty> choices(i_ipProp);
    if (choices == nullptr)
        return;
    LONG value = 0;
    for (UINT caption : i_Captions)
        choices->AddItem(value++, CComBSTR(KvLoadResString(caption).c_str()));
}

} // namespace

HRESULT CKvDbDimLinear::GetGrips(ICoord*, IKvGripColl* io_ipGrips) {
    const CKvLibraryLock lock;
    if (io_ipGrips == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvDbObject> self;
    Dim()->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&self));
    XYZ intL, intR;
    // Without intersection points their two grips are left out. The others keep their numbers, so
    // the location grip is still 4 and UpdateByGrip needs no special case.
    if (!CurrentIntPts(intL, intR))
        return pravel::dim::AppendGrips(
            io_ipGrips, self, {{kGripDeriveL, DL()}, {kGripDeriveR, DR()}, {kGripLoc, PtOf(m_ipLocPt)}});
    return pravel::dim::AppendGrips(io_ipGrips, self,
                                    {{kGripDeriveL, DL()},
                                     {kGripDeriveR, DR()},
                                     {kGripIntL, intL},
                                     {kGripIntR, intR},
                                     {kGripLoc, PtOf(m_ipLocPt)}});
}

// Copies the dimension's present point into the grip and changes nothing in the dimension. An
// unknown grip number leaves the grip where it is and still returns S_OK.
HRESULT CKvDbDimLinear::UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    if (i_ipGrip == nullptr || i_ipCurCoord == nullptr || o_pbValid == nullptr)
        return E_INVALIDARG;
    *o_pbValid = -1;
    LONG id = -1;
    i_ipGrip->get_ID(&id);
    CComPtr<IXYZ> pt;
    switch (id) {
    case kGripDeriveL:
    case kGripDeriveR:
        pt = NewPt(id == kGripDeriveL ? DL() : DR());
        break;
    case kGripIntL:
        get_IntLPt(&pt);
        break;
    case kGripIntR:
        get_IntRPt(&pt);
        break;
    case kGripLoc:
        get_LocPt(&pt);
        break;
    default:
        break;
    }
    if (pt != nullptr)
        i_ipGrip->put_Position(pt);
    return S_OK;
}

HRESULT CKvDbDimLinear::UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    LONG id = -1;
    CComPtr<IXYZ> pos;
    // Checks the arguments and yields the grip number and the new position. A failure returns
    // before the dimension is touched or regenerated.
    HRESULT hr = KvDimGripDrag(i_ipCurCoord, i_ipGrip, o_pbValid, kGripDeriveL, kGripLoc, id, pos);
    if (FAILED(hr))
        return hr;
    switch (id) {
    case kGripDeriveL:
    case kGripDeriveR: {
        const bool left = id == kGripDeriveL;
        const XYZ p = PtOf(pos);
        double angles[2] = {m_dDimLnAngle, m_dBorderLnAngle};
        // A line parallel to the measured points turns with them, so the angle is taken with the
        // dragged point already in place: (0, 0) and (10, 10) give 45 degrees, and 135 for the
        // extension lines. In other modes both angles stay.
        if (m_ulDimLnDirMode == kDimLnDirParallel) {
            angles[0] = left ? LineAngle(p, DR()) : LineAngle(DL(), p);
            angles[1] = kPi / 2.0 + angles[0];
        }
        hr = MoveDerivePtTo(nullptr, &p, &angles, left);
        // The value is measured again only after the point has really moved.
        if (SUCCEEDED(hr))
            RecalcMeasuredValue();
        break;
    }
    case kGripIntL:
        hr = put_IntLPt(pos);
        break;
    case kGripIntR:
        hr = put_IntRPt(pos);
        break;
    case kGripLoc:
        hr = put_LocPt(pos);
        break;
    default:
        break;
    }
    // The caller gets the setter's result, not that of the generation.
    Generate();
    return hr;
}

// Only the derive points are bound to other geometry, so only their two grips are listed with a
// point to look up.
HRESULT CKvDbDimLinear::GetReltnByGrip(IKvGrip* i_ipGrip, IKvDbRelation** o_ppReltn) {
    const CKvLibraryLock lock;
    return KvDimReltnByGrip(i_ipGrip, o_ppReltn,
                            {{kGripDeriveL, m_ipDeriveLPt.p}, {kGripDeriveR, m_ipDeriveRPt.p}});
}

HRESULT CKvDbDimLinear::GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) {
    const CKvLibraryLock lock;
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    // The base class adds its groups first, so this class's own group follows them.
    HRESULT hr = IKvDbDimLinearImpl::GetPropGroupColl(io_ipColl);
    if (FAILED(hr))
        return hr;
    using pravel::entity::KvMakeProp;
    // Lives to the end of the method, so it covers the caption loads below.
    const CKvMirrolResourceScope mirrol;
    CComPtr<IKvDbPropertyColl> props = pravel::entity::KvAppendPropGroup(io_ipColl, kLinearCategoryString);
    if (props == nullptr)
        return E_OUTOFMEMORY;
    CComPtr<IKvDbProperty> prec = KvMakeProp(DoProperty, kPropPrec, 42785);
    CComPtr<IKvDbProperty> la = KvMakeProp(DoEnumProperty, kPropLArrow, 42365);
    CComPtr<IKvDbProperty> ra = KvMakeProp(DoEnumProperty, kPropRArrow, 42370);
    CComPtr<IKvDbProperty> align = KvMakeProp(DoEnumProperty, kPropAlign, 42350);
    CComPtr<IKvDbProperty> frame = KvMakeProp(DoEnumProperty, kPropFrame, 42306);
    CComPtr<IKvDbProperty> reverse = KvMakeProp(DoEnumProperty, kPropReverse, 42316);
    // Both terminators share one list, and the running number has to match the kinds SetPropVal
    // accepts.
    for (IKvDbProperty* arrows : {la.p, ra.p}) {
        CComQIPtr<IKvDbEnumProperty> choices(arrows);
        LONG value = 0;
        if (choices != nullptr)
            for (UINT caption : kArrowChoices)
                choices->AddItem(value++, CComBSTR(KvLoadResString(caption).c_str()));
    }
    AddChoices(align, {42351, 42352, 42800});
    AddChoices(frame, {42307, 42308});
    AddChoices(reverse, {42317, 42318});
    // This is the order in which the properties enter the group. A property that could not be made
    // ends the call with E_OUTOFMEMORY.
    for (IKvDbProperty* prop : {prec.p, la.p, ra.p, align.p, frame.p, reverse.p}) {
        if (prop == nullptr)
            return E_OUTOFMEMORY;
        props->AddTail(prop, nullptr);
    }
    return S_OK;
}

HRESULT CKvDbDimLinear::GetPropVal(IKvDbProperty* io_ipProp) {
    const CKvLibraryLock lock;
    if (io_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    io_ipProp->get_PropKey(&key);
    if (!IsOwnKey(key))
        return IKvDbDimLinearImpl::GetPropVal(io_ipProp);
    SHORT value = 0;
    // Answered from the dimension's data before a style is asked for, so this key works even when
    // no style can be had.
    if (key == kPropReverse) {
        value = m_Data.lIsArrowReverse != 0 ? 1 : 0;
    } else {
        CComPtr<IKvDimStyle> style;
        if (get_SelfDimStyle(&style) != S_OK || style == nullptr)
            return E_FAIL;
        switch (key) {
        case kPropPrec:
            value = StyleShort(style, &IKvDimStyle::GetPrec);
            break;
        case kPropLArrow:
            value = StyleShort(style, &IKvDimStyle::GetLArrowStyle);
            break;
        case kPropRArrow:
            value = StyleShort(style, &IKvDimStyle::GetRArrowStyle);
            break;
        case kPropAlign:
            value = StyleShort(style, &IKvDimStyle::GetTxtAlign);
            break;
        default:
            // Of the class's own keys only the text frame is left for this branch.
            value = StyleFlag(style, &IKvDimStyle::IsDrawTxtFrm) ? 1 : 0;
            break;
        }
    }
    // A SHORT gives a VT_I2 variant, the type to which SetPropVal converts what it is given.
    return io_ipProp->put_PropValue(CComVariant(value));
}

HRESULT CKvDbDimLinear::SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) {
    const CKvLibraryLock lock;
    if (i_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    i_ipProp->get_PropKey(&key);
    if (!IsOwnKey(key))
        return IKvDbDimLinearImpl::SetPropVal(i_ipProp, io_ipInfluenced);
    CComVariant given, value;
    HRESULT hr = i_ipProp->get_PropValue(&given);
    // The conversion accepts other variant types too: the string "3" becomes 3, while a LONG of
    // 40000 overflows VT_I2 and is refused.
    if (SUCCEEDED(hr))
        hr = VariantChangeType(&value, &given, 0, VT_I2);
    if (FAILED(hr))
        return E_INVALIDARG;
    const SHORT v = value.iVal;
    // Tested before any override is written: terminator kind 20 or alignment 3 is turned away
    // here.
    if (((key == kPropLArrow || key == kPropRArrow) && (v < 0 || v > kMaxArrowKind)) ||
        (key == kPropAlign && (v < 0 || v > kMaxAlign)))
        return E_INVALIDARG;
    switch (key) {
    case kPropPrec:
        hr = SetOverrideProperty(kDimOvrPrec, CComVariant(v));
        break;
    case kPropLArrow:
        hr = SetOverrideProperty(kDimOvrLArrowStyle, CComVariant(v));
        break;
    case kPropRArrow:
        hr = SetOverrideProperty(kDimOvrRArrowStyle, CComVariant(v));
        break;
    case kPropAlign:
        hr = SetOverrideProperty(kDimOvrTxtAlign, CComVariant(v));
        break;
    case kPropFrame:
        // Any value but 0 is stored as -1, the VARIANT_TRUE form of a flag, so 1 and 5 give the
        // same override.
        hr = SetOverrideProperty(kDimOvrDrawTxtFrm, CComVariant(SHORT(v != 0 ? -1 : 0)));
        break;
    default:
        hr = put_IsArrowReverse(v != 0 ? VARIANT_TRUE : VARIANT_FALSE);
        break;
    }
    // A refused value leaves the drawing as it is; regeneration follows only an accepted one.
    if (FAILED(hr))
        return hr;
    Generate();
    return S_OK;
}

HRESULT CKvDbDimLinear::FilterMatchProp(IKvDbProperty* i_ipProp) {
    const CKvLibraryLock lock;
    if (i_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    i_ipProp->get_PropKey(&key);
    // Precision is not in this range, so its key goes to the base class along with the foreign
    // ones.
    if (key >= kPropAlign && key <= kPropRArrow)
        return S_OK;
    return IKvDbDimLinearImpl::FilterMatchProp(i_ipProp);
}
