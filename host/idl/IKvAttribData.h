// IKvAttribData (DoAttribData): the drawing attributes of an entity (layer, colour, line type, line width,
// line-type scale, hide flag), how they set the pen of a device, and their own record.
//
// Codings (one for every class of the drawing):
// - ColorFlag: 0 by layer, 1 by block, 2 the RGB value RGBColor, 7 the foreground colour, 8 a flagged fill
//   (the hollow body of an outlined shape, drawn in the device's background colour). RGBColor is a COLORREF
//   (red in the low byte); 0xFFFFFFFF is "no colour", which draws in the foreground colour. The Color
//   property is the same state as an IKvColor: get hands out a new colour object (flag 8 reads as the plain
//   RGB value), put copies the colour's flag and RGB value.
// - LineTypeFlag: 0 by layer (the layer's line type), 1 by block (continuous here), 2 the line type LineType.
//   Flags and table positions never mix: the line type is an object, not a number.
// - LineWidthFlag: 0 by layer (the layer's width), 1 by block (thinnest), 2 the width LineWidth, 3 to 6 the
//   standard widths whose codes -0.03 to -0.06 are passed to the device as they are.
// A new attribute data: by layer colour (flag 0, RGB 0xFFFFFFFF), no layer, line type by layer without line
// type object, line width flag 0 and width 0, line-type scale 1, not hidden, attributes not escaped.
//
// Out-pointers are checked (E_POINTER); flags outside their codes, non-finite widths and scales that are not
// positive give E_INVALIDARG, attribute unchanged.
#pragma once

#include "platform/com/Dispatch.h"

struct IStorage;
struct IStream;
struct IKvDataBase;
struct IKvColor;
struct IKvLayer;
struct IKvDbObject;
struct IKvDbReltnColl;
struct IKvGiDevice;

inline constexpr LONG kKvColorFlagByLayer = 0;
inline constexpr LONG kKvColorFlagByBlock = 1;
inline constexpr LONG kKvColorFlagRGB = 2;
inline constexpr LONG kKvColorFlagForeground = 7;
inline constexpr LONG kKvColorFlagFill = 8;
inline constexpr DWORD kKvNoRGBColor = 0xFFFFFFFF;
inline constexpr LONG kKvLineTypeFlagByLayer = 0;
inline constexpr LONG kKvLineTypeFlagByBlock = 1;
inline constexpr LONG kKvLineTypeFlagOwn = 2;
inline constexpr LONG kKvLineWidthFlagByLayer = 0;
inline constexpr LONG kKvLineWidthFlagByBlock = 1;
inline constexpr LONG kKvLineWidthFlagOwn = 2;
inline constexpr LONG kKvLineWidthFlagLast = 6;

// GetDrawStatus codes.
inline constexpr LONG kKvDrawStatusHidden = 0; // not drawn on this device
inline constexpr LONG kKvDrawStatusNormal = 1; // drawn
inline constexpr LONG kKvDrawStatusLocked = 2; // drawn, on a locked layer

struct IKvAttribData : IDispatch {
    PRAVEL_UUID(IKvAttribData, "{FA822D33-121B-4B25-87BB-AF63672623E9}");

    virtual HRESULT get_Color(IKvColor** o_ppColor) = 0;
    // E_INVALIDARG for null.
    virtual HRESULT put_Color(IKvColor* i_ipColor) = 0;
    virtual HRESULT get_ColorFlag(LONG* o_plFlag) = 0;
    virtual HRESULT put_ColorFlag(LONG i_lFlag) = 0;
    virtual HRESULT get_RGBColor(DWORD* o_pdwRGB) = 0;
    virtual HRESULT put_RGBColor(DWORD i_dwRGB) = 0;
    // The line type object (null: none), held through a style reference.
    virtual HRESULT get_LineType(IKvDbObject** o_ppLineType) = 0;
    virtual HRESULT put_LineType(IKvDbObject* i_ipLineType) = 0;
    virtual HRESULT get_LineTypeFlag(LONG* o_plFlag) = 0;
    virtual HRESULT put_LineTypeFlag(LONG i_lFlag) = 0;
    virtual HRESULT get_LineWidth(float* o_pfWidth) = 0;
    virtual HRESULT put_LineWidth(float i_fWidth) = 0;
    virtual HRESULT get_LineWidthFlag(LONG* o_plFlag) = 0;
    virtual HRESULT put_LineWidthFlag(LONG i_lFlag) = 0;
    virtual HRESULT get_LineTypeScale(float* o_pfScale) = 0;
    virtual HRESULT put_LineTypeScale(float i_fScale) = 0;
    // The layer (null: none), held through a style reference.
    virtual HRESULT get_Layer(IKvLayer** o_ppLayer) = 0;
    virtual HRESULT put_Layer(IKvLayer* i_ipLayer) = 0;
    // Any nonzero flag hides; GetHideFlag answers TRUE (1) or FALSE.
    virtual HRESULT GetHideFlag(BOOL* o_pbHide) = 0;
    virtual HRESULT SetHideFlag(BOOL i_bHide) = 0;

    // Takes every attribute of the other (layer and line type refer to the same objects); E_INVALIDARG for
    // null. The escape flag is not copied: it belongs to the drawing in progress.
    virtual HRESULT CopyFrom(IKvAttribData* i_ipSource) = 0;

    // Drawing. An entity can be drawn when it is not hidden and its layer (if any) is on; on a device in the
    // print or print-preview state (IKVGI_PRINT, IKVGI_PRINTPREVER) its layer must also be plotted.
    // CanbeDraw: TRUE (1) or FALSE, without a device. CanbeDraw2: *io_pbDraw becomes FALSE when the entity
    // cannot be drawn on the device, else it is left as it was.
    virtual HRESULT CanbeDraw(BOOL* o_pbCan) = 0;
    virtual HRESULT CanbeDraw2(IKvGiDevice* i_ipDevice, BOOL* io_pbDraw) = 0;
    // CanbeDraw2, and when the entity is drawn, the pen: colour, line width (SetLineWidth) and line type
    // (SetLineType) by the flags above. While attributes are escaped only the question is answered and the
    // pen is left as the caller set it.
    virtual HRESULT SetDrawParaEx(IKvGiDevice* i_ipDevice, BOOL* io_pbDraw) = 0;
    // The pen colour alone: *io_plFlag becomes 0 when the entity is not drawn on the device, else it is left
    // (callers preset -1). Escaped attributes leave the pen.
    virtual HRESULT SetDrawColor(IKvGiDevice* i_ipDevice, LONG* io_plFlag) = 0;
    // Gives the device the layer's colour (SetLayerColor; KVGI_NO_COLOR without layer or layer colour), so
    // that a later UseLayerColor draws in it.
    virtual HRESULT ReserveLayerColor(IKvGiDevice* i_ipDevice) = 0;
    // kKvDrawStatusHidden, kKvDrawStatusNormal or kKvDrawStatusLocked for the device.
    virtual HRESULT GetDrawStatus(IKvGiDevice* i_ipDevice, LONG* o_plStatus) = 0;
    // Nonzero: draw with the pen the caller has set (the pieces after the first of a composite).
    virtual HRESULT EscapeDrawAttrib(BOOL i_bEscape) = 0;

    // Relations: the style references to the layer and the line type.
    // -1 when the object is the layer or the line type, else 0.
    virtual HRESULT IsDirectRelateTo(IKvDbObject* i_ipObj, BOOL* o_pbRelate) = 0;
    // Passes the bits to both references (which keep them for themselves).
    virtual HRESULT DiffuseStatus(LONG i_lStatus) = 0;
    // Appends the references whose relation type has a bit of i_lRelnType (style references: 0x40000000)
    // that refer to an object.
    virtual HRESULT GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) = 0;
    // Rebinds both references (StyleRef::UpdateRelation).
    virtual HRESULT UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) = 0;
    // S_OK when the flags and values are within their codes, else E_FAIL.
    virtual HRESULT AssertValid() = 0;

    // The own record (40 bytes, little-endian): colour flag (u8), RGB (u32), line-type flag (u8), line-width
    // flag (u8), line width (f64), line-type scale (f64), hide flag (u8), then the records of the layer and
    // the line-type references (StyleRef, 8 bytes each: relation type, referenced id). Load refuses a short
    // record or a flag outside its codes (E_FAIL; attribute unchanged, stream put back).
    virtual HRESULT Load(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) = 0;
    virtual HRESULT Save(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) = 0;
    virtual HRESULT GetClassID(CLSID* o_pClsid) = 0;

protected:
    ~IKvAttribData() = default;
};
