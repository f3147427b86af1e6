#include "src/glyph/CKvStringGlyph.h"

#include "host/idl/IKvGiDevice.h"
#include "platform/com/CComBSTR.h"
#include "src/font/engine/CKvFontManager.h"
#include "src/font/engine/KvFontKindRules.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/KvFontAccess.h"

#include <cmath>

void CKvStringGlyph::GetText(std::u16string& text) {
    text.assign(m_sText.View());
}

void CKvStringGlyph::SetString(CString text) {
    m_sText = text;
    m_lLength = m_sText.GetLength();
}

int CKvStringGlyph::GetCharType() const {
    return m_sText.IsEmpty() || KvIsERunCode(m_sText[0]) ? 2 : 1;
}

void CKvStringGlyph::BuildCharWidths(CKvGlyph* first, double xPress, double yPress) {
    const int count = m_sText.GetLength();
    m_CharWidths.assign(static_cast<std::size_t>(count), 0.0f);
    CKvGlyph* glyph = first;
    for (int i = 0; i < count && glyph != nullptr; ++i) {
        m_CharWidths[static_cast<std::size_t>(i)] =
            static_cast<float>(KvSafeDiv(glyph->GetWidth() * xPress * yPress, m_dRunWidth));
        glyph = glyph->Right(false);
    }
}

int CKvStringGlyph::GenerateStringStrokes(double, double, double charSpace, GlyphAtt att) {
    m_dWidth = m_dRunWidth;
    CKvFontManager* engine = KvGetFontManager();
    const FontMetric ME = engine != nullptr ? engine->GetCurEFontMetric() : FontMetric();
    const double h = m_dHeight;
    std::vector<double> lines = KvBuildDecorationLines(att, charSpace * h, m_dWidth, h, std::fabs(m_dRootY),
                                                       0.0, KvSafeDiv(h, ME.m_dHeight), ME);
    if (lines.empty())
        m_pDecorationLines.reset();
    else
        m_pDecorationLines = std::make_unique<std::vector<double>>(std::move(lines));
    return -1;
}

void CKvStringGlyph::TransformDecorationLines(double, double yFac) {
    if (m_pDecorationLines == nullptr)
        return;
    std::vector<double>& lines = *m_pDecorationLines;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        lines[i] += m_dRootX;
        lines[i + 1] = yFac * lines[i + 1] + m_dRootY;
    }
}

const std::vector<double>& CKvStringGlyph::GetDecorationLines() const {
    return m_pDecorationLines == nullptr ? kKvNoDecorationLines : *m_pDecorationLines;
}

int CKvStringGlyph::ModifyOwner() {
    GlyphAtt att;
    GetAllAttribute(att);
    KvSetCurEAndCFont(att.sEFontName, att.sCFontName);
    CKvGlyphCompChapter* chapter = CKvGlyphTools::GetChapter(this);
    if (chapter == nullptr)
        return 2;
    m_dHeight = att.dHeight;
    GenerateStringStrokes(chapter->GetTxtEWidFac(), chapter->GetTxtCWidFac(), chapter->GetTxtCharSpace(),
                          att);
    return 0;
}

CKvGlyph* CKvStringGlyph::Copy() {
    auto* copy = new CKvStringGlyph();
    copy->m_dRelX = m_dRelX;
    copy->m_dRelY = m_dRelY;
    copy->m_dRootX = m_dRootX;
    copy->m_dRootY = m_dRootY;
    copy->m_dWidth = m_dWidth;
    copy->m_dHeight = m_dHeight;
    copy->m_dBaseRatio = m_dBaseRatio;
    copy->m_pParent = m_pParent;
    copy->m_sText = m_sText;
    copy->m_lLength = m_lLength;
    copy->m_dRunWidth = m_dRunWidth;
    copy->m_dLeftBearing = m_dLeftBearing;
    copy->m_dRightBearing = m_dRightBearing;
    copy->m_CharWidths = m_CharWidths;
    if (m_pDecorationLines != nullptr)
        copy->m_pDecorationLines = std::make_unique<std::vector<double>>(*m_pDecorationLines);
    if (m_pAttMap != nullptr)
        for (const auto& [id, value] : *m_pAttMap)
            copy->SetAttribute(id, value);
    return copy;
}

void CKvStringGlyph::Draw(IKvGiDevice* device) {
    if (device == nullptr)
        return;
    CComBSTR text(m_sText.GetLength(), m_sText.GetString());
    device->DrawString(text.m_str, m_dRootX, m_dRootY, m_dRunWidth, m_dBaseRatio,
                       m_CharWidths.empty() ? nullptr : m_CharWidths.data(), m_lLength);
    if (m_pDecorationLines == nullptr)
        return;
    const bool pushed = KvPushGlyphFrame(this, device, 0.0);
    KvDrawDecorationLines(device, *m_pDecorationLines);
    if (pushed)
        device->PopTransMatrix(0);
}
