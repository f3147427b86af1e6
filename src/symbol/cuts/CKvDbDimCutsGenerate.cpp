// The section cut's generation: the strokes of every segment of the cut line, the viewing arrows (or the one
// type-1 arrow) and the section letters, all in drawing coordinates, sized by the style copy and PaperScale.
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/geom/GenLineArrow.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/symbol/CKvSymbolPen.h"
#include "src/symbol/cuts/CKvDbDimCuts.h"

#include <cmath>

using pravel::symbol::CKvSymbolPen;

namespace pravel::symbol {

// What one generation draws with: the sizes and switches of the style copy and the four attribute sets
// (the pieces', the thick strokes', the thin line's and the arrows').
struct KvCutsDrawing {
    CComPtr<IKvCutsStyle> ipStyle;
    IKvDispData* ipDisp = nullptr;
    CKvSymbolPen piece, thick, thin, arrow;
    double dStroke = 0.0;     // L, the length of a thick stroke
    double dStem = 0.0;       // 2A, the length of an arrow's stem
    double dArrowSize = 0.0;  // the style's ArrowSize
    double dArrowScale = 0.0; // PaperScale x Scale
    double dTextHeight = 0.0; // H
    SHORT sArrowStyle = 1;
    SHORT sPlaneState = 0;
    bool bIsoArrow = false;
    bool bOffsetArrows = false;

    explicit KvCutsDrawing(IKvAttribData* i_ipEntityAtt)
        : piece(i_ipEntityAtt), thick(i_ipEntityAtt), thin(i_ipEntityAtt), arrow(i_ipEntityAtt) {}

    void Add(IUnknown* i_ipPiece) const { CKvSymbolPen::AddTo(ipDisp, i_ipPiece); }
    // The terminators of the segment from the first to the second point, in the collection's order.
    void AddArrow(SHORT i_sEndKind, const XYZ& i_From, const XYZ& i_To, IKvAttribData* i_ipAtt) const {
        CComPtr<IXYZ> from = KvDimGeom::NewPt(i_From), to = KvDimGeom::NewPt(i_To);
        CComPtr<IKvDbObjColl> pieces;
        if (from == nullptr || to == nullptr)
            return;
        GenLineArrow(1, kDimArrowNone, i_sEndKind, dArrowSize, dArrowSize / 2.0, dArrowScale, from, to,
                     i_ipAtt, &pieces);
        std::vector<CComPtr<IKvDbObject>> items;
        if (pieces != nullptr)
            KvCollItems<IKvDbObject>(pieces, items);
        for (const CComPtr<IKvDbObject>& item : items)
            Add(item);
    }
};

} // namespace pravel::symbol

namespace {

using pravel::symbol::KvCutsDrawing;

template <class T>
T StyleValue(IKvCutsStyle* i_ipStyle, HRESULT (IKvCutsStyle::*i_fn)(T*), T i_Default) {
    T value = i_Default;
    return SUCCEEDED((i_ipStyle->*i_fn)(&value)) ? value : i_Default;
}

// A length drawn: 0 for one that is not a finite positive number, so that no piece gets a coordinate that
// is not a number.
double Drawn(double i_dLength) {
    return std::isfinite(i_dLength) && i_dLength > 0.0 ? i_dLength : 0.0;
}

double Dist(const XYZ& a, const XYZ& b) {
    return std::hypot(std::hypot(b.x - a.x, b.y - a.y), b.z - a.z);
}

} // namespace

void CKvDbDimCuts::DrawCutSegment(const KvCutsDrawing& i_Drawing, const XYZ& i_P1, const XYZ& i_P2) {
    const double len = i_Drawing.dStroke;
    if (2.0 * len > Dist(i_P1, i_P2)) {
        i_Drawing.Add(i_Drawing.thick.Line(i_P1, i_P2));
        return;
    }
    if (i_Drawing.sPlaneState == 2) {
        i_Drawing.Add(i_Drawing.thin.Line(i_P1, i_P2));
        return;
    }
    const XYZ m1 = KvDimGeom::AlongDir(i_P1, i_P2, i_P1, len);
    const XYZ m2 = KvDimGeom::AlongDir(i_P2, i_P1, i_P2, len);
    i_Drawing.Add(i_Drawing.thick.Line(i_P1, m1));
    i_Drawing.Add(i_Drawing.thick.Line(m2, i_P2));
    if (i_Drawing.sPlaneState == 1)
        i_Drawing.Add(i_Drawing.thin.Line(m1, m2));
}

void CKvDbDimCuts::DrawArrows(const KvCutsDrawing& i_Drawing, const std::vector<XYZ>& i_Pts) {
    const std::size_t n = i_Pts.size();
    if (m_lType == 1) {
        // One viewing-direction arrow at the first point, its terminator at the stem's free end.
        if (n < 1)
            return;
        const XYZ& foot = i_Pts.front();
        const XYZ tip = KvDimGeom::Polar(foot, m_dRotateAngle, i_Drawing.dStem);
        i_Drawing.AddArrow(kDimArrowFilled, foot, tip, i_Drawing.piece.Att());
        i_Drawing.Add(i_Drawing.piece.Line(foot, tip));
        return;
    }
    // The arrows stand on the first and the last segment.
    if (n < 2)
        return;
    const XYZ &f0 = i_Pts[0], &f1 = i_Pts[1], &l0 = i_Pts[n - 2], &l1 = i_Pts[n - 1];
    XYZ staFoot = f0, endFoot = l1;
    const double offset = i_Drawing.dStroke;
    if (i_Drawing.bOffsetArrows && !(offset > Dist(f0, f1)) && !(offset > Dist(l0, l1))) {
        staFoot = KvDimGeom::AlongDir(f0, f1, f0, offset / 2.0);
        endFoot = KvDimGeom::AlongDir(l1, l0, l1, offset / 2.0);
    }
    m_ipStaArrowPt->PutXYZ(staFoot.x, staFoot.y, staFoot.z);
    m_ipEndArrowPt->PutXYZ(endFoot.x, endFoot.y, endFoot.z);
    const double side = m_sArrowDir != 0 ? -KvDimGeom::kPi / 2.0 : KvDimGeom::kPi / 2.0;
    const XYZ staFree = KvDimGeom::Polar(staFoot, KvDimGeom::LineAngle(f0, f1) + side, i_Drawing.dStem);
    const XYZ endFree = KvDimGeom::Polar(endFoot, KvDimGeom::LineAngle(l0, l1) + side, i_Drawing.dStem);
    for (const auto& [foot, free] : {std::pair{staFoot, staFree}, std::pair{endFoot, endFree}}) {
        // ISO arrows carry the terminator at the stem's free end, the others at the foot.
        if (i_Drawing.bIsoArrow)
            i_Drawing.AddArrow(i_Drawing.sArrowStyle, foot, free, i_Drawing.arrow.Att());
        else
            i_Drawing.AddArrow(i_Drawing.sArrowStyle, free, foot, i_Drawing.arrow.Att());
        i_Drawing.Add(i_Drawing.arrow.Line(foot, free));
    }
}

void CKvDbDimCuts::DrawTexts(const KvCutsDrawing& i_Drawing) {
    CComPtr<IKvTxtStyle> txtStyle;
    i_Drawing.ipStyle->get_TxtStyle(&txtStyle);
    for (const CutText& text : m_CutTexts) {
        pravel::symbol::KvSymbolTextSetup setup;
        setup.at = KvDimGeom::PtOf(text.ipLocPt);
        setup.height = i_Drawing.dTextHeight;
        setup.style = txtStyle;
        setup.align = 4;
        CComPtr<IKvDbText> piece = i_Drawing.piece.Text(setup);
        if (piece == nullptr)
            continue;
        piece->SetHideFlag(0);
        piece->AddString(pravel::symbol::KvBstr(text.sText));
        i_Drawing.piece.Finish(piece);
        i_Drawing.Add(piece);
    }
}

HRESULT CKvDbDimCuts::Generate() {
    const CKvLibraryLock lock;
    m_ipDispData->Clear();
    std::vector<XYZ> pts;
    for (const CComPtr<IXYZ>& pt : CutPoints())
        pts.push_back(KvDimGeom::PtOf(pt));
    if (m_lType == 0 && pts.size() <= 1)
        return S_OK;
    KvCutsDrawing d(m_ipAttData);
    if (BuildSelfCutsStyle(&d.ipStyle) != S_OK || d.ipStyle == nullptr)
        return S_FALSE;
    IKvCutsStyle* s = d.ipStyle;
    d.ipDisp = m_ipDispData;
    const double scale = StyleValue(s, &IKvCutsStyle::get_Scale, 0.0);
    double textHeight = 0.0;
    s->get_TxtHeight(0, &textHeight);
    d.dArrowSize = StyleValue(s, &IKvCutsStyle::get_ArrowSize, 0.0);
    d.dStroke = Drawn(m_dPaperScale * StyleValue(s, &IKvCutsStyle::get_BaseLnLength, 0.0));
    d.dStem = Drawn(2.0 * scale * d.dArrowSize * m_dPaperScale);
    d.dArrowScale = Drawn(m_dPaperScale * scale);
    d.dTextHeight = Drawn(m_dPaperScale * textHeight * scale);
    d.sArrowStyle = StyleValue<SHORT>(s, &IKvCutsStyle::get_ArrowStyle, 1);
    d.sPlaneState = StyleValue<SHORT>(s, &IKvCutsStyle::get_PlaneLineVisibleState, 0);
    d.bIsoArrow = StyleValue<VARIANT_BOOL>(s, &IKvCutsStyle::get_IsISOArrow, VARIANT_FALSE) != VARIANT_FALSE;
    d.bOffsetArrows = StyleValue<SHORT>(s, &IKvCutsStyle::get_ArrowOffsetType, 0) != 0;

    // The thick strokes in the base line's colour and width, the thin line in the plane line's type, the
    // arrows in their colour.
    CComPtr<IKvColor> colour;
    s->get_BaseLnColor(&colour);
    d.thick.Colour(colour);
    if (IKvAttribData* att = d.thick.Att()) {
        att->put_LineWidthFlag(2);
        att->put_LineWidth(static_cast<float>(StyleValue(s, &IKvCutsStyle::get_BaseLnWidth, 0.0)));
    }
    CComPtr<IKvDbObject> planeType;
    if (s->get_PlaneLineType(&planeType) == S_OK)
        d.thin.LineType(planeType);
    if (IKvAttribData* att = d.thin.Att())
        att->put_LineWidthFlag(3);
    colour.Release();
    s->get_ArrowColor(&colour);
    d.arrow.Colour(colour);

    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        DrawCutSegment(d, pts[i], pts[i + 1]);
    if (StyleValue<VARIANT_BOOL>(s, &IKvCutsStyle::get_IsArrowVisible, VARIANT_FALSE) == VARIANT_TRUE)
        DrawArrows(d, pts);
    if (!m_CutTexts.empty()) {
        // The texts are drawn with the pieces' attributes in the text colour.
        colour.Release();
        s->get_TxtColor(&colour);
        d.piece.Colour(colour);
        DrawTexts(d);
    }
    // The entity base would generate an empty display again to measure it.
    VARIANT_BOOL empty = VARIANT_TRUE;
    m_ipDispData->IsEmpty(&empty);
    if (empty != VARIANT_FALSE)
        m_Box = KvEntityBox();
    else
        CalBox();
    return S_OK;
}
