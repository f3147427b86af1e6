#include "src/glyph/CKvStringGlyph.h"

#include "host/idl/IKvGiDevice.h"
#include "platform/com/CComBSTR.h"
#include "src/font/engine/CKvFontManager.h"
#include "src/font/engine/KvFontKindRules.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/KvFontAccess.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

void CKvStringGlyph::UnitsDeleter::operator()(Units* units) const noexcept {
    KvGlyphPool::Release(units,
                         sizeof(Units) + units->uShares * sizeof(float) + units->uText * sizeof(char16_t));
}

CKvStringGlyph::UnitsPtr CKvStringGlyph::MakeUnits(std::size_t shares, std::u16string_view text) {
    if (shares == 0 && text.empty())
        return nullptr;
    void* block =
        KvGlyphPool::Allocate(sizeof(Units) + shares * sizeof(float) + text.size() * sizeof(char16_t));
    UnitsPtr units(new (block)
                       Units{static_cast<std::uint32_t>(shares), static_cast<std::uint32_t>(text.size())});
    std::copy(text.begin(), text.end(), units->Text());
    return units;
}

std::span<const float> CKvStringGlyph::CharWidthShares() const {
    return m_pUnits == nullptr ? std::span<const float>()
                               : std::span<const float>(m_pUnits->Shares(), m_pUnits->uShares);
}

void CKvStringGlyph::GetText(std::u16string& text) {
    text.assign(Text());
}

void CKvStringGlyph::SetString(CString text) {
    const std::span<const float> shares = CharWidthShares();
    UnitsPtr units = MakeUnits(shares.size(), text.View());
    if (units != nullptr)
        std::copy(shares.begin(), shares.end(), units->Shares());
    m_pUnits = std::move(units);
    m_lLength = text.GetLength();
}

int CKvStringGlyph::GetCharType() const {
    const std::u16string_view text = Text();
    return text.empty() || KvIsERunCode(text[0]) ? 2 : 1;
}

void CKvStringGlyph::BuildCharWidths(CKvGlyph* first, double xPress, double yPress) {
    const std::u16string_view text = Text();
    const std::size_t count = text.size();
    if (m_pUnits == nullptr || m_pUnits->uShares != count)
        m_pUnits = MakeUnits(count, text);
    if (count == 0)
        return;
    float* shares = m_pUnits->Shares();
    std::fill(shares, shares + count, 0.0f);
    CKvGlyph* glyph = first;
    for (std::size_t i = 0; i < count && glyph != nullptr; ++i) {
        shares[i] = static_cast<float>(KvSafeDiv(glyph->GetWidth() * xPress * yPress, m_dRunWidth));
        glyph = glyph->Right(false);
    }
}

void CKvStringGlyph::SetRightBearing(double value) {
    if (m_pExtra == nullptr)
        m_pExtra = std::make_unique<Extra>();
    m_pExtra->m_dRightBearing = value;
    ReleaseEmptyExtra();
}

void CKvStringGlyph::ReleaseEmptyExtra() {
    if (m_pExtra != nullptr && m_pExtra->m_DecorationLines.empty() &&
        std::bit_cast<std::uint64_t>(m_pExtra->m_dRightBearing) == 0)
        m_pExtra.reset();
}

int CKvStringGlyph::GenerateStringStrokes(double, double, double charSpace, GlyphAtt att) {
    m_dWidth = m_dRunWidth;
    CKvFontManager* engine = KvGetFontManager();
    const FontMetric ME = engine != nullptr ? engine->GetCurEFontMetric() : FontMetric();
    const double h = m_dHeight;
    std::vector<double> lines = KvBuildDecorationLines(att, charSpace * h, m_dWidth, h, std::fabs(m_dRootY),
                                                       0.0, KvSafeDiv(h, ME.m_dHeight), ME);
    if (!lines.empty() && m_pExtra == nullptr)
        m_pExtra = std::make_unique<Extra>();
    if (m_pExtra != nullptr) {
        m_pExtra->m_DecorationLines = std::move(lines);
        ReleaseEmptyExtra();
    }
    return -1;
}

void CKvStringGlyph::TransformDecorationLines(double, double yFac) {
    if (m_pExtra == nullptr)
        return;
    std::vector<double>& lines = m_pExtra->m_DecorationLines;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        lines[i] += m_dRootX;
        lines[i + 1] = yFac * lines[i + 1] + m_dRootY;
    }
}

void CKvStringGlyph::ReplaceDecorationLines(std::vector<double> lines) {
    if (m_pExtra != nullptr && !m_pExtra->m_DecorationLines.empty())
        m_pExtra->m_DecorationLines = std::move(lines);
}

const std::vector<double>& CKvStringGlyph::GetDecorationLines() const {
    return m_pExtra == nullptr ? kKvNoDecorationLines : m_pExtra->m_DecorationLines;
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
    copy->m_lLength = m_lLength;
    copy->m_dRunWidth = m_dRunWidth;
    copy->m_dLeftBearing = m_dLeftBearing;
    const std::span<const float> shares = CharWidthShares();
    copy->m_pUnits = MakeUnits(shares.size(), Text());
    if (copy->m_pUnits != nullptr)
        std::copy(shares.begin(), shares.end(), copy->m_pUnits->Shares());
    if (m_pExtra != nullptr)
        copy->m_pExtra = std::make_unique<Extra>(*m_pExtra);
    if (m_pAttMap != nullptr)
        for (const auto& [id, value] : *m_pAttMap)
            copy->SetAttribute(id, value);
    return copy;
}

void CKvStringGlyph::Draw(IKvGiDevice* device) {
    if (device == nullptr)
        return;
    const std::u16string_view units = Text();
    CComBSTR text(static_cast<int>(units.size()), units.data());
    // The device reads one share for each character it draws: shares built for another text (the text was
    // set after them) are not handed over, and the run is drawn without them.
    const std::span<const float> shares = CharWidthShares();
    const bool matched = !shares.empty() && shares.size() == units.size();
    device->DrawString(text.m_str, m_dRootX, m_dRootY, m_dRunWidth, m_dBaseRatio,
                       matched ? shares.data() : nullptr, m_lLength);
    if (m_pExtra == nullptr || m_pExtra->m_DecorationLines.empty())
        return;
    const bool pushed = KvPushGlyphFrame(this, device, 0.0);
    KvDrawDecorationLines(device, m_pExtra->m_DecorationLines);
    if (pushed)
        device->PopTransMatrix(0);
}
