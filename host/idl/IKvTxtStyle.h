// IKvTxtStyle, a text style of the drawing: its name, its Western (E) and Chinese (C) fonts and the factors a
// text takes from it. A text style is also an IKvDbObject (identity, owner table, copying, persistence).
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"

struct IKvTxtStyle : IDispatch {
    PRAVEL_UUID(IKvTxtStyle, "{34211C44-4FF7-4629-93C3-FBCFE83B4D2B}");

    // Names: a get hands out a new BSTR (null for an empty name); a put copies (null stores the empty name).
    virtual HRESULT get_Name(BSTR* o_pbsName) = 0;
    virtual HRESULT put_Name(BSTR i_bsName) = 0;
    virtual HRESULT get_EFontName(BSTR* o_pbsName) = 0;
    virtual HRESULT put_EFontName(BSTR i_bsName) = 0;
    virtual HRESULT get_CFontName(BSTR* o_pbsName) = 0;
    virtual HRESULT put_CFontName(BSTR i_bsName) = 0;

    // Factors: a put of a value that is not finite gives E_INVALIDARG and changes nothing.
    virtual HRESULT get_EWidFac(double* o_pdValue) = 0;
    virtual HRESULT put_EWidFac(double i_dValue) = 0;
    virtual HRESULT get_CWidFac(double* o_pdValue) = 0;
    virtual HRESULT put_CWidFac(double i_dValue) = 0;
    // Oblique angle, radians.
    virtual HRESULT get_ObliqueAng(double* o_pdValue) = 0;
    virtual HRESULT put_ObliqueAng(double i_dValue) = 0;
    // Character spacing factor.
    virtual HRESULT get_XIntFac(double* o_pdValue) = 0;
    virtual HRESULT put_XIntFac(double i_dValue) = 0;
    // Line spacing factor.
    virtual HRESULT get_YIntFac(double* o_pdValue) = 0;
    virtual HRESULT put_YIntFac(double i_dValue) = 0;
    // Text height; a height below 1e-6 in magnitude means the style fixes no height.
    virtual HRESULT get_Height(double* o_pdValue) = 0;
    virtual HRESULT put_Height(double i_dValue) = 0;
    // First-row indent.
    virtual HRESULT get_Indent(double* o_pdValue) = 0;
    virtual HRESULT put_Indent(double i_dValue) = 0;

protected:
    ~IKvTxtStyle() = default;
};
