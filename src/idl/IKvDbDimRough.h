// IKvDbDimRough, the dual interface of the surface roughness symbol entity (CKvDbDimRough): the V-shaped
// surface texture symbol standing on a surface line, with its variant (bar, circle or open), the upper and
// lower values, the captions on the extension of the long leg, the minimum roughness of the other surfaces,
// the machining allowance, the lay direction mark, the same-requirement circle and an optional leader. The
// symbol is an entity, not a dimension: the interface extends IDispatch. No setter regenerates; the caller
// calls IKvDbEntity::Generate.
//
// Getters return E_INVALIDARG for a null out-pointer. Flags are 16-bit automation values: a put stores the
// flag set exactly for -1; a get answers -1 or 0.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Guid.h"
#include "platform/com/Variant.h"
#include "src/idl/PravelCoClasses.h"

struct IKvIXYZColl;
struct IKvDbRefPt;
struct IKvDbSolid;
struct IKvRoughStyle;

// The override keys of a roughness symbol (eRoughOverrideKey) and what each replaces.
enum eRoughOverrideKey : LONG {
    kRoughOvrTxtHeight = 0,   // the style copy's TxtHeight, a size (VT_R8)
    kRoughOvrTxtStyle = 1,    // the style copy's TxtStyle, a text style held through a style reference
    kRoughOvrTxtColor = 2,    // the style copy's TxtColor, a colour object
    kRoughOvrSymbolColor = 3, // the style copy's SymbolColor, a colour object
    kRoughOvrScale = 4,       // the style copy's Scale, a size (VT_R8)
    kRoughOvrFontCName = 5,   // each text's Chinese font name, a string (VT_BSTR)
    kRoughOvrFontEName = 6,   // each text's Western font name, a string (VT_BSTR)
    kRoughOvrCWidFac = 7,     // each text's Chinese width factor (VT_R8)
    kRoughOvrEWidFac = 8,     // each text's Western width factor (VT_R8)
};

// Symbol: 0 the V closed by a bar (material removal required), 1 a circle inside the V (removal not
// permitted), any other value the open V.
inline constexpr SHORT kRoughSymbolBar = 0;
inline constexpr SHORT kRoughSymbolCircle = 1;
// Vein: 0 "=", 1 perpendicular, 2 to 6 the letters X, M, C, R, P; any other value no mark (7 by default).
inline constexpr SHORT kRoughNoLay = 7;

struct IKvDbDimRough : IDispatch {
    PRAVEL_UUID(IKvDbDimRough, "{5C53CE46-A5EA-4846-9F08-9715C063EF7F}");

    // Stored unchecked.
    virtual HRESULT get_Symbol(SHORT* o_psSymbol) = 0;
    virtual HRESULT put_Symbol(SHORT i_sSymbol) = 0;
    // The circle at the corner of the long leg (the name keeps the spelling the host calls).
    virtual HRESULT get_SameReqirement(VARIANT_BOOL* o_pvbSame) = 0;
    virtual HRESULT put_SameReqirement(VARIANT_BOOL i_vbSame) = 0;
    virtual HRESULT get_Vein(SHORT* o_psVein) = 0;
    virtual HRESULT put_Vein(SHORT i_sVein) = 0;
    // The six texts; a put stores the text up to its first null character (null: the empty string).
    virtual HRESULT get_UpVal(BSTR* o_pbsText) = 0;
    virtual HRESULT put_UpVal(BSTR i_bsText) = 0;
    virtual HRESULT get_DownVal(BSTR* o_pbsText) = 0;
    virtual HRESULT put_DownVal(BSTR i_bsText) = 0;
    virtual HRESULT get_UpCaption(BSTR* o_pbsText) = 0;
    virtual HRESULT put_UpCaption(BSTR i_bsText) = 0;
    virtual HRESULT get_DownCaption(BSTR* o_pbsText) = 0;
    virtual HRESULT put_DownCaption(BSTR i_bsText) = 0;
    virtual HRESULT get_Excess(BSTR* o_pbsText) = 0;
    virtual HRESULT put_Excess(BSTR i_bsText) = 0;
    virtual HRESULT get_MinRough(BSTR* o_pbsText) = 0;
    virtual HRESULT put_MinRough(BSTR i_bsText) = 0;
    // The entity's own leader points after the start. A put with null is S_FALSE, the entity's own list
    // changes nothing; else the entity holds new copies of the given points, in order.
    virtual HRESULT get_LeaderPts(IKvIXYZColl** o_ppPts) = 0;
    virtual HRESULT put_LeaderPts(IKvIXYZColl* i_ipPts) = 0;
    // The referenced roughness style (nothing written when the reference holds none); null changes nothing.
    virtual HRESULT get_RoughStyle(IKvRoughStyle** o_ppStyle) = 0;
    virtual HRESULT put_RoughStyle(IKvRoughStyle* i_ipStyle) = 0;
    // The entity's own reference points (shared); a put copies the given point's relation data into them
    // (null: E_INVALIDARG).
    virtual HRESULT get_StaRefPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_StaRefPt(IKvDbRefPt* i_ipPt) = 0;
    // The direction of the surface line at the tip, radians.
    virtual HRESULT get_Angle(double* o_pdAngle) = 0;
    virtual HRESULT put_Angle(double i_dAngle) = 0;
    virtual HRESULT get_LocPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_LocPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_HasLeaderLn(VARIANT_BOOL* o_pvbHas) = 0;
    virtual HRESULT put_HasLeaderLn(VARIANT_BOOL i_vbHas) = 0;
    // The style overrides (eRoughOverrideKey; other keys are kept and saved but not applied). Keys 0, 4, 7
    // and 8 take any number (stored as VT_R8), key 1 a database object (held through a new style reference),
    // keys 2 and 3 a colour object, keys 5 and 6 a string; keys outside the table take VT_I2, VT_I4, VT_R8
    // or VT_BOOL. VT_EMPTY erases the key. Any other value is E_INVALIDARG with the map unchanged.
    // GetOverrideProperty: E_FAIL for an absent key.
    virtual HRESULT SetOverrideProperty(LONG i_lKey, VARIANT i_varVal) = 0;
    virtual HRESULT GetOverrideProperty(LONG i_lKey, VARIANT* o_pvarVal) = 0;
    // Replaces the map by a copy of another roughness symbol's (objects shared), given by the address that
    // GetOverrideMap wrote; 0 empties the map; the entity's own address changes nothing. An address that
    // names no live roughness map is E_INVALIDARG, map unchanged.
    virtual HRESULT SetOverrideMap(LONG_PTR i_lMapAddress) = 0;
    virtual HRESULT GetOverrideMap(LONG_PTR* o_plMapAddress) = 0;
    // Compresses the generated pieces into a text row: horizontally by i_dPressX x i_dPressY, vertically by
    // i_dPressY (circles evenly by the smaller); generates first when there is nothing to press.
    virtual HRESULT Press(double i_dPressX, double i_dPressY) = 0;
    // 0 not mirrored, 1 and 2 the two mirror kinds handed to the texts; other values S_FALSE, unchanged.
    virtual HRESULT SetMirrState(INT i_iMirrState) = 0;
    virtual HRESULT GetMirrState(INT* o_piMirrState) = 0;
    virtual HRESULT put_PaperScale(double i_dScale) = 0;
    virtual HRESULT get_PaperScale(double* o_pdScale) = 0;
    // Multiplies PaperScale by a factor greater than 0; other factors change nothing; S_OK.
    virtual HRESULT SetScaleChange(double i_dFactor) = 0;
    // The blanking border: get E_FAIL when there is none. A put with null also stops the border from being
    // built until the next Generate.
    virtual HRESULT get_HideBorder(IKvDbSolid** o_ppBorder) = 0;
    virtual HRESULT put_HideBorder(IKvDbSolid* i_ipBorder) = 0;
    // The hide byte: 0 the symbol blanks what lies under it, 1 it does not.
    virtual HRESULT GetHideFlag(BYTE* o_pbyHide) = 0;
    virtual HRESULT SetHideFlag(BYTE i_byHide) = 0;

protected:
    ~IKvDbDimRough() = default;
};

inline constexpr CLSID CLSID_KvDbDimRough = pravel::idl::CoClassId(u"KvDbDimRough");
