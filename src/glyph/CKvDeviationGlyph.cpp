#include "src/glyph/CKvDeviationGlyph.h"

#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/KvCompCharText.h"
#include "src/idl/IKvDbText.h"

#include <algorithm>

namespace {

// Deviations are built and measured in a text whose area is this many character heights each way.
constexpr double kAreaFactor = 20.0;

// The integer part of a deviation: the text up to its first "."; "1" stands for an empty upper text.
CString IntegerPart(const CString& text, bool emptyIsOne) {
    if (text.IsEmpty())
        return emptyIsOne ? CString(u"1") : CString();
    const int dot = text.Find(u'.');
    return dot < 0 ? text : text.Left(dot);
}

CString Without(CString text, WCHAR unit) {
    text.Remove(unit);
    return text;
}

} // namespace

CKvGlyph* CKvDeviationGlyph::Copy() {
    auto* copy = new CKvDeviationGlyph();
    CopyTwoStringFieldsTo(*copy);
    return copy;
}

bool CKvDeviationGlyph::IsSymmetric() const {
    return KvIsPlusMinusPair(m_sUpStr, m_sDownStr);
}

bool CKvDeviationGlyph::IsLowerTrueType() {
    GlyphAtt att;
    GetAllAttribute(att);
    return KvHasTrueTypeUnit(m_sDownStr, att.sEFontName, att.sCFontName);
}

int CKvDeviationGlyph::UpperCount() const {
    return IsSymmetric() ? static_cast<int>(m_Children.size()) : m_sUpStr.GetLength();
}

int CKvDeviationGlyph::Generate(IKvTxtStyle*, GlyphAtt att, BYTE flags, int listSelector) {
    m_MeasureMemo.Clear();
    const bool symmetric = IsSymmetric();
    const double h = symmetric ? m_dHeight : m_dHeightRatio * m_dHeight;
    CComPtr<IKvDbText> text = KvNewBuildText(h, kAreaFactor, flags, listSelector);
    if (!text)
        return 0;
    att.dHeight = h;
    CKvGlyph* last = nullptr;
    if (symmetric) {
        int valid = 0;
        int token = 0;
        const WCHAR plusMinus = CKvGlyphTools::GetSpecialCode(u"%p", att.sEFontName, &valid, &token);
        CString characters(plusMinus);
        characters += Without(m_sUpStr, u'+');
        m_dHeightRatio = 1.0;
        return KvInsertCharRun(text, this, characters, att, last, nullptr) ? -1 : 0;
    }
    for (CString* deviation : {&m_sUpStr, &m_sDownStr}) {
        if (*deviation == u"+0" || *deviation == u"-0")
            *deviation = u"0";
    }
    if (!KvInsertCharRun(text, this, m_sUpStr, att, last, nullptr) ||
        !KvInsertCharRun(text, this, m_sDownStr, att, last, nullptr))
        return 0;
    return -1;
}

void CKvDeviationGlyph::MeasureGeneral(double& x1, double& x2, double& gap, double& base) {
    x1 = x2 = gap = base = 0.0;
    if (m_sUpStr.IsEmpty() && m_sDownStr.IsEmpty())
        return;
    const CString u = IntegerPart(m_sUpStr, true);
    const KvCompMeasureScope scope(this, &m_MeasureMemo);
    const GlyphAtt& att = scope.m_Att;
    const double H = att.dHeight;
    const double Ehr = att.dEHeightRatio;
    const double ps = scope.m_dPaperScale;
    const double F = ps * H * m_dHeightRatio;
    const double w1 = scope.Measure(u, F, kAreaFactor).dWidth;
    const double w2 = scope.Measure(IntegerPart(m_sDownStr, false), F, kAreaFactor).dWidth;
    const bool trueType = CKvGlyphTools::IsHaveTrueType(u, att.sEFontName, att.sCFontName);
    x1 = std::max(w1, w2) - w1;
    x2 = std::max(w1, w2) - w2;
    gap = F + (trueType ? Ehr * ps * H : ps * H) / 10.0;
    base = F * (trueType ? Ehr : 1.0) * scope.DescentShare();
}

void CKvDeviationGlyph::MeasureSymmetric(double& gap, double& base) {
    gap = base = 0.0;
    if (m_sUpStr.IsEmpty() && m_sDownStr.IsEmpty())
        return;
    const KvCompMeasureScope scope(this, &m_MeasureMemo);
    gap = scope.Measure(IntegerPart(m_sUpStr, true), scope.m_Att.dHeight, kAreaFactor).BoxHeight();
    base = gap * scope.DescentShare();
}

void CKvDeviationGlyph::Compose(int mode, double xScale, double yScale) {
    const bool symmetric = IsSymmetric();
    if (mode == 1) {
        double w1 = 0.0;
        double w2 = 0.0;
        double d1 = 0.0;
        double d2 = 0.0;
        SplitTwoRowsScaled(UpperCount(), xScale, yScale, false);
        const double x1 = RowStartX(m_Rows[0], xScale * yScale);
        double x2 = 0.0;
        double e = 0.0;
        if (symmetric) {
            double below = 0.0;
            double above = 0.0;
            for (const CKvGlyph* glyph : m_Rows[0]) {
                below = std::max(below, yScale * glyph->GetHeight() * glyph->GetBaseRatio());
                above = std::max(above, yScale * glyph->GetHeight() * (1.0 - glyph->GetBaseRatio()));
            }
            e = below + above;
        } else {
            x2 = RowStartX(m_Rows[1], xScale * yScale);
            e = RowMinDepth(m_Rows[1]);
        }
        PlaceRowScaled(m_Rows[0], 0.0, x1, xScale, yScale, w1, d1);
        PlaceRowScaled(m_Rows[1], yScale * e, x2, xScale, yScale, w2, d2);
        ClearRows();
        return;
    }
    SplitTwoRows(UpperCount(), false);
    double x1 = 0.0;
    double x2 = 0.0;
    double gap = 0.0;
    double base = 0.0;
    if (symmetric)
        MeasureSymmetric(gap, base);
    else
        MeasureGeneral(x1, x2, gap, base);
    // The glyph stands on the baseline of its lower deviation (of its one row when it is a plus-minus
    // deviation or has no lower deviation), so that its characters share the row's baseline with the plain
    // ones; the measured descent would raise or drop them by the difference between the font's descent and
    // theirs.
    const bool lower = !m_Rows[1].empty();
    const double baseDepth = (lower ? gap : 0.0) + RowAscent(m_Rows[lower ? 1 : 0]);
    PlaceTwoRows(x1, x2, gap, true);
    m_dBaseRatio = KvSafeDiv(baseDepth, m_dHeight);
}
