// The explode of a merged text of one row: with composite glyphs, one text per run of ordinary glyphs and one
// per upper and lower part of a composite (with a line for a fraction's bar); without, one open polyline per
// stroke of every character. The AutoCAD explode walks a paragraph the same way, keeping super/subscripts in
// the runs.
#include "src/entity/CKvDbText.h"

#include "host/ge/KvGePolyLn.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/ILine.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IVector.h"
#include "host/idl/IXYZArray.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/LibraryLock.h"
#include "src/entity/KvDrawnLayout.h"
#include "src/entity/KvExplodeSupport.h"
#include "src/entity/KvHostObjects.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvFractionGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/CKvRoughGlyph.h"
#include "src/glyph/CKvShapeCharGlyph.h"
#include "src/layout/CKvCompositorChapter.h"
#include "src/layout/CKvCompositorParagraph.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kMinLength = 0.001;
constexpr double kMeasureFrame = 20.0;

double AttHeight(CKvGlyph* i_pGlyph) {
    CComVariant value;
    i_pGlyph->GetAttribute(GAID_HEIGHT, &value);
    return value.vt == VT_R8 ? value.dblVal : 0.0;
}

// The part height of a run: its first glyph's height, times the height ratio of a composite.
double HeightOf(CKvGlyph* i_pGlyph) {
    const double h = AttHeight(i_pGlyph);
    if (const auto* comp = KvGlyphCast<CKvCompChar>(i_pGlyph);
        comp != nullptr && CKvGlyphTools::IsCompChar(i_pGlyph))
        return h * comp->GetHeightRatio();
    return h;
}

// A polyline of the points (x, y, z per point), moved by the matrix, carrying the attribute data.
void AddPolyline(const double* i_pPts, LONG i_lCount, IMatrix* i_ipMat, IKvAttribData* i_ipAtt,
                 IKvDbEntColl* i_ipColl) {
    if (i_pPts == nullptr || i_lCount <= 0)
        return;
    CComPtr<IXYZArray> pts;
    CComPtr<IGePolyline> poly;
    if (FAILED(KvCreateMathObject(MoXYZArray, &pts)) || FAILED(KvCreateDbObject(DoDbPolyline, &poly)))
        return;
    pts->SetXYZArraySize(i_lCount);
    pts->NewXYZArray();
    for (LONG i = 0; i < i_lCount; ++i)
        pts->SetXYZ(i, i_pPts[3 * i], i_pPts[3 * i + 1], i_pPts[3 * i + 2]);
    poly->SetPts(pts, i_lCount, VARIANT_FALSE);
    CComQIPtr<IKvDbEntity> entity(poly);
    if (entity == nullptr)
        return;
    entity->Trans(i_ipMat);
    if (i_ipAtt != nullptr)
        entity->SetAttData(i_ipAtt);
    i_ipColl->AddTail(entity, nullptr);
}

// Appends the pieces of the entity a glyph embeds, exploded (by-block attributes turned by-layer) and moved
// from the glyph's frame to where the text draws the glyph: at the glyph's place from the insertion point,
// turned with the text about it.
void ExplodeEmbeddedAt(const CKvGlyph& i_Glyph, IKvDbEntity* i_ipEntity, const XYZ& i_Insert,
                       double i_dRotation, IKvDbEntColl* i_ipColl) {
    CComPtr<IKvDbEntColl> parts;
    if (i_ipEntity == nullptr || FAILED(i_ipEntity->Explode(&parts)) || parts == nullptr)
        return;
    double x = -1.0, y = -1.0;
    i_Glyph.GetRootCache(x, y);
    if (x == -1.0)
        i_Glyph.GetRootPos(x, y);
    CComPtr<IMatrix> place, turn, whole;
    if (FAILED(KvCreateMathObject(MoMatrix, &place)) || FAILED(KvCreateMathObject(MoMatrix, &turn)) ||
        place == nullptr || turn == nullptr)
        return;
    // As the text draws: the glyph's place from the insertion point, then the turn about that point (RotRndZ
    // keeps the point fixed and drops the move, so the move belongs to the first factor).
    place->Move(KvNewPoint(XYZ(i_Insert.x + x, i_Insert.y + y, 0.0)));
    turn->Move(KvNewPoint(i_Insert));
    turn->RotRndZ(i_dRotation);
    if (FAILED(turn->Multi(place, &whole)) || whole == nullptr)
        return;
    LONG_PTR pos = 0;
    parts->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvDbEntity> piece;
        if (FAILED(parts->GetNext(&pos, &piece)) || piece == nullptr)
            continue;
        piece->Trans(whole);
        KvAppendTo(i_ipColl, piece);
    }
}

} // namespace

HRESULT CKvDbText::ExplodeSingleLine(IKvDbEntColl** o_ppColl) {
    const CKvLibraryLock lock;
    if (o_ppColl == nullptr)
        return E_POINTER;
    *o_ppColl = nullptr;
    if (m_pRoot == nullptr)
        return S_FALSE;
    const ExplodeSnapshot snap = TakeExplodeSnapshot();
    const KvDrawnLayout drawn = KvDrawnLayoutOf(m_pRoot);
    // Where the merged text's block of rows stands: its top-left corner from the insertion point (the
    // frameless alignments move it) and its height.
    XYZ blockCorner = KvPointOf(m_ipInsertPt);
    double dx = 0.0, dy = 0.0;
    m_pRoot->GetRelativePos(dx, dy);
    blockCorner.x += dx;
    blockCorner.y += dy;
    const double blockHeight =
        m_Border.size() >= 4 ? m_Border[0].GetDistToPt(m_Border.back()) : m_dTextHeight;
    ClearGlyphTree();
    if (m_pParaCompositor == nullptr || m_pChapterCompositor == nullptr)
        ResetCompositors();
    m_pRoot->UpdateStyle();
    const bool noHeight = m_dAreaHeight == 0.0, noWidth = m_dAreaWidth == 0.0;
    if (noHeight != noWidth || m_dAreaHeight < 0.0 || m_dAreaWidth < 0.0 || m_sContents.IsEmpty() ||
        m_dTextHeight < 0.0 || std::fabs(m_dTextHeight) < kMinLength) {
        RestoreAfterExplode(snap);
        return S_FALSE;
    }
    ClearGlyphTree();
    m_pRoot->Init();
    ResetCompositors();
    CComBSTR contents(m_sContents.GetLength(), m_sContents.GetString());
    GenFromNorvFormatStr(contents, 0);
    delete m_pCurAttribute;
    m_pCurAttribute = nullptr;

    CComPtr<IKvDbEntColl> coll;
    HRESULT hr = KvCreateDbObject(DoEntColl, &coll);
    if (FAILED(hr)) {
        RestoreAfterExplode(snap);
        return hr;
    }
    double actWidth = 0.0;
    GetActWidth(&actWidth);
    const KvParagraphs paragraphs = KvParagraphsOf(m_pRoot);
    const bool composite =
        paragraphs.size() == 1 &&
        std::any_of(paragraphs.front()->GetChildList().begin(), paragraphs.front()->GetChildList().end(),
                    [](CKvGlyph* g) { return CKvGlyphTools::IsCompChar(g); });
    if (noHeight && noWidth) {
        // The strokes of a frameless text are laid out in a frame of its block from the block's top-left
        // corner, so that they come out where its rows are drawn whatever its alignment.
        if (!composite)
            m_iTextAlign = 0;
        SetAreaHeight(composite ? m_dTextHeight : blockHeight);
        SetAreaWidth(actWidth);
        m_pRoot->Update();
    } else {
        blockCorner = KvPointOf(m_ipInsertPt);
    }
    hr = S_OK;
    if (paragraphs.size() == 1) {
        if (composite)
            ExplodeCompositeRow(paragraphs.front(), coll, false, &drawn);
        else
            hr = ExplodeStrokes(coll, blockCorner);
    }
    RestoreAfterExplode(snap);
    if (hr != S_OK)
        return hr;
    *o_ppColl = coll.Detach();
    return S_OK;
}

void CKvDbText::ExplodeCompositeRow(CKvGlyphCompParagraph* i_pParagraph, IKvDbEntColl* i_ipColl,
                                    bool i_bAutoCad, const KvDrawnLayout* i_pDrawn) {
    CComPtr<IKvTxtStyle> style;
    GetTxtStyle(&style);
    CComPtr<IKvAttribData> att;
    GetAttData(&att);
    const XYZ insert = KvPointOf(m_ipInsertPt);
    const KvTurnAbout turn(insert, m_dRotation);
    // A point of the text's own drawing coordinates where the text draws it.
    const auto world = [&](double i_dX, double i_dY) {
        return turn.Turned(XYZ(insert.x + i_dX, insert.y + i_dY, 0.0));
    };
    const bool drawnKnown = i_pDrawn != nullptr && !i_pDrawn->chars.empty();
    // The part texts are laid out anew, each from its own first glyph: the text appended last (when one was
    // appended after i_Before) is moved so that its first character lands where the source drew character
    // i_Char.
    const auto placeLast = [&](LONG_PTR i_Before, std::size_t i_Char) {
        LONG_PTR tail = 0;
        i_ipColl->GetTailPosition(&tail);
        if (!drawnKnown || i_Char >= i_pDrawn->chars.size() || tail == 0 || tail == i_Before)
            return;
        CComPtr<IKvDbEntity> last;
        i_ipColl->GetAt(tail, &last);
        CComQIPtr<IKvDbText> piece(last);
        if (piece == nullptr)
            return;
        const KvDrawnLayout own = KvDrawnLayoutOf(static_cast<CKvDbText*>(piece.p)->Root());
        if (own.chars.empty())
            return;
        // The piece draws its first character at its insertion point plus (turned) where its own layout put
        // it; the source drew it at the source's insertion point plus (turned) its drawn point.
        const XYZ& want = i_pDrawn->chars[i_Char];
        const XYZ& have = own.chars.front();
        piece->SetInsertPt(KvNewPoint(world(want.x - have.x, want.y - have.y)));
    };
    std::size_t next = 0; // the characters the walk has passed, in the order the source drew them
    std::size_t fractions = 0;
    std::vector<CKvGlyph*> run;
    std::size_t runStart = 0;
    auto flush = [&](double i_dFrameWidthOf) {
        if (run.empty())
            return;
        const double h = HeightOf(run.front());
        const double width = i_dFrameWidthOf > 0.0 ? i_dFrameWidthOf : kMeasureFrame * h;
        LONG_PTR before = 0;
        i_ipColl->GetTailPosition(&before);
        MeasureAndFillRunText(run, h, kMeasureFrame * h, width, style, att, i_ipColl);
        placeLast(before, runStart);
        run.clear();
    };
    for (CKvGlyph* glyph : i_pParagraph->GetChildList()) {
        const int kind = CKvGlyphTools::CompCharType(glyph);
        const bool twoParts = kind == COMPCHAR_FRACTION || kind == COMPCHAR_DEVIATION ||
                              (kind == COMPCHAR_SUPER && !i_bAutoCad);
        const std::size_t first = next;
        next += KvDrawnCharCount(glyph);
        if (kind == COMPCHAR_ROUGH) {
            // The roughness symbol explodes into its own lines and texts, moved to where the glyph stands.
            flush(0.0);
            if (const auto* rough = KvGlyphCast<CKvRoughGlyph>(glyph))
                ExplodeEmbeddedAt(*rough, CComQIPtr<IKvDbEntity>(rough->GetDimRough()), insert, m_dRotation,
                                  i_ipColl);
            continue;
        }
        if (!twoParts) {
            if (run.empty())
                runStart = first;
            run.push_back(glyph);
            continue;
        }
        flush(0.0);
        auto* comp = static_cast<CKvFractionGlyph*>(glyph);
        const std::size_t upper = static_cast<std::size_t>(std::max(0, comp->GetUpStr().GetLength()));
        std::vector<CKvGlyph*> up, down;
        for (CKvGlyph* child : comp->GetChildList())
            (up.size() < upper ? up : down).push_back(child);
        std::size_t upChars = 0;
        for (CKvGlyph* child : up)
            upChars += KvDrawnCharCount(child);
        const double h = AttHeight(glyph) * comp->GetHeightRatio();
        LONG_PTR tailBefore = 0;
        i_ipColl->GetTailPosition(&tailBefore);
        MeasureAndFillRunText(up, h, kMeasureFrame * h, kMeasureFrame * h, style, att, i_ipColl);
        placeLast(tailBefore, first);
        CComPtr<IKvDbEntity> upperText;
        LONG_PTR tail = 0;
        i_ipColl->GetTailPosition(&tail);
        if (!up.empty() && tail != tailBefore)
            i_ipColl->GetAt(tail, &upperText);
        MeasureAndFillRunText(down, h, kMeasureFrame * h, kMeasureFrame * h, style, att, i_ipColl);
        placeLast(tail, first + upChars);
        if (kind != COMPCHAR_FRACTION)
            continue;
        const std::size_t bar = fractions++;
        CComPtr<IGeLineSeg> line;
        if (FAILED(KvCreateDbObject(DoDbLine, &line)) || line == nullptr)
            continue;
        if (drawnKnown && bar < i_pDrawn->bars.size()) {
            // The bar where the source drew it.
            const std::array<double, 4>& b = i_pDrawn->bars[bar];
            const XYZ s = world(b[0], b[1]), e = world(b[2], b[3]);
            line->SetCoords(s.x, s.y, 0.0, e.x, e.y, 0.0);
            KvAppendTo(i_ipColl, line);
            continue;
        }
        CComQIPtr<IKvDbText> anchor(upperText);
        if (anchor == nullptr)
            continue;
        CComPtr<IXYZ> at;
        anchor->GetInsertPt(&at);
        const XYZ o = KvPointOf(at);
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        comp->GetLinePos(x1, y1, x2, y2);
        if (!i_bAutoCad || !KvIsRotated(m_dRotation)) {
            line->SetCoords(x1 + o.x, y1 + o.y, 0.0, x2 + o.x, y2 + o.y, 0.0);
        } else {
            // Down from the upper text's insertion point at right angles to the text, then along it.
            double a1 = m_dRotation - std::numbers::pi / 2.0;
            if (a1 < 1e-5)
                a1 += 2.0 * std::numbers::pi;
            const double drop = static_cast<double>(static_cast<float>(std::fabs(y1)));
            const XYZ start(o.x + drop * std::cos(a1), o.y + drop * std::sin(a1), 0.0);
            CComPtr<IVector> dir;
            if (FAILED(KvCreateMathObject(MoVector, &dir)))
                continue;
            dir->PutXYZ(std::cos(m_dRotation), std::sin(m_dRotation), 0.0);
            const double length = static_cast<double>(static_cast<float>(std::fabs(x2 - x1)));
            line->SetByPtDirLen(KvNewPoint(start), dir, length);
        }
        KvAppendTo(i_ipColl, line);
    }
    if (i_bAutoCad)
        flush(m_dScaleChange != 0.0 ? kMeasureFrame * i_pParagraph->GetWidth() / m_dScaleChange : 0.0);
    else
        flush(0.0);
}

HRESULT CKvDbText::ExplodeStrokes(IKvDbEntColl* i_ipColl, const XYZ& i_Anchor) {
    m_pRoot->SetUseShapeList(1);
    Generate();
    if (m_pRoot->IsShapeListEmpty())
        return S_FALSE;
    CComPtr<IMatrix> mat;
    CComPtr<IVector> axis;
    CComPtr<ILine> line;
    HRESULT hr = KvCreateMathObject(MoMatrix, &mat);
    if (SUCCEEDED(hr))
        hr = KvCreateMathObject(MoVector, &axis);
    if (SUCCEEDED(hr))
        hr = KvCreateMathObject(MoLine, &line);
    if (FAILED(hr))
        return hr;
    CComPtr<IKvAttribData> att = KvCopyAttData(this);
    axis->PutXYZ(0.0, 0.0, 1.0);
    mat->Init();
    line->SetPt(m_ipInsertPt);
    line->SetDir(axis);
    mat->Move(KvNewPoint(XYZ(i_Anchor.x, i_Anchor.y, 0.0)));
    mat->Rotate(m_dRotation, line);
    for (CKvGlyph* glyph : m_pRoot->GetShapeList()) {
        if (CKvGlyphTools::IsTrueTypeChar(glyph)) {
            auto* ch = static_cast<CKvCharGlyph*>(glyph);
            const int total = ch->GetStrokePointCount();
            double* pts = nullptr;
            int* counts = nullptr;
            ch->GetStrokePoints(pts);
            ch->GetStrokePointCounts(counts);
            if (pts == nullptr || counts == nullptr)
                continue;
            int used = 0;
            for (int s = 0; s < ch->GetStrokeCount() && used < total; ++s) {
                const int n = std::min(counts[s], total - used);
                AddPolyline(pts + 3 * used, n, mat, att, i_ipColl);
                used += std::max(n, 1);
            }
        } else if (CKvGlyphTools::IsShapeChar(glyph)) {
            auto* shape = static_cast<CKvShapeCharGlyph*>(glyph);
            for (const auto& record : *shape->GetShapeList())
                AddPolyline(record.m_Points.data(),
                            std::min<LONG>(record.m_lCount, static_cast<LONG>(record.m_Points.size() / 3)),
                            mat, att, i_ipColl);
            // Polylines not yet turned into merged draw data are in the glyph's own frame.
            double X = 0.0, Y = 0.0;
            glyph->GetRootPos(X, Y);
            const double dy = glyph->GetBaseRatio() * glyph->GetHeight();
            for (const KvGePolyLn& polyline : shape->GetPolylines()) {
                std::vector<double> pts;
                for (const KvGePt& v : polyline.GetPts())
                    pts.insert(pts.end(), {v.x + X, v.y + Y - dy, 0.0});
                AddPolyline(pts.data(), static_cast<LONG>(pts.size() / 3), mat, att, i_ipColl);
            }
        }
    }
    return S_OK;
}
