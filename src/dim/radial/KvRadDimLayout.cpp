#include "src/dim/radial/KvRadDimLayout.h"

#include "src/dim/geom/KvDimGeomHost.h"

using namespace KvDimGeom;

namespace {

// The point past P on the line from Q through P, at the distance from P.
XYZ Beyond(const XYZ& i_P, const XYZ& i_Q, double i_dDist) {
    return AlongDir(i_Q, i_P, i_P, i_dDist);
}

bool FootBeyondEnd(const XYZ& i_Pt, const XYZ& i_A, const XYZ& i_B) {
    return !i_A.IsSame(i_B, SysTol()) && LineFrame(i_A, i_B).LocalX(i_Pt) > i_A.GetDistToPt(i_B) + SysTol();
}

} // namespace

KvRadLinePlan KvRadDimLinePlan(const KvRadLineInput& i_In) {
    KvRadLinePlan plan;
    const XYZ &L = i_In.L, &R = i_In.R;
    XYZ b1 = i_In.B1, b2 = i_In.B2;
    const bool half = i_In.ldl || i_In.rdl;
    const double tol = SysTol();
    int inside = i_In.inside;
    auto line = [&](const XYZ& i_A, const XYZ& i_B, LONG i_lCode) {
        plan.lines.push_back({i_A, i_B, i_lCode});
    };
    XYZ from = L, to = R;
    if (i_In.code == 1) {
        inside = i_In.reverse ? 1 - i_In.fitsInside : i_In.fitsInside;
        if (i_In.kind != 0 && inside == 0 && i_In.align != 1 && i_In.arrowLen > b1.GetDistToPt(L))
            b1 = Beyond(L, R, i_In.ext);
        if (half) {
            line(b1, R, kRadPieceDimLine);
        } else {
            inside = 0;
            line(b1, L, kRadPieceDimLine);
        }
    } else if (i_In.code == 2) {
        XYZ x = L;
        if (i_In.reverse)
            x = Beyond(L, R, i_In.ext);
        inside = 0;
        line(x, b2, kRadPieceDimLine);
        from = x;
        to = b2;
    } else if (b1.IsSame(b2, tol)) {
        if (inside == 0) {
            b1 = Beyond(L, R, i_In.ext);
            b2 = Beyond(R, L, i_In.ext);
        }
        if (FootBeyondEnd(i_In.txt, L, R)) {
            if (half)
                line(b2, R, kRadPieceDimLine);
        } else if (i_In.ldl) {
            line(b1, L, kRadPieceDimLine);
        }
    } else if (b1.IsSame(L, tol) || b2.IsSame(R, tol)) {
        if (inside == 0) {
            b1 = Beyond(L, R, i_In.ext);
            b2 = Beyond(R, L, i_In.ext);
        }
        line(b1, R, kRadPieceDimLine);
    } else {
        XYZ a = L, c = R;
        if (inside == 0) {
            a = Beyond(L, R, i_In.ext);
            c = Beyond(R, L, i_In.ext);
        }
        if (half) {
            line(b1, a, kRadPieceToArc);
            line(b2, c, kRadPieceToEnd);
        }
    }
    int kind = i_In.kind;
    if (inside == 0 && i_In.omitArrow)
        kind = 0;
    plan.direct = i_In.code == 2 ? 1 : inside;
    plan.kind = kind;
    plan.from = from;
    plan.to = to;
    return plan;
}

KvRadTextRows KvRadDimHorizontalRows(short i_sVPos, bool i_bNote, bool i_bAlt, bool i_bBeside, double i_dF,
                                     double i_dHN) {
    const double f = i_dF, hN = i_dHN;
    if (!i_bNote && !i_bAlt)
        return {};
    const bool both = i_bNote && i_bAlt;
    auto rows = [&](double i_dDim, std::optional<double> i_Alt, std::optional<double> i_Note) {
        KvRadTextRows r;
        r.dim = i_dDim;
        if (i_bAlt)
            r.alt = i_Alt;
        if (i_bNote)
            r.note = i_Note;
        return r;
    };
    switch (i_sVPos) {
    case 0:
        if (both)
            return i_bBeside ? rows(2 * f, 0.0, -(hN + f)) : rows(3 * f, f, -hN);
        if (i_bNote)
            return i_bBeside ? rows(0.0, {}, -(hN + f)) : rows(f, {}, -hN);
        return i_bBeside ? rows(0.0, -2 * f, {}) : rows(f, -f, {});
    case 1:
        if (both)
            return rows(2 * f, 0.0, -(hN + f));
        return i_bNote ? rows(f, {}, -hN) : rows(f, -f, {});
    case 2:
        if (both)
            return i_bBeside ? rows(0.0, -2 * f, hN + f) : rows(-f, -3 * f, hN);
        if (i_bNote)
            return i_bBeside ? rows(0.0, {}, hN + f) : rows(-f, {}, hN);
        return i_bBeside ? rows(0.0, 2 * f, {}) : rows(-f, f, {});
    default:
        return {};
    }
}
