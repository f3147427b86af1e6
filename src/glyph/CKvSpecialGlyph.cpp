/*
 * Passes nearly all the work of a sign character to one COM entity made in the constructor.
 * Generate fills the entity's properties and builds it; Compose builds it again, presses it if
 * asked and takes the glyph's width and height from the result; Draw hands it to the device.
 * Content and style type live only in the entity, so the accessors go straight to it and do
 * nothing, or give an empty string, when it is null.
 */
#include "src/glyph/CKvSpecialGlyph.h"

#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvTxtStyle.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/ComRuntime.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/KvEmbeddedEntity.h"
#include "src/idl/IKvDbText.h"

namespace {

// The share of its height above the baseline that a sign takes in a compressed row.
constexpr double kPressedBaseRatio = 0.83;

CComBSTR Bstr(const CString& s) {
    return CComBSTR(s.GetLength(), s.GetString());
}

CComPtr<IKvCappSpecialSign> NewSign() {
    CComPtr<IKvCappSpecialSign> sign;
    CoCreateInstance(CLSID_KvCappSpecialSign, nullptr, CLSCTX_INPROC_SERVER, uuidof<IKvCappSpecialSign>(),
                     reinterpret_cast<void**>(&sign));
    return sign;
}

} // namespace

CKvSpecialGlyph::CKvSpecialGlyph() : CKvCompChar(kGlyphKind), m_ipSign(NewSign()) {}

CKvGlyph* CKvSpecialGlyph::Copy() {
    auto* copy = new CKvSpecialGlyph();
    CopyCompFieldsTo(*copy);
    IKvCappSpecialSign* theirs = copy->m_ipSign;
    if (theirs == nullptr || m_ipSign == nullptr)
        return copy;
    // The properties set below come after CopyFrom, so they end up with the source's values
    // whatever CopyFrom carried over.
    CComQIPtr<IKvDbObject>(theirs)->CopyFrom(CComQIPtr<IKvDbObject>(m_ipSign));
    INT type = 0;
    m_ipSign->GetStyleType(&type);
    theirs->SetStyleType(type);
    CComBSTR content;
    m_ipSign->GetContent(&content);
    theirs->SetContent(content);
    double height = 0.0;
    m_ipSign->GetSignHeight(&height);
    theirs->SetSignHeight(height);
    CComPtr<IKvTxtStyle> style;
    m_ipSign->GetTextStyle(&style);
    theirs->SetTextStyle(style);
    CComPtr<IKvDbRefPt> pt;
    m_ipSign->GetLocPt(&pt);
    theirs->SetLocPt(pt);
    return copy;
}

int CKvSpecialGlyph::Generate(GlyphAtt att, IKvDbText* owner, const CString& content, double height,
                              int type) {
    CComQIPtr<IKvDbEntity> entity(m_ipSign);
    if (entity == nullptr)
        return -1;
    // Stays null without an owner, and is then set on the sign as null.
    CComPtr<IKvTxtStyle> style;
    if (owner != nullptr)
        owner->GetTxtStyle(&style);
    m_ipSign->SetContent(Bstr(content));
    m_ipSign->SetTextStyle(style);
    m_ipSign->SetStyleType(type);
    m_ipSign->SetSignHeight(height);
    CComPtr<IKvColor> color = KvNewEncodedColor(KvEmbeddedColorOf(att, owner));
    m_ipSign->SetColor(color);
    KvSetEmbeddedAttData(entity, color);
    // Comes after the setters so that the sign is built from the new values. The result is -1 here
    // and also when there is no sign.
    entity->Generate();
    return -1;
}

void CKvSpecialGlyph::Compose(int mode, double xScale, double yScale) {
    CComQIPtr<IKvDbEntity> entity(m_ipSign);
    if (entity == nullptr)
        return;
    // The order matters: pressing works on the generated sign, and Measure then reads the pressed
    // size.
    entity->Generate();
    if (mode == 1)
        KvPressEmbedded(entity, xScale, yScale, true);
    Measure();
    // A pressed sign 10 high has 8.3 above the baseline and 1.7 below; otherwise all 10 stand
    // above it.
    SetBaseRatio(mode == 1 ? kPressedBaseRatio : 1.0);
}

void CKvSpecialGlyph::Measure() {
    double width = 0.0, height = 0.0;
    // A failed measure leaves the former width and height in place.
    if (!KvMeasureEmbedded(CComQIPtr<IKvDbEntity>(m_ipSign), width, height))
        return;
    SetHeight(height);
    SetWidth(width);
}

void CKvSpecialGlyph::Draw(IKvGiDevice* device) {
    // The flag is up only around the embedded drawing; a return added between the two calls would
    // leave it set.
    SetOpenFlag(1);
    KvDrawEmbedded(*this, CComQIPtr<IKvDisplay>(m_ipSign), device);
    SetOpenFlag(0);
    CKvGlyph::Draw(device);
}

void CKvSpecialGlyph::GetStyleType(int* o_piType) const {
    // Without a sign the caller's variable is left untouched, so it should be initialised before
    // the call.
    if (o_piType == nullptr || m_ipSign == nullptr)
        return;
    INT type = 0;
    m_ipSign->GetStyleType(&type);
    *o_piType = type;
}

void CKvSpecialGlyph::SetStyleType(int type) {
    if (m_ipSign != nullptr)
        m_ipSign->SetStyleType(type);
}

CString CKvSpecialGlyph::GetContent() const {
    CComBSTR content;
    if (m_ipSign == nullptr || FAILED(m_ipSign->GetContent(&content)) || content.m_str == nullptr)
        return CString();
    return CString(pravel::com::BstrView(content));
}
