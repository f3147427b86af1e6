// The part texts of the single-line and the AutoCAD explode: a new text made from a run of glyphs and
// placed where the run stood, the anchor offset of a frameless text, and the two-pass making of a run's text.
#include "src/entity/CKvDbText.h"

#include "platform/com/LibraryLock.h"
#include "src/entity/KvExplodeSupport.h"
#include "src/entity/KvHostObjects.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"

#include <algorithm>

// Carries glyph runs of this text over into separate texts that stay where the glyphs were drawn.
// MeasureAndFillRunText fills one text just to learn its frame size, then fills a second with that
// size and appends it to the collection. Both passes go through FillTextFromGlyphRun, which takes
// the shift caused by this text's alignment from GetFramelessAnchorOffset. That shift is read from
// m_Border, so the row corners must be built beforehand, or it stays zero.
void CKvDbText::GetFramelessAnchorOffset(double* o_pdX, double* o_pdY) {
    double dx = 0.0, dy = 0.0;
    const KvParagraphs paragraphs = KvParagraphsOf(m_pRoot);
    if (m_dAreaHeight == 0.0 && m_dAreaWidth == 0.0 && m_Border.size() >= 2 && !paragraphs.empty()) {
        const double W = m_Border[0].GetDistToPt(m_Border[1]);
        // Each row's corners run top left, top right, bottom right, bottom left, so back() is the
        // foot of the last row, while W spans the first row alone.
        const double H = m_Border[0].GetDistToPt(m_Border.back());
        const CKvGlyphCompParagraph* first = paragraphs.front();
        const double S = first->GetMaxWideRowLeftSpace();
        const bool hasGlyph = first->GetChildCount() != 0;
        switch (m_iTextAlign) {
        case 1:
            // With W = 10 and S = 2 the shift is -3, the same e - w / 2 that PlaceRoot uses for
            // horizontal text; the two must agree.
            dx = -(W / 2.0 - S);
            break;
        case 2:
            dx = -W;
            break;
        case 3:
            dy = H / 2.0;
            break;
        case 4:
            dx = -(W / 2.0 - S);
            dy = H / 2.0;
            break;
        case 5:
            dx = -W;
            dy = H / 2.0;
            break;
        case 6:
            dy = H;
            break;
        case 7:
            dx = -(W / 2.0 - S);
            dy = H;
            break;
        case 8:
            dx = -W;
            dy = H;
            break;
        case 9:
        case 10:
        case 11:
            // An empty first paragraph has no base line to read, so both offsets stay zero, as in
            // PlaceRoot.
            if (hasGlyph) {
                dx = m_iTextAlign == 9 ? 0.0 : m_iTextAlign == 10 ? -W / 2.0 : -W;
                dy = first->GetBaseYStart();
            }
            break;
        default:
            break;
        }
    }
    if (o_pdX != nullptr)
        *o_pdX = dx;
    if (o_pdY != nullptr)
        *o_pdY = dy;
}

void CKvDbText::FillTextFromGlyphRun(IKvDbText* i_ipText, double i_dHeight, double i_dAreaHeight,
                                     double i_dAreaWidth, IKvTxtStyle* i_ipStyle,
                                     std::vector<CKvGlyph*> i_Run) {
    const CKvLibraryLock lock;
    if (i_ipText == nullptr || i_Run.empty())
        return;
    INT fitMode = 0;
    GetFitMode(&fitMode);
    i_ipText->SetScaleChange(m_dScaleChange);
    i_ipText->SetTextHeight(i_dHeight);
    i_ipText->SetAreaHeight(i_dAreaHeight);
    i_ipText->SetAreaWidth(i_dAreaWidth);
    i_ipText->SetRotation(m_dRotation);
    i_ipText->SetTxtStyle(i_ipStyle);
    i_ipText->SetFitMode(fitMode);
    double dx = 0.0, dy = 0.0;
    if (m_dAreaWidth == 0.0 && m_dAreaHeight == 0.0)
        GetFramelessAnchorOffset(&dx, &dy);
    // The new text is anchored top left whatever this text's alignment is, because dx and dy
    // already hold that alignment's shift.
    i_ipText->SetTextAlign(0);
    CKvGlyphCompParagraph* target = KvEnsureParagraph(i_ipText);
    double x = 0.0, y = 0.0;
    i_Run.front()->GetRootPos(x, y);
    for (CKvGlyph* glyph : i_Run) {
        double gx = 0.0, gy = 0.0;
        glyph->GetRootPos(gx, gy);
        // Y grows upwards, so the largest value is the top of the tallest glyph; x stays that of
        // the run's first glyph.
        y = std::max(y, gy);
    }
    const XYZ insert = KvPointOf(m_ipInsertPt);
    const KvTurnAbout turn(insert, m_dRotation);
    // The sum is still unrotated: with the insertion point (100, 50), a shift of (5, 0) and a
    // quarter turn, (105, 50) becomes (100, 55).
    const XYZ at = turn.Turned(XYZ(x + dx + insert.x, y + dy + insert.y, 0.0));
    KvInsertCopies(target, i_Run);
    m_byUnited = 0;
    // Uniting derives the corners and the box from the insertion point, so it must be set first.
    i_ipText->SetInsertPt(KvNewPoint(at));
    KvStoreAndUnite(i_ipText);
}

void CKvDbText::MeasureAndFillRunText(const std::vector<CKvGlyph*>& i_Run, double i_dHeight,
                                      double i_dAreaHeight, double i_dAreaWidth, IKvTxtStyle* i_ipStyle,
                                      IKvAttribData* i_ipAttData, IKvDbEntColl* i_ipColl) {
    const CKvLibraryLock lock;
    if (i_Run.empty())
        return;
    double height = i_dAreaHeight, width = i_dAreaWidth;
    {
        CComPtr<IKvDbText> measure;
        if (FAILED(KvCreateDbObject(DoDbText, &measure)) || measure == nullptr)
            return;
        FillTextFromGlyphRun(measure, i_dHeight, i_dAreaHeight, i_dAreaWidth, i_ipStyle, i_Run);
        measure->GetAreaHeight(&height);
        measure->GetAreaWidth(&width);
        // The getters report the frame times the paper scale, which the kept text applies again.
        if (m_dScaleChange != 0.0) {
            height /= m_dScaleChange;
            width /= m_dScaleChange;
        }
    }
    CComPtr<IKvDbText> kept;
    if (FAILED(KvCreateDbObject(DoDbText, &kept)) || kept == nullptr)
        return;
    FillTextFromGlyphRun(kept, i_dHeight, height, width, i_ipStyle, i_Run);
    if (i_ipAttData != nullptr)
        CComQIPtr<IKvDbEntity>(kept)->SetAttData(i_ipAttData);
    KvAppendTo(i_ipColl, kept);
}
