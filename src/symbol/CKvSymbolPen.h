// CKvSymbolPen, the pen a drafting symbol generates its pieces with: one working attribute object, refilled
// from the entity's attributes before each kind of piece (with the line type that the owner of the entity's
// line type hands out for generated pieces) and given a colour and a line type, and the lines, circles,
// filled areas and texts made with it. A line of no length is not made.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/math/XYZ.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/ComPtr.h"
#include "src/idl/IKvDbText.h"

#include <span>
#include <string>

namespace pravel::symbol {

// A text piece's setup before its contents: insertion point, height, text area, style and alignment.
struct KvSymbolTextSetup {
    XYZ at;
    double height = 0.0;
    double areaWidth = 0.0;
    double areaHeight = 0.0;
    IKvTxtStyle* style = nullptr;
    int align = 0;
};

class CKvSymbolPen {
public:
    explicit CKvSymbolPen(IKvAttribData* i_ipEntityAtt);

    // The attributes copied from the entity again.
    void Reset();
    // A colour or line type given (null changes nothing). A line type given is the pieces' own, so that they
    // are drawn with it rather than with their layer's.
    void Colour(IKvColor* i_ipColour);
    void LineType(IKvDbObject* i_ipLineType);
    IKvAttribData* Att() const { return m_ipAtt; }

    // New pieces with the current attributes; null when the host makes none (or for a line of no length).
    CComPtr<IKvDbEntity> Line(const XYZ& i_A, const XYZ& i_B) const;
    CComPtr<IKvDbEntity> Circle(const XYZ& i_Centre, double i_dRadius) const;
    // Arcs counterclockwise from the start to the end: through two points at the radius (the start point's
    // distance) or between two angles (radians); none of no radius.
    CComPtr<IKvDbEntity> Arc(const XYZ& i_Centre, const XYZ& i_Start, const XYZ& i_End) const;
    CComPtr<IKvDbEntity> Arc(const XYZ& i_Centre, double i_dRadius, double i_dStartAng,
                             double i_dEndAng) const;
    // A filled area inside the closed polygon through the points; none of fewer than three points.
    CComPtr<IKvDbEntity> Solid(std::span<const XYZ> i_Pts) const;
    // A text made from the given setup, not yet filled; the caller adds its contents and then calls Finish.
    CComPtr<IKvDbText> Text(const KvSymbolTextSetup& i_Setup) const;
    // Gives the text the current attributes and generates it.
    void Finish(IKvDbText* i_ipText) const;

    // Appends a piece to display data (nothing for a null piece).
    static void AddTo(IKvDispData* i_ipDisp, IUnknown* i_ipPiece);

private:
    CComPtr<IKvAttribData> m_ipEntityAtt;
    CComPtr<IKvAttribData> m_ipAtt;
};

// A new BSTR of the text, for the host's string arguments.
CComBSTR KvBstr(const std::u16string& i_Text);

} // namespace pravel::symbol
