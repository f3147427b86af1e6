#include "src/dim/radial/KvDiaDimLayout.h"

#include "src/dim/geom/KvDimGeomHost.h"

using namespace KvDimGeom;

namespace {

// The point past P on the line from Q through P, at the distance from P.
XYZ Beyond(const XYZ& i_P, const XYZ& i_Q, double i_dDist) {
    return AlongDir(i_Q, i_P, i_P, i_dDist);
}

bool FootBeyondR(const XYZ& i_Pt, const XYZ& i_L, const XYZ& i_R) {
    return !i_L.IsSame(i_R, SysTol()) && LineFrame(i_L, i_R).LocalX(i_Pt) > i_L.GetDistToPt(i_R) + SysTol();
}

} // namespace

KvDiaLinePlan KvDiaDimLinePlan(const KvDiaLineInput& i_In) {
    KvDiaLinePlan plan;
    const XYZ &L = i_In.L, &R = i_In.R;
    XYZ b1 = i_In.B1, b2 = i_In.B2;
    int inside = i_In.inside, lKind = i_In.lKind, rKind = i_In.rKind;
    const double tol = SysTol();
    auto line = [&](const XYZ& i_A, const XYZ& i_B, LONG i_lCode) {
        plan.lines.push_back({i_A, i_B, i_lCode});
    };
    if (i_In.code == 1 || i_In.code == 2) {
        // The text beyond one end: the line runs from its break point across the circle.
        const bool atL = i_In.code == 1;
        const bool half = i_In.drawDimLn && (i_In.ldl || i_In.rdl);
        inside = i_In.reverse ? 1 - i_In.fitsInside : i_In.fitsInside;
        XYZ& near = atL ? b1 : b2;
        const XYZ& nearEnd = atL ? L : R;
        const XYZ& farEnd = atL ? R : L;
        // A text on the lead line is reached by it: the line spans the circle, end to end.
        if (i_In.leadLine)
            near = nearEnd;
        XYZ x = farEnd;
        if (inside == 0) {
            x = Beyond(farEnd, nearEnd, i_In.ext);
            const int kind = atL ? lKind : rKind;
            if (kind != 0 && i_In.align != 1 && i_In.arrowLen > near.GetDistToPt(nearEnd))
                near = Beyond(nearEnd, farEnd, i_In.ext);
        }
        if (!half) {
            (atL ? rKind : lKind) = 0;
            inside = 0;
            line(near, nearEnd, atL ? kDiaPieceToL : kDiaPieceToR);
        } else if (atL || inside != 0) {
            line(near, x, kDiaPieceDimLine);
        } else {
            line(x, near, kDiaPieceDimLine);
        }
    } else {
        // The text between the ends; the style's dimension line switch plays no part here.
        const bool half = i_In.ldl || i_In.rdl;
        const bool whole = b1.IsSame(b2, tol);
        const bool atEnd = b1.IsSame(L, tol) || b2.IsSame(R, tol);
        if (whole || atEnd) {
            if (inside == 0) {
                b1 = Beyond(L, R, i_In.ext);
                b2 = Beyond(R, L, i_In.ext);
            }
            if (half && !whole)
                line(b1, b2, kDiaPieceDimLine);
            else if (half && FootBeyondR(i_In.loc, L, R))
                line(b2, R, kDiaPieceDimLine);
            else if (half)
                line(b1, L, kDiaPieceDimLine);
        } else if (half) {
            const XYZ a = inside == 0 ? Beyond(L, R, i_In.ext) : L;
            const XYZ c = inside == 0 ? Beyond(R, L, i_In.ext) : R;
            line(b1, a, kDiaPieceToL);
            line(b2, c, kDiaPieceToR);
        }
    }
    if (inside == 0 && i_In.omitArrow)
        lKind = rKind = 0;
    plan.inside = inside;
    plan.lKind = lKind;
    plan.rKind = rKind;
    plan.B1 = b1;
    plan.B2 = b2;
    return plan;
}

KvRadTextRows KvDiaDimHorizontalRows(short i_sVPos, bool i_bNote, bool i_bAlt, bool i_bBeside, double i_dF,
                                     double i_dHN, double i_dLocDy, bool* o_pDimAtLoc) {
    if (o_pDimAtLoc != nullptr)
        *o_pDimAtLoc = false;
    if (i_sVPos != 0 || !i_bNote || i_bAlt)
        return KvRadDimHorizontalRows(i_sVPos, i_bNote, i_bAlt, i_bBeside, i_dF, i_dHN);
    KvRadTextRows rows;
    rows.dim = 0.0;
    rows.note = i_dLocDy - i_dHN;
    if (!i_bBeside) {
        rows.dim = i_dLocDy + i_dHN;
        if (o_pDimAtLoc != nullptr)
            *o_pDimAtLoc = true;
    }
    return rows;
}
