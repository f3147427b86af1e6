/*
 * Builds and measures a pair of strings set at superscript size, one raised and one lowered.
 * Generate inserts both into a new build text, while MeasureRows works out their x offsets, the
 * lower row's top and the base from the metric's superscript and subscript values. Both use the
 * same size ratio, and they share a measure memo that Generate clears.
 */
#include "src/glyph/CKvSuperGlyph.h"

#include "host/idl/IKvTxtStyle.h"
#include "src/font/engine/CKvFontManager.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/KvCompCharText.h"
#include "src/idl/IKvDbText.h"

#include <algorithm>
#include <cmath>

namespace {

FontMetric CurrentEMetric() {
    const CKvFontManager* engine = KvGetFontManager();
    return engine != nullptr ? engine->GetCurEFontMetric() : FontMetric();
}

// The top of a measured string: its box's top, or the depth of its bottom when the top is at 0.
double TopOf(const KvTextMeasure& measure) {
    // A box from -3 to 0 gives 3; one from -1 to 3 also gives 3.
    return std::fabs(measure.dMaxY) < 0.001 ? std::fabs(measure.dMinY) : measure.dMaxY;
}

} // namespace

CKvGlyph* CKvSuperGlyph::Copy() {
    auto* copy = new CKvSuperGlyph();
    CopyTwoStringFieldsTo(*copy);
    return copy;
}

int CKvSuperGlyph::Generate(IKvTxtStyle*, GlyphAtt att, BYTE flags, double scale, int listSelector) {
    // Cleared before the early returns, so measures of former strings never outlive a call.
    m_MeasureMemo.Clear();
    if (m_sUpStr.IsEmpty() && m_sDownStr.IsEmpty())
        return 0;
    const FontMetric ME = CurrentEMetric();
    CComPtr<IKvDbText> text = KvNewBuildText(0.0, 0.0, flags, listSelector);
    if (!text)
        return 0;
    att.dHeight = KvSafeDiv(ME.m_lSuperscriptSizeY * m_dHeight, ME.m_dHeight);
    att.dObliqueAng = 0.0;
    // Only the first string gets this height, the second insertion passes null; a scale of 0 means
    // no division.
    const double firstHeight = scale != 0.0 ? att.dHeight / scale : att.dHeight;
    CKvGlyph* last = nullptr;
    if (!KvInsertCharRun(text, this, m_sUpStr, att, last, &firstHeight) ||
        !KvInsertCharRun(text, this, m_sDownStr, att, last, nullptr))
        return 0;
    return -1;
}

void CKvSuperGlyph::MeasureRows(double& xUp, double& xDown, double& lowerTop, double& base) {
    xUp = xDown = lowerTop = base = 0.0;
    if (m_sUpStr.IsEmpty() && m_sDownStr.IsEmpty())
        return;
    // An empty string borrows the other one for measuring, so both rows have a top.
    const CString& up = m_sUpStr.IsEmpty() ? m_sDownStr : m_sUpStr;
    const CString& down = m_sDownStr.IsEmpty() ? m_sUpStr : m_sDownStr;
    const KvCompMeasureScope scope(this, &m_MeasureMemo);
    const GlyphAtt& att = scope.m_Att;
    const FontMetric& ME = scope.m_Metric;
    const double H = att.dHeight;
    const double P = scope.m_dPaperScale;
    const double M = ME.m_dHeight;
    const double height = KvSafeDiv(P * ME.m_lSuperscriptSizeY * H, M);
    const KvTextMeasure upper = scope.Measure(up, height, 0.0);
    const KvTextMeasure lower = scope.Measure(down, height, 0.0);
    const double s = P * H * att.dEHeightRatio;
    xUp = KvSafeDiv(s * ME.m_lSuperscriptOffsetX, M);
    xDown = KvSafeDiv(s * ME.m_lSubscriptOffsetX, M);
    // With an upper top of 3 and a scaled superscript offset of 2, base is 5; a scaled subscript
    // offset of 1 and a lower top of 3 then give lowerTop 5 + 1 - 3 = 3.
    base = TopOf(upper) + KvSafeDiv(s * ME.m_lSuperscriptOffsetY, M);
    lowerTop = base + KvSafeDiv(s * ME.m_lSubscriptOffsetY, M) - TopOf(lower);
    // Also updates the glyph itself; when both strings are empty the former ratio stays.
    m_dHeightRatio = KvSafeDiv(ME.m_lSuperscriptSizeY, M);
}
