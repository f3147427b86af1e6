#include "src/glyph/CKvRoughGlyph.h"

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "src/glyph/KvEmbeddedEntity.h"
#include "src/glyph/KvEmbeddedShelf.h"
#include "src/glyph/KvSymbolGlyph.h"
#include "src/idl/IKvDbText.h"

#include <cmath>
#include <utility>

namespace {

// A box that starts this close to x = 0 is not moved.
constexpr double kStartTolerance = 0.001;

CComPtr<IKvClassFactoryList> Factory() {
    CComPtr<IUnknown> unknown;
    CComPtr<IKvClassFactoryList> factory;
    if (CKvGlobalData::GetCCFL(&unknown) && unknown)
        unknown->QueryInterface(&factory);
    return factory;
}

CComPtr<IKvDbDimRough> NewDimRough(IKvClassFactoryList* factory) {
    CComPtr<IKvDbDimRough> rough;
    CComPtr<IUnknown> made;
    const CComBSTR list(kCcflListName);
    if (factory != nullptr && list.m_str != nullptr &&
        SUCCEEDED(factory->CreateFromList(McfDbDimRough, list.m_str, nullptr, &made)) && made != nullptr)
        made->QueryInterface(&rough);
    return rough;
}

template <class Q>
CComPtr<Q> NewHostObject(IKvClassFactoryList* factory, bool i_bMath, LONG i_lNumber) {
    CComPtr<Q> obj;
    CComPtr<IUnknown> made;
    if (factory == nullptr)
        return obj;
    const HRESULT hr = i_bMath ? factory->CreateMathObject(i_lNumber, nullptr, &made)
                               : factory->CreateDbObject(i_lNumber, nullptr, &made);
    if (SUCCEEDED(hr) && made != nullptr)
        made->QueryInterface(&obj);
    return obj;
}

CComBSTR Bstr(const CString& s) {
    return CComBSTR(s.GetLength(), s.GetString());
}

// A string variant that holds the string made for it rather than a copy of that string.
CComVariant BstrVariant(const CString& s) {
    CComVariant value;
    value.vt = VT_BSTR;
    value.bstrVal = Bstr(s).Detach();
    return value;
}

// A field for the symbol's text setters, which take a null string as the empty one: no string is made for an
// empty field.
CComBSTR FieldBstr(const CString& s) {
    return s.IsEmpty() ? CComBSTR() : Bstr(s);
}

} // namespace

CKvRoughGlyph::CKvRoughGlyph() : CKvCompChar(kGlyphKind) {}

void CKvRoughGlyph::MakeMembers() const {
    if (m_bMade)
        return;
    m_bMade = true;
    const CComPtr<IKvClassFactoryList> factory = Factory();
    m_ipDimRough = NewDimRough(factory);
    m_ipLocPt = NewHostObject<IXYZ>(factory, true, MoXYZ);
    m_ipLocRefPt = NewHostObject<IKvDbRefPt>(factory, false, DoDbRefPt);
    if (m_ipLocRefPt != nullptr)
        m_ipLocRefPt->put_type(0);
}

CKvGlyph* CKvRoughGlyph::Copy() {
    MakeMembers();
    auto* copy = new CKvRoughGlyph();
    copy->MakeMembers();
    CopyCompFieldsTo(*copy);
    copy->m_sSymbol = m_sSymbol;
    copy->m_bySameRequirement = m_bySameRequirement;
    copy->m_sVein = m_sVein;
    copy->m_sUpVal = m_sUpVal;
    copy->m_sDownVal = m_sDownVal;
    copy->m_sUpCaption = m_sUpCaption;
    copy->m_sDownCaption = m_sDownCaption;
    copy->m_sExcess = m_sExcess;
    copy->m_sMinRough = m_sMinRough;
    copy->m_bPressed = m_bPressed;
    if (copy->m_ipDimRough != nullptr && m_ipDimRough != nullptr)
        CComQIPtr<IKvDbObject>(copy->m_ipDimRough)->CopyFrom(CComQIPtr<IKvDbObject>(m_ipDimRough));
    return copy;
}

void CKvRoughGlyph::PlaceAt(double i_dX, double i_dY) {
    if (m_ipLocPt == nullptr || m_ipLocRefPt == nullptr || m_ipDimRough == nullptr)
        return;
    m_ipLocPt->PutXYZ(i_dX, i_dY, 0.0);
    m_ipLocRefPt->SetCalcPt(m_ipLocPt);
    m_ipDimRough->put_LocPt(m_ipLocRefPt);
}

RoughGlyphInfo CKvRoughGlyph::GetRoughInfo() const {
    RoughGlyphInfo info;
    info.iSymbol = m_sSymbol;
    info.bSameRequirement = m_bySameRequirement;
    info.iVein = m_sVein;
    info.sUpVal = m_sUpVal;
    info.sDownVal = m_sDownVal;
    info.sUpCaption = m_sUpCaption;
    info.sDownCaption = m_sDownCaption;
    info.sExcess = m_sExcess;
    info.sMinRough = m_sMinRough;
    info.dHighRatio = GetHeightRatio();
    info.ipRoughStyle = m_ipRoughStyle.p;
    return info;
}

XYZ CKvRoughGlyph::GetLocation() const {
    MakeMembers();
    double x = 0.0, y = 0.0, z = 0.0;
    if (m_ipLocPt != nullptr)
        m_ipLocPt->GetXYZ(&x, &y, &z);
    return XYZ(x, y, z);
}

CKvRoughGlyph::~CKvRoughGlyph() {
    // A pressed symbol no longer shows what its key spells.
    if (!m_bPressed)
        m_Ticket.Leave({m_ipDimRough.p, m_ipLocPt.p, m_ipLocRefPt.p});
}

std::u16string CKvRoughGlyph::InputKey(IKvTxtStyle* style, const GlyphAtt& att, IKvDbText* owner, DWORD color,
                                       BYTE hidden) const {
    KvEmbeddedKey key;
    key.Add(static_cast<LONG>(m_sSymbol))
        .Add(static_cast<LONG>(m_bySameRequirement))
        .Add(static_cast<LONG>(m_sVein));
    for (const CString* text :
         {&m_sUpVal, &m_sDownVal, &m_sUpCaption, &m_sDownCaption, &m_sExcess, &m_sMinRough})
        key.Add(text->View());
    key.Add(GetHeightRatio()).Add(GetHeight()).AddStyle(style).Add(static_cast<LONG>(color));
    key.Add(att.sEFontName.View()).Add(att.sCFontName.View()).Add(att.dEWidFac).Add(att.dCWidFac);
    INT mirror = 0;
    if (owner == nullptr || FAILED(owner->GetMirrState(&mirror)))
        mirror = -1;
    key.Add(static_cast<LONG>(mirror)).Add(static_cast<LONG>(hidden)).Add(KvOwnerLineType(owner).p);
    return key.Take();
}

bool CKvRoughGlyph::TakeKeptItem(IKvDbText* owner, std::u16string key) {
    if (!m_Ticket.TakeInto(owner, std::move(key), m_ipDimRough, m_ipLocPt, m_ipLocRefPt))
        return false;
    m_bMade = true;
    m_bPressed = false;
    return true;
}

bool CKvRoughGlyph::TakeKept(IKvTxtStyle* style, const GlyphAtt& att, IKvDbText* owner, BYTE hidden) {
    // Only a host that could make the glyph's own objects builds it from kept ones.
    if (m_bMade || Factory() == nullptr)
        return false;
    if (TakeKeptItem(owner, InputKey(style, att, owner, KvEmbeddedColorOf(att, owner), hidden)))
        return true;
    // The claim on the shelf waits for Generate: a glyph that is not built leaves nothing there.
    m_sShelfKey = m_Ticket.Withdraw();
    return false;
}

int CKvRoughGlyph::Generate(IKvTxtStyle* style, GlyphAtt att, IKvDbText* owner, int) {
    std::u16string key = std::exchange(m_sShelfKey, std::u16string());
    MakeMembers();
    CComQIPtr<IKvDbEntity> entity(m_ipDimRough);
    if (entity == nullptr)
        return -1;
    // A glyph of the text's previous tree made from the same inputs left its symbol generated: take it.
    const DWORD color = KvEmbeddedColorOf(att, owner);
    if (key.empty()) {
        BYTE hidden = 0;
        m_ipDimRough->GetHideFlag(&hidden);
        key = InputKey(style, att, owner, color, hidden);
    }
    if (TakeKeptItem(owner, std::move(key)))
        return -1;
    m_ipDimRough->put_Symbol(m_sSymbol);
    m_ipDimRough->put_SameReqirement(m_bySameRequirement != 0 ? VARIANT_TRUE : VARIANT_FALSE);
    m_ipDimRough->put_Vein(m_sVein);
    m_ipDimRough->put_UpVal(FieldBstr(m_sUpVal));
    m_ipDimRough->put_DownVal(FieldBstr(m_sDownVal));
    m_ipDimRough->put_UpCaption(FieldBstr(m_sUpCaption));
    m_ipDimRough->put_DownCaption(FieldBstr(m_sDownCaption));
    m_ipDimRough->put_Excess(FieldBstr(m_sExcess));
    m_ipDimRough->put_MinRough(FieldBstr(m_sMinRough));
    m_ipDimRough->put_Angle(0.0);
    CComPtr<IKvColor> colorObject = KvNewEncodedColor(color);
    PlaceAt(0.0, 0.0);
    INT mirror = 0;
    if (owner != nullptr && SUCCEEDED(owner->GetMirrState(&mirror)))
        m_ipDimRough->SetMirrState(mirror);
    KvSetEmbeddedAttData(entity, colorObject, owner);
    KvSetSymbolGlyphOverrides(
        m_ipDimRough.p,
        {kRoughOvrTxtHeight, kRoughOvrTxtColor, kRoughOvrSymbolColor, kRoughOvrTxtStyle, kRoughOvrScale},
        GetHeightRatio() * GetHeight(), colorObject, style);
    m_ipDimRough->SetOverrideProperty(kRoughOvrFontEName, BstrVariant(att.sEFontName));
    m_ipDimRough->SetOverrideProperty(kRoughOvrFontCName, BstrVariant(att.sCFontName));
    // An unset width factor (negative) leaves the text style's own.
    if (att.dEWidFac > 0.0)
        m_ipDimRough->SetOverrideProperty(kRoughOvrEWidFac, CComVariant(att.dEWidFac));
    if (att.dCWidFac > 0.0)
        m_ipDimRough->SetOverrideProperty(kRoughOvrCWidFac, CComVariant(att.dCWidFac));
    entity->Generate();
    return -1;
}

void CKvRoughGlyph::Compose(int mode, double xScale, double yScale) {
    MakeMembers();
    CComQIPtr<IKvDbEntity> entity(m_ipDimRough);
    if (entity == nullptr)
        return;
    KvRegenerateNatural(entity, mode, m_bPressed);
    // The glyph keeps its natural size in a compressed row too: the row presses the places of its glyphs
    // by the same factors, as for every composite.
    double width = 0.0, height = 0.0;
    StartBoxAtOrigin(entity, width, height);
    SetHeight(height);
    SetWidth(width);
    SetBaseRatio(1.0);
    if (mode != 1)
        return;
    // The press scales about the box's top-left corner, which is the glyph's place.
    m_ipDimRough->Press(xScale, yScale);
    m_bPressed = true;
}

void CKvRoughGlyph::StartBoxAtOrigin(IKvDbEntity* entity, double& o_dWidth, double& o_dHeight) {
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    entity->GetBoxCoord(&minX, &minY, &maxX, &maxY);
    o_dWidth = std::fabs(maxX - minX);
    o_dHeight = std::fabs(maxY - minY);
    // The symbol moves by what its box lies left of x = 0, so that a second composition moves nothing.
    if (std::fabs(minX) > kStartTolerance) {
        const XYZ from = GetLocation();
        PlaceAt(from.x - minX, -o_dHeight);
        // The symbol at the new place is the generated one moved: only its place changed.
        const XYZ to = GetLocation();
        if (!KvMoveEmbedded(entity, to.x - from.x, to.y - from.y))
            entity->Generate();
    }
}

void CKvRoughGlyph::Draw(IKvGiDevice* device) {
    SetOpenFlag(1);
    MakeMembers();
    KvDrawEmbedded(*this, CComQIPtr<IKvDisplay>(m_ipDimRough), device);
    SetOpenFlag(0);
    CKvGlyph::Draw(device);
}

int CKvRoughGlyph::Turn() {
    double x = 0.0, y = 0.0;
    GetRelativePos(x, y);
    SetRelativePos(-x, y);
    return -1;
}
