// The weld symbol drawings: one symbol code as host lines, arcs and circles at an origin on the reference
// line, in the symbol's colour, standing above the line or reflected below it.
#include "src/symbol/weld/CKvDbDimWeld.h"

#include "host/dorrin/CPIDManager.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IVector.h"
#include "host/idl/MathConstService.h"
#include "platform/com/LibraryLock.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/CKvSymbolPen.h"

using pravel::symbol::eKvWeldPieceKind;
using pravel::symbol::KvWeldLaidOut;
using pravel::symbol::KvWeldPiece;

namespace {

// The matrix that reflects in the horizontal line through the origin, as the host makes a mirror; the
// matrix is computed here rather than through the host's line, vector and plane objects.
CComPtr<IMatrix> MirrorAtOrigin(IXYZ* i_ipOrigin) {
    XYZ origin;
    CMatrix mat;
    CComPtr<IMatrix> mirror;
    if (FAILED(i_ipOrigin->GetXYZ(&origin.x, &origin.y, &origin.z)) ||
        !pravel::symbol::KvWeldMirrorAtOrigin(origin, mat) || FAILED(KvCreateMathObject(MoMatrix, &mirror)) ||
        mirror == nullptr || FAILED(mirror->SetCMatrix(&mat)))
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
        io_Kit.pen.emplace(m_ipAttData);
        io_Kit.pen->Colour(colour);
        io_Kit.bUsable = true;
    }
    XYZ o;
    if (i_Shape.empty() || !io_Kit.bUsable || FAILED(i_ipOrigin->GetXYZ(&o.x, &o.y, &o.z)))
        return;
    const double h = io_Kit.dSize;
    // Most shapes have no piece between two angles: the host's constants are asked for by the first one.
    auto piGiven = [&io_Kit] {
        if (!io_Kit.bPiAsked) {
            io_Kit.bPiAsked = true;
            CComPtr<MathConstService> constants;
            io_Kit.bPiGiven = SUCCEEDED(KvCreateMathObject(MoMathConst, &constants)) &&
                              constants != nullptr && SUCCEEDED(constants->GetPI(&io_Kit.dPi));
        }
        return io_Kit.bPiGiven;
    };
    auto at = [&](double i_dA, double i_dB) { return KvWeldLaidOut(o.x + i_dA * h, o.y + i_dB * h, o.z); };

    // The mirror first: a shape that cannot be mirrored leaves no piece, and every piece goes to the list
    // as it is made.
    CComPtr<IMatrix> mirror;
    if (i_bMirror && (mirror = MirrorAtOrigin(i_ipOrigin)) == nullptr)
        return;
    const pravel::symbol::CKvSymbolPen& maker = *io_Kit.pen;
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
            if (piGiven())
                piece = maker.Arc(at(p.v[0], p.v[1]), p.v[2] * h, p.v[3] * io_Kit.dPi, p.v[4] * io_Kit.dPi);
            break;
        case eKvWeldPieceKind::Circle:
            piece = maker.Circle(at(p.v[0], p.v[1]), p.v[2] * h);
            break;
        }
        // A piece the host cannot make (or one of no size) is left out.
        if (piece == nullptr)
            continue;
        if (p.eKind != eKvWeldPieceKind::Line)
            KeepsMovedShape();
        if (mirror != nullptr) {
            // A piece that the mirror would carry out of range is left out, as a shape that cannot be
            // mirrored is.
            if (FAILED(piece->Trans(mirror)))
                continue;
            // Only an arc turns round; a line is never one.
            if (p.eKind != eKvWeldPieceKind::Line)
                KeepCounterclockwise(piece);
        }
        m_ipSymbolPieces->AddTail(piece, nullptr);
    }
}
