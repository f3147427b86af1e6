// The edit marks an angular or arc-length dimension draws at the ends of its arc when its text, its
// tolerance or its value was given by the user: three short strokes through each end (two crossed, one
// along the radius), and a small circle for a locked value. They are drawn straight on the device and never
// kept. The colour tells the cause: magenta for an own text, red for a typed value with a typed tolerance,
// green for a typed value, yellow for a typed tolerance alone.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvGiDevice.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"
#include "src/idl/IKvDbDimTol.h"

#include <vector>

// The device shows edit marks: it asks for them and is not a print device.
bool KvAngDimMarksWanted(IKvGiDevice* i_ipDevice);
// A style switch read as on when the style does not answer.
bool KvAngDimSwitchOn(IKvDimStyle* i_ipStyle, HRESULT (IKvDimStyle::*i_fn)(VARIANT_BOOL*));

// What the marks tell: an own text, a typed value, a typed tolerance.
struct KvAngDimMarkCause {
    bool textSet = false;
    bool userText = false;
    bool userTol = false;
    bool Any() const { return textSet || userText || userTol; }
};
KvAngDimMarkCause KvAngDimMarkCauseOf(bool i_bTextSet, bool i_bUserText, IKvDbDimTol* i_ipTolerance);

class KvAngDimMarks {
public:
    // The mark attributes: the entity's layer, the line type of generated pieces, width 0.5 and the colour of
    // the cause.
    KvAngDimMarks(IKvAttribData* i_ipEntityAtt, const KvAngDimMarkCause& i_Cause);

    // The three strokes through P, each from -L to +L about it: along the angle a + pi/4, along a - pi/4 and
    // along the ray from the given point through P.
    void Cross(const XYZ& i_P, double i_dAngle, const XYZ& i_RayFrom, double i_dL);
    void Circle(const XYZ& i_Centre, double i_dRadius);
    // The strokes in the order made, then the circles.
    void Draw(IKvGiDevice* i_ipDevice) const;

private:
    void Keep(IUnknown* i_ipPiece, std::vector<CComPtr<IKvDisplay>>& io_List);

    CComPtr<IKvAttribData> m_ipAtt;
    std::vector<CComPtr<IKvDisplay>> m_Strokes;
    std::vector<CComPtr<IKvDisplay>> m_Circles;
};
