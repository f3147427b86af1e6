#include "src/glyph/CKvCompChar.h"

#include "platform/com/CComVariant.h"
#include "src/glyph/CKvGlyphCompChapter.h"

#include <algorithm>
#include <cmath>

bool CKvCompChar::HitTest(const double& x, const double& y) {
    return CKvGlyph::HitTest(x, y);
}

void CKvCompChar::GetText(std::u16string& text) {
    text.assign(m_sSourceText.View());
}

CKvGlyph* CKvCompChar::RightDoor(const bool& enter) {
    return m_byOpen == 1 ? CKvGlyphComp::RightDoor(enter) : this;
}

CKvGlyph* CKvCompChar::LeftDoor(const bool& enter) {
    return m_byOpen == 1 ? CKvGlyphComp::LeftDoor(enter) : this;
}

CKvGlyph* CKvCompChar::UpDoor(const double&, const bool&) {
    return this;
}

CKvGlyph* CKvCompChar::DownDoor(const double&, const bool&) {
    return this;
}

bool CKvCompChar::GetItemListByPos(const double& x, const double& y, KvGlyphList& items) {
    if (!HitTest(x, y))
        return false;
    items.push_back(this);
    return true;
}

void CKvCompChar::Compose(int, double, double) {}

void CKvCompChar::SetOpenFlag(BYTE open) {
    // An open composite lets the attribute walk through its parts.
    if ((open == 1) != (m_byOpen == 1)) {
        // Counted in the memory, made for it when the chapter has none yet.
        if (CKvGlyphCompChapter* chapter = FindChapter())
            chapter->AttributeMemo().OpenComposite(open == 1);
    }
    m_byOpen = open;
}

void CKvCompChar::Draw(IKvGiDevice* device) {
    SetOpenFlag(1);
    CKvGlyphComp::Draw(device);
    SetOpenFlag(0);
    DrawOwn(device);
    CKvGlyph::Draw(device);
}

void CKvCompChar::DrawOwn(IKvGiDevice*) {}

void CKvCompChar::CopyCompFieldsTo(CKvCompChar& copy) const {
    copy.m_dRelX = m_dRelX;
    copy.m_dRelY = m_dRelY;
    copy.m_dRootX = m_dRootX;
    copy.m_dRootY = m_dRootY;
    copy.m_dWidth = m_dWidth;
    copy.m_dHeight = m_dHeight;
    copy.m_dBaseRatio = m_dBaseRatio;
    copy.m_pParent = m_pParent;
    copy.m_sSourceText = m_sSourceText;
    copy.m_dHeightRatio = m_dHeightRatio;
}

void CKvCompChar::CopyChildrenAndOverridesTo(CKvCompChar& copy) const {
    CKvGlyph* last = nullptr;
    for (CKvGlyph* child : m_Children) {
        CKvGlyph* childCopy = child != nullptr ? child->Copy() : nullptr;
        if (childCopy == nullptr)
            continue;
        copy.Insert(last, childCopy);
        last = childCopy;
    }
    if (m_pAttMap != nullptr) {
        for (const auto& [id, value] : *m_pAttMap)
            copy.SetAttribute(id, value);
    }
}

namespace {

// The gap after every glyph of a row: the text's character spacing at the composite's character height.
double RowGap(const CKvCompChar& comp) {
    const CKvGlyphCompChapter* chapter = CKvGlyphTools::GetChapter(&comp);
    if (chapter == nullptr)
        return 0.0;
    return chapter->GetPaperScale() * (comp.GetHeightRatio() * chapter->GetTxtHeight()) *
           chapter->GetTxtCharSpace();
}

} // namespace

void CKvCompChar::SplitTwoRows(int upperCount, bool row2FromRow1) {
    if (!m_Children.empty() && m_Children.front() != nullptr)
        m_Children.front()->DeletAttribute(GAID_RATIO);
    FillTwoRows(upperCount, 1.0, row2FromRow1);
}

void CKvCompChar::SplitTwoRowsScaled(int upperCount, double xScale, double yScale, bool row2FromRow1) {
    if (!m_Children.empty() && m_Children.front() != nullptr) {
        CComVariant ratio(xScale);
        m_Children.front()->SetAttribute(GAID_RATIO, ratio);
    }
    FillTwoRows(upperCount, yScale, row2FromRow1);
}

void CKvCompChar::FillTwoRows(int upperCount, double yScale, bool row2FromRow1) {
    ClearRows();
    m_Rows.emplace_back();
    m_RowHeights.push_back(0.0);
    if (upperCount <= 0) {
        m_Rows.emplace_back();
        m_RowHeights.push_back(0.0);
    }
    int count = 0;
    for (CKvGlyph* child : m_Children) {
        if (child == nullptr)
            continue;
        m_Rows.back().push_back(child);
        m_RowHeights.back() = std::max(m_RowHeights.back(), child->GetHeight() * yScale);
        if (++count == upperCount) {
            m_Rows.emplace_back();
            m_RowHeights.push_back(0.0);
        }
    }
    // Fewer children than upper units (a character the text could not make) still give a lower row.
    if (m_Rows.size() < 2) {
        m_Rows.emplace_back();
        m_RowHeights.push_back(0.0);
    }
    if (row2FromRow1 && std::fabs(m_RowHeights[1]) < 0.001)
        m_RowHeights[1] = m_RowHeights[0];
}

void CKvCompChar::PlaceRow(const std::vector<CKvGlyph*>& row, double p, double x, double& width,
                           double& depth, bool emptyKeepsStart) {
    width = 0.0;
    depth = 0.0;
    if (row.empty() && !emptyKeepsStart)
        return;
    PlaceRowScaled(row, p, x, 1.0, 1.0, width, depth);
}

void CKvCompChar::PlaceRowScaled(const std::vector<CKvGlyph*>& row, double p, double x, double xScale,
                                 double yScale, double& width, double& depth) {
    const double s = RowGap(*this) * xScale * yScale;
    double D = 0.0;
    double A = 0.0;
    double AD = 0.0;
    for (const CKvGlyph* glyph : row) {
        const double h = glyph->GetHeight() * yScale;
        const double r = glyph->GetBaseRatio();
        if (h * r > D) {
            D = h * r;
            AD = h * (1.0 - r);
        }
        A = std::max(A, h * (1.0 - r));
    }
    for (CKvGlyph* glyph : row) {
        const double drop = D - glyph->GetHeight() * yScale * glyph->GetBaseRatio();
        glyph->SetRelativePos(x, -p - (drop > 0.0 ? drop : 0.0));
        x += xScale * yScale * glyph->GetWidth() + s;
    }
    width = x - s;
    depth = std::max(0.0, A - AD);
}

double CKvCompChar::RowStartX(const std::vector<CKvGlyph*>& row, double factor) {
    if (row.empty())
        return 0.0;
    double x = 0.0;
    double y = 0.0;
    row.front()->GetRelativePos(x, y);
    return x * factor;
}

double CKvCompChar::RowMinDepth(const std::vector<CKvGlyph*>& row) {
    double e = 1000000.0;
    for (const CKvGlyph* glyph : row) {
        double x = 0.0;
        double y = 0.0;
        glyph->GetRelativePos(x, y);
        e = std::min(e, std::fabs(y));
    }
    return e;
}

double CKvCompChar::RowAscent(const std::vector<CKvGlyph*>& row) {
    double ascent = 0.0;
    for (const CKvGlyph* glyph : row)
        ascent = std::max(ascent, glyph->GetHeight() * glyph->GetBaseRatio());
    return ascent;
}

void CKvCompChar::ClearRows() {
    m_Rows.clear();
    m_RowHeights.clear();
}
