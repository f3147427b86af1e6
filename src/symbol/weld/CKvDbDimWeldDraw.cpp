// The weld symbol drawings: one symbol code as host lines, arcs and circles at an origin on the reference
// line, in the symbol's colour, standing above the line or reflected below it.
#include "src/symbol/weld/CKvDbDimWeld.h"

#include "host/dorrin/CPIDManager.h"
#include "host/idl/GeomCalcService.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IPlane.h"
#include "host/idl/IVector.h"
#include "host/idl/MathConstService.h"
#include "platform/com/LibraryLock.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/CKvSymbolPen.h"

#include <vector>

using pravel::symbol::eKvWeldPieceKind;
using pravel::symbol::KvWeldPiece;

namespace {

// The matrix that reflects in the horizontal line through the origin, made as the host makes a mirror: the
// normal of the line from the origin to the point 10 units along +x, the plane through the origin with that
// normal, and the mirror in that plane.
CComPtr<IMatrix> MirrorAtOrigin(IXYZ* i_ipOrigin) {
    CComPtr<GeomCalcService> calc;
    CComPtr<IXYZ> polar;
    CComPtr<IGeLineSeg> line;
    CComPtr<IGeCurve> curve;
    CComPtr<IVector> normal;
    CComPtr<IPlane> plane;
    CComPtr<IMatrix> mirror;
    if (FAILED(KvCreateMathObject(MoGeomCalc, &calc)) ||
        FAILED(calc->PolarPt(i_ipOrigin, 0.0, 10.0, &polar)) || FAILED(KvCreateMathObject(MoGeLine, &line)) ||
        FAILED(line->SetEndPts(i_ipOrigin, polar)) || FAILED(line->QueryInterface(&curve)) ||
        FAILED(curve->GetNorm(0.0, &normal)) || FAILED(KvCreateMathObject(MoPlane, &plane)) ||
        FAILED(plane->Set(i_ipOrigin, normal)) || FAILED(KvCreateMathObject(MoMatrix, &mirror)) ||
        FAILED(mirror->InitToPlnMirrorMat(plane)))
        return nullptr;
    return mirror;
}

// A mirrored arc runs clockwise; turned round, it runs counterclockwise over the same points again, as every
// arc of a symbol does.
void KeepCounterclockwise(IKvDbEntity* i_ipPiece) {
    CComPtr<IGeArc> arc;
    CComPtr<IVector> normal;
    double x = 0.0, y = 0.0, z = 0.0;
    if (FAILED(i_ipPiece->QueryInterface(&arc)) || arc == nullptr || FAILED(arc->GetNormal(&normal)) ||
        FAILED(normal->GetXYZ(&x, &y, &z)) || z >= 0.0)
        return;
    if (CComQIPtr<IGeCurve> curve{arc})
        curve->Anti();
}

} // namespace

bool CKvDbDimWeld::StyleCopyTakesId() const {
    CComPtr<IKvDbObject> referenced;
    return m_ipStyleRef != nullptr && SUCCEEDED(m_ipStyleRef->GetRefObj(&referenced)) &&
           referenced != nullptr;
}

void CKvDbDimWeld::TakeStyleCopyId(IKvWeldStyle* io_ipCopy) {
    CComQIPtr<IKvDbObject> copy(io_ipCopy);
    if (copy == nullptr)
        return;
    LONG none = 0;
    CPIDManager::SetObjSelfID(copy, none);
    CPIDManager::SetSelfPID(copy);
}

void CKvDbDimWeld::DrawWeldBasicSymbol(int i_iKind, IXYZ* i_ipOrigin, int i_iSide) {
    KvShapeKit kit;
    DrawWeldBasicSymbol(i_iKind, i_ipOrigin, i_iSide, kit);
}

void CKvDbDimWeld::DrawWeldSpecialSymbol(int i_iKind, IXYZ* i_ipOrigin, int i_iSide) {
    KvShapeKit kit;
    DrawWeldSpecialSymbol(i_iKind, i_ipOrigin, i_iSide, kit);
}

void CKvDbDimWeld::DrawWeldAuxiliarySymbol(int i_iKind, IXYZ* i_ipOrigin, int i_iSide) {
    KvShapeKit kit;
    DrawWeldAuxiliarySymbol(i_iKind, i_ipOrigin, i_iSide, kit);
}

void CKvDbDimWeld::DrawWeldBasicSymbol(int i_iKind, IXYZ* i_ipOrigin, int i_iSide, KvShapeKit& io_Kit) {
    if (i_ipOrigin == nullptr || !pravel::symbol::KvIsWeldBasicKind(i_iKind))
        return;
    // The spot and seam welds centred on the line are the same on either side.
    const bool onLine =
        i_iKind == pravel::symbol::kWeldSpotOnLine || i_iKind == pravel::symbol::kWeldSeamOnLine;
    DrawWeldShape(pravel::symbol::KvWeldBasicShape(i_iKind), i_ipOrigin, i_iSide != 0 && !onLine, io_Kit);
}

void CKvDbDimWeld::DrawWeldSpecialSymbol(int i_iKind, IXYZ* i_ipOrigin, int i_iSide, KvShapeKit& io_Kit) {
    if (i_ipOrigin == nullptr || !pravel::symbol::KvIsWeldSpecialKind(i_iKind))
        return;
    DrawWeldShape(pravel::symbol::KvWeldSpecialShape(i_iKind), i_ipOrigin, i_iSide != 0, io_Kit);
}

void CKvDbDimWeld::DrawWeldAuxiliarySymbol(int i_iKind, IXYZ* i_ipOrigin, int i_iSide, KvShapeKit& io_Kit) {
    if (i_ipOrigin == nullptr || !pravel::symbol::KvIsWeldAuxKind(i_iKind))
        return;
    DrawWeldShape(pravel::symbol::KvWeldAuxShape(i_iKind), i_ipOrigin, i_iSide != 0, io_Kit);
}

void CKvDbDimWeld::DrawWeldShape(std::span<const KvWeldPiece> i_Shape, IXYZ* i_ipOrigin, bool i_bMirror,
                                 KvShapeKit& io_Kit) {
    const CKvLibraryLock lock;
    if (io_Kit.bMade) {
        if (io_Kit.bCopyTakesId)
            TakeStyleCopyId(io_Kit.ipStyle);
    } else {
        io_Kit.bMade = true;
        // The symbol height: SymbolScale x (Scale x TxtHeight x PaperScale) of the style copy, as the
        // layout spaces the symbol.
        CComPtr<IKvWeldStyle> own;
        IKvWeldStyle* style = io_Kit.ipStyle;
        if (style == nullptr) {
            if (SUCCEEDED(BuildSelfWeldStyle(&own)))
                style = own;
        } else if (io_Kit.bCopyTakesId) {
            TakeStyleCopyId(style);
        }
        if (style == nullptr)
            return;
        CComPtr<IKvColor> colour;
        style->get_SymbolColor(&colour);
        // The layout's symbol size.
        io_Kit.dSize = pravel::symbol::KvWeldSizesOf(style, m_dPaperScale).S;
        CComPtr<MathConstService> constants;
        if (FAILED(KvCreateMathObject(MoMathConst, &constants)) || FAILED(constants->GetPI(&io_Kit.dPi)))
            return;
        io_Kit.pen.emplace(m_ipAttData);
        io_Kit.pen->Colour(colour);
        io_Kit.bUsable = true;
    }
    XYZ o;
    if (i_Shape.empty() || !io_Kit.bUsable || FAILED(i_ipOrigin->GetXYZ(&o.x, &o.y, &o.z)))
        return;
    const double h = io_Kit.dSize, pi = io_Kit.dPi;
    auto at = [&](double i_dA, double i_dB) { return XYZ(o.x + i_dA * h, o.y + i_dB * h, o.z); };

    const pravel::symbol::CKvSymbolPen& maker = *io_Kit.pen;
    std::vector<CComPtr<IKvDbEntity>> pieces;
    pieces.reserve(i_Shape.size());
    for (const KvWeldPiece& p : i_Shape) {
        CComPtr<IKvDbEntity> piece;
        switch (p.eKind) {
        case eKvWeldPieceKind::Line:
            piece = maker.Line(at(p.v[0], p.v[1]), at(p.v[2], p.v[3]));
            break;
        case eKvWeldPieceKind::ArcPoints:
            piece = maker.Arc(at(p.v[0], p.v[1]), at(p.v[2], p.v[3]), at(p.v[4], p.v[5]));
            break;
        case eKvWeldPieceKind::ArcAngles:
            piece = maker.Arc(at(p.v[0], p.v[1]), p.v[2] * h, p.v[3] * pi, p.v[4] * pi);
            break;
        case eKvWeldPieceKind::Circle:
            piece = maker.Circle(at(p.v[0], p.v[1]), p.v[2] * h);
            break;
        }
        // A piece the host cannot make (or one of no size) is left out.
        if (piece != nullptr)
            pieces.push_back(piece);
    }
    if (i_bMirror && !pieces.empty()) {
        const CComPtr<IMatrix> mirror = MirrorAtOrigin(i_ipOrigin);
        if (mirror == nullptr)
            return;
        for (const CComPtr<IKvDbEntity>& piece : pieces) {
            piece->Trans(mirror);
            KeepCounterclockwise(piece);
        }
    }
    for (const CComPtr<IKvDbEntity>& piece : pieces)
        m_ipSymbolPieces->AddTail(piece, nullptr);
}
