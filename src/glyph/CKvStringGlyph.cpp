/*
 * Keeps a run's text and width shares in one pool block and draws them with a single device call.
 * The text and the run width have to be set before BuildCharWidths, which takes the number of
 * shares from the one and divides by the other. A block's counts are fixed once it is made: a
 * change of text or shares builds a new block from the old one and then replaces it. Decoration
 * lines and the right bearing sit in a side record that exists only while one of them is set.
 */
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
#include <array>
#include <bit>
#include <cmath>
#include <new>

// The pool is given the size worked out again from the header, so the three counts must not change
// after allocation.
void CKvStringGlyph::UnitsDeleter::operator()(Units* units) const noexcept {
    KvGlyphPool::Release(units, units->Bytes());
}

// Floats come first, then the 16-bit units, then the index bytes, so each part is aligned without
// padding. Only the header and the text are filled here; the caller must write the shares and,
// with a table, the index.
CKvStringGlyph::UnitsPtr CKvStringGlyph::MakeUnits(std::size_t shares, std::size_t table,
                                                   std::u16string_view text) {
    if (shares == 0 && text.empty())
        return nullptr;
    const Units header{static_cast<std::uint32_t>(shares), static_cast<std::uint32_t>(text.size()),
                       static_cast<std::uint32_t>(table)};
    UnitsPtr units(new (KvGlyphPool::Allocate(header.Bytes())) Units(header));
    std::copy(text.begin(), text.end(), units->Text());
    return units;
}

// The shares are kept even when the new text has another length; DrawUnits compares the two counts
// before it uses them.
CKvStringGlyph::UnitsPtr CKvStringGlyph::UnitsWithText(std::u16string_view text) const {
    if (m_pUnits == nullptr)
        return MakeUnits(0, 0, text);
    const Units& from = *m_pUnits;
    UnitsPtr units = MakeUnits(from.uShares, from.uTable, text);
    if (units != nullptr) {
        std::copy(from.Table(), from.Table() + from.Floats(), units->Table());
        // The index lies behind the text, so its offset moves with the text's length; the parts
        // are therefore copied one by one and not as a single block.
        if (from.uTable != 0)
            std::copy(from.Index(), from.Index() + from.uShares, units->Index());
    }
    return units;
}

std::vector<float> CKvStringGlyph::GetCharWidths() const {
    std::vector<float> shares(GetCharWidthCount());
    for (std::size_t i = 0; i < shares.size(); ++i)
        shares[i] = m_pUnits->Share(i);
    return shares;
}

// The pointer returned leads into the block or into one of the two buffers, so it is valid only
// while these live and stay unchanged.
const float* CKvStringGlyph::SharesForDevice(const Units* units, std::span<float> near,
                                             std::vector<float>& far) {
    if (units == nullptr || units->uShares == 0)
        return nullptr;
    if (units->uTable == 0)
        return units->Table();
    // Spread out for the device's call: in the caller's buffer when the run fits it.
    const std::size_t count = units->uShares;
    float* spread = near.data();
    if (count > near.size()) {
        far.resize(count);
        spread = far.data();
    }
    const float* table = units->Table();
    const std::uint8_t* index = units->Index();
    for (std::size_t i = 0; i < count; ++i)
        spread[i] = table[index[i]];
    return spread;
}

void CKvStringGlyph::GetText(std::u16string& text) {
    text.assign(Text());
}

void CKvStringGlyph::SetString(CString text) {
    // The new block is complete before the assignment frees the old one, from which the shares are
    // copied.
    m_pUnits = UnitsWithText(text.View());
    m_lLength = text.GetLength();
}

int CKvStringGlyph::GetCharType() const {
    const std::u16string_view text = Text();
    return text.empty() || KvIsERunCode(text[0]) ? 2 : 1;
}

void CKvStringGlyph::BuildCharWidths(CKvGlyph* first, double xPress, double yPress) {
    const std::size_t count = Text().size();
    if (count == 0) {
        // Gives null, which also drops shares left from an earlier text.
        m_pUnits = MakeUnits(0, 0, Text());
        return;
    }
    // The shares first, on the stack for a run of up to kNear characters, then the block in the form that
    // takes fewer bytes.
    constexpr std::size_t kNear = 512;
    std::array<float, kNear> nearShares;
    std::vector<float> farShares;
    float* shares = nearShares.data();
    if (count > kNear) {
        farShares.resize(count);
        shares = farShares.data();
    }
    // If the chain of glyphs ends before the text does, the remaining characters keep a share of
    // 0.
    std::fill(shares, shares + count, 0.0f);
    CKvGlyph* glyph = first;
    for (std::size_t i = 0; i < count && glyph != nullptr; ++i) {
        // A glyph 5 wide with presses 0.8 and 1.0 in a run 40 wide gets 5 x 0.8 x 1.0 / 40 = 0.1.
        shares[i] = static_cast<float>(KvSafeDiv(glyph->GetWidth() * xPress * yPress, m_dRunWidth));
        glyph = glyph->Right(false);
    }
    // Each distinct share (bit for bit) once, in the order met, found through a small open-addressed set of
    // table places. The table replaces the shares only where it takes fewer bytes, with fewer distinct
    // shares than three in four characters; the first kNear characters note their places as they go.
    std::array<std::uint16_t, 2 * kShareTableMax> slots; // table place + 1, 0 for a free slot
    // Twice the possible number of entries, rounded up to a power of two: 100 characters give 256
    // slots and a shift of 24. The set is at most half full, so the probe in place always meets a
    // match or a free slot.
    const std::size_t slotCount = std::bit_ceil(2 * std::min(count, kShareTableMax));
    const int shift = 32 - std::countr_zero(slotCount);
    std::fill(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(slotCount), std::uint16_t{0});
    std::array<float, kShareTableMax> table;
    std::array<std::uint8_t, kNear> nearIndex;
    std::size_t distinct = 0;
    const auto place = [&](float share) {
        // Comparing bits lets a NaN match itself, which a float comparison would not, and keeps
        // 0.0 and -0.0 apart.
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(share);
        // The product wraps at 32 bits and the shift keeps its top bits, so the slot is below
        // slotCount.
        std::size_t slot = (bits * 0x9E3779B1u) >> shift;
        while (slots[slot] != 0 && std::bit_cast<std::uint32_t>(table[slots[slot] - 1u]) != bits)
            slot = (slot + 1) & (slotCount - 1);
        return slot;
    };
    bool tabled = true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t slot = place(shares[i]);
        if (slots[slot] == 0) {
            // A table costs 4 bytes per distinct share and 1 per character, against 4 per
            // character without it. For 10 characters, 7 distinct shares take 28 + 10 = 38 bytes
            // and beat 40; an eighth would take 42, so the table is given up.
            if (distinct == kShareTableMax || 4 * (distinct + 1) >= 3 * count) {
                tabled = false;
                break;
            }
            table[distinct] = shares[i];
            slots[slot] = static_cast<std::uint16_t>(++distinct);
        }
        if (i < kNear)
            nearIndex[i] = static_cast<std::uint8_t>(slots[slot] - 1u);
    }
    // Text() views the old block, which MakeUnits reads before the assignment releases it; a view
    // taken earlier is invalid from here on.
    m_pUnits = MakeUnits(count, tabled ? distinct : 0, Text());
    if (!tabled) {
        std::copy(shares, shares + count, m_pUnits->Table());
        return;
    }
    std::copy(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(distinct), m_pUnits->Table());
    std::uint8_t* index = m_pUnits->Index();
    std::copy(nearIndex.begin(), nearIndex.begin() + static_cast<std::ptrdiff_t>(std::min(count, kNear)),
              index);
    // Places beyond the first kNear were not noted, so they are looked up again. Every share is in
    // the set by now, so the slot found is never a free one and subtracting 1 is valid.
    for (std::size_t i = kNear; i < count; ++i)
        index[i] = static_cast<std::uint8_t>(slots[place(shares[i])] - 1u);
}

void CKvStringGlyph::SetRightBearing(double value) {
    if (m_pExtra == nullptr)
        m_pExtra = std::make_unique<Extra>();
    m_pExtra->m_dRightBearing = value;
    // Setting 0.0 on a run without decoration lines removes the record again, so m_pExtra may be
    // null after this call.
    ReleaseEmptyExtra();
}

void CKvStringGlyph::ReleaseEmptyExtra() {
    if (m_pExtra != nullptr && m_pExtra->m_DecorationLines.empty() &&
        std::bit_cast<std::uint64_t>(m_pExtra->m_dRightBearing) == 0)
        m_pExtra.reset();
}

int CKvStringGlyph::GenerateStringStrokes(double, double, double charSpace, GlyphAtt att) {
    // Set first because the decoration lines are built over m_dWidth.
    m_dWidth = m_dRunWidth;
    CKvFontManager* engine = KvGetFontManager();
    const FontMetric ME = engine != nullptr ? engine->GetCurEFontMetric() : FontMetric();
    const double h = m_dHeight;
    std::vector<double> lines = KvBuildDecorationLines(att, charSpace * h, m_dWidth, h, std::fabs(m_dRootY),
                                                       0.0, KvSafeDiv(h, ME.m_dHeight), ME);
    if (!lines.empty() && m_pExtra == nullptr)
        m_pExtra = std::make_unique<Extra>();
    // An existing record takes the new lines even when there are none, which clears those of an
    // earlier attribute.
    if (m_pExtra != nullptr) {
        m_pExtra->m_DecorationLines = std::move(lines);
        ReleaseEmptyExtra();
    }
    return -1;
}

// With yFac 0.5 and a root y of 20, a y of -4 becomes 18. The values are changed in place, so a
// second call without generating the lines again would shift them twice.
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
    // Must come before GenerateStringStrokes, which reads the metric of the current E font. The
    // fonts stay switched even when no chapter is found and 2 is returned.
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
    // The copy points to the same parent but is not linked into it here.
    copy->m_pParent = m_pParent;
    copy->m_lLength = m_lLength;
    copy->m_dRunWidth = m_dRunWidth;
    copy->m_dLeftBearing = m_dLeftBearing;
    copy->m_pUnits = UnitsWithText(Text());
    if (m_pExtra != nullptr)
        copy->m_pExtra = std::make_unique<Extra>(*m_pExtra);
    if (m_pAttMap != nullptr)
        for (const auto& [id, value] : *m_pAttMap)
            copy->SetAttribute(id, value);
    return copy;
}

void CKvStringGlyph::DrawUnits(IKvGiDevice* device, const Units* units, double x, double y, double runWidth,
                               double baseRatio, LONG length) {
    const std::u16string_view text =
        units == nullptr ? std::u16string_view() : std::u16string_view(units->Text(), units->uText);
    // The block's text has no terminator, so the device gets a terminated copy.
    CComBSTR bstr(static_cast<int>(text.size()), text.data());
    // The device reads one share for each character it draws: shares built for another text (the text was
    // set after them) are not handed over, and the run is drawn without them.
    const std::size_t shares = units == nullptr ? 0 : units->uShares;
    const bool matched = shares != 0 && shares == text.size();
    std::array<float, 256> near;
    std::vector<float> far;
    device->DrawString(bstr.m_str, x, y, runWidth, baseRatio,
                       matched ? SharesForDevice(units, near, far) : nullptr, length);
}

void CKvStringGlyph::Draw(IKvGiDevice* device) {
    if (device == nullptr)
        return;
    DrawUnits(device, m_pUnits.get(), m_dRootX, m_dRootY, m_dRunWidth, m_dBaseRatio, m_lLength);
    if (m_pExtra == nullptr || m_pExtra->m_DecorationLines.empty())
        return;
    // The lines are drawn in the glyph's frame, while the string above was placed by its root
    // position. The pop has to match a push that took place.
    const bool pushed = KvPushGlyphFrame(this, device, 0.0);
    KvDrawDecorationLines(device, m_pExtra->m_DecorationLines);
    if (pushed)
        device->PopTransMatrix(0);
}
