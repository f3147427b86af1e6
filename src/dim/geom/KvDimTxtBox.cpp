/*
 * Builds the corner points of dimension text boxes and measures boxes against lines, circles and
 * the length of an arc. Text size comes from the dimension style and the annotation scale, and a
 * frame makes the box larger. The crossing functions take the corners in cyclic order and walk the
 * four edges between them. Overloads on host points convert to plain points and leave the
 * arithmetic to the plain version. Nothing is kept between calls; results leave through
 * out-parameters and return values.
 */
#include "src/dim/geom/KvDimTxtBox.h"

#include "host/idl/IKvDbObject.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/geom/KvDimGeomHost.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace KvDimGeom;

namespace {

// Steps half the width forward and back along the angle, then half the height to either side along
// the left normal (nx, ny). For centre (5, 0), width 4, height 2 and angle 0 the corners are (7,
// -1), (3, -1), (3, 1) and (7, 1), so they run clockwise.
void RectCorners(const XYZ& i_C, double i_dW, double i_dH, double i_dAng, XYZ o_C[4]) {
    const XYZ a = Polar(i_C, i_dAng, i_dW / 2.0);
    const XYZ b = Polar(i_C, i_dAng, -i_dW / 2.0);
    const double nx = -std::sin(i_dAng) * i_dH / 2.0;
    const double ny = std::cos(i_dAng) * i_dH / 2.0;
    o_C[0] = XYZ(a.x - nx, a.y - ny, a.z);
    o_C[1] = XYZ(b.x - nx, b.y - ny, b.z);
    o_C[2] = XYZ(b.x + nx, b.y + ny, b.z);
    o_C[3] = XYZ(a.x + nx, a.y + ny, a.z);
}

// The limits start inverted, so the first corner sets them. The corners are read before o_Box is
// written, so the output may be one of the input boxes. The result lies at z 0 whatever the
// heights of the inputs.
void UnionOf(std::initializer_list<const KvBoxCorners*> i_Boxes, KvBoxCorners& o_Box) {
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (const KvBoxCorners* box : i_Boxes)
        for (const CComPtr<IXYZ>& c : *box) {
            const XYZ p = PtOf(c);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    o_Box[0] = NewPt(XYZ(minX, minY, 0));
    o_Box[1] = NewPt(XYZ(maxX, minY, 0));
    o_Box[2] = NewPt(XYZ(maxX, maxY, 0));
    o_Box[3] = NewPt(XYZ(minX, maxY, 0));
}

} // namespace

void CalRectCorners(IXYZ* i_ipCentre, double i_dWidth, double i_dHeight, double i_dAngle, IXYZ** o_ppC1,
                    IXYZ** o_ppC2, IXYZ** o_ppC3, IXYZ** o_ppC4) {
    XYZ c[4];
    RectCorners(PtOf(i_ipCentre), i_dWidth, i_dHeight, i_dAngle, c);
    PutNewPt(c[0], o_ppC1);
    PutNewPt(c[1], o_ppC2);
    PutNewPt(c[2], o_ppC3);
    PutNewPt(c[3], o_ppC4);
}

void CalDimTxtBoxCorners(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                         IXYZ* i_ipCentre, double i_dAngle, KvBoxCorners& o_Box) {
    KvBoxPts c;
    CalDimTxtBoxCorners(i_ipStyle, i_dAnnoScale, i_Text, PtOf(i_ipCentre), i_dAngle, c);
    for (int i = 0; i < 4; ++i)
        o_Box[i] = NewPt(c[i]);
}

void CalDimTxtBoxCorners(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                         const XYZ& i_Centre, double i_dAngle, KvBoxPts& o_Box) {
    const double h = TextHeight(i_ipStyle, i_dAnnoScale);
    TextExtent e = MeasureBox(i_ipStyle, h, i_Text);
    // The box stays centred, so the frame adds 0.8 h at each end and 0.4 h above and below; with h
    // 2.5 the box grows by 4 in width and 2 in height. An empty text gets no margins even when the
    // style draws frames.
    if (StyleFlag(i_ipStyle, &IKvDimStyle::IsDrawTxtFrm) && !i_Text.empty()) {
        e.width += 1.6 * h;
        e.height += 0.8 * h;
    }
    RectCorners(i_Centre, e.width, e.height, i_dAngle, o_Box.data());
}

void UnionTwoBoxCorners(const KvBoxCorners& i_A, const KvBoxCorners& i_B, KvBoxCorners& o_Box) {
    UnionOf({&i_A, &i_B}, o_Box);
}

void UnionThreeBoxCorners(const KvBoxCorners& i_A, const KvBoxCorners& i_B, const KvBoxCorners& i_C,
                          KvBoxCorners& o_Box) {
    UnionOf({&i_A, &i_B, &i_C}, o_Box);
}

// The points are copied to plain values first, so the result object may be P, Q or one of the
// corners.
void CalLineTxtBoxIntPt(double i_dAngle, IXYZ* i_ipP, IXYZ* i_ipQ, const KvBoxCorners& i_Box,
                        IXYZ* io_ipResult) {
    KvBoxPts box;
    for (int i = 0; i < 4; ++i)
        box[i] = PtOf(i_Box[i]);
    XYZ x;
    if (CalLineTxtBoxIntPt(i_dAngle, PtOf(i_ipP), PtOf(i_ipQ), box, x) && io_ipResult != nullptr)
        io_ipResult->PutXYZ(x.x, x.y, x.z);
}

bool CalLineTxtBoxIntPt(double i_dAngle, const XYZ& i_P, const XYZ& i_Q, const KvBoxPts& i_Box,
                        XYZ& io_Result) {
    // p stays a reference to the caller's P and is read on each pass, so io_Result must not be the
    // same object as i_P.
    const XYZ& p = i_P;
    const XYZ& q = i_Q;
    const double t = SysTol();
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double cosA = std::cos(i_dAngle), sinA = std::sin(i_dAngle);
    double best = std::numeric_limits<double>::max();
    bool found = false;
    for (int i = 0; i < 4; ++i) {
        const XYZ& a = i_Box[i];
        const XYZ& b = i_Box[(i + 1) % 4];
        const double ex = b.x - a.x, ey = b.y - a.y;
        // Cross product of the line's direction and the edge's. Near 0 they are parallel;
        // coincident P and Q make it 0 for each edge, so nothing is found then.
        const double den = dx * ey - dy * ex;
        if (std::fabs(den) < 1e-15)
            continue;
        // The parameter along the edge must lie on it; the line through P and Q runs on as far as needed.
        const double u = ((a.x - p.x) * dy - (a.y - p.y) * dx) / den;
        if (u < -1e-12 || u > 1.0 + 1e-12)
            continue;
        const XYZ x(a.x + u * ex, a.y + u * ey, p.z);
        // Distance ahead of P measured along the angle, not along P to Q; crossings behind P or
        // within the tolerance drop out and the nearest of the rest wins. From P (0, 0) towards Q
        // (1, 0) with angle 0, a box with x from 3 to 7 and y from -1 to 1 is crossed at d 3 and d
        // 7, giving (3, 0).
        const double d = (x.x - p.x) * cosA + (x.y - p.y) * sinA;
        if (t < d && d < best) {
            best = d;
            io_Result = x;
            found = true;
        }
    }
    return found;
}

int GenArcLenSymbol(IKvDimStyle* i_ipStyle, IXYZ* i_ipTxtPt, double i_dTxtAng, double i_dHeight,
                    double i_dTxtWidth, IXYZ** o_ppCentre, IXYZ** o_ppStartPt, IXYZ** o_ppEndPt,
                    double* o_pdSweep) {
    const XYZ txt = PtOf(i_ipTxtPt);
    const double h = i_dHeight;
    // The symbol is a character of the value: a shallow arc as wide as the text is high, rising a quarter of
    // that, standing above the value or before it at the numerals' middle.
    const double chord = h;
    const double rise = 0.25 * h;
    // Radius of the circle through the chord's ends and the top of the rise: with h 10 it is (25 +
    // 6.25) / 5 = 6.25, and the half angle asin(0.8) is about 0.927, a sweep of about 1.85
    // radians.
    const double radius = (chord * chord / 4.0 + rise * rise) / (2.0 * rise);
    const double up = i_dTxtAng + kPi / 2.0;
    // base is the chord's middle. Before the text, with h 10 and text width 30, it sits 15 + 2 + 5
    // = 22 back, leaving a gap of 2 to the text, and 1.25 down, so that half the rise falls on
    // each side of the text point's level.
    XYZ base;
    if (StyleShort(i_ipStyle, &IKvDimStyle::GetArcLenSymStyle) != 0)
        base = Polar(txt, up, h);
    else
        base = Polar(Polar(txt, i_dTxtAng, -(0.5 * i_dTxtWidth + 0.2 * h + 0.5 * chord)), up, -0.5 * rise);
    // The radius exceeds the rise, so the centre falls below base and the arc's top lies exactly
    // one rise above it. Start is the right end and end the left, so the sweep runs
    // counter-clockwise.
    const XYZ centre = Polar(base, up, rise - radius);
    const double half = std::asin(chord / (2.0 * radius));
    const XYZ start = Polar(centre, up - half, radius);
    const XYZ end = Polar(centre, up + half, radius);
    PutNewPt(centre, o_ppCentre);
    PutNewPt(start, o_ppStartPt);
    PutNewPt(end, o_ppEndPt);
    if (o_pdSweep != nullptr)
        *o_pdSweep = 2.0 * half;
    return 1;
}

int IsTextEntChanged(IKvDbText* i_ipText, const std::u16string& i_Contents, double i_dHeight,
                     double i_dRotation, IKvTxtStyle* i_ipStyle) {
    if (i_ipText == nullptr)
        return 0;
    // Without a wanted style nothing says the held text is still right: it is built anew.
    if (i_ipStyle == nullptr)
        return 1;
    CComBSTR contents;
    i_ipText->GetContents(&contents);
    const std::u16string have = std::u16string(pravel::com::BstrView(contents));
    if (have != i_Contents)
        return 1;
    const double tol = SysTol();
    double height = 0.0, rotation = 0.0;
    i_ipText->GetTextHeight(&height);
    i_ipText->GetRotation(&rotation);
    // The system tolerance serves for both the height and the angle. Rotations are compared as
    // they stand, so 0 and a full turn count as different.
    if (std::fabs(height - i_dHeight) > tol || std::fabs(rotation - i_dRotation) > tol)
        return 1;
    CComPtr<IKvTxtStyle> style;
    i_ipText->GetTxtStyle(&style);
    if (style == nullptr)
        return 1;
    CComQIPtr<IKvDbObject> wanted(i_ipStyle), held(style);
    // The pointers can be equal here only when both are null: two styles without the object
    // interface count as the same, a single one without it as changed.
    if (wanted == nullptr || held == nullptr)
        return wanted.p == held.p ? 0 : 1;
    BOOL same = FALSE;
    if (FAILED(wanted->JudgeSame(held, &same)))
        return 1;
    return same ? 0 : 1;
}

int CalArcLenDimTxtBox(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                       IXYZ* i_ipTxtPt, IXYZ* i_ipCentre, IXYZ* /*i_ipArcPt1*/, IXYZ* /*i_ipArcPt2*/,
                       double i_dRadius, double i_dSweep, int* o_piPlace, int* o_piInside) {
    const double t = SysTol();
    const SHORT lArrow = StyleShort(i_ipStyle, &IKvDimStyle::GetLArrowStyle);
    const SHORT rArrow = StyleShort(i_ipStyle, &IKvDimStyle::GetRArrowStyle);
    double A = ScaledLen(i_ipStyle, &IKvDimStyle::GetArrowSize, i_dAnnoScale);
    // Room for the arrows along the arc: two arrow sizes when both arrow styles are nonzero,
    // otherwise one.
    if (lArrow != 0 && rArrow != 0)
        A *= 2.0;
    const double h = TextHeight(i_ipStyle, i_dAnnoScale);
    TextExtent e = MeasureBox(i_ipStyle, h, i_Text);
    // The text runs along the tangent of the arc at the text point, turned to read upright.
    const XYZ txt = PtOf(i_ipTxtPt);
    // The tangent is the radial direction less a quarter turn, folded into 0 to 2 pi. Angles
    // beyond 90 and up to 270 degrees are then turned by half: text at the bottom of the circle
    // gives 180 and becomes 0, text at the right gives 270 and becomes 90.
    double alpha = LineAngle(PtOf(i_ipCentre), txt) - kPi / 2.0;
    if (alpha < 0.0)
        alpha += 2.0 * kPi;
    if (alpha > kPi / 2.0 + t && alpha <= 3.0 * kPi / 2.0 + t)
        alpha -= kPi;
    CComPtr<IXYZ> symCentre, symStart, symEnd;
    // Only the sign's two ends are used: their distance, the chord, is the length the sign takes
    // up before the text. A sign above the text takes none.
    GenArcLenSymbol(i_ipStyle, i_ipTxtPt, alpha, h, e.width, &symCentre, &symStart, &symEnd, nullptr);
    const double D = StyleShort(i_ipStyle, &IKvDimStyle::GetArcLenSymStyle) == 0
                         ? PtOf(symStart).GetDistToPt(PtOf(symEnd))
                         : 0.0;
    if (StyleFlag(i_ipStyle, &IKvDimStyle::IsDrawTxtFrm)) {
        e.width += 1.6 * h;
        e.height += 0.8 * h;
    }
    const double boxWidth = e.width + D + 0.4 * h;
    // The box is as wide along the tangent as the text, its sign and the margin; that is what it cuts off
    // the arc.
    const double G = boxWidth + t;
    const double R = i_dRadius > t ? i_dRadius : i_dRadius + t;
    // Every test in lengths along the arc.
    const double arc = i_dSweep * R;
    const bool ldl = StyleFlag(i_ipStyle, &IKvDimStyle::IsLDLOn);
    const bool rdl = StyleFlag(i_ipStyle, &IKvDimStyle::IsRDLOn);
    const int dl = ldl || rdl ? 1 : 0;
    auto put = [](int* o_p, int v) {
        if (o_p != nullptr)
            *o_p = v;
    };
    // When text and arrows fit together the fit rule is not consulted. With h 2.5, text width 10,
    // no frame, the sign before the text and two arrows of 2.5, the box takes 10 + 2.5 + 1 = 13.5
    // and the arrows 5, so the arc must be longer than 18.5 plus the tolerances.
    if (G + A + t < arc) {
        put(o_piPlace, 0);
        put(o_piInside, dl);
        return 1;
    }
    const bool textFits = G + t < arc;
    const bool arrowsFit = t + A <= arc;
    // For TxtPlace 0, IsRDLOn wins over IsLDLOn; with both off the caller's place value stays as
    // it was, so it must be set beforehand.
    auto byPlace = [&] {
        const SHORT place = StyleShort(i_ipStyle, &IKvDimStyle::GetTxtPlace);
        if (place == 0) {
            if (rdl)
                put(o_piPlace, 2);
            else if (ldl)
                put(o_piPlace, 1);
        } else {
            put(o_piPlace, place == 1 ? 3 : 4);
        }
    };
    // Here the two do not fit together, though one alone may. With box 13.5, arrows 5 and arc 15,
    // rules 0 and 2 give place 0 and inside 0, rule 1 gives place 2 and inside dl, rule 3 gives 2
    // and 0, and rule 4 gives 0 and 1. Other values write nothing.
    switch (StyleShort(i_ipStyle, &IKvDimStyle::GetFit)) {
    case 0:
        if (textFits) {
            put(o_piPlace, 0);
            put(o_piInside, 0);
        } else if (arrowsFit) {
            put(o_piPlace, 2);
            put(o_piInside, dl);
        } else {
            put(o_piInside, 0);
            byPlace();
        }
        break;
    case 1:
        put(o_piPlace, 2);
        put(o_piInside, arrowsFit ? dl : 0);
        break;
    case 2:
        if (textFits) {
            put(o_piPlace, 0);
        } else {
            byPlace();
        }
        put(o_piInside, 0);
        break;
    case 3:
        put(o_piPlace, 2);
        put(o_piInside, 0);
        break;
    case 4:
        // The terminators inside and the text between the ends, as the linear-type rule places it.
        put(o_piPlace, 0);
        put(o_piInside, arrowsFit ? 1 : 0);
        break;
    default:
        break;
    }
    return 1;
}

void CalArcTxtBoxIntPts(const KvBoxCorners& i_Box, IXYZ* i_ipDirPt, IXYZ* i_ipCentre, double i_dRadius,
                        IXYZ** io_ppFirst, IXYZ** io_ppSecond) {
    const XYZ c = PtOf(i_ipCentre);
    const double base = LineAngle(c, PtOf(i_ipDirPt));
    std::vector<XYZ> crossings;
    for (int i = 0; i < 4; ++i) {
        const XYZ a = PtOf(i_Box[i]);
        const XYZ b = PtOf(i_Box[(i + 1) % 4]);
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double fx = a.x - c.x, fy = a.y - c.y;
        const double qa = dx * dx + dy * dy;
        if (qa <= 0.0)
            continue;
        const double qb = 2.0 * (fx * dx + fy * dy);
        const double qc = fx * fx + fy * fy - i_dRadius * i_dRadius;
        // The unknown is the position u along the edge where its distance from the centre equals
        // the radius. A negative discriminant means the edge's line misses the circle; a root
        // outside 0 to 1 lies off the edge.
        const double disc = qb * qb - 4.0 * qa * qc;
        if (disc < 0.0)
            continue;
        const double root = std::sqrt(disc);
        for (double u : {(-qb - root) / (2.0 * qa), (-qb + root) / (2.0 * qa)}) {
            if (u >= 0.0 && u <= 1.0)
                crossings.emplace_back(a.x + u * dx, a.y + u * dy, a.z);
            // A tangent edge has two equal roots, so the point is added once.
            if (root == 0.0)
                break;
        }
    }
    // The vector angle from the direction to each crossing, counter-clockwise 0 to 2 pi.
    auto angleOf = [&](const XYZ& x) {
        // With base at 350 degrees, a crossing at 10 degrees gives -340 and so 20.
        double a = LineAngle(c, x) - base;
        if (a < 0.0)
            a += 2.0 * kPi;
        return a;
    };
    double best = std::numeric_limits<double>::max();
    // first and second point into crossings, so the vector must not change from here on.
    const XYZ* first = nullptr;
    for (const XYZ& x : crossings)
        if (angleOf(x) < best) {
            best = angleOf(x);
            first = &x;
        }
    const XYZ* second = nullptr;
    // best still holds the smallest angle, so this pass ends on the largest angle above it. With a
    // single crossing nothing is larger, second stays null and its slot is left alone.
    for (const XYZ& x : crossings)
        if (angleOf(x) > best) {
            best = angleOf(x);
            second = &x;
        }
    auto replace = [](IXYZ** io_pp, const XYZ* p) {
        if (io_pp == nullptr || p == nullptr)
            return;
        // The reference handed in goes with the point it stood for.
        CComPtr<IXYZ> old;
        // Attach takes over the slot's reference without adding one, and old releases it when the
        // lambda ends. On entry the slot must therefore hold null or a reference it owns.
        old.Attach(*io_pp);
        *io_pp = NewPt(*p).Detach();
    };
    replace(io_ppFirst, first);
    replace(io_ppSecond, second);
}
