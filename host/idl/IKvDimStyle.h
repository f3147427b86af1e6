// IKvDimStyle, a dimension style of the drawing (DoDimStyle): the sizes, colours, texts and switches that a
// dimension reads while it builds its pieces, and the number formatting of its values. A dimension style is
// also an IKvDbObject (identity, owner table, Clone, persistence).
//
// Conventions: a get writes its out-value (E_POINTER for a null out-pointer); flags are VARIANT_BOOL, written
// as VARIANT_TRUE or VARIANT_FALSE, and a set stores VARIANT_TRUE for -1, VARIANT_FALSE for 0 and ignores
// other values (S_OK). Lengths are drawing units before the style's Scale; angles radians. A set of a double
// that is not finite, a negative length or scale, or a code outside its range gives E_INVALIDARG and changes
// nothing. Strings: a get hands out a new BSTR (null for the empty string), a set copies (null is empty).
// Colours: a get hands out a new colour object (DoColor) of the style's colour; a set takes the given
// colour's value (E_INVALIDARG for null).
//
// Number formatting (every text in the "C" locale whatever the process locale is):
// - TransRealToString(v): v x MScale, rounded to a multiple of Round (when positive), Prec decimals, the
//   ZeroSuppress bits (host/math/KvNumberText.h), then "." replaced by the Decimal character. No unit.
// - GetAltVal(v): the same for the alternate unit: v x MScale x AltScale, AltRound, AltPrec,
//   AltZeroSuppress, the Decimal character.
// - TransAngRealToString(a): an angle in radians, in AngUnit: 0 decimal degrees with AngPrec decimals and
//   "%d" ("30.50%d"), 1 degrees, minutes and seconds as KvFormatDms writes them with AngPrec ("30%d30'"),
//   2 gradians with "g", 3 radians with "r"; AngZeroSuppress applies to the decimal forms; a negative angle
//   is written with "-".
// - TransRealToDFM(d): the magnitude of an angle given in decimal degrees as degrees, minutes and seconds
//   at AngPrec (callers write the sign themselves, as tolerance deviations do).
// - TolZeroReduce(alt, text): the TolZeroSuppress bits (AltTolZeroSuppress when alt is not 0) applied to a
//   number text written with "."; ZeroReduce(text): the ZeroSuppress bits applied to a number text of this
//   style (its Decimal character).
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"

struct IKvTxtStyle;
struct IKvColor;

// Length units of GetUnit and GetAltUnit (their suffixes: KvUnitSuffix, host/db/KvStyleValues.h).
enum eKvDimUnit : SHORT {
    kKvUnitInch = 0,
    kKvUnitMillimetre = 1,
    kKvUnitCentimetre = 2,
    kKvUnitMetre = 3,
    kKvUnitFoot = 4,
    kKvUnitMicrometre = 5,
};
inline constexpr SHORT kKvMaxDimUnit = kKvUnitMicrometre;

// Angle units of GetAngUnit.
enum eKvAngUnit : SHORT {
    kKvAngDecimalDegrees = 0,
    kKvAngDegMinSec = 1,
    kKvAngGradians = 2,
    kKvAngRadians = 3,
};

struct IKvDimStyle : IDispatch {
    PRAVEL_UUID(IKvDimStyle, "{0E990CE9-BC53-465E-B044-E44A05082E9A}");

    virtual HRESULT get_Name(BSTR* o_pbsName) = 0;
    virtual HRESULT put_Name(BSTR i_bsName) = 0;

    // Text.
    virtual HRESULT GetTxtStyle(IKvTxtStyle** o_ppStyle) = 0; // null with S_FALSE when none is set
    virtual HRESULT SetTxtStyle(IKvTxtStyle* i_ipStyle) = 0;  // null: none
    // The text height; i_sType 0 the dimension text, 1 the tolerance text (height x TolHScale).
    virtual HRESULT GetTxtHeight(SHORT i_sType, double* o_pdHeight) = 0;
    virtual HRESULT SetTxtHeight(double i_dHeight) = 0;
    virtual HRESULT GetTxtColor(IKvColor** o_ppColor) = 0;
    virtual HRESULT SetTxtColor(IKvColor* i_ipColor) = 0;
    virtual HRESULT GetGapToDL(double* o_pdGap) = 0;
    virtual HRESULT SetGapToDL(double i_dGap) = 0;
    virtual HRESULT IsDrawTxtFrm(VARIANT_BOOL* o_pvbDraw) = 0;
    virtual HRESULT SetDrawTxtFrm(VARIANT_BOOL i_vbDraw) = 0;
    // 0 above the line, 1 centred on it, 2 below (0..2).
    virtual HRESULT GetTxtVPos(SHORT* o_psPos) = 0;
    virtual HRESULT SetTxtVPos(SHORT i_sPos) = 0;
    // 0 along the line, 1 horizontal, 2 by the position (0..2).
    virtual HRESULT GetTxtAlign(SHORT* o_psAlign) = 0;
    virtual HRESULT SetTxtAlign(SHORT i_sAlign) = 0;
    virtual HRESULT GetAngTxtAlign(SHORT* o_psAlign) = 0;
    virtual HRESULT SetAngTxtAlign(SHORT i_sAlign) = 0;
    virtual HRESULT GetAngTxtVPos(SHORT* o_psPos) = 0;
    virtual HRESULT SetAngTxtVPos(SHORT i_sPos) = 0;
    // Horizontal text position (0 by the style's placement, 1 first extension line, 2 second; 0..2).
    virtual HRESULT GetTxtHPos(SHORT* o_psPos) = 0;
    virtual HRESULT SetTxtHPos(SHORT i_sPos) = 0;
    // Fit mode when text and terminators do not both fit (0..3) and where a text goes that does not fit
    // (0 beside the dimension line, 1 on a leader, 2 free; 0..2).
    virtual HRESULT GetFit(SHORT* o_psFit) = 0;
    virtual HRESULT SetFit(SHORT i_sFit) = 0;
    virtual HRESULT GetTxtPlace(SHORT* o_psPlace) = 0;
    virtual HRESULT SetTxtPlace(SHORT i_sPlace) = 0;
    virtual HRESULT GetPrefix(BSTR* o_pbsText) = 0;
    virtual HRESULT SetPrefix(BSTR i_bsText) = 0;
    virtual HRESULT GetSuffix(BSTR* o_pbsText) = 0;
    virtual HRESULT SetSuffix(BSTR i_bsText) = 0;

    // Terminators (eDimArrowKind codes 0..19).
    virtual HRESULT GetLArrowStyle(SHORT* o_psKind) = 0;
    virtual HRESULT SetLArrowStyle(SHORT i_sKind) = 0;
    virtual HRESULT GetRArrowStyle(SHORT* o_psKind) = 0;
    virtual HRESULT SetRArrowStyle(SHORT i_sKind) = 0;
    virtual HRESULT GetLeadArrowStyle(SHORT* o_psKind) = 0;
    virtual HRESULT SetLeadArrowStyle(SHORT i_sKind) = 0;
    virtual HRESULT GetArrowSize(double* o_pdSize) = 0;
    virtual HRESULT SetArrowSize(double i_dSize) = 0;
    // Terminators left out when they do not fit inside.
    virtual HRESULT IsOmitArrow(VARIANT_BOOL* o_pvbOmit) = 0;
    virtual HRESULT SetOmitArrow(VARIANT_BOOL i_vbOmit) = 0;

    // Dimension and extension lines.
    virtual HRESULT GetDLColor(IKvColor** o_ppColor) = 0;
    virtual HRESULT SetDLColor(IKvColor* i_ipColor) = 0;
    virtual HRESULT GetBLColor(IKvColor** o_ppColor) = 0;
    virtual HRESULT SetBLColor(IKvColor* i_ipColor) = 0;
    virtual HRESULT GetDLExtLen(double* o_pdLen) = 0;
    virtual HRESULT SetDLExtLen(double i_dLen) = 0;
    virtual HRESULT GetBLOutLen(double* o_pdLen) = 0;
    virtual HRESULT SetBLOutLen(double i_dLen) = 0;
    virtual HRESULT GetDistOffDeriv(double* o_pdDist) = 0;
    virtual HRESULT SetDistOffDeriv(double i_dDist) = 0;
    virtual HRESULT IsLBLOn(VARIANT_BOOL* o_pvbOn) = 0;
    virtual HRESULT SetLBLOn(VARIANT_BOOL i_vbOn) = 0;
    virtual HRESULT IsRBLOn(VARIANT_BOOL* o_pvbOn) = 0;
    virtual HRESULT SetRBLOn(VARIANT_BOOL i_vbOn) = 0;
    virtual HRESULT IsLDLOn(VARIANT_BOOL* o_pvbOn) = 0;
    virtual HRESULT SetLDLOn(VARIANT_BOOL i_vbOn) = 0;
    virtual HRESULT IsRDLOn(VARIANT_BOOL* o_pvbOn) = 0;
    virtual HRESULT SetRDLOn(VARIANT_BOOL i_vbOn) = 0;
    virtual HRESULT IsDrawDimLn(VARIANT_BOOL* o_pvbDraw) = 0;
    virtual HRESULT SetDrawDimLn(VARIANT_BOOL i_vbDraw) = 0;
    // Arc-length extension lines (0 parallel, 1 radial) and the arc symbol (0 beside the text, 1 above it).
    virtual HRESULT GetArcLenStyle(SHORT* o_psStyle) = 0;
    virtual HRESULT SetArcLenStyle(SHORT i_sStyle) = 0;
    virtual HRESULT GetArcLenSymStyle(SHORT* o_psStyle) = 0;
    virtual HRESULT SetArcLenSymStyle(SHORT i_sStyle) = 0;
    // Origin mark of coordinate dimensions (0 none, 1 a dot).
    virtual HRESULT GetOriDotStyle(SHORT* o_psStyle) = 0;
    virtual HRESULT SetOriDotStyle(SHORT i_sStyle) = 0;

    // Scales.
    virtual HRESULT GetScale(double* o_pdScale) = 0;
    virtual HRESULT SetScale(double i_dScale) = 0;
    // Measurement scale: the factor by which measured lengths are multiplied before they are written.
    virtual HRESULT GetMScale(double* o_pdScale) = 0;
    virtual HRESULT SetMScale(double i_dScale) = 0;

    // Primary units.
    virtual HRESULT GetUnit(SHORT* o_psUnit) = 0; // eKvDimUnit
    virtual HRESULT SetUnit(SHORT i_sUnit) = 0;
    virtual HRESULT GetPrec(SHORT* o_psPrec) = 0; // 0..kKvMaxNumberPrec
    virtual HRESULT SetPrec(SHORT i_sPrec) = 0;
    virtual HRESULT GetRound(double* o_pdRound) = 0;
    virtual HRESULT SetRound(double i_dRound) = 0;
    // The decimal character (a UTF-16 code unit, "." or "," mostly).
    virtual HRESULT GetDecimal(SHORT* o_psChar) = 0;
    virtual HRESULT SetDecimal(SHORT i_sChar) = 0;
    // Zero suppression bits (kKvZeroSuppressLeading | kKvZeroSuppressTrailing).
    virtual HRESULT GetZeroSuppress(SHORT* o_psBits) = 0;
    virtual HRESULT SetZeroSuppress(SHORT i_sBits) = 0;

    // Angles.
    virtual HRESULT GetAngUnit(SHORT* o_psUnit) = 0; // eKvAngUnit
    virtual HRESULT SetAngUnit(SHORT i_sUnit) = 0;
    virtual HRESULT GetAngPrec(SHORT* o_psPrec) = 0; // 0..kKvMaxDmsPrec
    virtual HRESULT SetAngPrec(SHORT i_sPrec) = 0;
    virtual HRESULT GetAngZeroSuppress(SHORT* o_psBits) = 0;
    virtual HRESULT SetAngZeroSuppress(SHORT i_sBits) = 0;

    // Alternate units.
    virtual HRESULT IsDispAltUnit(VARIANT_BOOL* o_pvbShow) = 0;
    virtual HRESULT SetDispAltUnit(VARIANT_BOOL i_vbShow) = 0;
    virtual HRESULT GetAltUnit(SHORT* o_psUnit) = 0;
    virtual HRESULT SetAltUnit(SHORT i_sUnit) = 0;
    virtual HRESULT GetAltScale(double* o_pdScale) = 0;
    virtual HRESULT SetAltScale(double i_dScale) = 0;
    virtual HRESULT GetAltPrec(SHORT* o_psPrec) = 0;
    virtual HRESULT SetAltPrec(SHORT i_sPrec) = 0;
    virtual HRESULT GetAltRound(double* o_pdRound) = 0;
    virtual HRESULT SetAltRound(double i_dRound) = 0;
    virtual HRESULT GetAltZeroSuppress(SHORT* o_psBits) = 0;
    virtual HRESULT SetAltZeroSuppress(SHORT i_sBits) = 0;
    virtual HRESULT GetAltPrefix(BSTR* o_pbsText) = 0;
    virtual HRESULT SetAltPrefix(BSTR i_bsText) = 0;
    virtual HRESULT GetAltSuffix(BSTR* o_pbsText) = 0;
    virtual HRESULT SetAltSuffix(BSTR i_bsText) = 0;
    // Where the alternate value goes: 0 behind the primary text in the same text, 1 in a text of its own.
    virtual HRESULT GetAltValPlace(SHORT* o_psPlace) = 0;
    virtual HRESULT SetAltValPlace(SHORT i_sPlace) = 0;

    // Tolerances.
    virtual HRESULT GetTolPrec(SHORT* o_psPrec) = 0;
    virtual HRESULT SetTolPrec(SHORT i_sPrec) = 0;
    virtual HRESULT GetAltTolPrec(SHORT* o_psPrec) = 0;
    virtual HRESULT SetAltTolPrec(SHORT i_sPrec) = 0;
    virtual HRESULT GetTolZeroSuppress(SHORT* o_psBits) = 0;
    virtual HRESULT SetTolZeroSuppress(SHORT i_sBits) = 0;
    virtual HRESULT GetAltTolZeroSuppress(SHORT* o_psBits) = 0;
    virtual HRESULT SetAltTolZeroSuppress(SHORT i_sBits) = 0;
    // Deviations against the value: 0 top, 1 middle, 2 bottom (0..2).
    virtual HRESULT GetTolAlign(SHORT* o_psAlign) = 0;
    virtual HRESULT SetTolAlign(SHORT i_sAlign) = 0;
    // Height of the tolerance text relative to the dimension text.
    virtual HRESULT GetTolHScale(double* o_pdScale) = 0;
    virtual HRESULT SetTolHScale(double i_dScale) = 0;
    // Fit codes written as 0 a slanted fraction, 1 a horizontal one, 2 with a slash (0..2).
    virtual HRESULT GetAssemTolStyle(SHORT* o_psStyle) = 0;
    virtual HRESULT SetAssemTolStyle(SHORT i_sStyle) = 0;

    // Formatting (see the head of this file).
    virtual HRESULT TransRealToString(double i_dValue, BSTR* o_pbsText) = 0;
    virtual HRESULT TransAngRealToString(double i_dAngle, BSTR* o_pbsText) = 0;
    virtual HRESULT GetAltVal(double i_dValue, BSTR* o_pbsText) = 0;
    virtual HRESULT TransRealToDFM(double i_dDegrees, BSTR* o_pbsText) = 0;
    // Replace the caller's text by the reduced one (E_POINTER for a null pointer; a null text stays null).
    virtual HRESULT TolZeroReduce(VARIANT_BOOL i_vbAlt, BSTR* io_pbsText) = 0;
    virtual HRESULT ZeroReduce(BSTR* io_pbsText) = 0;

protected:
    ~IKvDimStyle() = default;
};
