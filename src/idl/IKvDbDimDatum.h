// IKvDbDimDatum, the dual interface of the datum symbol entity (CKvDbDimDatum): a datum feature symbol (the
// datum letter in a frame joined to a base mark on the feature, optionally reached through a leader) or a
// datum target symbol (a divided circle with the target size above and the datum reference below, joined by
// a leader to the target point), sized by the referenced datum style with the entity's own overrides. The
// symbol is an entity, not a dimension: the interface extends IDispatch. No setter regenerates; the caller
// calls IKvDbEntity::Generate.
//
// Getters return E_INVALIDARG for a null out-pointer. Flags are 16-bit automation values: a put sets the
// flag for -1 and clears it for 0 and leaves it for any other value; a get answers -1 or 0.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Guid.h"
#include "platform/com/Variant.h"
#include "src/idl/PravelCoClasses.h"

struct IKvIXYZColl;
struct IKvDbRefPt;
struct IKvDbSolid;
struct IKvDatumStyle;
struct IXYZ;

// The override keys of a datum symbol (eDatumOverrideKey) and what each replaces in its style copy.
enum eDatumOverrideKey : LONG {
    kDatumOvrTxtHeight = 0,     // TxtHeight, a size (VT_R8)
    kDatumOvrTxtStyle = 1,      // TxtStyle, a text style held through a style reference
    kDatumOvrSymbolColor = 2,   // SymbolColor, a colour object
    kDatumOvrScale = 3,         // Scale, a size (VT_R8)
    kDatumOvrSymbolFrmStyle = 4 // SymbolFrmStyle, a short code (VT_I2)
};

// DatumAim: what the symbol shows.
inline constexpr INT kDatumAimFeature = 0;
inline constexpr INT kDatumAimTarget = 1;
// DatumMode of a datum feature: 0 a given datum (thick base line), 1 an arbitrary datum (arrow).
inline constexpr INT kDatumModeGiven = 0;
inline constexpr INT kDatumModeArbitrary = 1;

struct IKvDbDimDatum : IDispatch {
    PRAVEL_UUID(IKvDbDimDatum, "{E722BEFA-7324-4506-AE4A-634F165801B1}");

    // Stored unchecked.
    virtual HRESULT get_DatumAim(INT* o_piAim) = 0;
    virtual HRESULT put_DatumAim(INT i_iAim) = 0;
    virtual HRESULT get_DatumMode(INT* o_piMode) = 0;
    virtual HRESULT put_DatumMode(INT i_iMode) = 0;
    // Whether a datum feature is reached through a leader from StaRefPt.
    virtual HRESULT get_LeadLn(BOOL* o_pbLead) = 0;
    virtual HRESULT put_LeadLn(BOOL i_bLead) = 0;
    // The entity's own leader points after the start (not a copy). A put with null is S_FALSE; the
    // entity's own list changes nothing; else the entity holds new copies of the given points, in order.
    virtual HRESULT get_LeadPts(IKvIXYZColl** o_ppPts) = 0;
    virtual HRESULT put_LeadPts(IKvIXYZColl* i_ipPts) = 0;
    // The datum letter; a put stores a copy (null: the empty string).
    virtual HRESULT get_DatumName(BSTR* o_pbsName) = 0;
    virtual HRESULT put_DatumName(BSTR i_bsName) = 0;
    // The location point (a target: where the leader meets the circle; a feature: the connecting line's end,
    // written by Generate). The get hands out a new point; a put copies the coordinates (null: E_INVALIDARG).
    virtual HRESULT get_LocPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_LocPt(IXYZ* i_ipPt) = 0;
    // A target's texts above and below its dividing line.
    virtual HRESULT get_UpCaption(BSTR* o_pbsText) = 0;
    virtual HRESULT put_UpCaption(BSTR i_bsText) = 0;
    virtual HRESULT get_DownCaption(BSTR* o_pbsText) = 0;
    virtual HRESULT put_DownCaption(BSTR i_bsText) = 0;
    // The referenced datum style (nothing written when the reference holds none); a put with null changes
    // nothing.
    virtual HRESULT get_DatumStyle(IKvDatumStyle** o_ppStyle) = 0;
    virtual HRESULT put_DatumStyle(IKvDatumStyle* i_ipStyle) = 0;
    // The symbol angle in radians, kept in [0, 2pi): the base line runs along it, the frame stands to its
    // left. A put of a value that is not finite is E_INVALIDARG.
    virtual HRESULT get_SymbolAng(double* o_pdAng) = 0;
    virtual HRESULT put_SymbolAng(double i_dAng) = 0;
    // The entity's own reference points (shared); a put copies the given point's relation data into them
    // (null: E_INVALIDARG).
    virtual HRESULT get_BasePt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_BasePt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT get_StaRefPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_StaRefPt(IKvDbRefPt* i_ipPt) = 0;
    // The style overrides (eDatumOverrideKey; other keys are kept and saved but not applied). A size takes
    // any number (stored as VT_R8), key 4 any number (stored as VT_I2), key 1 a database object (held through
    // a new style reference), key 2 a colour object; keys outside the table take VT_I2, VT_I4, VT_R8 or
    // VT_BOOL. VT_EMPTY erases the key. Any other value is E_INVALIDARG with the map unchanged.
    // GetOverrideProperty: E_FAIL for an absent key.
    virtual HRESULT SetOverrideProperty(LONG i_lKey, VARIANT i_varVal) = 0;
    virtual HRESULT GetOverrideProperty(LONG i_lKey, VARIANT* o_pvarVal) = 0;
    // Replaces the map by a copy of another datum symbol's (objects shared), given by the address that
    // GetOverrideMap wrote; 0 empties the map; the entity's own address changes nothing. An address that
    // names no live datum map is E_INVALIDARG, map unchanged.
    virtual HRESULT SetOverrideMap(LONG_PTR i_lMapAddress) = 0;
    virtual HRESULT GetOverrideMap(LONG_PTR* o_plMapAddress) = 0;
    // Stored unchecked.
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
    ~IKvDbDimDatum() = default;
};

inline constexpr CLSID CLSID_KvDbDimDatum = pravel::idl::CoClassId(u"KvDbDimDatum");
