// IKvDbCurveText, the dual interface of the library's text along a curve (CKvDbCurveText): the reference
// point that binds it to a curve entity, the curve parameters of its start, middle and end, its character
// settings, its content in library markup, its text style and the private copy of the curve it follows. The
// properties stand in the order of the interface's table, each getter before its setter.
//
// Getters return E_INVALIDARG for a null out-pointer. No setter regenerates: the caller calls Generate.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"

struct IKvDbRefPt;
struct IKvTxtStyle;
struct IKvDbObject;

struct IKvDbCurveText : IDispatch {
    PRAVEL_UUID(IKvDbCurveText, "{E0119560-F9AF-4E45-AAB9-B4D623D54E15}");

    // The own reference point with a reference. Putting copies the given point into it and makes a clone of
    // the entity it refers to the backup curve (E_FAIL when it refers to none).
    virtual HRESULT get_RefCurvePt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_RefCurvePt(IKvDbRefPt* i_ipPt) = 0;
    // Distance of the characters from the curve.
    virtual HRESULT get_OffsetDist(double* o_pdDist) = 0;
    virtual HRESULT put_OffsetDist(double i_dDist) = 0;
    // Curve parameters (0 to 1) of the text's start, middle and end.
    virtual HRESULT get_StartPara(double* o_pdPara) = 0;
    virtual HRESULT put_StartPara(double i_dPara) = 0;
    virtual HRESULT get_MidPara(double* o_pdPara) = 0;
    virtual HRESULT put_MidPara(double i_dPara) = 0;
    virtual HRESULT get_EndPara(double* o_pdPara) = 0;
    virtual HRESULT put_EndPara(double i_dPara) = 0;
    virtual HRESULT get_TxtHeight(double* o_pdHeight) = 0;
    virtual HRESULT put_TxtHeight(double i_dHeight) = 0;
    // The gap between characters as a factor of the height.
    virtual HRESULT get_SpaceFactor(double* o_pdFactor) = 0;
    virtual HRESULT put_SpaceFactor(double i_dFactor) = 0;
    // Set by TRUE (-1) only; any other value clears it.
    virtual HRESULT get_ReverseChar(BOOL* o_pbReverse) = 0;
    virtual HRESULT put_ReverseChar(BOOL i_bReverse) = 0;
    // 0 and 1 from the start (1 from the end), 2 centred on the middle, 3 spread from start to end.
    virtual HRESULT get_AlignMode(SHORT* o_psMode) = 0;
    virtual HRESULT put_AlignMode(SHORT i_sMode) = 0;
    // 1 puts the characters on the far side of the curve.
    virtual HRESULT get_ConvexDir(SHORT* o_psDir) = 0;
    virtual HRESULT put_ConvexDir(SHORT i_sDir) = 0;
    // 0 characters upright to the outside of the curve, otherwise turned the other way.
    virtual HRESULT get_TextDir(SHORT* o_psDir) = 0;
    virtual HRESULT put_TextDir(SHORT i_sDir) = 0;
    // The style's object as IKvTxtStyle (null when there is none); putting null is E_INVALIDARG.
    virtual HRESULT get_TextStyle(IKvTxtStyle** o_ppStyle) = 0;
    virtual HRESULT put_TextStyle(IKvTxtStyle* i_ipStyle) = 0;
    // The content in library markup; putting null stores an empty content.
    virtual HRESULT get_Context(BSTR* o_pbsContext) = 0;
    virtual HRESULT put_Context(BSTR i_bsContext) = 0;
    // The private copy of the curve followed, with a reference (null when there is none).
    virtual HRESULT get_BakRefCurve(IKvDbObject** o_ppCurve) = 0;
    virtual HRESULT put_BakRefCurve(IKvDbObject* i_ipCurve) = 0;

protected:
    ~IKvDbCurveText() = default;
};
