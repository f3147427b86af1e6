/*
 * Builds a dimension size with its tolerance as a row of child glyphs and lays that row out.
 * Generate trims the deviation texts, picks the pieces by the input and output modes and passes
 * them to a TolBuilder, which has the owning text make the glyphs and chains them in reading
 * order. Compose runs on the finished children: it sets them on one baseline and derives the
 * glyph's width, height and base ratio from them.
 */
#include "src/glyph/CKvTolGlyph.h"

#include "platform/com/CComBSTR.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/KvCompCharText.h"
#include "src/idl/IKvDbText.h"

#include <algorithm>
#include <numbers>

namespace {

// The deviation and fraction children are set at this share of the tolerance's height.
constexpr double kChildRatio = 1.0 / std::numbers::sqrt2;
constexpr int kFitType = 3;
constexpr int kDeviationType = 2;

CComBSTR Bstr(const CString& s) {
    return CComBSTR(s.GetLength(), s.GetString());
}

// The children of one tolerance in the making, each inserted after the one before.
struct TolBuilder {
    CKvTolGlyph* glyph;
    IKvDbText* owner;
    GlyphAtt att;
    double runHeight;
    CKvGlyph* last = nullptr;

    // A null child is skipped and last stays put, so the next piece follows the one before the
    // gap.
    void Insert(CKvGlyph* child) {
        if (child == nullptr)
            return;
        glyph->Insert(last, child);
        last = child;
    }
    // The characters of the string, the first carrying the run height.
    void Run(const CString& str) { KvInsertCharRun(owner, glyph, str, att, last, &runHeight); }
    void PlusMinus(const CString& value) {
        int valid = 0;
        int token = 0;
        const WCHAR code = CKvGlyphTools::GetSpecialCode(u"%p", att.sEFontName, &valid, &token);
        Insert(KvMakeCharGlyph(owner, code, att, CKvGlyphTools::IsTrueFile(att.sEFontName)));
        Run(value);
    }
    void Composite(bool fraction, const CString& up, const CString& down, int type) {
        // The start value stands for no glyph: if a creator leaves it untouched, Insert skips the
        // child.
        LONG_PTR created = 0;
        // The creators take the attributes as an integer address. The record lives in the builder
        // on Generate's stack, so the address is valid only until Generate returns.
        const LONG_PTR address = reinterpret_cast<LONG_PTR>(&att);
        if (fraction)
            owner->CreatFractionGlyph(Bstr(up), Bstr(down), type, address, kChildRatio, &created);
        else
            owner->CreatDeviGlyph(Bstr(up), Bstr(down), type, address, kChildRatio, &created);
        Insert(reinterpret_cast<CKvGlyph*>(created));
    }
    // Two deviations that read as zero add nothing; a single zero still goes on to the pair test.
    // A pair that passes it shrinks to the sign and the upper value, the others are stacked.
    void Deviations(const CString& up, const CString& down) {
        if (KvReadDecimal(up) == 0.0 && KvReadDecimal(down) == 0.0)
            return;
        if (KvIsPlusMinusPair(up, down))
            PlusMinus(up);
        else
            Composite(false, up, down, kDeviationType);
    }
};

} // namespace

CString CKvTolGlyph::NormalizeDeviation(CString text) {
    // Without a point the zeros count: "100" would be cut to "1". The point also keeps the text
    // from being empty after the trim, so the index of the last character below is valid.
    if (text.IsEmpty() || text.Find(u'.') < 0)
        return text;
    text.TrimRight(u'0');
    if (text[text.GetLength() - 1] == u'.')
        text = text.Left(text.GetLength() - 1);
    return text;
}

// Cannot hold for output 4. That matters because the opening parenthesis is joined to the nominal
// size, which output 4 leaves out, while the closing one is set on its own.
bool CKvTolGlyph::IsParenthesised() const {
    return (m_iTolInput == 0 && (m_iTolOutput == 2 || m_iTolOutput == 3)) ||
           (m_iTolOutput == 1 && (m_iTolInput == 1 || m_iTolInput == 3));
}

// A field added to the class has to be added here and, if the writers need it, in GetTolInfo.
CKvGlyph* CKvTolGlyph::Copy() {
    auto* copy = new CKvTolGlyph();
    CopyCompFieldsTo(*copy);
    copy->m_dBaseVal = m_dBaseVal;
    copy->m_sBaseVal = m_sBaseVal;
    copy->m_sPrefix = m_sPrefix;
    copy->m_sPostfix = m_sPostfix;
    copy->m_iUserText = m_iUserText;
    copy->m_sTolSign = m_sTolSign;
    copy->m_sUpTol = m_sUpTol;
    copy->m_sDownTol = m_sDownTol;
    copy->m_iTolInput = m_iTolInput;
    copy->m_iTolOutput = m_iTolOutput;
    copy->m_iFitBase = m_iFitBase;
    copy->m_iFitMode = m_iFitMode;
    copy->m_sHoleSign = m_sHoleSign;
    copy->m_sShaftSign = m_sShaftSign;
    return copy;
}

// The deviations are normalised in the fields themselves, even when there is no owner to build
// children. Input 1 with output 1, size "20" and unequal deviations gives the run "20(", the stack
// and the run ")".
int CKvTolGlyph::Generate(IKvTxtStyle*, GlyphAtt att, BYTE flags, double scale, IKvDbText* owner) {
    m_sUpTol = NormalizeDeviation(m_sUpTol);
    m_sDownTol = NormalizeDeviation(m_sDownTol);
    if (owner == nullptr)
        return -1;
    owner->SetMirrState((flags & 0x02) != 0 ? 1 : 0);
    att.dHeight = m_dHeight;
    att.dObliqueAng = 0.0;
    // The run height takes the scale out again: height 7 at scale 2 gives 3.5. A scale of 0 cannot
    // be divided by and leaves the height as it is.
    TolBuilder build{this, owner, att, scale != 0.0 ? m_dHeight / scale : m_dHeight};
    const bool parenthesised = IsParenthesised();
    if (!m_sPrefix.IsEmpty())
        build.Run(m_sPrefix);
    if (m_iTolOutput != 4)
        build.Run(parenthesised ? m_sBaseVal + u"(" : m_sBaseVal);
    switch (m_iTolInput) {
    case 0:
        if (m_iTolOutput == 0 || m_iTolOutput == 3)
            build.Run(m_sTolSign);
        else
            build.Deviations(m_sUpTol, m_sDownTol);
        break;
    case 1:
        build.Deviations(m_sUpTol, m_sDownTol);
        break;
    case 2:
        build.Composite(true, m_sHoleSign, m_sShaftSign, kFitType);
        break;
    case 3:
        build.PlusMinus(m_sUpTol);
        break;
    // An unknown input mode adds no tolerance part; prefix, nominal size and postfix still stand.
    default:
        break;
    }
    // The parenthesis and the postfix form one run, so the run height is given once for both.
    const CString closing = (parenthesised ? CString(u")") : CString()) + m_sPostfix;
    if (!closing.IsEmpty())
        build.Run(closing);
    return -1;
}

void CKvTolGlyph::Compose(int mode, double xScale, double yScale) {
    ClearRows();
    m_Rows.emplace_back();
    m_RowHeights.push_back(0.0);
    if (!m_Children.empty() && m_Children.front() != nullptr)
        m_Children.front()->DeletAttribute(GAID_RATIO);
    for (CKvGlyph* child : m_Children) {
        if (child == nullptr)
            continue;
        m_RowHeights[0] = std::max(m_RowHeights[0], child->GetHeight());
        // The nested stacks have to be composed before the loops below read their size and base
        // ratio.
        const int kind = CKvGlyphTools::CompCharType(child);
        if (kind == COMPCHAR_DEVIATION || kind == COMPCHAR_FRACTION)
            static_cast<CKvCompChar*>(child)->Compose(mode, xScale, yScale);
        m_Rows[0].push_back(child);
    }
    double H = 0.0;
    double B = 0.0;
    // H is the greatest child height and B the deepest baseline below a child's top. At scale 1, a
    // character of height 5 and base ratio 1 beside a stack of height 8 and ratio 0.75 gives H 8
    // and B 6.
    for (const CKvGlyph* child : m_Rows[0]) {
        H = std::max(H, yScale * child->GetHeight());
        B = std::max(B, yScale * child->GetHeight() * child->GetBaseRatio());
    }
    double x = 0.0;
    for (CKvGlyph* child : m_Rows[0]) {
        // Each child drops by what its own baseline lacks to B: in that example the character goes
        // to -1 and the stack stays at 0.
        child->SetRelativePos(x, -(B - yScale * child->GetHeight() * child->GetBaseRatio()));
        x += xScale * yScale * child->GetWidth();
    }
    // Child positions keep the factors, the glyph's own size does not: at xScale 0.5 and yScale 1
    // a child 4 wide advances x by 2, and the division restores 4.
    m_dHeight = KvSafeDiv(H, yScale);
    m_dWidth = x > 0.0 ? KvSafeDiv(KvSafeDiv(x, xScale), yScale) : 0.0;
    // The glyph stands on the baseline of its nominal size, whatever follows it (a fit's shaft sign below
    // the baseline included), so that its characters share the row's baseline with the plain ones.
    m_dBaseRatio = H > 0.0 ? KvSafeDiv(B, H) : 1.0;
    SetRelativePos(0.0, 0.0);
    ClearRows();
}

// After Generate the deviations come out in their normalised form, not as they were first set.
TolGlyphInfo CKvTolGlyph::GetTolInfo() const {
    TolGlyphInfo info;
    info.dBaseVal = m_dBaseVal;
    info.sBaseVal = m_sBaseVal;
    info.sPrefix = m_sPrefix;
    info.sPostfix = m_sPostfix;
    info.bUserText = m_iUserText;
    info.sTolSign = m_sTolSign;
    info.sUpTol = m_sUpTol;
    info.sDownTol = m_sDownTol;
    info.lTolInput = m_iTolInput;
    info.lTolOutPut = m_iTolOutput;
    info.iFitBase = m_iFitBase;
    info.iFitMode = m_iFitMode;
    info.sHoleSign = m_sHoleSign;
    info.sShaftSign = m_sShaftSign;
    info.dHighRatio = GetHeightRatio();
    return info;
}
