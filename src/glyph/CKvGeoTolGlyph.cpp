#include "src/glyph/CKvGeoTolGlyph.h"

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IMatrix.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "src/glyph/KvEmbeddedEntity.h"
#include "src/glyph/KvEmbeddedShelf.h"
#include "src/glyph/KvSymbolGlyph.h"
#include "src/idl/IKvDbText.h"

#include <utility>

namespace {

// The frame's override keys that the glyph sets: the frame unit, the text style, the colours of the
// texts, frame lines and symbols, the scale and whether the second tolerance is shown.
enum : LONG {
    kKeyHeight = 0,
    kKeyTxtStyle = 1,
    kKeyTxtColor = 2,
    kKeySymbolColor = 3,
    kKeyFrmColor = 4,
    kKeyScale = 5,
    kKeyHasTol2 = 6,
};

CComBSTR Bstr(const CString& s) {
    return CComBSTR(s.GetLength(), s.GetString());
}

void SetOverride(IKvDbDimGeoTol* i_ipFrame, LONG i_lKey, const CComVariant& i_Value) {
    i_ipFrame->SetOverrideProperty(i_lKey, i_Value);
}

} // namespace

CKvGeoTolGlyph::CKvGeoTolGlyph() : CKvCompChar(kGlyphKind) {}

void CKvGeoTolGlyph::MakeMembers() const {
    if (m_bMade)
        return;
    m_bMade = true;
    if (m_ipRow == nullptr)
        m_ipRow = KvNewHostObject<IKvGeoTol>(false, DoGeoTol);
    if (m_ipFrame == nullptr)
        m_ipFrame = KvNewHostObject<IKvDbDimGeoTol>(false, DoDbDimGeoTol);
    // The frame's own row list is filled in place: handing it a list of the glyph's would only copy the
    // row over.
    if (m_ipRows == nullptr && m_ipFrame != nullptr && FAILED(m_ipFrame->get_GeoTols(&m_ipRows)))
        m_ipRows.Release();
    if (m_ipRows == nullptr)
        m_ipRows = KvNewHostObject<IKvGeoTolColl>(false, DoGeoTolColl);
}

CKvGlyph* CKvGeoTolGlyph::Copy() {
    MakeMembers();
    auto* copy = new CKvGeoTolGlyph();
    CopyCompFieldsTo(*copy);
    copy->m_lSymbol = m_lSymbol;
    copy->m_sVal1 = m_sVal1;
    copy->m_sVal2 = m_sVal2;
    copy->m_sTolePrefix1 = m_sTolePrefix1;
    copy->m_sTolePrefix2 = m_sTolePrefix2;
    copy->m_sTolePostfix1 = m_sTolePostfix1;
    copy->m_sTolePostfix2 = m_sTolePostfix2;
    copy->m_sTopNote = m_sTopNote;
    copy->m_sDownNote = m_sDownNote;
    copy->m_sBase1 = m_sBase1;
    copy->m_sBase2 = m_sBase2;
    copy->m_sBase3 = m_sBase3;
    copy->m_iAllRoundSymbol = m_iAllRoundSymbol;
    copy->m_iRank = m_iRank;
    copy->m_dBaseVal = m_dBaseVal;
    copy->m_iIfSelF = m_iIfSelF;
    copy->m_bPressed = m_bPressed;
    CComPtr<IKvDbObject> clone;
    if (CComQIPtr<IKvDbObject> source(m_ipFrame);
        source != nullptr && SUCCEEDED(source->Clone(&clone)) && clone != nullptr)
        if (CComQIPtr<IKvDbDimGeoTol> frame(clone); frame != nullptr)
            copy->m_ipFrame = frame;
    copy->MakeMembers();
    return copy;
}

GeoTolGlyphInfo CKvGeoTolGlyph::GetGeoTolInfo() const {
    GeoTolGlyphInfo info;
    info.lSymbol = m_lSymbol;
    info.sVal1 = m_sVal1;
    info.sVal2 = m_sVal2;
    info.sTolePrefix1 = m_sTolePrefix1;
    info.sTolePrefix2 = m_sTolePrefix2;
    info.sTolePostfix1 = m_sTolePostfix1;
    info.sTolePostfix2 = m_sTolePostfix2;
    info.sTopNote = m_sTopNote;
    info.sDownNote = m_sDownNote;
    info.sBase1 = m_sBase1;
    info.sBase2 = m_sBase2;
    info.sBase3 = m_sBase3;
    info.bAllRoundSymbol = m_iAllRoundSymbol;
    info.iRank = m_iRank;
    info.dBaseVal = m_dBaseVal;
    info.bIfSelF = m_iIfSelF;
    info.dHighRatio = GetHeightRatio();
    return info;
}

CKvGeoTolGlyph::~CKvGeoTolGlyph() {
    // A pressed frame no longer shows what its key spells.
    if (!m_bPressed)
        m_Ticket.Leave({m_ipFrame.p, m_ipRow.p, m_ipRows.p});
}

std::u16string CKvGeoTolGlyph::InputKey(IKvTxtStyle* style, IKvDbText* owner, DWORD color) const {
    KvEmbeddedKey key;
    key.Add(m_lSymbol).Add(static_cast<LONG>(m_iAllRoundSymbol != 0 ? 1 : 0));
    for (const CString* text : {&m_sVal1, &m_sVal2, &m_sTolePrefix1, &m_sTolePrefix2, &m_sTolePostfix1,
                                &m_sTolePostfix2, &m_sTopNote, &m_sDownNote, &m_sBase1, &m_sBase2, &m_sBase3})
        key.Add(text->View());
    key.Add(GetHeightRatio()).Add(GetHeight()).AddStyle(style).Add(static_cast<LONG>(color));
    key.Add(KvOwnerLineType(owner).p);
    return key.Take();
}

bool CKvGeoTolGlyph::TakeKept(IKvDbText* owner, std::u16string key) {
    if (!m_Ticket.TakeInto(owner, std::move(key), m_ipFrame, m_ipRow, m_ipRows))
        return false;
    m_bMade = true;
    m_bPressed = false;
    return true;
}

int CKvGeoTolGlyph::Generate(IKvTxtStyle* style, GlyphAtt att, IKvDbText* owner) {
    // A glyph of the text's previous tree made from the same inputs left its frame generated: take it, before
    // making objects of its own when a host could make them.
    const DWORD colorValue = KvEmbeddedColorOf(att, owner);
    std::u16string key;
    if (!m_bMade && KvHasHostFactory()) {
        key = InputKey(style, owner, colorValue);
        if (TakeKept(owner, key))
            return -1;
    }
    CComQIPtr<IKvDbEntity> entity(GetFrame());
    if (!IsComplete() || entity == nullptr) {
        // A glyph that is not built leaves nothing on the shelf.
        m_Ticket.Void();
        return 0;
    }
    if (key.empty() && TakeKept(owner, InputKey(style, owner, colorValue)))
        return -1;
    m_ipRow->put_Symbol(m_lSymbol);
    m_ipRow->put_ToleVal1(Bstr(m_sVal1));
    m_ipRow->put_ToleVal2(Bstr(m_sVal2));
    m_ipRow->put_TolePrefix1(Bstr(m_sTolePrefix1));
    m_ipRow->put_TolePrefix2(Bstr(m_sTolePrefix2));
    m_ipRow->put_TolePostfix1(Bstr(m_sTolePostfix1));
    m_ipRow->put_TolePostfix2(Bstr(m_sTolePostfix2));
    m_ipRow->put_Datum1(Bstr(m_sBase1));
    m_ipRow->put_Datum2(Bstr(m_sBase2));
    m_ipRow->put_Datum3(Bstr(m_sBase3));
    m_ipRows->RemoveAll();
    m_ipRows->AddHead(m_ipRow, nullptr);
    m_ipFrame->put_GeoTols(m_ipRows);
    m_ipFrame->put_AllRoundSymbol(m_iAllRoundSymbol != 0 ? VARIANT_TRUE : VARIANT_FALSE);
    m_ipFrame->put_TopNote(Bstr(m_sTopNote));
    m_ipFrame->put_BottomNote(Bstr(m_sDownNote));

    // No hide border is handed over: the frame's generation builds its own from what it draws.
    CComPtr<IKvColor> color = KvNewEncodedColor(colorValue);
    KvSetOriginLeader(m_ipFrame.p);
    CComPtr<IKvAttribData> data = KvSetEmbeddedRGB(entity, color);
    KvSetEmbeddedAttData(entity, color, owner);

    const CComVariant colorObject(static_cast<IUnknown*>(color.p));
    SetOverride(m_ipFrame, kKeyHeight, CComVariant(GetHeightRatio() * GetHeight()));
    SetOverride(m_ipFrame, kKeyTxtColor, colorObject);
    SetOverride(m_ipFrame, kKeyFrmColor, colorObject);
    SetOverride(m_ipFrame, kKeyTxtStyle, CComVariant(static_cast<IUnknown*>(style)));
    SetOverride(m_ipFrame, kKeyScale, CComVariant(1.0));
    SetOverride(m_ipFrame, kKeySymbolColor, colorObject);
    // The frame shows a second tolerance only for a flag that reads true.
    CComVariant hasTol2;
    hasTol2.vt = VT_BOOL;
    hasTol2.boolVal = m_sVal2.IsEmpty() ? VARIANT_FALSE : VARIANT_TRUE;
    SetOverride(m_ipFrame, kKeyHasTol2, hasTol2);

    if (data != nullptr)
        entity->SetAttData(data);
    entity->Generate();
    return -1;
}

void CKvGeoTolGlyph::Compose(int mode, double xScale, double yScale) {
    CComQIPtr<IKvDbEntity> entity(GetFrame());
    if (entity == nullptr || !KvComposeNatural(*this, entity, mode, m_bPressed))
        return;
    KvPressEmbedded(entity, xScale, yScale, true);
    // The blanking border follows the frame's lines, so that it hides none of the row's characters.
    CComPtr<IKvDbSolid> border;
    CComPtr<IMatrix> press = KvScaleMatrix(xScale * yScale, yScale, yScale);
    if (SUCCEEDED(m_ipFrame->get_HideBorder(&border)) && border != nullptr && press != nullptr)
        if (CComQIPtr<IKvDbEntity> solid(border); solid != nullptr)
            solid->Trans(press);
    m_bPressed = true;
}

void CKvGeoTolGlyph::Draw(IKvGiDevice* device) {
    KvDrawSymbolGlyph(*this, CComQIPtr<IKvDbEntity>(GetFrame()), device);
}
