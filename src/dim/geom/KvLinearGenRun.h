// The working state of one Generate run of a dimension along a line (the linear family, the ray and the
// radial dimensions), shared by its steps (generation, text group, line pieces, lead line, extension lines
// and frame). Created anew for every run and dropped at its end.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"

#include <string>
#include <string_view>

struct KvLinearGenRun {
    CComPtr<IKvAttribData> lineAttrib;  // the entity's attribute data with the generated pieces' line type
    CComPtr<IKvAttribData> pieceAttrib; // lineAttrib in the colour of the group being built
    CComPtr<IKvDimStyle> style;
    CComPtr<IKvTxtStyle> txtStyle;
    double tol = 1e-6;

    XYZ dL, dR;             // the derive points
    XYZ intL, intR;         // the intersection points
    XYZ origIntR;           // intR before a coincident pair was pulled apart
    bool zeroValue = false; // the value is below 0.001
    std::u16string text;    // the dimension text
    std::u16string note;    // the note text
    double h = 0.0;         // the text height: TxtHeight x Scale x PaperScale
    double scale = 1.0;     // the style's Scale
    double paper = 1.0;     // the paper scale
    SHORT alignAsked = 0;   // the style's text alignment before it was resolved
    SHORT align = 0;        // 0 along the dimension line, 1 horizontal
    SHORT vpos = 0;         // the style's TxtVPos
    double dir = 0.0;       // the text angle
    double w1 = 0.0, th = 0.0, w2 = 0.0, hw = 0.0;
    double noteH = 0.0; // the height of the note's box
    int placeCode = 0;  // TxtPlaceCode
    int arrowsInside = 1;
    bool ldl = false, rdl = false;
    int la = 0, ra = 0;
    XYZ txtPt;
    XYZ breakL, breakR, shoulderEnd;
    double ext = 0.0;           // DLExtLen x Scale x PaperScale
    XYZ lSta, rSta, lEnd, rEnd; // the extension lines' ends
};

namespace pravel::dim {

// The run's attribute data: lineAttrib a copy of the entity's with the pieces' line type, pieceAttrib a copy
// of that; and the system tolerance. E_OUTOFMEMORY when the host gives no attribute data.
HRESULT StartGenRun(KvLinearGenRun& io_Run, IKvAttribData* i_ipEntityAtt);
// The run's texts and text measures: the dimension text and the note, the style's text style and Scale, the
// paper scale and the text height (TxtHeight x Scale x the paper scale).
void SetRunTexts(KvLinearGenRun& io_Run, std::u16string i_Text, std::u16string_view i_Note, double i_dPaper);
// pieceAttrib becomes lineAttrib in the colour the style's getter gives.
void SetPieceColor(KvLinearGenRun& io_Run, HRESULT (IKvDimStyle::*i_Get)(IKvColor**));

} // namespace pravel::dim
