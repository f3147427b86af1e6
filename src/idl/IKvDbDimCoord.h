// IKvDbDimCoord, the coordinate dimension's own interface (CKvDbDimCoord), and IKvDbDimHolePos, the hole
// position dimension's (CKvDbDimHolePos): each adds its setter of everything at once after the slots of
// IKvDbDimCoordBase. The setters place the text point but generate nothing.
#pragma once

#include "src/idl/IKvDbDimCoordBase.h"

struct IKvDbDimCoord : IKvDbDimCoordBase {
    PRAVEL_UUID(IKvDbDimCoord, "{2625E87C-DD55-4F06-A845-9169DB4DD7AD}");

    virtual HRESULT SetPara(IKvDbRefPt* i_ipStaPt, IXYZ* i_ipLocPt, IXYZ* i_ipUCSOrigin, double i_dUCSAngle,
                            double i_dVal, BSTR i_bsText, LONG i_lOriArrow, IKvDimStyle* i_ipStyle,
                            IKvDbDimTol* i_ipTol, LONG i_lDirection, LONG i_lSignFlag, BSTR i_bsPrefix,
                            BSTR i_bsPostfix, BSTR i_bsNote) = 0;

protected:
    ~IKvDbDimCoord() = default;
};

struct IKvDbDimHolePos : IKvDbDimCoordBase {
    PRAVEL_UUID(IKvDbDimHolePos, "{D2268B2E-A1E7-4B16-92D8-269105866357}");

    virtual HRESULT SetPara(IKvDbRefPt* i_ipStaPt, IXYZ* i_ipLocPt, IXYZ* i_ipUCSOrigin, double i_dUCSAngle,
                            double i_dVal, BSTR i_bsText, IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol,
                            LONG i_lDirection, LONG i_lSignFlag, BSTR i_bsPrefix, BSTR i_bsPostfix,
                            BSTR i_bsNote) = 0;

protected:
    ~IKvDbDimHolePos() = default;
};
