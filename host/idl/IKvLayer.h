// IKvLayer: a layer of the drawing. Its owner (IKvDbObject::GetOwner) is the layer table (IKvDbObjMgr). The
// layer object answers IKvDbObject as well.
//
// A new layer is named "0", unlocked, on, plotted, has no colour (-1), no line type (continuous) and line
// width 0.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"

struct IKvDbObject;

struct IKvLayer : IDispatch {
    PRAVEL_UUID(IKvLayer, "{3B01CCF0-EE5C-4792-B180-440A347D2F54}");

    // A null name is the empty name; the getter hands out a new BSTR.
    virtual HRESULT get_Name(BSTR* o_pbsName) = 0;
    virtual HRESULT put_Name(BSTR i_bsName) = 0;
    // Entities on a locked layer are drawn but not edited. Flags read back as VARIANT_TRUE or VARIANT_FALSE;
    // any nonzero value sets them.
    virtual HRESULT get_Lock(VARIANT_BOOL* o_pvbLock) = 0;
    virtual HRESULT put_Lock(VARIANT_BOOL i_vbLock) = 0;
    // Entities on a layer that is off are not drawn.
    virtual HRESULT get_On(VARIANT_BOOL* o_pvbOn) = 0;
    virtual HRESULT put_On(VARIANT_BOOL i_vbOn) = 0;
    // Entities on a layer that is not plotted are not drawn on devices that print.
    virtual HRESULT get_Plot(VARIANT_BOOL* o_pvbPlot) = 0;
    virtual HRESULT put_Plot(VARIANT_BOOL i_vbPlot) = 0;
    // The layer's colour, an RGB value (COLORREF order, at most 0xFFFFFF) or -1 for none; E_INVALIDARG for
    // any other value.
    virtual HRESULT get_LayerColor(LONG* o_plColor) = 0;
    virtual HRESULT put_LayerColor(LONG i_lColor) = 0;
    // The line type of entities drawn by layer (held with a reference; null: continuous).
    virtual HRESULT get_LineType(IKvDbObject** o_ppLineType) = 0;
    virtual HRESULT put_LineType(IKvDbObject* i_ipLineType) = 0;
    // The line width of entities drawn by layer; negative or non-finite widths give E_INVALIDARG.
    virtual HRESULT get_LineWidth(double* o_pdWidth) = 0;
    virtual HRESULT put_LineWidth(double i_dWidth) = 0;

protected:
    ~IKvLayer() = default;
};
