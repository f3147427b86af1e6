// The leader of a drafting symbol: from the start point (the arrow tip) to the first leader point and on
// through the others, with its terminator at the start; the extension line that continues a line beyond its
// end to a start point bound there; and the all-round circle at the leader's last bend. Every size counts
// the symbol's scale (the style's Scale x the entity's PaperScale). Without a leader style nothing of the
// leader is drawn.
#pragma once

#include "host/idl/IGeCurve.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"

#include <optional>
#include <vector>

namespace pravel::symbol {

class CKvSymbolLeader {
public:
    // The leader attributes: a copy of the entity's with the leader style's colour and line type.
    CKvSymbolLeader(IKvAttribData* i_ipEntityAtt, IKvLeaderStyle* i_ipStyle, double i_dScale);

    bool HasStyle() const { return m_ipStyle != nullptr; }
    IKvAttribData* Att() const { return m_ipAtt; }

    // The segment from the start point to the first leader point with its terminator, and the segments
    // between the leader points; nothing without a style or without a leader point.
    void DrawLeader(IKvDispData* io_ipDisp, const XYZ& i_Start, const std::vector<XYZ>& i_Pts) const;
    // The line a start point bound beyond the end of a straight line continues that line with: from the gap
    // BorderOffSet beyond the line's nearer end to BorderExtent beyond the start point. None when the point
    // is free, bound to no straight line, or lies on it.
    std::optional<std::pair<XYZ, XYZ>> ExtensionLine(IKvDbRefPt* i_ipStart, const XYZ& i_Start) const;
    void DrawExtensionLine(IKvDispData* io_ipDisp, IKvDbRefPt* i_ipStart, const XYZ& i_Start) const;
    // A copy of the curve the point is bound to, where the drawing shows it (through every block insertion
    // of the binding's path, the one that holds the curve first); null for a free point or a binding to no
    // curve.
    static CComPtr<IGeCurve> BoundCurve(IKvDbRefPt* i_ipPt);
    // The all-round circle's radius: half the text height i_dH when the style sizes it by the text, else
    // half its SymbolDia scaled.
    double AllRoundRadius(double i_dH) const;
    // The circle at the centre in the colour, with the entity's attributes.
    void DrawAllRound(IKvDispData* io_ipDisp, const XYZ& i_Centre, double i_dH, IKvColor* i_ipColour) const;

private:
    CComPtr<IKvAttribData> m_ipEntityAtt;
    CComPtr<IKvLeaderStyle> m_ipStyle;
    CComPtr<IKvAttribData> m_ipAtt;
    double m_dScale = 1.0;
};

} // namespace pravel::symbol
