// The layout of a text along a curve: the content split into items, each item a character text (a library
// text, DoDbText) placed on the curve by arc length in one of four alignment modes, offset from the curve,
// turned after the curve's normal. The curve is any host curve (IGeCurve: line, arc, circle, polyline,
// ellipse); it is never changed, the layout works on a copy.
//
// Alignment modes: 0 from the start parameter on, 1 the same from the end parameter, 2 centred on the
// middle parameter, 3 spread evenly from the start through the middle to the end. Characters that do not
// fit on an open curve continue on the straight extension beyond its end; on a closed curve they wrap.
#pragma once

#include "host/idl/IGeCurve.h"
#include "host/idl/IKvTxtStyle.h"
#include "platform/com/ComPtr.h"
#include "src/idl/IKvDbText.h"

#include <string>
#include <vector>

namespace pravel::entity {

struct KvCurveTextSettings {
    double dOffsetDist = 2.0;
    double dStartPara = 0.0;
    double dMidPara = 0.5;
    double dEndPara = 1.0;
    double dTxtHeight = 3.5;
    double dSpaceFactor = 0.0;
    bool bReverseChar = false;
    SHORT sAlignMode = 0;
    SHORT sConvexDir = 0;
    SHORT sTextDir = 0;
    std::u16string sContent;
    CComPtr<IKvTxtStyle> ipStyle;
};

struct KvCurveTextRun {
    // The character texts in display order.
    std::vector<CComPtr<IKvDbText>> texts;
    // The middle parameter the run used; on an open curve the mean of start and end.
    double dMidPara = 0.5;
};

// S_OK after a layout (the mode may place nothing), S_FALSE when there is nothing to lay out (no content,
// no items, no curve) or the mode is not one of 0 to 3.
HRESULT KvLayCurveText(IGeCurve* i_ipCurve, const KvCurveTextSettings& i_Settings, KvCurveTextRun& o_Run);

} // namespace pravel::entity
