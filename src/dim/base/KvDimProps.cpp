/*
 * Fills the property sheet shared by the dimension kinds and carries edits back.
 * AppendDimPropGroups decides which properties a dimension shows, GetDimPropVal reads a value for
 * one property and SetDimPropVal stores an edited one; the property key ties the three together.
 * Most edits end in Generate so that the entity is rebuilt from its new values. A key that is not
 * handled here is answered with S_FALSE. Styles travel as list indexes, one lower than their place
 * in the owner table. AppendOwnPropGroup lets a dimension kind add a group of its own from a plain
 * table.
 */
#include "src/dim/base/KvDimProps.h"

#include "host/idl/IXYZ.h"
#include "host/nls/KvMirrolResource.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "src/entity/KvCommonProps.h"
#include "src/entity/KvHostObjects.h"
#include "src/entity/KvPropGroups.h"
#include "src/idl/IKvDbDimTol.h"

#include <cmath>
#include <string>

namespace {

using pravel::entity::KvAppendPropGroup;
using pravel::entity::KvMakeProp;
using pravel::entity::KvOwnerTable;
using pravel::entity::KvWalkValidMembers;

// The tolerance keys from KVPROP_DIM_DOWNTOL (76) to KVPROP_DIM_DOWNANG (82) must stay contiguous
// and free of other keys, because GetDimPropVal sends that whole range to GetTolPropVal.
enum eKvDimPropKey : LONG {
    KVPROP_DIM_VALUE = 62,
    KVPROP_DIM_TEXT = 63,
    KVPROP_DIM_NOTE = 64,
    KVPROP_DIM_LOCPT = 65,
    KVPROP_DIM_STYLE = 71,
    KVPROP_DIM_DOWNTOL = 76,
    KVPROP_DIM_UPTOL = 77,
    KVPROP_DIM_TOLSYMBOL = 78,
    KVPROP_DIM_HOLESYM = 79,
    KVPROP_DIM_AXISSYM = 80,
    KVPROP_DIM_UPANG = 81,
    KVPROP_DIM_DOWNANG = 82,
    KVPROP_DIM_TXTHEIGHT = 83,
    KVPROP_DIM_SCALE = 84,
    KVPROP_DIM_PREFIX = 87,
    KVPROP_DIM_POSTFIX = 88,
    KVPROP_DIM_BASEVALUE = 111,
    KVPROP_DIM_TXTSTYLE = 120,
};

constexpr UINT kStyleGroupName = 42290;
constexpr UINT kTextGroupName = 42294;
constexpr UINT kTolGroupName = 42299;

// The range the sheet advertises for the text height and the scale.
constexpr double kMaxStyleNumber = 10000.0;

// The text position of a style that puts the text on the dimension line: no note then.
constexpr SHORT kTxtOnDimLine = 1;

struct KvDimProp {
    LONG key;
    UINT caption;
};

// The tolerance type is the row index, so the rows must keep the order of the kTolType values. A
// slot with key 0 is empty and is skipped.
constexpr KvDimProp kTolProps[][3] = {
    {{KVPROP_DIM_UPTOL, 42300}, {KVPROP_DIM_DOWNTOL, 42301}, {}},
    {{KVPROP_DIM_TOLSYMBOL, 42302}, {KVPROP_DIM_UPTOL, 42300}, {KVPROP_DIM_DOWNTOL, 42301}},
    {{KVPROP_DIM_HOLESYM, 42303}, {KVPROP_DIM_AXISSYM, 42304}, {}},
    {{KVPROP_DIM_UPANG, 42300}, {KVPROP_DIM_DOWNANG, 42301}, {}},
};

template <class Style>
std::u16string NameOf(Style* i_ipStyle) {
    CComBSTR name;
    if (i_ipStyle != nullptr)
        i_ipStyle->get_Name(&name);
    return std::u16string(pravel::com::BstrView(name));
}

// Compares names, not pointers, so a style object that is not itself a member of the table is
// still matched with the member of the same name. The answer is the member's place, or 0 when
// there is no style or no match.
template <class Style>
LONG FindStyleIndex(Style* i_ipStyle) {
    LONG found = 0;
    if (i_ipStyle == nullptr)
        return found;
    const std::u16string name = NameOf(i_ipStyle);
    KvWalkValidMembers(KvOwnerTable(i_ipStyle), [&](IKvDbObject* i_ipMember, LONG i_lPlace) {
        CComQIPtr<Style> member(i_ipMember);
        if (member == nullptr || NameOf(member.p) != name)
            return false;
        found = i_lPlace;
        return true;
    });
    return found;
}

// The object given only leads to its owner table; it need not be the style looked for. An index
// without a member still returns S_OK and leaves the answer untouched, so callers start with a
// null pointer and test it afterwards.
template <class Style>
HRESULT StyleByIndex(IUnknown* i_ipInTable, LONG i_lIndex, Style** o_ppStyle) {
    if (o_ppStyle == nullptr)
        return E_INVALIDARG;
    KvWalkValidMembers(KvOwnerTable(i_ipInTable), [&](IKvDbObject* i_ipMember, LONG i_lPlace) {
        if (i_lPlace != i_lIndex)
            return false;
        if (i_ipMember != nullptr)
            i_ipMember->QueryInterface(uuidof<Style>(), reinterpret_cast<void**>(o_ppStyle));
        return true;
    });
    return S_OK;
}

CComPtr<IKvDimStyle> SelfStyleOf(IKvDbDimension* i_ipDim) {
    CComPtr<IKvDimStyle> style;
    // Only S_OK counts: a success code such as S_FALSE is also treated as having no style.
    if (i_ipDim->get_SelfDimStyle(&style) != S_OK)
        style.Release();
    return style;
}

CComPtr<IKvTxtStyle> TxtStyleOf(IKvDimStyle* i_ipStyle) {
    CComPtr<IKvTxtStyle> style;
    if (i_ipStyle != nullptr)
        i_ipStyle->GetTxtStyle(&style);
    return style;
}

// A missing style or an unreadable position counts as text off the line, which keeps the note
// available.
bool TextOnDimLine(IKvDimStyle* i_ipStyle) {
    SHORT pos = 0;
    return i_ipStyle != nullptr && SUCCEEDED(i_ipStyle->GetTxtVPos(&pos)) && pos == kTxtOnDimLine;
}

bool IsOneOf(LONG i_lType, std::initializer_list<LONG> i_Types) {
    for (LONG t : i_Types)
        if (t == i_lType)
            return true;
    return false;
}

void Append(IKvDbPropertyColl* io_ipProps, LONG i_lKey, UINT i_nCaption, bool i_bReadOnly = false,
            LONG i_lNumber = DoProperty) {
    CComPtr<IKvDbProperty> prop = KvMakeProp(i_lNumber, i_lKey, i_nCaption);
    if (prop == nullptr)
        return;
    if (i_bReadOnly)
        prop->SetReadOnly(TRUE);
    // This only tells the sheet the range; SetStyleNumber makes its own check and refuses 0.
    if (i_lKey == KVPROP_DIM_TXTHEIGHT || i_lKey == KVPROP_DIM_SCALE)
        prop->SetDoubleRange(0.0, kMaxStyleNumber, FALSE, FALSE);
    io_ipProps->AddTail(prop, nullptr);
}

// The tolerance values are for display: they are appended read-only, and SetDimPropVal answers
// S_FALSE for their keys.
void AppendTolGroup(IKvDbDimTol* i_ipTol, IKvDbPropertyGroupColl* io_ipColl) {
    CComPtr<IKvDbPropertyColl> props = KvAppendPropGroup(io_ipColl, kTolGroupName);
    // Starts outside the valid types, and the check below keeps any other type from indexing past
    // kTolProps.
    LONG kind = -1;
    if (props == nullptr || FAILED(i_ipTol->GetType(&kind)) || kind < kTolTypeDev || kind > kTolTypeAng)
        return;
    for (const KvDimProp& p : kTolProps[kind])
        if (p.key != 0)
            Append(props, p.key, p.caption, true);
}

// A null BSTR is an empty string by convention, so the property gets an empty string value instead
// of a null one.
HRESULT PutString(IKvDbProperty* io_ipProp, BSTR i_bs) {
    CComVariant v(i_bs != nullptr ? i_bs : u"");
    return io_ipProp->put_PropValue(v);
}

HRESULT PutString(IKvDbProperty* io_ipProp, const std::u16string& i_s) {
    CComBSTR bs(static_cast<int>(i_s.size()), i_s.c_str());
    return PutString(io_ipProp, bs);
}

// Serves the string getters through a member pointer. When the getter fails, its error is returned
// and the property keeps the value it had.
HRESULT PutStringOf(IKvDbProperty* io_ipProp, IKvDbDimension* i_ipDim,
                    HRESULT (IKvDbDimension::*i_Get)(BSTR*)) {
    CComBSTR s;
    const HRESULT hr = (i_ipDim->*i_Get)(&s);
    return FAILED(hr) ? hr : PutString(io_ipProp, s);
}

// "%d" is the degree mark of the library markup; the seconds end with a double quote.
std::u16string AngleText(SHORT i_sDeg, SHORT i_sMin, SHORT i_sSec) {
    // For 12, 5 and 30 the result is 12%d5'30". Zero parts are written too, and nothing is padded.
    std::u16string s;
    for (const auto& [number, mark] :
         {std::pair{i_sDeg, u"%d"}, std::pair{i_sMin, u"'"}, std::pair{i_sSec, u"\""}}) {
        for (char c : std::to_string(number))
            s.push_back(static_cast<char16_t>(c));
        s += mark;
    }
    return s;
}

// A dimension without a tolerance, or with one of another kind than the key asks for, gives S_OK
// and leaves the property's value alone.
HRESULT GetTolPropVal(IKvDbDimension* i_ipDim, LONG i_lKey, IKvDbProperty* io_ipProp) {
    CComPtr<IKvDbDimTol> tol;
    i_ipDim->get_Tolerance(&tol);
    if (tol == nullptr)
        return S_OK;
    switch (i_lKey) {
    case KVPROP_DIM_UPTOL:
    case KVPROP_DIM_DOWNTOL: {
        CComQIPtr<IKvDbDimDevTolBase> dev(tol);
        double d = 0.0;
        if (dev == nullptr || FAILED(i_lKey == KVPROP_DIM_UPTOL ? dev->get_UpTol(&d) : dev->get_DownTol(&d)))
            return S_OK;
        return io_ipProp->put_PropValue(CComVariant(d));
    }
    case KVPROP_DIM_TOLSYMBOL: {
        CComQIPtr<IKvDbDimSymTol> sym(tol);
        CComBSTR s;
        return sym != nullptr && SUCCEEDED(sym->get_Symbol(&s)) ? PutString(io_ipProp, s) : S_OK;
    }
    case KVPROP_DIM_HOLESYM:
    case KVPROP_DIM_AXISSYM: {
        CComQIPtr<IKvDbDimAssemTol> fit(tol);
        CComBSTR s;
        if (fit == nullptr ||
            FAILED(i_lKey == KVPROP_DIM_HOLESYM ? fit->get_HoleSym(&s) : fit->get_AxisSym(&s)))
            return S_OK;
        return PutString(io_ipProp, s);
    }
    // Only the two angle keys arrive here: the caller passes keys 76 to 82 and the cases above
    // take the other five.
    default: {
        CComQIPtr<IKvDbDimAngTol> ang(tol);
        if (ang == nullptr)
            return S_OK;
        // A part that cannot be read stays 0, so the angle text always has its three parts.
        SHORT deg = 0, min = 0, sec = 0;
        if (i_lKey == KVPROP_DIM_UPANG) {
            ang->get_UpDeg(&deg);
            ang->get_UpMin(&min);
            ang->get_UpSec(&sec);
        } else {
            ang->get_DownDeg(&deg);
            ang->get_DownMin(&min);
            ang->get_DownSec(&sec);
        }
        return PutString(io_ipProp, AngleText(deg, min, sec));
    }
    }
}

// The edited value as the key's type.
HRESULT ValueAs(IKvDbProperty* i_ipProp, VARTYPE i_vt, CComVariant& o_Value) {
    return pravel::entity::KvPropValueAs(i_ipProp, i_vt, o_Value);
}

// Collects the keys whose values changed, or were refused, as a side effect of an edit. The list
// is optional.
void Influence(IKvDbPropKeyArray* io_ipInfluenced, LONG i_lKey) {
    if (io_ipInfluenced != nullptr)
        io_ipInfluenced->AddPropKey(i_lKey);
}

// Asks the dimension for its stored text, so after put_Text it judges what was really kept, not
// what was typed.
bool HasText(IKvDbDimension* i_ipDim) {
    CComBSTR text;
    i_ipDim->get_Text(&text);
    return text.Length() > 0;
}

// Prefix, suffix and base value are refused while a user text stands for the whole dimension.
HRESULT SetUnlessText(IKvDbDimension* i_ipDim, IKvDbEntity* i_ipEntity, LONG i_lKey, BSTR i_bsValue,
                      HRESULT (IKvDbDimension::*i_Put)(BSTR), IKvDbPropKeyArray* io_ipInfluenced) {
    // The typed value is dropped: the field is emptied and its key reported, yet the call
    // succeeds, so the refusal does not reach the caller as an error.
    if (HasText(i_ipDim)) {
        (i_ipDim->*i_Put)(CComBSTR(u""));
        Influence(io_ipInfluenced, i_lKey);
        return S_OK;
    }
    (i_ipDim->*i_Put)(i_bsValue);
    i_ipEntity->Generate();
    return S_OK;
}

HRESULT SetStyleNumber(IKvDbDimension* i_ipDim, IKvDbEntity* i_ipEntity, LONG i_lKey, double i_dValue,
                       IKvDbPropKeyArray* io_ipInfluenced) {
    // Written as a negated range so that a NaN is refused as well. 10000 is accepted; 0 and
    // 10000.5 are refused with S_OK and the key is reported as influenced.
    if (!(i_dValue > 0.0 && i_dValue <= kMaxStyleNumber)) {
        Influence(io_ipInfluenced, i_lKey);
        return S_OK;
    }
    // The number becomes an override on this dimension rather than a change to a style object.
    const LONG overrideKey = i_lKey == KVPROP_DIM_TXTHEIGHT ? kDimOvrTxtHeight : kDimOvrScale;
    const HRESULT hr = i_ipDim->SetOverrideProperty(overrideKey, CComVariant(i_dValue));
    if (FAILED(hr))
        return hr;
    i_ipEntity->Generate();
    return S_OK;
}

// SetDimPropVal reads iVal, dblVal or bstrVal from the converted variant without looking at its
// type, so a key added there needs its matching type here.
VARTYPE TypeOfKey(LONG i_lKey) {
    switch (i_lKey) {
    case KVPROP_DIM_STYLE:
    case KVPROP_DIM_TXTSTYLE:
        return VT_I2;
    case KVPROP_DIM_TXTHEIGHT:
    case KVPROP_DIM_SCALE:
        return VT_R8;
    default:
        return VT_BSTR;
    }
}

} // namespace

namespace pravel::dim {

LONG FindDimStyleIndex(IKvDimStyle* i_ipStyle) {
    return FindStyleIndex(i_ipStyle);
}

LONG FindTxtStyleIndex(IKvTxtStyle* i_ipStyle) {
    return FindStyleIndex(i_ipStyle);
}

HRESULT GetDimStyleByIndex(IKvDbDimension* i_ipDim, LONG i_lIndex, IKvDimStyle** o_ppStyle) {
    if (i_ipDim == nullptr)
        return E_INVALIDARG;
    // The reference style is the way into the style table; the text style lookup below goes
    // through the text style of the dimension's self style instead.
    CComPtr<IKvDimStyle> ref;
    i_ipDim->get_RefDimStyle(&ref);
    return StyleByIndex(ref, i_lIndex, o_ppStyle);
}

HRESULT GetTxtStyleByIndex(IKvDbDimension* i_ipDim, LONG i_lIndex, IKvTxtStyle** o_ppStyle) {
    if (i_ipDim == nullptr)
        return E_INVALIDARG;
    return StyleByIndex(TxtStyleOf(SelfStyleOf(i_ipDim)), i_lIndex, o_ppStyle);
}

HRESULT AppendDimPropGroups(IKvDbDimension* i_ipDim, IKvDbPropertyGroupColl* io_ipColl) {
    if (i_ipDim == nullptr || io_ipColl == nullptr)
        return E_INVALIDARG;
    CKvMirrolResourceScope mirrol;
    if (CComPtr<IKvDbPropertyColl> props = KvAppendPropGroup(io_ipColl, kStyleGroupName)) {
        Append(props, KVPROP_DIM_STYLE, 42291);
        Append(props, KVPROP_DIM_TXTHEIGHT, 42292);
        Append(props, KVPROP_DIM_SCALE, 42293);
    }
    if (CComPtr<IKvDbPropertyColl> props = KvAppendPropGroup(io_ipColl, kTextGroupName)) {
        Append(props, KVPROP_DIM_TXTSTYLE, 42291);
        Append(props, KVPROP_DIM_VALUE, 42295, true);
        // A class whose GetType writes nothing counts as a linear dimension.
        LONG type = kDimTypeLinear;
        i_ipDim->GetType(&type);
        const CComPtr<IKvDimStyle> style = SelfStyleOf(i_ipDim);
        // The type decides which text fields appear. A chamfer, for example, gets the text but no
        // base value, prefix, suffix or note, while a hole position gets the base value, prefix
        // and suffix but no text.
        if (!IsOneOf(type, {kDimTypeChamfer, kDimTypeLeader, kDimTypeTaper, kDimTypePitch}))
            Append(props, KVPROP_DIM_BASEVALUE, 42296);
        if (type != kDimTypeHolePos)
            Append(props, KVPROP_DIM_TEXT, 42670);
        if (type != kDimTypeChamfer) {
            Append(props, KVPROP_DIM_PREFIX, 42780);
            Append(props, KVPROP_DIM_POSTFIX, 42781);
        }
        // GetDimPropVal repeats the test for text on the line, because the style can change after
        // the groups were built.
        if (!TextOnDimLine(style) && IsOneOf(type, {kDimTypeLinear, kDimTypeDia, kDimTypeRad, kDimTypeBigArc,
                                                    kDimTypeRay, kDimTypeHalf}))
            Append(props, KVPROP_DIM_NOTE, 42297);
        // The position needs a point property object: reading and writing it both go through
        // IKvDbPointProperty.
        Append(props, KVPROP_DIM_LOCPT, 42298, false, DoPointProperty);
    }
    CComPtr<IKvDbDimTol> tol;
    i_ipDim->get_Tolerance(&tol);
    if (tol != nullptr)
        AppendTolGroup(tol, io_ipColl);
    return S_OK;
}

HRESULT GetDimPropVal(IKvDbDimension* i_ipDim, IKvDbProperty* io_ipProp) {
    if (i_ipDim == nullptr || io_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    io_ipProp->get_PropKey(&key);
    switch (key) {
    case KVPROP_DIM_VALUE: {
        double d = 0.0;
        i_ipDim->get_Value(&d);
        return io_ipProp->put_PropValue(CComVariant(d));
    }
    case KVPROP_DIM_TEXT:
        return PutStringOf(io_ipProp, i_ipDim, &IKvDbDimension::get_Text);
    case KVPROP_DIM_NOTE:
        // Unlocked first, so that a lock from an earlier read does not remain once the style has
        // moved the text off the dimension line.
        io_ipProp->SetReadOnly(FALSE);
        if (TextOnDimLine(SelfStyleOf(i_ipDim))) {
            PutString(io_ipProp, std::u16string());
            return io_ipProp->SetReadOnly(TRUE);
        }
        return PutStringOf(io_ipProp, i_ipDim, &IKvDbDimension::get_NoteText);
    case KVPROP_DIM_LOCPT: {
        CComQIPtr<IKvDbPointProperty> point(io_ipProp);
        CComPtr<IXYZ> pt;
        if (point != nullptr && SUCCEEDED(i_ipDim->get_LocPt(&pt)) && pt != nullptr)
            return point->SetPoint(pt);
        return S_OK;
    }
    case KVPROP_DIM_STYLE:
        // Table places start at 1 and the list at 0: place 3 is shown as 2, and SetDimPropVal adds
        // the 1 again. A style that is not found has place 0 and gives -1.
        return io_ipProp->put_PropValue(CComVariant(SHORT(FindDimStyleIndex(SelfStyleOf(i_ipDim)) - 1)));
    case KVPROP_DIM_TXTSTYLE:
        return io_ipProp->put_PropValue(
            CComVariant(SHORT(FindTxtStyleIndex(TxtStyleOf(SelfStyleOf(i_ipDim))) - 1)));
    case KVPROP_DIM_TXTHEIGHT:
    case KVPROP_DIM_SCALE: {
        const CComPtr<IKvDimStyle> style = SelfStyleOf(i_ipDim);
        double d = 0.0;
        // When there is no style or it cannot give the number, the property is left as it is
        // instead of showing 0.
        if (style == nullptr ||
            FAILED(key == KVPROP_DIM_TXTHEIGHT ? style->GetTxtHeight(0, &d) : style->GetScale(&d)))
            return S_OK;
        return io_ipProp->put_PropValue(CComVariant(d));
    }
    case KVPROP_DIM_PREFIX:
        return PutStringOf(io_ipProp, i_ipDim, &IKvDbDimension::get_Prefix);
    case KVPROP_DIM_POSTFIX:
        return PutStringOf(io_ipProp, i_ipDim, &IKvDbDimension::get_Postfix);
    case KVPROP_DIM_BASEVALUE: {
        // Only a base value typed by the user is shown; otherwise the field is empty.
        VARIANT_BOOL user = VARIANT_FALSE;
        i_ipDim->get_IsUserText(&user);
        if (user != VARIANT_TRUE)
            return PutString(io_ipProp, std::u16string());
        return PutStringOf(io_ipProp, i_ipDim, &IKvDbDimension::get_BaseValue);
    }
    default:
        if (key >= KVPROP_DIM_DOWNTOL && key <= KVPROP_DIM_DOWNANG)
            return GetTolPropVal(i_ipDim, key, io_ipProp);
        return S_FALSE;
    }
}

HRESULT SetDimPropVal(IKvDbDimension* i_ipDim, IKvDbEntity* i_ipEntity, IKvDbProperty* i_ipProp,
                      IKvDbPropKeyArray* io_ipInfluenced) {
    if (i_ipDim == nullptr || i_ipEntity == nullptr || i_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    i_ipProp->get_PropKey(&key);
    // This first switch handles the keys that need no conversion and turns away foreign ones
    // before their value is touched. Keys that break out of it are converted by TypeOfKey and
    // handled in the second switch, so a new convertible key belongs in both.
    switch (key) {
    case KVPROP_DIM_VALUE:
        // The measured value is shown read-only, so an attempt to set it is accepted and ignored.
        return S_OK;
    case KVPROP_DIM_LOCPT: {
        CComQIPtr<IKvDbPointProperty> point(i_ipProp);
        CComPtr<IXYZ> pt;
        // The point is checked before the dimension is changed, so a failure here leaves the
        // entity as it was.
        if (point == nullptr || FAILED(point->GetPoint(&pt)) || pt == nullptr)
            return E_INVALIDARG;
        const HRESULT hr = i_ipDim->put_LocPt(pt);
        if (FAILED(hr))
            return hr;
        i_ipEntity->Generate();
        return S_OK;
    }
    case KVPROP_DIM_TEXT:
    case KVPROP_DIM_NOTE:
    case KVPROP_DIM_STYLE:
    case KVPROP_DIM_TXTHEIGHT:
    case KVPROP_DIM_SCALE:
    case KVPROP_DIM_PREFIX:
    case KVPROP_DIM_POSTFIX:
    case KVPROP_DIM_BASEVALUE:
    case KVPROP_DIM_TXTSTYLE:
        break;
    default:
        return S_FALSE;
    }
    CComVariant value;
    const HRESULT hr = ValueAs(i_ipProp, TypeOfKey(key), value);
    if (FAILED(hr))
        return hr;
    switch (key) {
    case KVPROP_DIM_TEXT:
        i_ipDim->put_Text(value.bstrVal);
        // Clearing the text brings the built-up text back, so the entity is regenerated at once
        // and the other fields keep their values.
        if (!HasText(i_ipDim)) {
            i_ipEntity->Generate();
            return S_OK;
        }
        // The counterpart of SetUnlessText: a user text replaces the whole dimension text, so
        // prefix, suffix and base value are emptied and their keys reported.
        i_ipDim->put_Postfix(CComBSTR(u""));
        i_ipDim->put_Prefix(CComBSTR(u""));
        i_ipDim->put_BaseValue(CComBSTR(u""));
        for (LONG k : {KVPROP_DIM_POSTFIX, KVPROP_DIM_PREFIX, KVPROP_DIM_BASEVALUE})
            Influence(io_ipInfluenced, k);
        return S_OK;
    case KVPROP_DIM_NOTE:
        i_ipDim->put_NoteText(value.bstrVal);
        break;
    case KVPROP_DIM_STYLE: {
        CComPtr<IKvDimStyle> style;
        GetDimStyleByIndex(i_ipDim, LONG(value.iVal) + 1, &style);
        // An index that leads to no style keeps the current one; the entity is still regenerated
        // below.
        if (style != nullptr)
            i_ipDim->put_RefDimStyle(style);
        break;
    }
    case KVPROP_DIM_TXTHEIGHT:
    case KVPROP_DIM_SCALE:
        return SetStyleNumber(i_ipDim, i_ipEntity, key, value.dblVal, io_ipInfluenced);
    case KVPROP_DIM_PREFIX:
        return SetUnlessText(i_ipDim, i_ipEntity, key, value.bstrVal, &IKvDbDimension::put_Prefix,
                             io_ipInfluenced);
    case KVPROP_DIM_POSTFIX:
        return SetUnlessText(i_ipDim, i_ipEntity, key, value.bstrVal, &IKvDbDimension::put_Postfix,
                             io_ipInfluenced);
    case KVPROP_DIM_BASEVALUE:
        return SetUnlessText(i_ipDim, i_ipEntity, key, value.bstrVal, &IKvDbDimension::put_BaseValue,
                             io_ipInfluenced);
    // Only KVPROP_DIM_TXTSTYLE can arrive here, since the first switch let no other key through
    // that lacks a case above.
    default: {
        CComPtr<IKvTxtStyle> style;
        GetTxtStyleByIndex(i_ipDim, LONG(value.iVal) + 1, &style);
        if (style != nullptr)
            i_ipDim->SetOverrideProperty(kDimOvrTxtStyle, CComVariant(static_cast<IUnknown*>(style.p)));
        break;
    }
    }
    i_ipEntity->Generate();
    return S_OK;
}

// Keys 85 and 86 pass this filter although GetDimPropVal and SetDimPropVal answer S_FALSE for
// them.
bool IsDimFilterKey(LONG i_lKey) {
    return IsOneOf(i_lKey,
                   {KVPROP_DIM_STYLE, KVPROP_DIM_TXTHEIGHT, KVPROP_DIM_SCALE, 85, 86, KVPROP_DIM_TXTSTYLE}) ||
           pravel::entity::IsCommonPropKey(i_lKey);
}

// A property with a list of choices becomes an enum property and any other a plain one. The
// properties are added in the order of the table.
HRESULT AppendOwnPropGroup(IKvDbPropertyGroupColl* io_ipColl, UINT i_nGroupName,
                           std::span<const KvDimOwnProp> i_Props) {
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvDbPropertyColl> props = pravel::entity::KvAppendPropGroup(io_ipColl, i_nGroupName);
    if (props == nullptr)
        return E_FAIL;
    for (const KvDimOwnProp& p : i_Props) {
        CComPtr<IKvDbProperty> prop =
            pravel::entity::KvMakeProp(p.choices.size() == 0 ? DoProperty : DoEnumProperty, p.key, p.caption);
        // A property that could not be made is left out and the rest of the group is still built.
        if (prop == nullptr)
            continue;
        // A choice's index is its position in the table, so the third choice has the value 2.
        // Reordering the choices therefore changes what a given index means.
        if (CComQIPtr<IKvDbEnumProperty> choices(prop); choices != nullptr) {
            LONG index = 0;
            for (UINT item : p.choices) {
                CComBSTR caption;
                // Attach hands the loaded string to the caption, which frees it at the end of each
                // turn.
                caption.Attach(KvLoadMirrolString(item));
                choices->AddItem(index++, caption);
            }
        }
        props->AddTail(prop, nullptr);
    }
    return S_OK;
}

} // namespace pravel::dim
