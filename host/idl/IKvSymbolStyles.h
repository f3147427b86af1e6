// The host's styles of the drafting symbols: IKvLeaderStyle (the leader of a symbol), IKvGeoTolStyle
// (geometric tolerance frames, DoObj114), IKvRoughStyle (surface roughness, list number 2), IKvWeldStyle
// (weld symbols, list number 3), IKvDatumStyle (datum symbols) and IKvCutsStyle (section cuts). Each style
// is also an IKvDbObject (identity, owner table, Clone, persistence); the symbol entities clone their style
// and apply their overrides to the clone.
//
// Each property is a get_/put_ pair of the type its kind gives, declared from the lists below (kind, name):
//   LEN   double, a length or factor: finite and not negative, else E_INVALIDARG
//   CODE  SHORT, a code within the range the list gives, else E_INVALIDARG
//   FLAG  VARIANT_BOOL: get writes -1 or 0; put stores -1 and 0 and ignores other values
//   TEXT  BSTR: get hands out a new string (null for empty), put copies (null is empty)
//   COLOR IKvColor*: get hands out a new colour object of the style's colour, put takes the colour's value
//   LTYPE IKvDbObject*, a line type: get hands out the style's line type (null with S_FALSE for none; the
//         pieces then keep their own), put refers to the given one (null for none)
//   TXTSTYLE IKvTxtStyle*: as LTYPE, the text style of the symbol's texts
//   LEADER IKvLeaderStyle*: get hands out a new leader style with the style's leader values (changing it
//         changes nothing until it is put back), put takes the given leader style's values
//   TXTH  the text height: get_TxtHeight(type, double*) (type 0 the symbol text; every type reads the one
//         height), put_TxtHeight(double) as LEN
// Out-pointers are checked (E_POINTER), input objects too (E_INVALIDARG for a null colour or leader).
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"

struct IKvColor;
struct IKvDbObject;
struct IKvTxtStyle;
struct IKvLeaderStyle;

// X(kind, name, member, default, min, max): the properties of each style, in record order.
#define PRAVEL_LEADER_STYLE_PROPS(X)                                                                         \
    X(CODE, ArrowStyle, arrowStyle, 1, 0, 19)                                                                \
    X(LEN, ArrowSize, arrowSize, 3.0, 0, 0)                                                                  \
    X(LTYPE, LnType, lnType, nullptr, 0, 0)                                                                  \
    X(COLOR, LnColor, lnColor, kKvColorByLayer, 0, 0)                                                        \
    X(LEN, BorderOffSet, borderOffSet, 1.0, 0, 0)                                                            \
    X(LEN, BorderExtent, borderExtent, 2.0, 0, 0)                                                            \
    X(FLAG, SymbolRltTxtHeight, symbolRltTxtHeight, VARIANT_TRUE, 0, 0)                                      \
    X(LEN, SymbolDia, symbolDia, 1.0, 0, 0)

#define PRAVEL_GEOTOL_STYLE_PROPS(X)                                                                         \
    X(TEXT, Name, name, u"", 0, 0)                                                                           \
    X(LEADER, LeaderStyle, leader, {}, 0, 0)                                                                 \
    X(TXTSTYLE, TxtStyle, txtStyle, nullptr, 0, 0)                                                           \
    X(COLOR, TxtColor, txtColor, kKvColorByLayer, 0, 0)                                                      \
    X(COLOR, FrmColor, frmColor, kKvColorByLayer, 0, 0)                                                      \
    X(COLOR, SymbolColor, symbolColor, kKvColorByLayer, 0, 0)                                                \
    X(LTYPE, FrmLnType, frmLnType, nullptr, 0, 0)                                                            \
    X(TXTH, TxtHeight, txtHeight, 3.5, 0, 0)                                                                 \
    X(LEN, Scale, scale, 1.0, 0, 0)                                                                          \
    X(FLAG, HasTol2, hasTol2, VARIANT_FALSE, 0, 0)                                                           \
    X(CODE, Prec, prec, 3, 0, 15)                                                                            \
    X(CODE, Decimal, decimal, u'.', 1, 0x7FFF)                                                               \
    X(CODE, Unit, unit, 1, 0, 7)                                                                             \
    X(CODE, AltUnit, altUnit, 0, 0, 7)                                                                       \
    X(LEN, AltScale, altScale, 1.0 / 25.4, 0, 0)                                                             \
    X(CODE, AltPrec, altPrec, 4, 0, 15)                                                                      \
    X(FLAG, IsHeadZS, isHeadZS, VARIANT_FALSE, 0, 0)                                                         \
    X(FLAG, IsTailZS, isTailZS, VARIANT_FALSE, 0, 0)                                                         \
    X(FLAG, IsShowUnit, isShowUnit, VARIANT_FALSE, 0, 0)                                                     \
    X(FLAG, IsDispAltUnit, isDispAltUnit, VARIANT_FALSE, 0, 0)                                               \
    X(FLAG, IsAltHeadZS, isAltHeadZS, VARIANT_FALSE, 0, 0)                                                   \
    X(FLAG, IsAltTailZS, isAltTailZS, VARIANT_FALSE, 0, 0)                                                   \
    X(FLAG, IsShowAltUnit, isShowAltUnit, VARIANT_FALSE, 0, 0)                                               \
    X(FLAG, IsMergeSymbol, isMergeSymbol, VARIANT_FALSE, 0, 0)                                               \
    X(FLAG, IsMergeTolText, isMergeTolText, VARIANT_FALSE, 0, 0)                                             \
    X(FLAG, IsMergeDatum, isMergeDatum, VARIANT_FALSE, 0, 0)                                                 \
    X(FLAG, IsUnitAlign, isUnitAlign, VARIANT_FALSE, 0, 0)

#define PRAVEL_ROUGH_STYLE_PROPS(X)                                                                          \
    X(TEXT, Name, name, u"", 0, 0)                                                                           \
    X(LEADER, LeaderStyle, leader, {}, 0, 0)                                                                 \
    X(TXTSTYLE, TxtStyle, txtStyle, nullptr, 0, 0)                                                           \
    X(LEN, H1, h1, 5.0, 0, 0)                                                                                \
    X(LEN, H2, h2, 11.0, 0, 0)                                                                               \
    X(LTYPE, SymbolLnType, symbolLnType, nullptr, 0, 0)                                                      \
    X(COLOR, SymbolColor, symbolColor, kKvColorByLayer, 0, 0)                                                \
    X(COLOR, TxtColor, txtColor, kKvColorByLayer, 0, 0)                                                      \
    X(TXTH, TxtHeight, txtHeight, 3.5, 0, 0)                                                                 \
    X(LEN, Scale, scale, 1.0, 0, 0)

#define PRAVEL_WELD_STYLE_PROPS(X)                                                                           \
    X(TEXT, Name, name, u"", 0, 0)                                                                           \
    X(LEADER, LeaderStyle, leader, {}, 0, 0)                                                                 \
    X(TXTSTYLE, TxtStyle, txtStyle, nullptr, 0, 0)                                                           \
    X(TXTH, TxtHeight, txtHeight, 3.5, 0, 0)                                                                 \
    X(LEN, Scale, scale, 1.0, 0, 0)                                                                          \
    X(FLAG, IsSymbolRltTxtHeight, isSymbolRltTxtHeight, VARIANT_TRUE, 0, 0)                                  \
    X(LEN, SymbolScale, symbolScale, 1.0, 0, 0)                                                              \
    X(LEN, OffsetScale, offsetScale, 1.0, 0, 0)                                                              \
    X(LEN, TxtScaleInSymbol, txtScaleInSymbol, 0.7, 0, 0)                                                    \
    X(COLOR, TxtColor, txtColor, kKvColorByLayer, 0, 0)                                                      \
    X(COLOR, SymbolColor, symbolColor, kKvColorByLayer, 0, 0)                                                \
    X(LTYPE, BaseLnType, baseLnType, nullptr, 0, 0)

#define PRAVEL_DATUM_STYLE_PROPS(X)                                                                          \
    X(TEXT, Name, name, u"", 0, 0)                                                                           \
    X(LEADER, LeaderStyle, leader, {}, 0, 0)                                                                 \
    X(TXTSTYLE, TxtStyle, txtStyle, nullptr, 0, 0)                                                           \
    X(TXTH, TxtHeight, txtHeight, 3.5, 0, 0)                                                                 \
    X(LEN, Scale, scale, 1.0, 0, 0)                                                                          \
    X(CODE, SymbolFrmStyle, symbolFrmStyle, 2, 1, 3)                                                         \
    X(COLOR, SymbolFrmColor, symbolFrmColor, kKvColorByLayer, 0, 0)                                          \
    X(COLOR, SymbolColor, symbolColor, kKvColorByLayer, 0, 0)

#define PRAVEL_CUTS_STYLE_PROPS(X)                                                                           \
    X(TEXT, Name, name, u"", 0, 0)                                                                           \
    X(TXTSTYLE, TxtStyle, txtStyle, nullptr, 0, 0)                                                           \
    X(COLOR, TxtColor, txtColor, kKvColorByLayer, 0, 0)                                                      \
    X(TXTH, TxtHeight, txtHeight, 5.0, 0, 0)                                                                 \
    X(LEN, Scale, scale, 1.0, 0, 0)                                                                          \
    X(LEN, ArrowSize, arrowSize, 4.0, 0, 0)                                                                  \
    X(CODE, ArrowStyle, arrowStyle, 1, 0, 19)                                                                \
    X(COLOR, ArrowColor, arrowColor, kKvColorByLayer, 0, 0)                                                  \
    X(FLAG, IsArrowVisible, isArrowVisible, VARIANT_TRUE, 0, 0)                                              \
    X(FLAG, IsISOArrow, isISOArrow, VARIANT_FALSE, 0, 0)                                                     \
    X(CODE, ArrowOffsetType, arrowOffsetType, 0, 0, 1)                                                       \
    X(LEN, BaseLnLength, baseLnLength, 6.0, 0, 0)                                                            \
    X(LEN, BaseLnWidth, baseLnWidth, 0.7, 0, 0)                                                              \
    X(COLOR, BaseLnColor, baseLnColor, kKvColorByLayer, 0, 0)                                                \
    X(CODE, PlaneLineVisibleState, planeLineVisibleState, 0, 0, 2)                                           \
    X(LTYPE, PlaneLineType, planeLineType, nullptr, 0, 0)

#define PRAVEL_STYLE_DECL_LEN(Name)                                                                          \
    virtual HRESULT get_##Name(double* o_pdValue) = 0;                                                       \
    virtual HRESULT put_##Name(double i_dValue) = 0;
#define PRAVEL_STYLE_DECL_CODE(Name)                                                                         \
    virtual HRESULT get_##Name(SHORT* o_psValue) = 0;                                                        \
    virtual HRESULT put_##Name(SHORT i_sValue) = 0;
#define PRAVEL_STYLE_DECL_FLAG(Name)                                                                         \
    virtual HRESULT get_##Name(VARIANT_BOOL* o_pvbValue) = 0;                                                \
    virtual HRESULT put_##Name(VARIANT_BOOL i_vbValue) = 0;
#define PRAVEL_STYLE_DECL_TEXT(Name)                                                                         \
    virtual HRESULT get_##Name(BSTR* o_pbsValue) = 0;                                                        \
    virtual HRESULT put_##Name(BSTR i_bsValue) = 0;
#define PRAVEL_STYLE_DECL_COLOR(Name)                                                                        \
    virtual HRESULT get_##Name(IKvColor** o_ppColor) = 0;                                                    \
    virtual HRESULT put_##Name(IKvColor* i_ipColor) = 0;
#define PRAVEL_STYLE_DECL_LTYPE(Name)                                                                        \
    virtual HRESULT get_##Name(IKvDbObject** o_ppLineType) = 0;                                              \
    virtual HRESULT put_##Name(IKvDbObject* i_ipLineType) = 0;
#define PRAVEL_STYLE_DECL_TXTSTYLE(Name)                                                                     \
    virtual HRESULT get_##Name(IKvTxtStyle** o_ppStyle) = 0;                                                 \
    virtual HRESULT put_##Name(IKvTxtStyle* i_ipStyle) = 0;
#define PRAVEL_STYLE_DECL_LEADER(Name)                                                                       \
    virtual HRESULT get_##Name(IKvLeaderStyle** o_ppStyle) = 0;                                              \
    virtual HRESULT put_##Name(IKvLeaderStyle* i_ipStyle) = 0;
#define PRAVEL_STYLE_DECL_TXTH(Name)                                                                         \
    virtual HRESULT get_##Name(SHORT i_sType, double* o_pdValue) = 0;                                        \
    virtual HRESULT put_##Name(double i_dValue) = 0;
#define PRAVEL_STYLE_DECL(kind, Name, member, def, lo, hi) PRAVEL_STYLE_DECL_##kind(Name)

struct IKvLeaderStyle : IDispatch {
    PRAVEL_UUID(IKvLeaderStyle, "{5A0E7C3D-9B14-4F62-8D3A-C71E2B94F605}");
    PRAVEL_LEADER_STYLE_PROPS(PRAVEL_STYLE_DECL)

protected:
    ~IKvLeaderStyle() = default;
};

struct IKvGeoTolStyle : IDispatch {
    PRAVEL_UUID(IKvGeoTolStyle, "{C2B84F1E-63A7-4D95-A0E8-5F3D71C9B426}");
    PRAVEL_GEOTOL_STYLE_PROPS(PRAVEL_STYLE_DECL)
    // The value in the alternate unit: i_dValue x AltScale written with AltPrec decimals in the "C" locale
    // ("." as the point; callers suppress zeros and set the decimal character themselves).
    virtual HRESULT GetAltVal(double i_dValue, BSTR* o_pbsText) = 0;

protected:
    ~IKvGeoTolStyle() = default;
};

struct IKvRoughStyle : IDispatch {
    PRAVEL_UUID(IKvRoughStyle, "{8F61D2A4-0C5B-4E37-9B1F-E24A6D83C750}");
    PRAVEL_ROUGH_STYLE_PROPS(PRAVEL_STYLE_DECL)

protected:
    ~IKvRoughStyle() = default;
};

struct IKvWeldStyle : IDispatch {
    PRAVEL_UUID(IKvWeldStyle, "{3D7A9E52-B8C1-4A06-95F4-1E6C0B2D8F97}");
    PRAVEL_WELD_STYLE_PROPS(PRAVEL_STYLE_DECL)

protected:
    ~IKvWeldStyle() = default;
};

struct IKvDatumStyle : IDispatch {
    PRAVEL_UUID(IKvDatumStyle, "{E4C03B7F-2A9D-4B18-86E5-9D1F4A7C20B3}");
    PRAVEL_DATUM_STYLE_PROPS(PRAVEL_STYLE_DECL)

protected:
    ~IKvDatumStyle() = default;
};

struct IKvCutsStyle : IDispatch {
    PRAVEL_UUID(IKvCutsStyle, "{12D416BE-9BA5-4E31-A64E-162D698978A0}");
    PRAVEL_CUTS_STYLE_PROPS(PRAVEL_STYLE_DECL)

protected:
    ~IKvCutsStyle() = default;
};
