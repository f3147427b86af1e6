// The roughness symbol's generation and drawing, its transformation and its compression into a text row.
#include "host/idl/GeomCalcService.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IVector.h"
#include "host/idl/IXYZ.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/math/CMT.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimExplode.h"
#include "src/dim/geom/GenLineArrow.h"
#include "src/dim/geom/KvBlankingBorder.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"
#include "src/glyph/KvEmbeddedEntity.h"
#include "src/symbol/CKvSymbolLeader.h"
#include "src/symbol/CKvSymbolPen.h"
#include "src/symbol/KvSymbolMembers.h"
#include "src/symbol/KvSymbolRefPoints.h"
#include "src/symbol/rough/CKvDbDimRough.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

using pravel::symbol::CKvSymbolLeader;
using pravel::symbol::CKvSymbolPen;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSqrt3 = std::numbers::sqrt3;
// Alignment codes of the texts: left-middle, centre-middle, right-middle.
constexpr int kAlignLeftMiddle = 3;
constexpr int kAlignCentreMiddle = 4;
constexpr int kAlignRightMiddle = 5;
constexpr char16_t kLayLetters[] = u"XMCRP";

XYZ CalcOf(IKvDbRefPt* i_ipPt) {
    CComPtr<IXYZ> pt;
    if (i_ipPt == nullptr || FAILED(i_ipPt->GetCalcPt(VARIANT_TRUE, &pt)) || pt == nullptr)
        return XYZ();
    return KvDimGeom::PtOf(pt);
}

XYZ Polar(const XYZ& i_Q, double i_dPhi, double i_dD) {
    return XYZ(i_Q.x + i_dD * std::cos(i_dPhi), i_Q.y + i_dD * std::sin(i_dPhi), i_Q.z);
}

double Finite(double i_d) {
    return std::isfinite(i_d) && i_d > 0.0 ? i_d : 0.0;
}

} // namespace

// What the generation takes from the style copy and works out once.
struct CKvDbDimRough::Geometry {
    double A = 0.0;       // the symbol angle, in [0, 2pi)
    double textAng = 0.0; // the angle of the texts, turned to read from below or from the right
    int valueAlign = kAlignRightMiddle;
    bool upright = true; // whether the texts stand at A itself
    double h = 0.0, H1s = 0.0, H2s = 0.0;
    double dScale = 1.0; // the style's Scale x PaperScale
    CComPtr<IKvTxtStyle> ipTxtStyle;
    CComPtr<IKvColor> ipTxtColor, ipSymbolColor;
    CComPtr<IKvDbObject> ipSymbolLnType;
    CComPtr<IKvLeaderStyle> ipLeader;
    CKvSymbolPen* pPen = nullptr;
    // The markup the overrides put before the contents of a new text, taken from the generation's first
    // text: the override commands do not depend on the text they are given to.
    std::optional<std::u16string> textPrefix;
};

bool CKvDbDimRough::IsEmptyDisp() const {
    VARIANT_BOOL empty = VARIANT_TRUE;
    m_ipDispData->IsEmpty(&empty);
    return empty != VARIANT_FALSE;
}

void CKvDbDimRough::BuildBorder() {
    RebuildBorder([this](IKvDbSolid** o_ppBorder) {
        m_bBorderPending = false;
        CComPtr<IXYZ> ref = std::move(m_ipBorderRefPt);
        if (ref == nullptr)
            GetSymbolBlankingRefPoint(this, &ref);
        CComQIPtr<IKvDispDataPieces> pieces(m_ipDispData);
        return BuildBlankingBorder(pieces, ref, o_ppBorder);
    });
}

void CKvDbDimRough::SettleBorder() {
    const CKvLibraryLock lock;
    if (m_bBorderPending)
        BuildBorder();
}

HRESULT CKvDbDimRough::GetDispData(IKvDispData** o_ppDispData) {
    SettleBorder();
    return IKvDbEntityImpl<IKvDbEntity>::GetDispData(o_ppDispData);
}

HRESULT CKvDbDimRough::ClearDispData() {
    SettleBorder();
    return IKvDbEntityImpl<IKvDbEntity>::ClearDispData();
}

HRESULT CKvDbDimRough::Regenerate(IKvGiDevice* i_ipDevice) {
    SettleBorder();
    return IKvDbEntityImpl<IKvDbEntity>::Regenerate(i_ipDevice);
}

void CKvDbDimRough::AngleFromCurve(IKvDbRefPt* i_ipRef, const XYZ& i_Pt, double i_dTol) {
    CComPtr<IGeCurve> curve = CKvSymbolLeader::BoundCurve(i_ipRef);
    if (curve == nullptr)
        return;
    // The curve's normal where the tip stands (at the nearer end for a tip beyond a line's end), turned to
    // the side that Angle + pi/2 points to: the symbol stands perpendicular to the curve.
    CComPtr<IXYZ> at = KvDimGeom::NewPt(i_Pt);
    CComPtr<IVector> normal;
    double para = 0.0, nx = 0.0, ny = 0.0, nz = 0.0;
    if (at == nullptr || FAILED(curve->GetPara(at, &para)) || FAILED(curve->GetNorm(para, &normal)) ||
        normal == nullptr || FAILED(normal->GetXYZ(&nx, &ny, &nz)) || !(std::hypot(nx, ny) > 0.0))
        return;
    const double side = m_dAngle + kPi / 2.0;
    if (nx * std::cos(side) + ny * std::sin(side) < 0.0) {
        nx = -nx;
        ny = -ny;
    }
    double a = std::atan2(ny, nx) - kPi / 2.0;
    if (a < -i_dTol)
        a += 2.0 * kPi;
    m_dAngle = KvRoughNormalAngle(a);
}

void CKvDbDimRough::MakeText(Geometry& io_G, const std::u16string& i_sText, const XYZ& i_At, int i_iAlign) {
    CComPtr<IKvDbText> text = io_G.pPen->Text({i_At, io_G.h, 0.0, 0.0, io_G.ipTxtStyle, i_iAlign});
    if (text == nullptr)
        return;
    text->SetRotation(io_G.textAng);
    INT mirror = 0;
    GetMirrState(&mirror);
    text->SetMirrState(mirror);
    text->SetHideFlag(m_byUnHide);
    if (!io_G.textPrefix) {
        // The set-up above writes no markup: the contents are the override commands alone.
        CComBSTR prefix;
        if (!ApplyRoughTextOverrides(text, io_G.ipTxtStyle))
            io_G.textPrefix.emplace();
        else if (SUCCEEDED(text->GetContents(&prefix)))
            io_G.textPrefix = std::u16string(pravel::com::BstrView(prefix));
        text->AddString(pravel::symbol::KvBstr(i_sText));
    } else if (io_G.textPrefix->empty()) {
        text->AddString(pravel::symbol::KvBstr(i_sText));
    } else {
        text->AddString(pravel::symbol::KvBstr(*io_G.textPrefix + i_sText));
    }
    io_G.pPen->Finish(text);
    CKvSymbolPen::AddTo(m_ipDispData, text);
}

HRESULT CKvDbDimRough::Generate() {
    const CKvLibraryLock lock;
    // A generation that builds no border keeps the one the last generation gave.
    if (m_byUnHide != 0)
        SettleBorder();
    m_bBorderPending = false;
    m_ipBorderRefPt.Release();
    ClearDispData();
    CComPtr<IKvRoughStyle> style;
    if (BuildSelfRoughStyle(&style) != S_OK || style == nullptr) {
        m_ipHideBorder.Release();
        RecalcBox();
        return S_OK;
    }
    const double t = CMT::GetTol().GetDist();
    Geometry g;
    double S = 1.0, th = 0.0, H1 = 0.0, H2 = 0.0;
    style->get_Scale(&S);
    style->get_TxtHeight(0, &th);
    style->get_H1(&H1);
    style->get_H2(&H2);
    const double P = m_dPaperScale;
    g.dScale = std::isfinite(S * P) ? S * P : 0.0;
    g.h = Finite(S * th * P);
    g.H1s = Finite(H1 * S * P);
    g.H2s = Finite(H2 * S * P);
    if (style->get_TxtStyle(&g.ipTxtStyle) != S_OK)
        g.ipTxtStyle.Release();
    if (style->get_TxtColor(&g.ipTxtColor) != S_OK)
        g.ipTxtColor.Release();
    if (style->get_SymbolColor(&g.ipSymbolColor) != S_OK)
        g.ipSymbolColor.Release();
    if (style->get_SymbolLnType(&g.ipSymbolLnType) != S_OK)
        g.ipSymbolLnType.Release();
    // A symbol with no leader whose tip is free (a symbol inside a text) draws neither leader lines nor an
    // extension line: it takes no leader style and fills no leader pen.
    const bool hasLeader = m_lHasLeaderLn != 0;
    BOOL tipBound = FALSE;
    if (!hasLeader && FAILED(m_ipLocPt->JudgeStatus(kKvRefPtStatusBound, &tipBound)))
        tipBound = FALSE;
    std::optional<CKvSymbolLeader> leader;
    if (hasLeader || tipBound != FALSE) {
        if (style->get_LeaderStyle(&g.ipLeader) != S_OK)
            g.ipLeader.Release();
        leader.emplace(m_ipAttData, g.ipLeader, g.dScale);
    }
    const double h = g.h, H1s = g.H1s, H2s = g.H2s;
    const double L1 = 2.0 * H1s / kSqrt3;

    // Leader lines (the arrow comes last, after the blanking border).
    std::vector<XYZ> pts;
    XYZ start;
    if (hasLeader) {
        std::vector<CComPtr<IXYZ>> items;
        KvCollItems<IXYZ>(m_ipLeaderPts, items);
        for (const CComPtr<IXYZ>& pt : items)
            pts.push_back(KvDimGeom::PtOf(pt));
        start = CalcOf(m_ipStaRefPt);
    }
    const bool withLeader = hasLeader && leader->HasStyle() && !pts.empty();
    if (withLeader) {
        CKvSymbolPen pen(leader->Att());
        CKvSymbolPen::AddTo(m_ipDispData, pen.Line(start, pts.front()));
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            CKvSymbolPen::AddTo(m_ipDispData, pen.Line(pts[i], pts[i + 1]));
    }

    // The point bound to a curve: the extension line beyond a line's end, and (without a leader) the angle
    // perpendicular to the curve.
    const XYZ T = CalcOf(m_ipLocPt);
    if (hasLeader) {
        leader->DrawExtensionLine(m_ipDispData, m_ipStaRefPt, start);
    } else {
        if (leader)
            leader->DrawExtensionLine(m_ipDispData, m_ipLocPt, T);
        AngleFromCurve(m_ipLocPt, T, t);
    }
    g.A = m_lHasLeaderLn != 0 ? 0.0 : KvRoughNormalAngle(m_dAngle);
    const double A = g.A;
    // Texts read from below or from the right: a symbol turned past the vertical turns its texts by pi.
    g.upright = !(A > kPi / 2.0 + t && A < 3.0 * kPi / 2.0 + t);
    g.textAng = g.upright ? A : KvRoughNormalAngle(A + kPi);
    g.valueAlign = g.upright ? kAlignRightMiddle : kAlignLeftMiddle;
    const double up = A + kPi / 2.0;

    auto boxHeight = [&](const std::u16string& i_s) {
        return m_pMetrics->LaidOut(i_s, h, g.ipTxtStyle).height;
    };
    auto width = [&](const std::u16string& i_s) { return m_pMetrics->LaidOut(i_s, h, g.ipTxtStyle).width; };

    // The texts stand where a drafter writes them on the complete symbol: the requirements (the upper value,
    // then the lower) and the further lines (the lower caption, the minimum roughness) one under the other
    // below the horizontal line on the long leg, the manufacturing method (the upper caption) above it, in
    // one column clear of the leg; the lay right of the tip, the machining allowance left of the V. The long
    // leg grows when the lines under it need more room than it gives above the lay mark.
    struct Row {
        const std::u16string* text;
        double w, bh;
    };
    std::vector<Row> under;
    const std::u16string& upCap = m_Texts[kUpCaption];
    const bool caption = h > 0.0 && !upCap.empty();
    if (h > 0.0)
        for (const int k : {kUpVal, kDownVal, kDownCaption, kMinRough})
            if (!m_Texts[k].empty())
                under.push_back({&m_Texts[k], width(m_Texts[k]), boxHeight(m_Texts[k])});
    double stack = 0.0;
    for (const Row& row : under)
        stack += 0.3 * h + row.bh;
    const bool layMark = h > 0.0 && m_sVein >= 0 && m_sVein <= 6;
    const double H2e = under.empty() ? H2s : std::max(H2s, stack + (layMark ? 1.7 * h : 0.3 * h));
    const double L2 = 2.0 * H2e / kSqrt3;

    const XYZ E1 = Polar(T, A + 2.0 * kPi / 3.0, L1), E2 = Polar(T, A + kPi / 3.0, L2),
              K = Polar(T, A + kPi / 3.0, L1);
    CKvSymbolPen symbolPen(m_ipAttData);
    symbolPen.Colour(g.ipSymbolColor);
    symbolPen.LineType(g.ipSymbolLnType);
    CKvSymbolPen textPen(m_ipAttData);
    textPen.Colour(g.ipTxtColor);
    g.pPen = &textPen;
    CKvSymbolPen::AddTo(m_ipDispData, symbolPen.Line(T, E1));
    CKvSymbolPen::AddTo(m_ipDispData, symbolPen.Line(T, E2));
    if (m_sSymbol == kRoughSymbolBar)
        CKvSymbolPen::AddTo(m_ipDispData, symbolPen.Line(E1, K));
    else if (m_sSymbol == kRoughSymbolCircle)
        CKvSymbolPen::AddTo(m_ipDispData, symbolPen.Circle(Polar(T, up, 2.0 * H1s / 3.0), H1s / 3.0));
    const bool same = m_bySameRequirement == 1;
    if (same)
        CKvSymbolPen::AddTo(m_ipDispData, symbolPen.Circle(E2, h / 2.0));

    // A point in the symbol's own frame: x along the surface from the tip, y up from it.
    auto local = [&](double i_dX, double i_dY) { return Polar(Polar(T, A, i_dX), up, i_dY); };
    const double E2x = H2e / kSqrt3;
    // The column starts clear of the leg at the top line's top, and of the same-requirement circle.
    double x0 = (H2e - 0.3 * h) / kSqrt3 + 0.3 * h;
    if (same)
        x0 = std::max(x0, E2x + 0.7 * h);
    double right = x0;
    auto place = [&](const std::u16string& i_s, double i_dW, double i_dMidY) {
        MakeText(g, i_s, local(x0 + i_dW / 2.0, i_dMidY), kAlignCentreMiddle);
        right = std::max(right, x0 + i_dW);
    };
    if (caption) {
        const double bc = boxHeight(upCap);
        place(upCap, width(upCap), H2e + 0.3 * h + bc / 2.0);
    }
    double top = H2e;
    for (const Row& row : under) {
        top -= 0.3 * h;
        place(*row.text, row.w, top - row.bh / 2.0);
        top -= row.bh;
    }
    // The horizontal line runs past the texts; with the same-requirement circle alone it is 3h long.
    if (caption || !under.empty())
        CKvSymbolPen::AddTo(m_ipDispData, symbolPen.Line(E2, local(right + 0.3 * h, H2e)));
    else if (same)
        CKvSymbolPen::AddTo(m_ipDispData, symbolPen.Line(E2, local(E2x + 3.0 * h, H2e)));

    // The lay direction mark right of the tip.
    const XYZ C0 = Polar(Polar(T, A, 1.6 * h), up, 0.9 * h);
    const double a = g.textAng;
    auto centred = [&](const XYZ& i_Mid) {
        CKvSymbolPen::AddTo(m_ipDispData, textPen.Line(Polar(i_Mid, a, -h / 2.0), Polar(i_Mid, a, h / 2.0)));
    };
    if (h > 0.0) {
        if (m_sVein == 0) {
            centred(Polar(C0, up, -0.35 * h));
            centred(Polar(C0, up, 0.15 * h));
        } else if (m_sVein == 1) {
            const XYZ lo = Polar(C0, up, -0.5 * h), hi = Polar(C0, up, 0.5 * h);
            CKvSymbolPen::AddTo(m_ipDispData, textPen.Line(lo, hi));
            // The foot stands on the end that is lower as the texts read.
            centred(g.upright ? lo : hi);
        } else if (m_sVein >= 2 && m_sVein <= 6) {
            MakeText(g, std::u16string(1, kLayLetters[m_sVein - 2]), C0, kAlignCentreMiddle);
        }
        if (!m_Texts[kExcess].empty())
            MakeText(g, m_Texts[kExcess], Polar(Polar(E1, A, -0.8 * h), up, -0.5 * h), g.valueAlign);
    }

    RecalcBox();
    if (m_byUnHide == 0) {
        if (withLeader) {
            // The arrow that follows does not shape the border.
            BuildBorder();
        } else {
            m_ipHideBorder.Release();
            m_lBlankingEnabled = 1;
            m_bBorderPending = GetSymbolBlankingRefPoint(this, &m_ipBorderRefPt) == S_OK;
            if (!m_bBorderPending)
                BuildBorder();
        }
    }
    if (withLeader) {
        CKvSymbolPen arrowPen(leader->Att());
        SHORT kind = 1;
        double size = 0.0;
        g.ipLeader->get_ArrowStyle(&kind);
        g.ipLeader->get_ArrowSize(&size);
        CComPtr<IXYZ> s = KvDimGeom::NewPt(start), e = KvDimGeom::NewPt(pts.front());
        CComPtr<IKvDbObjColl> arrow;
        if (s != nullptr && e != nullptr)
            GenLineArrow(1, kind, kDimArrowNone, Finite(size), 1.0, g.dScale, s, e, arrowPen.Att(), &arrow);
        std::vector<CComPtr<IKvDbObject>> pieces;
        if (arrow != nullptr)
            KvCollItems<IKvDbObject>(arrow, pieces);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // The arrow's body after its first piece keeps its own drawing attributes.
            if (i > 0)
                pieces[i]->EscapeDrawAttrib(TRUE);
            CKvSymbolPen::AddTo(m_ipDispData, pieces[i]);
        }
        RecalcBox();
    }
    return S_OK;
}

HRESULT CKvDbDimRough::Trans(IMatrix* i_ipMat) {
    const CKvLibraryLock lock;
    if (i_ipMat == nullptr)
        return E_INVALIDARG;
    pravel::symbol::KvTransLeader(m_ipStaRefPt, m_ipLeaderPts, i_ipMat);
    m_ipLocPt->Trans(i_ipMat);
    // A symbol on a leader stays upright; one on a surface turns (or mirrors) with the drawing.
    double ang = 0.0;
    if (m_lHasLeaderLn == 0 && pravel::symbol::KvTurnedSymbolAngle(i_ipMat, m_dAngle, ang))
        m_dAngle = KvRoughNormalAngle(ang);
    ScaleByTransform(i_ipMat, false);
    // The bindings survive the regeneration, which must not fit the symbol back to their curves.
    pravel::symbol::KvRegenerateUnbound(m_ipStaRefPt, [this] {
        pravel::symbol::KvRegenerateUnbound(m_ipLocPt, [this] {
            Generate();
            RecalcBox();
        });
    });
    return S_OK;
}

HRESULT CKvDbDimRough::Press(double i_dPressX, double i_dPressY) {
    const CKvLibraryLock lock;
    // Texts and lines by (x*y, y), circles evenly by the smaller factor, so that they stay round; the texts
    // take the symbol's own attributes, as the text row around them has.
    KvPressEmbedded(this, i_dPressX, i_dPressY, false);
    return S_OK;
}

HRESULT CKvDbDimRough::Explode(IKvDbEntColl** o_ppColl) {
    const CKvLibraryLock lock;
    if (o_ppColl == nullptr)
        return E_POINTER;
    *o_ppColl = nullptr;
    return pravel::dim::ExplodePieces(m_ipDispData, false, o_ppColl);
}
