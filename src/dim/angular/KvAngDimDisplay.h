// The pieces an angular dimension generates into its display data: the piece attributes (a copy of the
// entity's, with the line type that the owner of its line type hands out for generated pieces, and the colour
// of the phase), and the arcs, lines and built collections appended in the order of generation, each with
// its part number.
#pragma once

#include "host/idl/IGeCurve.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvDispData.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"

class KvAngDimDisplay {
public:
    KvAngDimDisplay(IKvAttribData* i_ipEntityAtt, IKvDispData* i_ipDisp);

    // The attributes copied from the entity again (colour not yet set).
    void Reset();
    void Colour(IKvDimStyle* i_ipStyle, HRESULT (IKvDimStyle::*i_fn)(IKvColor**));
    IKvAttribData* Att() const { return m_ipAtt; }

    // An arc about the centre running counter-clockwise from the start to the end, and a line.
    void Arc(const XYZ& i_Centre, const XYZ& i_Start, const XYZ& i_End, LONG i_lCode);
    void Line(const XYZ& i_Start, const XYZ& i_End, LONG i_lCode);
    // The current attributes given to an entity piece.
    void Give(IUnknown* i_ipPiece);
    // Appends a piece with its part number (0: none).
    void Append(IUnknown* i_ipPiece, LONG i_lCode);
    // Appends every element as it stands (terminators carry their attributes already).
    void AppendAll(IKvDbObjColl* i_ipColl);
    // Gives each curve the current attributes and appends it, without a part number.
    void AppendAll(IKvGeCurveColl* i_ipColl);

    // The two extension lines from the measured points to past the arc at its ends (the feet), in the
    // extension-line colour, with their part numbers: they start the style's offset from their points, as
    // those of the linear dimensions do.
    void ExtensionLines(IKvDimStyle* i_ipStyle, double i_dPaperScale, IXYZ* i_ipPt1, IXYZ* i_ipPt2,
                        IXYZ* i_ipFoot1, IXYZ* i_ipFoot2, LONG i_lCode1, LONG i_lCode2);

private:
    CComPtr<IKvAttribData> m_ipEntityAtt;
    CComPtr<IKvDispData> m_ipDisp;
    CComPtr<IKvAttribData> m_ipAtt;
};
