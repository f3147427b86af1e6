// The text under a transform of the drawing (Trans): a move or a turn changes only the placement, the row
// outlines and the box; a scale or a mirror rebuilds the tree from the contents. A mirroring transform keeps
// the text readable: by default the text moves to the mirrored place and keeps a readable direction (a
// framed text changes its alignment instead), or, when so configured, it only reverses its direction.
// Also the flip of the glyph positions (TurnChapter) and the size of the last row (GetBorderSize).
//
// Decisions:
// - A frameless text is moved before the mirror so that, with its alignment kept, its block of rows lands on
//   the mirror image of the block: along the rows by the sum of the block's two extents to the left and to
//   the right of the insertion point, or across them by the sum of its extents above and below it. For one
//   row at alignments 0 to 8 this is the row's width or height (or none at the centre codes); for the
//   base-line codes it is the part above the base line less the part below, and for several rows the whole
//   block's.
// - The axis counts as running along the rows when it lies within 45 degrees of them, for every rotation of
//   the text.
// - A text that is drawn mirrored (framed or not), and every text under the direction-only reversal, moves
//   to the mirrored insertion point with its direction reversed; its tree is rebuilt at once, so that its
//   box and outlines follow it rather than waiting for a draw that the old box may keep off the screen.
#include "src/entity/CKvDbText.h"

#include "host/idl/IMatrix.h"
#include "host/math/CMatrix.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/LibraryLock.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvFractionGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/CKvRoughGlyph.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kNoFrame = 0.001;
constexpr double kNoScale = 0.001;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// Whether the mirror axis runs along the text's rows (within 45 degrees of them).
bool AxisAlongRows(double i_dRotation, double i_dAxisAngle) {
    const double B = i_dRotation * 180.0 / kPi;
    const double C = (B + 90.0) / 2.0;
    const double D = C < 180.0 ? C + 180.0 : C - 180.0;
    const double E = (B + 270.0) / 2.0;
    const double F = E < 180.0 ? E + 180.0 : E - 180.0;
    const double A = std::min({C, D, E, F});
    double q = std::fmod(i_dAxisAngle - (A - 45.0) * kPi / 180.0, kTwoPi);
    if (q < 0.0)
        q += kTwoPi;
    return (q >= 0.0 && q < 0.7853981633974483) || (q >= 5.497787143782138 && q <= kTwoPi) ||
           (q >= 2.356194490192345 && q < 3.9269908169872414);
}

// The new alignment of a framed text whose frame is mirrored along (top and bottom exchange) or across its
// rows (left and right exchange). The base-line codes anchor the frame's top as the top codes do.
INT FlippedAlign(INT i_iAlign, bool i_bAlong) {
    if (i_iAlign < 0 || i_iAlign > 11)
        return i_iAlign;
    const int column = i_iAlign % 3;
    const int row = i_iAlign / 3;
    if (i_bAlong)
        return row == 1 ? i_iAlign : (row == 2 ? column : 6 + column);
    return row * 3 + (2 - column);
}

double DirectionAngle(const CVector& i_Dir) {
    return std::atan2(i_Dir.y, i_Dir.x);
}

} // namespace

HRESULT CKvDbText::GetBorderSize(double* o_pdWidth, double* o_pdHeight) {
    const CKvLibraryLock lock;
    double width = 0.0, height = 0.0;
    if (m_Border.size() >= 4) {
        const std::size_t last = (m_Border.size() / 4 - 1) * 4;
        width = m_Border[last].GetDistToPt(m_Border[last + 1]);
        height = m_Border[last + 1].GetDistToPt(m_Border[last + 2]);
    }
    if (o_pdWidth != nullptr)
        *o_pdWidth = width;
    if (o_pdHeight != nullptr)
        *o_pdHeight = height;
    return S_OK;
}

void CKvDbText::RegenerateMerged() {
    CComBSTR contents(m_sContents.GetLength(), m_sContents.GetString());
    if (contents.Length() == 0) {
        ClearGlyphTree();
        ResetCompositors();
        return;
    }
    GenFromNorvFormatStr(contents, 1);
}

namespace {

// Multiplies the height and the stored frame by the transform's scale.
void ScaleText(IKvDbText* i_ipText, double i_dHeight, double i_dAreaWidth, double i_dAreaHeight,
               double i_dK) {
    if (!(std::fabs(i_dK - 1.0) > kNoScale))
        return;
    i_ipText->SetTextHeight(i_dHeight * i_dK);
    i_ipText->SetAreaWidth(i_dAreaWidth * i_dK);
    i_ipText->SetAreaHeight(i_dAreaHeight * i_dK);
}

} // namespace

HRESULT CKvDbText::Trans(IMatrix* i_ipMat) {
    const CKvLibraryLock lock;
    if (i_ipMat == nullptr || m_ipInsertPt == nullptr)
        return E_INVALIDARG;
    CMatrix mat;
    i_ipMat->GetCMatrix(&mat);
    const CVector ex = mat.TransVec(CVector(1.0, 0.0, 0.0));
    const CVector ey = mat.TransVec(CVector(0.0, 1.0, 0.0));
    if (ex.x * ey.y - ex.y * ey.x < 0.0) {
        const bool framed = !(std::fabs(m_dAreaHeight) < kNoFrame && std::fabs(m_dAreaWidth) < kNoFrame);
        if (m_iCfgMirrState == 0)
            return MirrorReadable(i_ipMat, framed);
        if (m_iCfgMirrState == 1)
            return ReverseDirection(i_ipMat);
        return S_FALSE;
    }
    m_ipInsertPt->Trans(i_ipMat);
    double turn = 0.0;
    i_ipMat->GetRotZAng(&turn);
    SetRotation(m_dRotation + turn);
    double k = 1.0;
    i_ipMat->GetScale(&k);
    if (std::fabs(k - 1.0) > kNoScale) {
        ScaleText(this, m_dTextHeight, m_dAreaWidth, m_dAreaHeight, k);
        RegenerateMerged();
        return S_OK;
    }
    for (XYZ& p : m_Border)
        p.Trans(mat);
    BoxFromBorder();
    return S_OK;
}

HRESULT CKvDbText::MirrorReadable(IMatrix* i_ipMat, bool i_bFramed) {
    CMatrix mat;
    i_ipMat->GetCMatrix(&mat);
    INT mirror = -1;
    GetMirrState(&mirror);
    if (mirror != 0 && mirror != 1)
        return S_OK;
    // A text drawn mirrored reads again once mirrored: it only moves and turns its direction round.
    if (mirror == 1)
        return ReverseDirection(i_ipMat);
    if (m_Border.empty() && !m_sContents.IsEmpty())
        Generate();

    const CVector dir(std::cos(m_dRotation), std::sin(m_dRotation), 0.0);
    const bool along = AxisAlongRows(m_dRotation, m_dMirrorAxisAng);
    XYZ insert;
    m_ipInsertPt->GetXYZ(&insert.x, &insert.y, &insert.z);
    CVector newDir = mat.TransVec(dir);
    if (!along)
        newDir = CVector(-newDir.x, -newDir.y, -newDir.z);
    INT align = m_iTextAlign;
    if (i_bFramed) {
        align = FlippedAlign(m_iTextAlign, along);
    } else {
        // The block's extents on both sides of the insertion point, along the rows and across them.
        const CVector normal(-dir.y, dir.x, 0.0);
        double lo = 0.0, hi = 0.0;
        bool first = true;
        for (const XYZ& p : m_Border) {
            const CVector d = p - insert;
            const double t = along ? d.x * normal.x + d.y * normal.y : d.x * dir.x + d.y * dir.y;
            lo = first ? t : std::min(lo, t);
            hi = first ? t : std::max(hi, t);
            first = false;
        }
        const CVector& towards = along ? normal : dir;
        const double shift = lo + hi;
        insert = XYZ(insert.x + shift * towards.x, insert.y + shift * towards.y, insert.z);
    }
    insert.Trans(mat);
    m_ipInsertPt->PutXYZ(insert.x, insert.y, insert.z);
    SetRotation(DirectionAngle(newDir));
    m_iTextAlign = align;
    double k = 1.0;
    i_ipMat->GetScale(&k);
    ScaleText(this, m_dTextHeight, m_dAreaWidth, m_dAreaHeight, k);
    RegenerateMerged();
    return S_OK;
}

HRESULT CKvDbText::ReverseDirection(IMatrix* i_ipMat) {
    CMatrix mat;
    i_ipMat->GetCMatrix(&mat);
    CVector dir = mat.TransVec(CVector(std::cos(m_dRotation), std::sin(m_dRotation), 0.0));
    m_ipInsertPt->Trans(i_ipMat);
    SetRotation(DirectionAngle(CVector(-dir.x, -dir.y, -dir.z)));
    double k = 1.0;
    i_ipMat->GetScale(&k);
    ScaleText(this, m_dTextHeight, m_dAreaWidth, m_dAreaHeight, k);
    RegenerateMerged();
    return S_OK;
}

HRESULT CKvDbText::TurnChapter() {
    const CKvLibraryLock lock;
    if (m_pRoot == nullptr)
        return S_OK;
    for (CKvGlyph* child : m_pRoot->GetChildList()) {
        CKvGlyphCompParagraph* paragraph = CKvGlyphTools::GetParagraph(child);
        if (paragraph == nullptr)
            continue;
        for (CKvGlyph* glyph : paragraph->GetChildList()) {
            if (auto* ch = KvGlyphCast<CKvCharGlyph>(glyph)) {
                ch->Turn();
                continue;
            }
            switch (CKvGlyphTools::CompCharType(glyph)) {
            case COMPCHAR_FRACTION:
            case COMPCHAR_SUPER:
            case COMPCHAR_DEVIATION:
                if (auto* composite = KvGlyphCast<CKvFractionGlyph>(glyph))
                    composite->Turn();
                break;
            case COMPCHAR_ROUGH:
                if (auto* rough = KvGlyphCast<CKvRoughGlyph>(glyph))
                    rough->Turn();
                break;
            default:
                break;
            }
        }
    }
    return S_OK;
}
