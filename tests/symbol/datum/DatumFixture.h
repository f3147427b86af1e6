// The fixture of the datum symbol's tests: the frame layout fixture's host, fonts, text style and piece
// reader, a datum style of text height h (scale 1, the fixture's text style, arrows of 2.5), and datum
// symbols made through the class factory.
#pragma once

#include "host/idl/IKvColor.h"
#include "host/idl/IKvSymbolStyles.h"
#include "src/idl/IKvDbDimDatum.h"
#include "src/symbol/datum/CKvDbDimDatum.h"
#include "tests/symbol/frame/FrameLayoutFixture.h"

#include <vector>

class KvDatumTest : public KvFrameLayoutTest {
protected:
    // A datum style: text height h, scale 1, the frame kind, arrows of the size.
    CComPtr<IKvDatumStyle> DatumStyle(double i_dH = 3.5, SHORT i_sFrame = 1, double i_dArrow = 2.5) const;
    // A new datum symbol from the class factory, valid (so that it saves), with the style (when given) and
    // the base point at (x, y).
    CComPtr<IKvDbDimDatum> NewDatum(IKvDatumStyle* i_ipStyle, double i_dX = 0.0, double i_dY = 0.0) const;
    CComPtr<IKvColor> NewColorOf(LONG i_lRgb) const;
    static CKvDbDimDatum& Impl(IKvDbDimDatum* i_ipDatum);
    static XYZ LocOf(IKvDbDimDatum* i_ipDatum);
    static XYZ CalcOf(IKvDbRefPt* i_ipPt);
    static XYZ BaseOf(IKvDbDimDatum* i_ipDatum);
    std::vector<XYZ> LeadPtsOf(IKvDbDimDatum* i_ipDatum) const;

public:
    // The corners of a solid's first loop.
    static std::vector<XYZ> LoopOf(IUnknown* i_ipSolid);
};
