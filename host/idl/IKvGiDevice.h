// The host's drawing device IKvGiDevice (pens, fonts, the transformation stack, world and screen
// coordinates, lines, polygons and device text, the font services of the font engine's own device) and the
// print interface IKvGiPrintDevice that only devices producing printed output answer.
//
// Conventions fixed for every device of the host:
// - Coordinates handed to drawing calls are logical: the device takes them through its current matrix (the
//   top of the transformation stack) into world coordinates. Each Add* call composes in the local frame,
//   current = current * T, so the transform added last acts first on drawn coordinates (as a GDI or
//   PostScript transform stack does): PushTransMatrix, AddTranslate(x, y), AddScale(s, 1) draws (u, v)
//   at (x + s u, y + v).
// - Point arrays are doubles, three per point (x, y, z), points one after the other.
// - Colours are COLORREF-ordered DWORDs: red in the low byte, then green, then blue; the high byte is
//   ignored.
// - The screen is a raster of pixels whose y grows downward; world y grows upward.
// - Device text is placed by the baseline point of its first character; the base ratio is the distance
//   from the top of the text to its baseline over the font height (informative for the device).
// - Out-pointers are checked (E_POINTER); non-finite coordinates and lengths are refused with E_INVALIDARG.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"
#include "platform/win/Gdi.h"

#include <cstdint>

// What the device is drawing for. Set by the host (SetDeviceState), read by entities that draw differently
// when printing, highlighting or dragging.
enum KVGIDEVICESTATE : int32_t {
    IKVGI_NORMAL = 0,
    IKVGI_PRINTPREVER = 1,
    IKVGI_PRINT = 2,
    IKVGI_HIGHLIGHT = 3,
    IKVGI_DRAG = 4,
};

// Logic operations of SetLogicOp: the classic binary raster operation codes, 1 (black) to 16 (white); every
// code of that range is accepted. The pen is drawn with IOP_COPY unless another operation is set.
inline constexpr LONG IOP_BLACK = 1;  // 0
inline constexpr LONG IOP_NOT = 6;    // NOT destination
inline constexpr LONG IOP_XOR = 7;    // pen XOR destination
inline constexpr LONG IOP_NOP = 11;   // destination unchanged
inline constexpr LONG IOP_COPY = 13;  // pen
inline constexpr LONG IOP_WHITE = 16; // 1
inline constexpr LONG IOP_FIRST = IOP_BLACK;
inline constexpr LONG IOP_LAST = IOP_WHITE;

// The value of SetLayerColor for "the layer has no colour".
inline constexpr DWORD KVGI_NO_COLOR = 0xFFFFFFFF;

struct IKvGiDevice : IDispatch {
    PRAVEL_UUID(IKvGiDevice, "{F600F6A5-5081-4F40-9B6B-19074D2DA0EA}");

    // Set-up. DefaultInitialize binds the device to a device context (an HDC; the font engine passes its
    // display DC) and a window (null for a device used only for outlines and metrics), and brings the pen,
    // the font, the logic operation and the transformation stack back to their defaults.
    virtual HRESULT DefaultInitialize(HANDLE i_hDC, HWND i_hWnd) = 0;
    virtual HRESULT GetDeviceState(KVGIDEVICESTATE* o_peState) = 0;
    // TRUE when hand-edit marks are to be drawn (a device that answers IKvGiPrintDevice never gets them).
    virtual HRESULT GetShowMarkFlag(BOOL* o_pbShow) = 0;

    // World and screen. IsInScreen: TRUE when the box, taken through the current matrix, overlaps the part of
    // the world the screen shows (touching counts). IsDrawSimpleText: VARIANT_TRUE when text of that logical
    // height is too small on the screen to be drawn as text. LogToScrLen: a logical length in whole pixels
    // (rounded to nearest, sign kept), scaled by the current matrix's area factor sqrt|det| of its XY part.
    virtual HRESULT IsInScreen(double i_dMinX, double i_dMinY, double i_dMaxX, double i_dMaxY,
                               BOOL* o_pbIn) = 0;
    virtual HRESULT IsDrawSimpleText(double i_dHeight, VARIANT_BOOL* o_pvbSimple) = 0;
    virtual HRESULT LogToScrLen(double i_dLogLen, LONG* o_plScrLen) = 0;
    virtual HRESULT LogPtToScrPt(double i_dX, double i_dY, POINT* o_pScrPt) = 0;
    // Screen to logical through the inverse of the current matrix; E_FAIL when that matrix is singular.
    virtual HRESULT ScrPtToLogPt(POINT i_ScrPt, double* o_pdX, double* o_pdY) = 0;

    // Transformation stack. Push saves the current matrix, Pop restores the last saved one (E_FAIL with
    // nothing to pop, nothing changes). The argument of both is reserved: callers pass 0, the device ignores
    // it. The depth is the number of saved matrices; the mirror state is that of the current matrix.
    virtual HRESULT PushTransMatrix(LONG i_lReserved) = 0;
    virtual HRESULT PopTransMatrix(LONG i_lReserved) = 0;
    virtual HRESULT GetMatrixStackDepth(LONG* o_plDepth) = 0;
    virtual HRESULT IsMirrorState(VARIANT_BOOL* o_pvbMirror) = 0;
    virtual HRESULT AddTranslate(double i_dX, double i_dY) = 0;
    virtual HRESULT AddScale(double i_dSx, double i_dSy) = 0;
    // Reflection about the line through the two points; E_INVALIDARG when they coincide.
    virtual HRESULT AddReflexBy2Pt(double i_dX1, double i_dY1, double i_dX2, double i_dY2) = 0;
    // Scale by (sx, sy), then rotation by the angle (radians, counterclockwise), both about (x, y).
    virtual HRESULT AddScaleRotateAt(double i_dSx, double i_dSy, double i_dAngle, double i_dX,
                                     double i_dY) = 0;

    // Pen colour. SetPenColor draws with that colour; UseLayerColor draws with the colour of SetLayerColor
    // (KVGI_NO_COLOR: none, the foreground colour then); UseBlockColor with the block's colour; and
    // UseBkGrndModePenColor with the foreground colour, the one that stands out on the background.
    // GetPenColor answers the colour the pen draws with now.
    virtual HRESULT SetPenColor(DWORD i_dwColor) = 0;
    virtual HRESULT GetPenColor(DWORD* o_pdwColor) = 0;
    virtual HRESULT GetBkColor(DWORD* o_pdwColor) = 0;
    virtual HRESULT UseLayerColor() = 0;
    virtual HRESULT UseBlockColor() = 0;
    virtual HRESULT UseBkGrndModePenColor() = 0;
    virtual HRESULT SetLayerColor(DWORD i_dwColor) = 0;

    // Pen stacks. PushPenDrawPara/PopPenDrawPara save and restore the pen (colour, colour mode, layer colour,
    // line width, line type); PushPenState/PopPenState the pen together with its enable flags. A pop with
    // nothing saved is refused with E_FAIL and changes nothing. EnablePenState says which pen attributes the
    // setters may change: a setter of a disabled attribute answers S_FALSE and changes nothing.
    virtual HRESULT PushPenDrawPara() = 0;
    virtual HRESULT PopPenDrawPara() = 0;
    virtual HRESULT PushPenState() = 0;
    virtual HRESULT PopPenState() = 0;
    virtual HRESULT EnablePenState(BOOL i_bStyle, BOOL i_bColor, BOOL i_bWidth) = 0;
    // Line width in world units; 0 (and the negative standard-width codes) draw the thinnest line.
    virtual HRESULT GetLineWidth(double* o_pdWidth) = 0;
    virtual HRESULT SetLineWidth(double i_dWidth) = 0;
    // A line-type object (one of the line-type table) or null for continuous lines; the device keeps a
    // reference.
    virtual HRESULT SetLineType(IUnknown* i_ipLineType) = 0;

    // Colour logic: while enabled, the pen combines with what is drawn by the logic operation. SetLogicOp
    // answers the previous operation in o_plOldOp (which may be null); E_INVALIDARG for a code outside
    // IOP_FIRST..IOP_LAST.
    virtual HRESULT GetColorLogOP(BOOL* o_pbEnabled) = 0;
    virtual HRESULT EnableColorLogOP(BOOL i_bEnable) = 0;
    virtual HRESULT SetLogicOp(LONG i_lOp, LONG* o_plOldOp) = 0;

    // Print colours (also on IKvGiPrintDevice): black print draws every colour black; white-to-black draws
    // white black.
    virtual HRESULT GetBlackPrint(BOOL* o_pbBlack) = 0;
    virtual HRESULT SetBlackPrint(BOOL i_bBlack) = 0;
    virtual HRESULT GetWhiteToBlackState(BOOL* o_pbState) = 0;
    virtual HRESULT SetWhiteToBlackState(BOOL i_bState) = 0;

    // Font of device text. Height and width in logical units (width 0: from the height and the width ratio);
    // the bold value is a font weight (0 default, 400 normal, 700 bold).
    virtual HRESULT SetFontName(const OLECHAR* i_szName) = 0;
    virtual HRESULT SetFontHeight(double i_dHeight) = 0;
    virtual HRESULT SetFontWidth(double i_dWidth) = 0;
    virtual HRESULT SetFontWidthRatio(double i_dRatio) = 0;
    virtual HRESULT SetFontCharSet(BYTE i_byCharSet) = 0;
    virtual HRESULT SetFontBold(LONG i_lWeight) = 0;
    virtual HRESULT SetFontItalic(BOOL i_bItalic) = 0;

    // Drawing. MoveTo/LineTo draw from the current point (the world origin until the first MoveTo).
    // DrawVertexs draws an open polyline. FillPolygon fills a polygon. FillPolyPolygon fills the contours
    // together by the even-odd rule and DrawPolyPolygon outlines them: i_plCounts gives the points of each of
    // the i_lPolyCount contours, which follow one another in i_pdPts; their sum may stay below i_lPtTotal
    // (the points left over are not drawn) but never exceeds it.
    virtual HRESULT DrawLine(double i_dX1, double i_dY1, double i_dX2, double i_dY2) = 0;
    virtual HRESULT MoveTo(double i_dX, double i_dY) = 0;
    virtual HRESULT LineTo(double i_dX, double i_dY) = 0;
    virtual HRESULT DrawVertexs(LONG i_lCount, const double* i_pdPts) = 0;
    virtual HRESULT FillPolygon(const double* i_pdPts, LONG i_lCount) = 0;
    virtual HRESULT FillPolyPolygon(const double* i_pdPts, LONG i_lPtTotal, const LONG* i_plCounts,
                                    LONG i_lPolyCount) = 0;
    virtual HRESULT DrawPolyPolygon(const double* i_pdPts, LONG i_lPtTotal, const LONG* i_plCounts,
                                    LONG i_lPolyCount) = 0;
    // Device text with the current font at the baseline point (x, y) (z is carried along).
    virtual HRESULT DrawChar(BSTR i_bsChar, double i_dX, double i_dY, double i_dZ, double i_dBaseRatio) = 0;
    // A run of i_lCount characters over the length i_dLength from (x, y); i_pfWidths (may be null: even
    // spacing) gives each character's share of the length.
    virtual HRESULT DrawString(BSTR i_bsText, double i_dX, double i_dY, double i_dLength, double i_dBaseRatio,
                               const float* i_pfWidths, LONG i_lCount) = 0;

    // Font services of the font engine's device. GetGlyphOutline: with *io_plResult 1 on entry, the outline
    // of the character in the native TrueType layout (a buffer the caller releases with delete[]); it fills
    // the metrics block and sets *io_plResult to -1 when the font has no glyph for the character.
    // GetCharHWScale: the factor s by which the height over s gives the character's width.
    // CanGetGlyphOutline: whether an outline of that code can be produced.
    virtual HRESULT GetGlyphOutline(double i_dHeight, LONG i_lBold, VARIANT_BOOL i_vbItalic,
                                    BYTE i_byteCharSet, const OLECHAR* i_FontName, BSTR i_bsChar,
                                    BYTE** o_ppBuffer, LONG* o_plLength, GLYPHMETRICS* io_pMetric,
                                    LONG* io_plResult) = 0;
    virtual HRESULT CanGetGlyphOutline(LONG i_lCode, const OLECHAR* i_FontName, BYTE i_byteCharSet,
                                       VARIANT_BOOL* o_pvbCan) = 0;
    virtual HRESULT GetCharHWScale(double i_dHeight, LONG i_lBold, VARIANT_BOOL i_vbItalic,
                                   BYTE i_byteCharSet, const OLECHAR* i_FontName, BSTR i_bsChar,
                                   double* o_pdScale) = 0;

    // The host's own settings: E_INVALIDARG for a state outside IKVGI_NORMAL..IKVGI_DRAG.
    virtual HRESULT SetDeviceState(KVGIDEVICESTATE i_eState) = 0;
    virtual HRESULT SetShowMarkFlag(BOOL i_bShow) = 0;

protected:
    ~IKvGiDevice() = default;
};

// The print interface of a device that produces printed output. Its operations act on the same device as
// those of IKvGiDevice under the same names.
struct IKvGiPrintDevice : IDispatch {
    PRAVEL_UUID(IKvGiPrintDevice, "{4BA4D41F-BF21-408E-9D81-AC8F34FC2530}");

    virtual HRESULT GetWhiteToBlackState(BOOL* o_pbState) = 0;
    virtual HRESULT SetWhiteToBlackState(BOOL i_bState) = 0;
    virtual HRESULT GetBlackPrint(BOOL* o_pbBlack) = 0;
    virtual HRESULT SetBlackPrint(BOOL i_bBlack) = 0;
    virtual HRESULT SetPenColor(DWORD i_dwColor) = 0;
    virtual HRESULT FillPolygon(const double* i_pdPts, LONG i_lCount) = 0;

protected:
    ~IKvGiPrintDevice() = default;
};
