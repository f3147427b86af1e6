#include "tools/KvDemoBlanking.h"

#include "host/idl/IBox.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/geom/GenArcArrow.h"
#include "src/dim/geom/GenLineArrow.h"
#include "src/dim/geom/KvBlankingBorder.h"
#include "src/idl/IKvDbText.h"
#include "tools/KvDemoHost.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The middle of the symbols' frames, where the line beneath them runs.
constexpr double kLineY = -844.0;

CComPtr<IXYZ> Point(IKvClassFactoryList* i_ipFactory, double i_dX, double i_dY) {
    CComPtr<IXYZ> pt = KvDemoCreateMath<IXYZ>(i_ipFactory, MoXYZ);
    if (pt != nullptr)
        pt->PutXYZ(i_dX, i_dY, 0.0);
    return pt;
}

CComPtr<IKvAttribData> Ink(IKvClassFactoryList* i_ipFactory, COLORREF i_Rgb, float i_fWidth) {
    CComPtr<IKvAttribData> att = KvDemoCreateDb<IKvAttribData>(i_ipFactory, DoAttribData);
    if (att != nullptr) {
        att->put_ColorFlag(kKvColorFlagRGB);
        att->put_RGBColor(i_Rgb);
        att->put_LineWidthFlag(kKvLineWidthFlagOwn);
        att->put_LineWidth(i_fWidth);
    }
    return att;
}

// Calls the function with every piece of the collection, in order; false when a piece cannot be read or the
// function refuses it.
template <class F>
bool ForEachPiece(IKvDbObjColl* i_ipColl, F i_Fn) {
    if (i_ipColl == nullptr)
        return false;
    ULONG count = 0;
    i_ipColl->GetCount(&count);
    for (ULONG i = 0; i < count; ++i) {
        LONG_PTR pos = 0;
        CComPtr<IKvDbObject> piece;
        if (FAILED(i_ipColl->FindIndex(i, &pos)) || FAILED(i_ipColl->GetAt(pos, &piece)) ||
            !i_Fn(CComQIPtr<IKvDisplay>(piece)))
            return false;
    }
    return true;
}

bool AddLine(IKvClassFactoryList* i_ipFactory, IKvDispDataPieces* i_ipPieces, IKvAttribData* i_ipAtt,
             double i_dX1, double i_dY1, double i_dX2, double i_dY2) {
    CComPtr<IGeLineSeg> line = KvDemoCreateDb<IGeLineSeg>(i_ipFactory, DoDbLine);
    CComQIPtr<IKvDbEntity> entity(line);
    if (entity == nullptr)
        return false;
    line->SetCoords(i_dX1, i_dY1, 0.0, i_dX2, i_dY2, 0.0);
    entity->SetAttData(i_ipAtt);
    return SUCCEEDED(i_ipPieces->AddPiece(CComQIPtr<IKvDisplay>(line)));
}

// A text in a frame with two leader lines ending in arrowheads below it, as the pieces of a symbol's display
// data; the frame's left side at x.
CComPtr<IKvDispDataPieces> MakeSymbol(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, double i_dX) {
    CComPtr<IKvDispData> disp = KvDemoCreateDb<IKvDispData>(i_ipFactory, DoDispData);
    CComQIPtr<IKvDispDataPieces> pieces(disp);
    CComPtr<IKvDbText> text = KvDemoCreateDb<IKvDbText>(i_ipFactory, DoDbText);
    CComPtr<IKvAttribData> ink = Ink(i_ipFactory, kDemoInk, 0.3f);
    if (pieces == nullptr || text == nullptr || ink == nullptr)
        return nullptr;
    CComQIPtr<IKvDbEntity> textEntity(text);
    textEntity->SetAttData(ink);
    text->SetTxtStyle(i_ipStyle);
    text->SetTextHeight(3.5);
    text->SetInsertPt(Point(i_ipFactory, i_dX + 3.0, kLineY));
    if (FAILED(text->GenFromNorvFormatStr(CComBSTR(u"Blanked 0.05"), 1)))
        return nullptr;
    CComPtr<IBox> box;
    if (FAILED(textEntity->GetBox(&box)) || box == nullptr)
        return nullptr;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, z = 0;
    box->GetMinPosCoord(&x0, &y0, &z);
    box->GetMaxPosCoord(&x1, &y1, &z);
    // The frame's margins, and its middle moved onto the line.
    const double shift = kLineY - (y0 + y1) / 2.0;
    if (CComPtr<IXYZ> at = Point(i_ipFactory, i_dX + 3.0, kLineY + shift))
        text->SetInsertPt(at);
    x0 = i_dX;
    x1 += 3.0;
    const double half = (y1 - y0) / 2.0 + 2.0;
    y0 = kLineY - half;
    y1 = kLineY + half;
    if (!AddLine(i_ipFactory, pieces, ink, x0, y0, x1, y0) ||
        !AddLine(i_ipFactory, pieces, ink, x1, y0, x1, y1) ||
        !AddLine(i_ipFactory, pieces, ink, x1, y1, x0, y1) ||
        !AddLine(i_ipFactory, pieces, ink, x0, y1, x0, y0))
        return nullptr;
    if (FAILED(pieces->AddPiece(CComQIPtr<IKvDisplay>(text))))
        return nullptr;
    // The leaders: from the frame's lower edge down to their arrowheads.
    const double tips[2][2] = {{x0 + 4.0, kLineY - 17.0}, {x1 - 4.0, kLineY - 17.0}};
    const double feet[2] = {x0 + 10.0, x1 - 10.0};
    for (int i = 0; i < 2; ++i) {
        if (!AddLine(i_ipFactory, pieces, ink, feet[i], y0, tips[i][0], tips[i][1]))
            return nullptr;
        IKvDbObjColl* made = nullptr;
        GenLineArrow(1, 1, 0, 3.5, 1.0, 1.0, Point(i_ipFactory, tips[i][0], tips[i][1]),
                     Point(i_ipFactory, feet[i], y0), ink, &made);
        CComPtr<IKvDbObjColl> arrow;
        arrow.Attach(made);
        if (!ForEachPiece(arrow,
                          [&](IKvDisplay* i_ipPiece) { return SUCCEEDED(pieces->AddPiece(i_ipPiece)); }))
            return nullptr;
    }
    return pieces;
}

void DrawPieces(IKvDispDataPieces* i_ipPieces, IKvGiDevice* i_ipDevice) {
    CComPtr<IKvDbEntColl> coll;
    if (FAILED(i_ipPieces->GetPieceColl(&coll)) || coll == nullptr)
        return;
    LONG_PTR pos = 0;
    coll->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvDbEntity> piece;
        if (FAILED(coll->GetNext(&pos, &piece)))
            break;
        if (CComQIPtr<IKvDisplay> display(piece); display != nullptr)
            display->Draw(i_ipDevice);
        KvDemoKeep(piece);
    }
}

// A dimension arc about the centre from one angle to another (degrees) with its two terminators.
bool DrawArc(IKvClassFactoryList* i_ipFactory, IKvGiDevice* i_ipDevice, double i_dCx, double i_dCy,
             double i_dRadius, double i_dFrom, double i_dTo, int i_iStart, int i_iEnd) {
    const double a = i_dFrom * kPi / 180.0, b = i_dTo * kPi / 180.0;
    CComPtr<IXYZ> c = Point(i_ipFactory, i_dCx, i_dCy);
    CComPtr<IXYZ> p1 = Point(i_ipFactory, i_dCx + i_dRadius * std::cos(a), i_dCy + i_dRadius * std::sin(a));
    CComPtr<IXYZ> p2 = Point(i_ipFactory, i_dCx + i_dRadius * std::cos(b), i_dCy + i_dRadius * std::sin(b));
    CComPtr<IGeArc> arc = KvDemoCreateDb<IGeArc>(i_ipFactory, DoDbArc);
    CComPtr<IKvAttribData> ink = Ink(i_ipFactory, kDemoInk, 0.25f);
    if (arc == nullptr || ink == nullptr || c == nullptr)
        return false;
    arc->SetByCenPts(c, p1, p2);
    CComQIPtr<IKvDbEntity>(arc)->SetAttData(ink);
    CComQIPtr<IKvDisplay>(arc)->Draw(i_ipDevice);
    KvDemoKeep(arc);
    IKvDbObjColl* made = nullptr;
    GenArcArrow(1, i_iStart, i_iEnd, 3.0, 1.0, 1.0, c, p1, p2, i_dRadius, b - a, ink, &made);
    CComPtr<IKvDbObjColl> pieces;
    pieces.Attach(made);
    return ForEachPiece(pieces, [&](IKvDisplay* i_ipPiece) {
        const bool drawn = i_ipPiece != nullptr && SUCCEEDED(i_ipPiece->Draw(i_ipDevice));
        KvDemoKeep(i_ipPiece);
        return drawn;
    });
}

} // namespace

bool KvDemoBlanking::Draw(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipStyle, IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice, u"Blanking border (left: none, right: blanked) and arc terminators", 10,
                    kTop - 7.0, 4);

    CComPtr<IKvDispDataPieces> plain = MakeSymbol(i_ipFactory, i_ipStyle, 12.0);
    CComPtr<IKvDispDataPieces> blanked = MakeSymbol(i_ipFactory, i_ipStyle, 62.0);
    if (plain == nullptr || blanked == nullptr)
        return false;
    CComPtr<IKvDbSolid> solid;
    // The outside point lies well to the right of the symbol.
    if (BuildBlankingBorder(blanked, Point(i_ipFactory, 300.0, kLineY), &solid) != S_OK)
        return false;
    // The line beneath both symbols.
    i_ipDevice->SetPenColor(kDemoRed);
    i_ipDevice->SetLineWidth(0.8);
    i_ipDevice->DrawLine(8.0, kLineY, 112.0, kLineY);
    DrawPieces(plain, i_ipDevice);
    DrawBlankingBorder(i_ipDevice, solid);
    DrawPieces(blanked, i_ipDevice);

    // Terminators on arcs about one centre, inner to outer: filled, outlined and hollow arrowheads, the
    // outlined and filled triangles, the open 19-degree arrowhead and the S-curve.
    struct {
        double radius;
        int start, end;
        const char16_t* label;
    } const arcs[] = {
        {9, 1, 1, u"1 / 1"}, {15, 5, 4, u"5 / 4"}, {21, 17, 18, u"17 / 18"}, {27, 8, 19, u"8 / 19"}};
    constexpr double cx = 155.0, cy = kBottom + 6.0;
    for (const auto& a : arcs) {
        if (!DrawArc(i_ipFactory, i_ipDevice, cx, cy, a.radius, 20.0, 160.0, a.start, a.end))
            return false;
        i_ipDevice->SetPenColor(kDemoBlue);
        KvDemoDrawLabel(i_ipDevice, a.label, cx - 3.0, cy + a.radius + 1.0, 2.5);
    }
    return true;
}
