#include "src/glyph/CKvWeldGlyph.h"

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvTxtStyle.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "src/glyph/KvEmbeddedEntity.h"
#include "src/glyph/KvEmbeddedShelf.h"
#include "src/glyph/KvSymbolGlyph.h"
#include "src/idl/IKvDbText.h"

#include <utility>

namespace {

// A new BSTR of the text; none for an empty text, which the record reads as empty all the same.
CComBSTR Bstr(const CString& s) {
    return s.IsEmpty() ? CComBSTR() : CComBSTR(s.GetLength(), s.GetString());
}

} // namespace

CKvWeldGlyph::CKvWeldGlyph() : CKvCompChar(kGlyphKind) {}

void CKvWeldGlyph::MakeMembers() const {
    if (m_bMade)
        return;
    m_bMade = true;
    if (m_ipWeld == nullptr)
        m_ipWeld = KvNewListObject<IKvWeld>(McfWeld);
    if (m_ipDimWeld == nullptr)
        m_ipDimWeld = KvNewListObject<IKvDbDimWeld>(McfDbDimWeld);
    // The entity's own collection holds the record: handing the entity a collection of the glyph's would
    // only have it copied into that one.
    if (m_ipWelds == nullptr && m_ipDimWeld != nullptr && FAILED(m_ipDimWeld->get_Welds(&m_ipWelds)))
        m_ipWelds.Release();
}

CKvGlyph* CKvWeldGlyph::Copy() {
    MakeMembers();
    auto* copy = new CKvWeldGlyph();
    CopyCompFieldsTo(*copy);
    copy->m_Info = m_Info;
    copy->m_bPressed = m_bPressed;
    CComPtr<IKvWeld> record;
    if (m_ipWeld != nullptr && SUCCEEDED(m_ipWeld->Clone(&record)) && record != nullptr)
        copy->m_ipWeld = record;
    CComPtr<IKvDbObject> clone;
    if (CComQIPtr<IKvDbObject> source(m_ipDimWeld);
        source != nullptr && SUCCEEDED(source->Clone(&clone)) && clone != nullptr)
        if (CComQIPtr<IKvDbDimWeld> entity(clone); entity != nullptr)
            copy->m_ipDimWeld = entity;
    // The cloned entity takes the copy's own record, so that regenerating either glyph leaves the other's
    // record as it was.
    if (copy->IsComplete()) {
        copy->m_ipWelds->RemoveAll();
        copy->m_ipWelds->AddHead(copy->m_ipWeld, nullptr);
        copy->m_ipDimWeld->put_Welds(copy->m_ipWelds);
    }
    return copy;
}

WeldGlyphInfo CKvWeldGlyph::GetWeldInfo() const {
    WeldGlyphInfo info = m_Info;
    info.dHighRatio = GetHeightRatio();
    return info;
}

CKvWeldGlyph::~CKvWeldGlyph() {
    // A pressed symbol no longer shows what its key spells.
    if (!m_bPressed)
        m_Ticket.Leave({m_ipDimWeld.p, m_ipWeld.p, m_ipWelds.p});
}

std::u16string CKvWeldGlyph::InputKey(IKvTxtStyle* style, IKvDbText* owner, DWORD color, BYTE hidden) const {
    const WeldGlyphInfo& w = m_Info;
    KvEmbeddedKey key;
    for (INT code :
         {w.iUpBasicSymbol, w.iDownBasicSymbol, w.iUpAuxiliarySymbol, w.iDownAuxiliarySymbol,
          w.iSupplementSymbol, w.iSpecialSymbol, static_cast<INT>(w.iDotLine), w.bCaptionFrm, w.iLocation})
        key.Add(static_cast<LONG>(code));
    for (const CString* text :
         {&w.sUpRightText1, &w.sUpLeftText, &w.sDownLeftText, &w.sUpRightText2, &w.sDownRightText1,
          &w.sDownRightText2, &w.sUpMiddleText, &w.sDownMiddleText, &w.sCaption, &w.sUpSpace, &w.sDownSpace,
          &w.sUpTextInSymbol, &w.sDownTextInSymbol})
        key.Add(text->View());
    key.Add(GetHeightRatio()).Add(GetHeight()).AddStyle(style).Add(static_cast<LONG>(color));
    key.Add(static_cast<LONG>(hidden)).Add(KvOwnerLineType(owner).p);
    return key.Take();
}

bool CKvWeldGlyph::TakeKeptItem(IKvDbText* owner, std::u16string key) {
    if (!m_Ticket.TakeInto(owner, std::move(key), m_ipDimWeld, m_ipWeld, m_ipWelds))
        return false;
    m_bMade = true;
    m_bPressed = false;
    return true;
}

bool CKvWeldGlyph::TakeKept(IKvTxtStyle* style, const GlyphAtt& att, IKvDbText* owner, BYTE hidden) {
    // Only a host that could make the glyph's own objects builds it from kept ones.
    if (m_bMade || !KvHasHostFactory())
        return false;
    if (TakeKeptItem(owner, InputKey(style, owner, KvEmbeddedColorOf(att, owner), hidden)))
        return true;
    // The claim on the shelf waits for Generate: a glyph that is not built leaves nothing there.
    m_sShelfKey = m_Ticket.Withdraw();
    return false;
}

int CKvWeldGlyph::Generate(IKvTxtStyle* style, GlyphAtt att, IKvDbText* owner) {
    std::u16string key = std::exchange(m_sShelfKey, std::u16string());
    CComQIPtr<IKvDbEntity> entity(GetDimWeld());
    if (!IsComplete() || entity == nullptr)
        return 0;
    // A glyph of the text's previous tree made from the same inputs left its symbol generated: take it.
    const DWORD colorValue = KvEmbeddedColorOf(att, owner);
    if (key.empty()) {
        BYTE hidden = 0;
        m_ipDimWeld->GetHideFlag(&hidden);
        key = InputKey(style, owner, colorValue, hidden);
    }
    if (TakeKeptItem(owner, std::move(key)))
        return -1;
    const WeldGlyphInfo& w = m_Info;
    m_ipWeld->put_UpBasicSymbol(w.iUpBasicSymbol);
    m_ipWeld->put_DownBasicSymbol(w.iDownBasicSymbol);
    m_ipWeld->put_UpAuxiliarySymbol(w.iUpAuxiliarySymbol);
    m_ipWeld->put_DownAuxiliarySymbol(w.iDownAuxiliarySymbol);
    m_ipWeld->put_SupplementSymbol(w.iSupplementSymbol);
    m_ipWeld->put_SpecialSymbol(w.iSpecialSymbol);
    m_ipWeld->put_DotLine(w.iDotLine);
    m_ipWeld->put_UpRightText1(Bstr(w.sUpRightText1));
    m_ipWeld->put_UpLeftText(Bstr(w.sUpLeftText));
    m_ipWeld->put_DownLeftText(Bstr(w.sDownLeftText));
    m_ipWeld->put_UpRightText2(Bstr(w.sUpRightText2));
    m_ipWeld->put_DownRightText1(Bstr(w.sDownRightText1));
    m_ipWeld->put_DownRightText2(Bstr(w.sDownRightText2));
    m_ipWeld->put_UpMiddleText(Bstr(w.sUpMiddleText));
    m_ipWeld->put_DownMiddleText(Bstr(w.sDownMiddleText));
    m_ipWeld->put_Caption(Bstr(w.sCaption));
    m_ipWeld->put_UpSpace(Bstr(w.sUpSpace));
    m_ipWeld->put_DownSpace(Bstr(w.sDownSpace));
    m_ipWeld->put_UpTextInSymbol(Bstr(w.sUpTextInSymbol));
    m_ipWeld->put_DownTextInSymbol(Bstr(w.sDownTextInSymbol));
    // The record counts only -1 as a set flag.
    m_ipWeld->put_CaptionFrm(w.bCaptionFrm != 0 ? VARIANT_TRUE : VARIANT_FALSE);
    m_ipWeld->put_Location(w.iLocation);
    // The record is the collection's only one: a record left from an earlier generation would pile up.
    m_ipWelds->RemoveAll();
    m_ipWelds->AddHead(m_ipWeld, nullptr);
    m_ipDimWeld->put_Welds(m_ipWelds);

    CComPtr<IKvColor> color = KvNewEncodedColor(colorValue);
    KvSetOriginLeader(m_ipDimWeld.p);
    KvSetEmbeddedRGB(entity, color);
    KvSetEmbeddedAttData(entity, color, owner);

    KvSetSymbolGlyphOverrides(
        m_ipDimWeld.p,
        {kWeldOvrTxtHeight, kWeldOvrTxtColor, kWeldOvrSymbolColor, kWeldOvrTxtStyle, kWeldOvrScale},
        GetHeightRatio() * GetHeight(), color, style);
    entity->Generate();
    return -1;
}

void CKvWeldGlyph::Compose(int mode, double xScale, double yScale) {
    CComQIPtr<IKvDbEntity> entity(GetDimWeld());
    if (entity == nullptr || !KvComposeNatural(*this, entity, mode, m_bPressed))
        return;
    // Every text of the symbol is pressed alike: the first one takes no extra scaling.
    KvPressEmbedded(entity, xScale, yScale, false);
    m_bPressed = true;
}

void CKvWeldGlyph::Draw(IKvGiDevice* device) {
    KvDrawSymbolGlyph(*this, CComQIPtr<IKvDbEntity>(GetDimWeld()), device);
}
