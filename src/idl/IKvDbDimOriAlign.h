// IKvDbDimOriAlign, the aligned coordinate dimension's own interface (CKvDbDimOriAlign), and IKvDbDimOrigin,
// the origin coordinate dimension's (CKvDbDimOrigin), after the slots of IKvDbDimCoordBase.
//
// The aligned form adds the alignment point from which its dimension line is dropped onto the leader (the
// getter hands out a copy) and two switches stored as given, where 0 means "draw": the dimension line and its
// terminator. The origin form adds whether its value is shown at both ends of its line (-1 or 0; other
// values are ignored).
#pragma once

#include "src/idl/IKvDbDimCoordBase.h"

struct IKvDbDimOriAlign : IKvDbDimCoordBase {
    PRAVEL_UUID(IKvDbDimOriAlign, "{7BFC2939-444F-4419-BA41-77423A0B75AC}");

    virtual HRESULT get_AlignPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_AlignPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT get_DimLnOn(LONG* o_plOn) = 0;
    virtual HRESULT put_DimLnOn(LONG i_lOn) = 0;
    virtual HRESULT get_ArrowOn(LONG* o_plOn) = 0;
    virtual HRESULT put_ArrowOn(LONG i_lOn) = 0;
    virtual HRESULT SetPara(IXYZ* i_ipAlignPt, IKvDbRefPt* i_ipStaPt, IXYZ* i_ipLocPt, IXYZ* i_ipUCSOrigin,
                            double i_dUCSAngle, double i_dVal, BSTR i_bsText, LONG i_lOriArrow,
                            LONG i_lDimline, LONG i_lArrow, IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol,
                            LONG i_lDirection, LONG i_lSignFlag, BSTR i_bsPrefix, BSTR i_bsPostfix,
                            BSTR i_bsNote) = 0;

protected:
    ~IKvDbDimOriAlign() = default;
};

struct IKvDbDimOrigin : IKvDbDimCoordBase {
    PRAVEL_UUID(IKvDbDimOrigin, "{E2368B89-5FA9-4D5A-B227-C8BEE1A1402F}");

    virtual HRESULT get_IsBiText(VARIANT_BOOL* o_pvbBi) = 0;
    virtual HRESULT put_IsBiText(VARIANT_BOOL i_vbBi) = 0;
    virtual HRESULT SetPara(IKvDbRefPt* i_ipStaPt, IXYZ* i_ipLocPt, VARIANT_BOOL i_vbBiText,
                            IXYZ* i_ipUCSOrigin, double i_dUCSAngle, double i_dVal, BSTR i_bsText,
                            IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol, BSTR i_bsPrefix, BSTR i_bsPostfix,
                            BSTR i_bsNote) = 0;

protected:
    ~IKvDbDimOrigin() = default;
};
