// The weld symbol laid out along its reference line: the symbols of the head record, its supplementary
// marks, the texts around and inside the symbol, the welding note behind the tail with its frame, the
// reference line and the dashed identification line, in the symbol's local frame.
#include "src/symbol/weld/CKvDbDimWeld.h"

#include "host/db/DbEntityObjects.h"
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IBox.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvLineType.h"
#include "host/idl/IKvTxtStyle.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/CKvSymbolPen.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using pravel::symbol::CKvSymbolPen;
using pravel::symbol::KvWeldMeasures;
using pravel::symbol::KvWeldValues;
using namespace pravel::symbol;

namespace {

// The lines of a note: split at every CR LF pair (a CR or LF alone is an ordinary character).
std::vector<std::u16string> CaptionLines(const std::u16string& i_Caption) {
    std::vector<std::u16string> lines(1);
    for (std::size_t i = 0; i < i_Caption.size(); ++i) {
        if (i_Caption[i] == u'\r' && i + 1 < i_Caption.size() && i_Caption[i + 1] == u'\n') {
            lines.emplace_back();
            ++i;
        } else {
            lines.back() += i_Caption[i];
        }
    }
    return lines;
}

// A dashed line type of the symbol's own, its dashes and gaps sized by the symbol: the identification line
// is dashed even where neither the style nor the drawing has a dashed line type.
CComPtr<IKvDbObject> OwnDashedLineType(double S) {
    CComPtr<IKvLineType> type;
    const double dashes[] = {0.6 * S, -0.15 * S};
    if (!(S > 0.0) || FAILED(KvCreateByClsid(CLSID_KvLineType, &type)) || type == nullptr ||
        FAILED(type->SetDashes(2, dashes)))
        return nullptr;
    CComQIPtr<IKvDbObject> object(type);
    // Registered, as a drawing's line types are: the pieces' attributes hold their line type by its id.
    CPIDManager::SetSelfPID(object);
    return object;
}

// The dashed line type of the style, else the one the line type table supplies for dashed lines, else one
// of the symbol's own.
CComPtr<IKvDbObject> DashedLineType(IKvWeldStyle* i_ipStyle, IKvAttribData* i_ipAtt, double S) {
    CComPtr<IKvDbObject> lineType;
    if (i_ipStyle->get_BaseLnType(&lineType) == S_OK && lineType != nullptr)
        return lineType;
    lineType.Release();
    CComPtr<IKvDbObject> own, owner, dashed;
    if (i_ipAtt != nullptr && SUCCEEDED(i_ipAtt->get_LineType(&own)) && own != nullptr &&
        SUCCEEDED(own->GetOwner(&owner)) && owner != nullptr)
        if (CComQIPtr<LineTypeTable> table(owner);
            table != nullptr && table->GetDashedLineType(&dashed) == S_OK && dashed != nullptr)
            return dashed;
    return OwnDashedLineType(S);
}

// The pens of one layout, each made when first drawn with: in the symbol colour, in the text colour, or
// with the entity's own attributes alone. A piece takes a copy of its pen's attributes, so that every piece
// drawn with one pen shows what a pen made afresh for it would.
class KvLayoutPens {
public:
    enum class eKind { Symbol, Text, Plain };
    KvLayoutPens(IKvAttribData* i_ipEntityAtt, IKvWeldStyle* i_ipStyle)
        : m_ipEntityAtt(i_ipEntityAtt), m_ipStyle(i_ipStyle) {}

    void Use(eKind i_eKind) { m_eKind = i_eKind; }
    CKvSymbolPen& Get() {
        std::optional<CKvSymbolPen>& pen = m_Pens[static_cast<std::size_t>(m_eKind)];
        if (!pen) {
            pen.emplace(m_ipEntityAtt);
            CComPtr<IKvColor> colour;
            if ((m_eKind == eKind::Symbol && m_ipStyle->get_SymbolColor(&colour) == S_OK) ||
                (m_eKind == eKind::Text && m_ipStyle->get_TxtColor(&colour) == S_OK))
                pen->Colour(colour);
        }
        return *pen;
    }

private:
    IKvAttribData* m_ipEntityAtt;
    IKvWeldStyle* m_ipStyle;
    eKind m_eKind = eKind::Symbol;
    std::array<std::optional<CKvSymbolPen>, 3> m_Pens;
};

} // namespace

void CKvDbDimWeld::UseMetrics(const KvFrameMetrics* i_pMetrics) {
    m_pMetrics = i_pMetrics != nullptr ? i_pMetrics : &KvFrameMetrics::Fonts();
}

CComPtr<IKvWeld> CKvDbDimWeld::HeadWeld() const {
    LONG_PTR pos = 0;
    CComPtr<IKvWeld> head;
    if (SUCCEEDED(m_ipWelds->GetHeadPosition(&pos)) && pos != 0)
        m_ipWelds->GetNext(&pos, &head);
    return head;
}

void CKvDbDimWeld::LayoutWeldSymbols(int i_iDirection) {
    const CKvLibraryLock lock;
    CComPtr<IKvWeldStyle> style;
    CComPtr<IKvWeld> head = HeadWeld();
    if (head == nullptr || FAILED(BuildSelfWeldStyle(&style)))
        style.Release();
    std::optional<KvWeldValues> values;
    if (style != nullptr)
        values = KvReadWeldValues(head);
    LayoutWeldSymbolsWith(i_iDirection, style, values ? &*values : nullptr);
}

void CKvDbDimWeld::LayoutWeldSymbolsWith(int i_iDirection, IKvWeldStyle* i_ipStyle,
                                         const KvWeldValues* i_pValues) {
    const CKvLibraryLock lock;
    m_ipSymbolPieces->RemoveAll();
    m_bOnlyFixedPieces = true;
    // A text emptied since the last layout hands out nothing.
    m_FindTextObjs.clear();
    if (i_ipStyle == nullptr || i_pValues == nullptr)
        return;
    IKvWeldStyle* const style = i_ipStyle;
    const KvWeldValues& v = *i_pValues;
    const int dir = i_iDirection == 1 ? 1 : 0;
    const double sgn = dir == 0 ? 1.0 : -1.0;
    CComPtr<IKvTxtStyle> txtStyle;
    if (style->get_TxtStyle(&txtStyle) != S_OK)
        txtStyle.Release();
    const KvWeldSizes sizes = KvWeldSizesOf(style, m_dPaperScale);
    const KvWeldMeasures m = KvMeasureWeld(v, sizes, dir, [&](const std::u16string& t) {
        return m_pMetrics->LaidOut(t, sizes.T, txtStyle).width;
    });
    const double S = m.S, T = m.T;

    // The symbols; both surface shapes stand at the special symbol's point.
    KvShapeKit kit;
    kit.ipStyle = style;
    kit.bCopyTakesId = StyleCopyTakesId();
    if (CComPtr<IXYZ> at = KvDimGeom::NewPt(XYZ(m.X0, m.yU, 0.0))) {
        DrawWeldBasicSymbol(v.iUpBasic, at, 0, kit);
        at->PutXYZ(m.X0, m.yL, 0.0);
        DrawWeldBasicSymbol(v.iDownBasic, at, 1, kit);
        at->PutXYZ(m.X0, m.ys, 0.0);
        if (v.iLocation == 0 || v.iLocation == 1)
            DrawWeldSpecialSymbol(v.iSpecial, at, v.iLocation, kit);
        DrawWeldAuxiliarySymbol(v.iUpAux, at, 0, kit);
        DrawWeldAuxiliarySymbol(v.iDownAux, at, 1, kit);
    }

    auto add = [this](IUnknown* i_ipPiece) {
        CComQIPtr<IKvDbEntity> entity(i_ipPiece);
        if (entity != nullptr)
            m_ipSymbolPieces->AddTail(entity, nullptr);
    };
    KvLayoutPens pens(m_ipAttData, style);
    auto line = [&](double x1, double y1, double x2, double y2) {
        add(pens.Get().Line(KvWeldLaidOut(x1, y1), KvWeldLaidOut(x2, y2)));
    };

    // The supplementary marks in bit order.
    const int bits = v.iSupplement;
    const double xb = sgn * (0.7 * S + m.Rs), X0 = m.X0, yU = m.yU, yL = m.yL;
    if (bits & kWeldMarkRectangle) {
        line(X0 - 0.6 * S, yL, X0 + 0.6 * S, yL);
        line(X0 + 0.6 * S, yL, X0 + 0.6 * S, yL - 0.5 * S);
        line(X0 - 0.6 * S, yL - 0.5 * S, X0 + 0.6 * S, yL - 0.5 * S);
        line(X0 - 0.6 * S, yL, X0 - 0.6 * S, yL - 0.5 * S);
    }
    if (bits & kWeldMarkBracketRight) {
        line(xb + 0.6 * S, yU + 0.15 * S, xb - 0.6 * S, yU + 0.15 * S);
        line(xb - 0.6 * S, yU + 1.15 * S, xb - 0.6 * S, yU + 0.15 * S);
        line(xb - 0.6 * S, yU + 1.15 * S, xb + 0.6 * S, yU + 1.15 * S);
    }
    if (bits & kWeldMarkAllAround) {
        KeepsMovedShape();
        add(pens.Get().Circle(XYZ(0.0, 0.0, 0.0), 0.5 * T));
    }
    if (bits & kWeldMarkFieldFlag) {
        line(0.0, 0.0, 0.0, 1.5 * S);
        AddWeldPennant(pens.Get(), sgn * 1.5 * S, S);
    }
    if (bits & kWeldMarkTail) {
        const double xt = sgn * m.L;
        line(xt, 0.0, xt + sgn * S, S);
        line(xt, 0.0, xt + sgn * S, -S);
    }
    if (bits & kWeldMarkStagger) {
        const double xz = dir == 0 ? m.P + m.LW + m.W + m.RW + 0.6 * S : -(m.P + m.LW + m.W + m.RW + 1.6 * S);
        line(xz, 1.25 * S, xz + S, 1.25 * S);
        line(xz, -1.25 * S, xz + S, 1.25 * S);
        line(xz, -1.25 * S, xz + S, -1.25 * S);
    }
    if (bits & kWeldMarkBracketUp) {
        line(xb - 0.5 * S, yU + 1.35 * S, xb - 0.5 * S, yU + 0.15 * S);
        line(xb + 0.5 * S, yU + 0.15 * S, xb - 0.5 * S, yU + 0.15 * S);
        line(xb + 0.5 * S, yU + 0.15 * S, xb + 0.5 * S, yU + 1.35 * S);
    }
    if (bits & kWeldMarkBracketLeft) {
        line(xb - 0.6 * S, yU + 0.15 * S, xb + 0.6 * S, yU + 0.15 * S);
        line(xb + 0.6 * S, yU + 1.15 * S, xb + 0.6 * S, yU + 0.15 * S);
        line(xb + 0.6 * S, yU + 1.15 * S, xb - 0.6 * S, yU + 1.15 * S);
    }
    if (bits & kWeldMarkBracketDown) {
        line(xb - 0.5 * S, yU + 0.15 * S, xb - 0.5 * S, yU + 1.35 * S);
        line(xb + 0.5 * S, yU + 1.35 * S, xb - 0.5 * S, yU + 1.35 * S);
        line(xb + 0.5 * S, yU + 1.35 * S, xb + 0.5 * S, yU + 0.15 * S);
    }

    // The texts, in the text colour.
    pens.Use(KvLayoutPens::eKind::Text);
    BYTE hide = m_byUnHide;
    auto text = [&](const std::u16string& i_Text, double x, double y, double h, int align,
                    std::initializer_list<int> i_Index, bool i_bHide) -> CComPtr<IKvDbText> {
        if (i_Text.empty())
            return nullptr;
        CKvSymbolPen& pen = pens.Get();
        CComPtr<IKvDbText> t = pen.Text({KvWeldLaidOut(x, y), h, 0.0, 0.0, txtStyle, align});
        if (t == nullptr)
            return nullptr;
        if (i_bHide)
            t->SetHideFlag(hide);
        t->AddString(KvBstr(i_Text));
        pen.Finish(t);
        add(t);
        for (int index : i_Index)
            m_FindTextObjs[index] = t;
        return t;
    };
    auto tx = [&](int i) -> const std::u16string& { return v.texts[static_cast<std::size_t>(i)]; };
    const double xLeft = dir == 0 ? m.P + 0.1 * S : -(m.P + m.LW + m.W + m.RW + 0.5 * S);
    // The middle texts stand on the symbol's centre in both directions.
    const double xRight =
        dir == 0 ? m.P + m.LW + m.W + 0.6 * S - (v.iSpecial == -1 ? 0.2 * S : 0.0) : -(m.P + m.RW + 0.1 * S);
    const double xSpace =
        dir == 0 ? m.P + m.LW + m.W + m.RW + 1.7 * S : -(m.P + m.LW + m.W + m.RW + 0.6 * S + m.Z);
    // A groove's text (its angle) stands clear beyond the symbols of its side, and the middle text beyond
    // that text.
    double inScale = 0.7;
    style->get_TxtScaleInSymbol(&inScale);
    const KvWeldTextStack up = KvStackWeldTexts(v, m, inScale, 0), down = KvStackWeldTexts(v, m, inScale, 1);
    text(tx(kWeldUpLeft), xLeft, yU + 0.7 * S, T, 3, {kWeldUpLeft}, true);
    text(tx(kWeldDownLeft), xLeft, yL - 0.7 * S, T, 3, {kWeldDownLeft}, true);
    text(tx(kWeldUpMiddle), X0, up.dMiddle, T, 4, {kWeldUpMiddle}, true);
    text(tx(kWeldDownMiddle), X0, down.dMiddle, T, 4, {kWeldDownMiddle}, true);
    text(KvWeldRightText(tx(kWeldUpRight1), tx(kWeldUpRight2)), xRight, yU + 0.7 * S, T, 3,
         {kWeldUpRight1, kWeldUpRight2}, true);
    text(KvWeldRightText(tx(kWeldDownRight1), tx(kWeldDownRight2)), xRight, yL - 0.7 * S, T, 3,
         {kWeldDownRight1, kWeldDownRight2}, true);
    if (bits & kWeldMarkStagger) {
        text(tx(kWeldUpSpace), xSpace, yU + 0.7 * S, T, 3, {kWeldUpSpace}, true);
        text(tx(kWeldDownSpace), xSpace, yL - 0.7 * S, T, 3, {kWeldDownSpace}, true);
    }

    // The welding note behind the tail: every line a text of its own, stacked about the reference line.
    if ((bits & kWeldMarkTail) && !tx(kWeldCaption).empty()) {
        const std::vector<std::u16string> lines = CaptionLines(tx(kWeldCaption));
        const double xc = sgn * (m.L + 1.5 * S) + (lines.size() > 1 ? 0.2 * T : 0.0);
        const int align = dir == 0 ? 3 : 5;
        const double top = 0.7 * T * static_cast<double>(lines.size() - 1);
        bool any = false;
        double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            CComPtr<IKvDbText> t =
                text(lines[i], xc, top - 1.4 * T * static_cast<double>(i), T, align, {kWeldCaption}, false);
            CComPtr<IBox> box;
            if (t == nullptr || FAILED(t->GetBox(&box)) || box == nullptr)
                continue;
            double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, z = 0.0;
            box->GetMinPosCoord(&x1, &y1, &z);
            box->GetMaxPosCoord(&x2, &y2, &z);
            minX = any ? std::min(minX, x1) : x1;
            minY = any ? std::min(minY, y1) : y1;
            maxX = any ? std::max(maxX, x2) : x2;
            maxY = any ? std::max(maxY, y2) : y2;
            any = true;
        }
        pens.Use(KvLayoutPens::eKind::Plain);
        if (v.bCaptionFrm && any) {
            // The frame leaves 0.5 S on both sides of the note, and holds every line.
            const double x0 = minX - 0.5 * S, w = (maxX - minX) + S;
            const double yt = std::max(S, maxY + 0.2 * S), yb = std::min(-S, minY - 0.2 * S);
            line(x0, yt, x0, yb);
            line(x0 + w, yb, x0, yb);
            line(x0 + w, yb, x0 + w, yt);
            line(x0 + w, yt, x0, yt);
        }
    }

    // The reference line and the dashed identification line; the plain pen is not drawn with after them.
    pens.Use(KvLayoutPens::eKind::Plain);
    line(0.0, 0.0, sgn * m.L, 0.0);
    if (v.sDotLine == 0 || v.sDotLine == 1) {
        CKvSymbolPen& pen = pens.Get();
        pen.LineType(DashedLineType(style, pen.Att(), S));
        // It starts beyond the marks at the start (the circle, the field flag), so that none covers it.
        const double y = v.sDotLine == 0 ? m.D : -m.D;
        line(sgn * m.Rs, y, sgn * m.L, y);
    }

    // The texts of the grooves that hold one.
    pens.Use(KvLayoutPens::eKind::Text);
    if (KvWeldHoldsText(v.iUpBasic))
        text(tx(kWeldUpInSymbol), X0, up.dInSymbol, inScale * T, 4, {kWeldUpInSymbol}, true);
    if (KvWeldHoldsText(v.iDownBasic))
        text(tx(kWeldDownInSymbol), X0, down.dInSymbol, inScale * T, 4, {kWeldDownInSymbol}, true);
}

void CKvDbDimWeld::AddWeldPennant(const CKvSymbolPen& i_Pen, double i_dTipX, double S) {
    // The flag's filled pennant: (0, 1.5 S), the tip at (tip, 0.5 S), (0, 0.5 S).
    KeepsMovedShape();
    const XYZ pts[3] = {XYZ(0.0, 1.5 * S, 0.0), XYZ(i_dTipX, 0.5 * S, 0.0), XYZ(0.0, 0.5 * S, 0.0)};
    CComPtr<IKvDbEntity> entity = i_Pen.Solid(pts);
    if (entity == nullptr)
        return;
    m_ipSymbolPieces->AddTail(entity, nullptr);
}
