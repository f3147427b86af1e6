// The fixture of the coordinate dimensions' tests: the linear dimension's fixture (its style of fixed
// lengths and text metrics, display readers, grips, lines of the database) with the four coordinate classes
// made through the class factory by class id and set by their SetPara.
#pragma once

#include "src/idl/IKvDbDimCoord.h"
#include "src/idl/IKvDbDimOriAlign.h"
#include "tests/dim/linear/LinearDimFixture.h"

#include <string>

class KvCoordDimTest : public KvLinearDimTest {
protected:
    // Where a dimension stands: its feature point F, LocPt L, the user origin O and angle, the direction and
    // the sign flag.
    struct Place {
        double fx = 2, fy = 3, lx = 10, ly = 7, ox = 0, oy = 0, angle = 0;
        LONG direction = 1, sign = 0;
    };
    CComPtr<IKvDbDimCoord> NewCoord(const Place& i_At, IKvDbRefPt* i_ipSta = nullptr);
    CComPtr<IKvDbDimHolePos> NewHolePos(const Place& i_At, const char16_t* i_szText = u"",
                                        IKvDbRefPt* i_ipSta = nullptr);
    CComPtr<IKvDbDimOriAlign> NewOriAlign(const Place& i_At, double i_dAx, double i_dAy, LONG i_lDimLn = 0,
                                          LONG i_lArrow = 0, IKvDbRefPt* i_ipSta = nullptr);
    CComPtr<IKvDbDimOrigin> NewOrigin(const Place& i_At, double i_dValue, VARIANT_BOOL i_vbBi = VARIANT_FALSE,
                                      IKvDbRefPt* i_ipSta = nullptr);

    static XYZ FeatureOf(IKvDbDimCoordBase* i_ipDim);
    static std::u16string ShownText(IKvDbDimension* i_ipDim);
    // The first line with the part number.
    static Piece LineTagged(IUnknown* i_ipDim, LONG i_lCode);
    static int TextCount(IUnknown* i_ipDim);
    // The number of markers (the host's origin markers) among the pieces.
    static int MarkerCount(IUnknown* i_ipDim);
};
