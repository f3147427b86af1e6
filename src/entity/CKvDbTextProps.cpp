// The text on the host's property sheet: after the common group, a group with the insertion point and a
// group with style, frame, contents, height, rotation, alignment, fit mode, hide flag, direction and line
// spacing (keys 120 to 132). Also the style-table places of a style (used by the attribute classes too) and
// IsHaveTrueType.
//
// Decisions:
// - An edited value is converted to its key's type (16-bit integer for the style, 32-bit integer for the
//   choices, double for lengths and angles); a value that does not convert is refused with the conversion's
//   error, the text unchanged. The same holds for the common keys.
// - Changing the alignment of a framed text keeps the frame where the text shows it, turned and, for a
//   mirrored text, reflected as the text is drawn.
#include "src/entity/CKvDbText.h"

#include "host/idl/IKvDbObjMgr.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/MathConstService.h"
#include "host/nls/KvMirrolResource.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/LibraryLock.h"
#include "src/entity/KvHostObjects.h"
#include "src/entity/KvPropGroups.h"
#include "src/entity/KvTextFrame.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"

#include <cmath>
#include <string>

namespace {

enum eKvTextPropKey : LONG {
    KVPROP_TXTSTYLE = 120,
    KVPROP_INSERTPT = 121,
    KVPROP_AREAWIDTH = 122,
    KVPROP_AREAHEIGHT = 123,
    KVPROP_CONTENTS = 124,
    KVPROP_TEXTHEIGHT = 125,
    KVPROP_ROTATION = 126,
    KVPROP_TEXTALIGN = 127,
    KVPROP_FITMODE = 128,
    KVPROP_HIDEFLAG = 129,
    KVPROP_DIRECTION = 130,
    KVPROP_YINTSTYLE = 131,
    KVPROP_YINTFAC = 132,
};

constexpr UINT kPlaceGroupName = 42310;
constexpr UINT kInsertPtCaption = 42457;
constexpr UINT kTextGroupName = 42294;

enum class eKvPropKind { Plain, Enumerated };

struct KvTextPropItem {
    LONG value;
    UINT caption;
};

struct KvTextProp {
    LONG key;
    eKvPropKind kind;
    UINT caption;
    LONG formatUnit;
    std::initializer_list<KvTextPropItem> items;
};

// The second group, in the order the sheet shows it.
const KvTextProp kTextProps[] = {
    {KVPROP_TXTSTYLE, eKvPropKind::Plain, 42291, 0, {}},
    {KVPROP_AREAWIDTH, eKvPropKind::Plain, 42499, 0, {}},
    {KVPROP_AREAHEIGHT, eKvPropKind::Plain, 42500, 0, {}},
    {KVPROP_CONTENTS, eKvPropKind::Plain, 42501, 0, {}},
    {KVPROP_TEXTHEIGHT, eKvPropKind::Plain, 42502, 0, {}},
    {KVPROP_ROTATION, eKvPropKind::Plain, 42581, 1, {}},
    {KVPROP_TEXTALIGN,
     eKvPropKind::Enumerated,
     42503,
     0,
     {{0, 42505},
      {3, 42506},
      {6, 42507},
      {1, 42508},
      {4, 42509},
      {7, 42513},
      {2, 42510},
      {5, 42511},
      {8, 42512}}},
    {KVPROP_FITMODE, eKvPropKind::Enumerated, 42514, 0, {{0, 42515}, {1, 42516}, {2, 42517}}},
    {KVPROP_HIDEFLAG, eKvPropKind::Enumerated, 42518, 0, {{0, 42518}, {1, 42519}}},
    {KVPROP_DIRECTION, eKvPropKind::Enumerated, 42520, 0, {{0, 42521}}},
    {KVPROP_YINTFAC, eKvPropKind::Plain, 42770, 1, {}},
    {KVPROP_YINTSTYLE, eKvPropKind::Enumerated, 42771, 0, {{0, 42772}, {1, 42773}}},
};

bool IsTextPropKey(LONG i_lKey) {
    return i_lKey >= KVPROP_TXTSTYLE && i_lKey <= KVPROP_YINTFAC;
}

// The VARIANT type of a key's value.
VARTYPE TypeOfKey(LONG i_lKey) {
    switch (i_lKey) {
    case KVPROP_TXTSTYLE:
        return VT_I2;
    case KVPROP_CONTENTS:
        return VT_BSTR;
    case KVPROP_TEXTALIGN:
    case KVPROP_FITMODE:
    case KVPROP_HIDEFLAG:
    case KVPROP_DIRECTION:
    case KVPROP_YINTSTYLE:
        return VT_I4;
    default:
        return VT_R8;
    }
}

double Pi() {
    double pi = 3.141592653589793;
    CComPtr<MathConstService> consts;
    if (SUCCEEDED(KvCreateMathObject(MoMathConst, &consts)))
        consts->GetPI(&pi);
    return pi;
}

HRESULT PutDouble(IKvDbProperty* io_ipProp, double i_dValue) {
    return io_ipProp->put_PropValue(CComVariant(i_dValue));
}

HRESULT PutChoice(IKvDbProperty* io_ipProp, LONG i_lValue) {
    CComQIPtr<IKvDbEnumProperty> choices(io_ipProp);
    if (choices != nullptr)
        return choices->SetCurValue(i_lValue);
    return io_ipProp->put_PropValue(CComVariant(i_lValue));
}

using pravel::entity::KvAppendPropGroup;
using pravel::entity::KvMakeProp;

// The table that owns the style, walked from its head over every member.
template <class Visit>
void WalkStyleTable(IKvTxtStyle* i_ipStyle, Visit&& i_Visit) {
    CComQIPtr<IKvDbObject> style(i_ipStyle);
    CComPtr<IKvDbObject> owner;
    if (style == nullptr || FAILED(style->GetOwner(&owner)) || owner == nullptr)
        return;
    CComQIPtr<IKvDbObjMgr> table(owner);
    LONG_PTR pos = 0;
    if (table == nullptr || FAILED(table->GetHeadPosition(&pos)))
        return;
    for (LONG place = 1; pos != 0; ++place) {
        CComPtr<IKvDbObject> member;
        if (FAILED(table->GetNext(&pos, &member)) || i_Visit(member, place))
            return;
    }
}

std::u16string NameOf(IKvTxtStyle* i_ipStyle) {
    CComBSTR name;
    if (i_ipStyle != nullptr)
        i_ipStyle->get_Name(&name);
    return std::u16string(pravel::com::BstrView(name));
}

} // namespace

HRESULT CKvDbText::GetTxtStyleByIndex(LONG i_lIndex, IKvTxtStyle** o_ppStyle) {
    const CKvLibraryLock lock;
    if (o_ppStyle == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvTxtStyle> current;
    GetTxtStyle(&current);
    WalkStyleTable(current, [&](IKvDbObject* i_ipMember, LONG i_lPlace) {
        if (i_lPlace != i_lIndex)
            return false;
        if (i_ipMember != nullptr)
            i_ipMember->QueryInterface(uuidof<IKvTxtStyle>(), reinterpret_cast<void**>(o_ppStyle));
        return true;
    });
    return S_OK;
}

LONG CKvDbText::FindTxtStyleIndex(IKvTxtStyle* i_ipStyle) {
    const std::u16string name = NameOf(i_ipStyle);
    LONG found = 0;
    WalkStyleTable(i_ipStyle, [&](IKvDbObject* i_ipMember, LONG i_lPlace) {
        CComQIPtr<IKvTxtStyle> member(i_ipMember);
        if (member == nullptr || NameOf(member) != name)
            return false;
        found = i_lPlace;
        return true;
    });
    return found;
}

HRESULT CKvDbText::GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) {
    const CKvLibraryLock lock;
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    IKvDbEntityImpl<IKvDbEntity>::GetPropGroupColl(io_ipColl);
    CKvMirrolResourceScope mirrol;
    if (CComPtr<IKvDbPropertyColl> place = KvAppendPropGroup(io_ipColl, kPlaceGroupName))
        if (CComPtr<IKvDbProperty> point = KvMakeProp(DoPointProperty, KVPROP_INSERTPT, kInsertPtCaption))
            place->AddTail(point, nullptr);
    CComPtr<IKvDbPropertyColl> props = KvAppendPropGroup(io_ipColl, kTextGroupName);
    if (props == nullptr)
        return S_OK;
    for (const KvTextProp& p : kTextProps) {
        CComPtr<IKvDbProperty> prop =
            KvMakeProp(p.kind == eKvPropKind::Enumerated ? DoEnumProperty : DoProperty, p.key, p.caption);
        if (prop == nullptr)
            continue;
        if (p.formatUnit != 0)
            prop->SetFormatUnit(p.formatUnit);
        if (CComQIPtr<IKvDbEnumProperty> choices(prop); choices != nullptr)
            for (const KvTextPropItem& item : p.items)
                choices->AddItem(item.value, CComBSTR(KvLoadResString(item.caption).c_str()));
        props->AddTail(prop, nullptr);
    }
    return S_OK;
}

HRESULT CKvDbText::GetPropVal(IKvDbProperty* io_ipProp) {
    const CKvLibraryLock lock;
    if (io_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    io_ipProp->get_PropKey(&key);
    if (!IsTextPropKey(key))
        return IKvDbEntityImpl<IKvDbEntity>::GetPropVal(io_ipProp);
    double d = 0.0;
    INT i = 0;
    switch (key) {
    case KVPROP_TXTSTYLE: {
        CComPtr<IKvTxtStyle> style;
        GetTxtStyle(&style);
        return io_ipProp->put_PropValue(CComVariant(static_cast<SHORT>(FindTxtStyleIndex(style) - 1)));
    }
    case KVPROP_INSERTPT: {
        CComQIPtr<IKvDbPointProperty> point(io_ipProp);
        return point != nullptr ? point->SetPoint(m_ipInsertPt) : S_OK;
    }
    case KVPROP_AREAWIDTH:
        GetAreaWidth(&d);
        return PutDouble(io_ipProp, d);
    case KVPROP_AREAHEIGHT:
        GetAreaHeight(&d);
        return PutDouble(io_ipProp, d);
    case KVPROP_CONTENTS:
        return io_ipProp->put_PropValue(
            CComVariant(CComBSTR(m_sContents.GetLength(), m_sContents.GetString())));
    case KVPROP_TEXTHEIGHT:
        return PutDouble(io_ipProp, m_dTextHeight);
    case KVPROP_ROTATION:
        return PutDouble(io_ipProp, m_dRotation * 180.0 / Pi());
    case KVPROP_TEXTALIGN:
        return PutChoice(io_ipProp, m_iTextAlign >= 9 && m_iTextAlign <= 11 ? -1 : m_iTextAlign);
    case KVPROP_FITMODE:
        GetFitMode(&i);
        return PutChoice(io_ipProp, i);
    case KVPROP_HIDEFLAG:
        GetTextHideFlag(&i);
        return PutChoice(io_ipProp, i);
    case KVPROP_DIRECTION:
        GetTextDirection(&i);
        return PutChoice(io_ipProp, i);
    case KVPROP_YINTSTYLE:
        return PutChoice(io_ipProp, m_iYIntStyle);
    default: {
        d = m_dYIntFac;
        if (std::fabs(d + 1.0) < 0.001) {
            CComPtr<IKvTxtStyle> style;
            GetTxtStyle(&style);
            if (style != nullptr)
                style->get_YIntFac(&d);
        }
        return PutDouble(io_ipProp, d);
    }
    }
}

HRESULT CKvDbText::SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) {
    const CKvLibraryLock lock;
    if (i_ipProp == nullptr)
        return E_INVALIDARG;
    LONG key = 0;
    i_ipProp->get_PropKey(&key);
    if (!IsTextPropKey(key))
        return IKvDbEntityImpl<IKvDbEntity>::SetPropVal(i_ipProp, io_ipInfluenced);
    if (key == KVPROP_CONTENTS)
        return S_OK;
    LONG done = 0;
    if (key == KVPROP_INSERTPT) {
        CComQIPtr<IKvDbPointProperty> point(i_ipProp);
        CComPtr<IXYZ> pt;
        if (point == nullptr || FAILED(point->GetPoint(&pt)) || pt == nullptr)
            return E_INVALIDARG;
        SetInsertPt(pt);
        Update(&done);
        return S_OK;
    }
    CComVariant raw, value;
    HRESULT hr = i_ipProp->get_PropValue(&raw);
    if (SUCCEEDED(hr))
        hr = value.ChangeType(TypeOfKey(key), &raw);
    if (FAILED(hr))
        return hr;
    // A length below the tolerance is refused: the current value goes back to the sheet.
    auto refuse = [&](double i_dCurrent) {
        PutDouble(i_ipProp, i_dCurrent);
        if (io_ipInfluenced != nullptr)
            io_ipInfluenced->AddPropKey(key);
        return S_OK;
    };
    const double tol = KvHostDistanceTolerance();
    double current = 0.0;
    switch (key) {
    case KVPROP_TXTSTYLE: {
        CComPtr<IKvTxtStyle> style;
        GetTxtStyleByIndex(LONG(value.iVal) + 1, &style);
        SetTxtStyle(style);
        break;
    }
    case KVPROP_AREAWIDTH:
        GetAreaWidth(&current);
        if (value.dblVal < tol || current < tol)
            return refuse(current);
        SetAreaWidth(value.dblVal);
        break;
    case KVPROP_AREAHEIGHT:
        GetAreaHeight(&current);
        if (value.dblVal < tol || current < tol)
            return refuse(current);
        SetAreaHeight(value.dblVal);
        break;
    case KVPROP_TEXTHEIGHT:
        if (value.dblVal < tol)
            return refuse(m_dTextHeight);
        SetTextHeight(value.dblVal);
        break;
    case KVPROP_ROTATION:
        SetRotation(value.dblVal * Pi() / 180.0);
        break;
    case KVPROP_TEXTALIGN: {
        const INT align = value.lVal;
        if (align == -1)
            return S_OK;
        double width = 0.0, height = 0.0;
        GetAreaWidth(&width);
        GetAreaHeight(&height);
        KvTextFrame frame;
        m_ipInsertPt->GetXYZ(&frame.origin.x, &frame.origin.y, &frame.origin.z);
        frame.rotation = m_dRotation;
        frame.mirrored = (m_byTextFlags & KVTEXT_MIRROR) != 0;
        double left = 0.0, top = 0.0, newLeft = 0.0, newTop = 0.0;
        const bool framed = width != 0.0 || height != 0.0;
        if (framed && KvTextFrame::TopLeftOffset(m_iTextAlign, width, height, left, top) &&
            KvTextFrame::TopLeftOffset(align, width, height, newLeft, newTop)) {
            double ax = 0.0, ay = 0.0;
            KvTextFrame::AnchorFromTopLeft(align, width, height, ax, ay);
            const XYZ anchor = frame.ToWorld(left + ax, top + ay);
            m_ipInsertPt->PutXYZ(anchor.x, anchor.y, frame.origin.z);
        }
        SetTextAlign(align);
        break;
    }
    case KVPROP_FITMODE:
        SetFitMode(value.lVal);
        break;
    case KVPROP_HIDEFLAG:
        SetTextHideFlag(value.lVal);
        break;
    case KVPROP_DIRECTION:
        SetTextDirection(value.lVal);
        break;
    case KVPROP_YINTSTYLE:
        SetYIntStyle(value.lVal);
        break;
    default:
        SetYIntFac(value.dblVal);
        break;
    }
    Update(&done);
    return S_OK;
}

HRESULT CKvDbText::IsHaveTrueType(INT* o_piHave) {
    const CKvLibraryLock lock;
    if (o_piHave == nullptr)
        return E_INVALIDARG;
    CComBSTR contents(m_sContents.GetLength(), m_sContents.GetString());
    if (!m_sContents.IsEmpty() && contents.m_str == nullptr)
        return E_OUTOFMEMORY;
    GenFromNorvFormatStr(contents, 0);
    bool paragraphs = false;
    if (m_pRoot != nullptr)
        for (CKvGlyph* child : m_pRoot->GetChildList()) {
            const auto* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child);
            if (paragraph == nullptr)
                continue;
            paragraphs = true;
            for (const CKvGlyph* glyph : paragraph->GetChildList())
                if (CKvGlyphTools::IsTrueTypeChar(glyph)) {
                    *o_piHave = 1;
                    return S_OK;
                }
        }
    if (paragraphs)
        *o_piHave = 0;
    return S_OK;
}
