// IKvDbDimGeoTol, the dual interface of the geometric tolerance (feature control) frame entity
// (CKvDbDimGeoTol): a leader from its start reference point through bend points to a frame of one to three
// rows, notes above and below, the all-round and gravity-direction marks, the referenced frame style with the
// entity's own overrides of it, and the blanking border. The frame is an entity, not a dimension: the
// interface extends IDispatch. No setter regenerates; the caller calls IKvDbEntity::Generate.
//
// Getters return E_INVALIDARG for a null out-pointer. Flags are 16-bit automation values: a put stores the
// flag as set only for -1; a get answers -1 or 0.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Guid.h"
#include "platform/com/Variant.h"
#include "src/idl/IKvGeoTol.h"
#include "src/idl/PravelCoClasses.h"

struct IKvIXYZColl;
struct IKvDbRefPt;
struct IKvDbSolid;
struct IKvGeoTolStyle;

// The override keys of a frame (eGeoTolOverrideKey) and what each replaces in the frame's style copy.
enum eGeoTolOverrideKey : LONG {
    kGeoTolOvrTxtHeight = 0,   // TxtHeight, a size (VT_R8)
    kGeoTolOvrTxtStyle = 1,    // TxtStyle, a text style held through a style reference
    kGeoTolOvrTxtColor = 2,    // TxtColor, a colour object
    kGeoTolOvrFrmColor = 3,    // FrmColor, a colour object
    kGeoTolOvrSymbolColor = 4, // SymbolColor, a colour object
    kGeoTolOvrScale = 5,       // Scale, a size (VT_R8)
    kGeoTolOvrHasTol2 = 6,     // HasTol2, a flag (VT_BOOL)
    kGeoTolOvrIsTailZS = 7,    // IsTailZS, a flag (VT_BOOL)
};

struct IKvDbDimGeoTol : IDispatch {
    PRAVEL_UUID(IKvDbDimGeoTol, "{A97BF283-14E8-46E4-8617-22D8DCBFC48D}");

    // The entity's own leader points (not a copy). A put with null is S_FALSE and changes nothing; else the
    // entity holds new copies of the given points, in order.
    virtual HRESULT get_LeaderPts(IKvIXYZColl** o_ppPts) = 0;
    virtual HRESULT put_LeaderPts(IKvIXYZColl* i_ipPts) = 0;
    // 0 horizontal, 1 turned by a quarter turn; stored unchecked.
    virtual HRESULT get_Direction(SHORT* o_psDirection) = 0;
    virtual HRESULT put_Direction(SHORT i_sDirection) = 0;
    // The number of rows.
    virtual HRESULT get_Row(ULONG* o_pulRows) = 0;
    virtual HRESULT get_TopNote(BSTR* o_pbsNote) = 0;
    virtual HRESULT put_TopNote(BSTR i_bsNote) = 0;
    virtual HRESULT get_BottomNote(BSTR* o_pbsNote) = 0;
    virtual HRESULT put_BottomNote(BSTR i_bsNote) = 0;
    // The referenced style (nothing written when the reference is empty); a put with null changes nothing.
    virtual HRESULT get_GeoTolStyle(IKvGeoTolStyle** o_ppStyle) = 0;
    virtual HRESULT put_GeoTolStyle(IKvGeoTolStyle* i_ipStyle) = 0;
    // The leader's start (the arrow tip); a put copies the given point into the entity's own (E_INVALIDARG
    // for null).
    virtual HRESULT get_StaRefPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_StaRefPt(IKvDbRefPt* i_ipPt) = 0;
    // The entity's own rows (not a copy). A put (E_INVALIDARG for null) replaces them by the given
    // collection's row objects, shared with the caller; the entity's own collection changes nothing.
    virtual HRESULT get_GeoTols(IKvGeoTolColl** o_ppRows) = 0;
    virtual HRESULT put_GeoTols(IKvGeoTolColl* i_ipRows) = 0;
    virtual HRESULT get_AllRoundSymbol(VARIANT_BOOL* o_pvbAllRound) = 0;
    virtual HRESULT put_AllRoundSymbol(VARIANT_BOOL i_vbAllRound) = 0;
    virtual HRESULT get_IsDrawGDir(VARIANT_BOOL* o_pvbDraw) = 0;
    virtual HRESULT put_IsDrawGDir(VARIANT_BOOL i_vbDraw) = 0;
    // The gravity-direction mark's place; a put copies the point (null: E_INVALIDARG while the mark is
    // drawn, else accepted and nothing copied).
    virtual HRESULT get_GDirLocPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_GDirLocPt(IKvDbRefPt* i_ipPt) = 0;
    // The style overrides (eGeoTolOverrideKey; other keys are kept and saved but not applied). A size takes
    // any number (stored as VT_R8), a flag any number (stored as VT_BOOL, -1 for non-zero), key 1 an object
    // that is a database object (held through a new style reference), a colour key a colour object; keys
    // outside the table take VT_I2, VT_I4, VT_R8 or VT_BOOL. VT_EMPTY erases the key. Any other value is
    // E_INVALIDARG with the map unchanged. GetOverrideProperty: E_FAIL for an absent key.
    virtual HRESULT SetOverrideProperty(LONG i_lKey, VARIANT i_varVal) = 0;
    virtual HRESULT GetOverrideProperty(LONG i_lKey, VARIANT* o_pvarVal) = 0;
    // Replaces the map by a copy of another frame's (objects shared), given by the address GetOverrideMap
    // wrote; 0 empties the map. An address that names no live frame map is E_INVALIDARG, map unchanged.
    virtual HRESULT SetOverrideMap(LONG_PTR i_lMapAddress) = 0;
    virtual HRESULT GetOverrideMap(LONG_PTR* o_plMapAddress) = 0;
    // Stored unchecked.
    virtual HRESULT put_PaperScale(double i_dScale) = 0;
    virtual HRESULT get_PaperScale(double* o_pdScale) = 0;
    // Multiplies PaperScale by a factor greater than 0; other factors change nothing; S_OK.
    virtual HRESULT SetScaleChange(double i_dFactor) = 0;
    // A new copy of the referenced style (a new default style when none is referenced) with the overrides
    // applied, owned by the caller; S_FALSE and nothing when the entity has no style reference.
    virtual HRESULT get_SelfGeoTolStyle(IKvGeoTolStyle** o_ppStyle) = 0;
    // The blanking border: get E_FAIL when there is none. A put with null also stops the border from being
    // built.
    virtual HRESULT get_HideBorder(IKvDbSolid** o_ppBorder) = 0;
    virtual HRESULT put_HideBorder(IKvDbSolid* i_ipBorder) = 0;
    // The hide byte: 0 the frame blanks what lies under it, 1 it does not.
    virtual HRESULT GetHideFlag(BYTE* o_pbyHide) = 0;
    virtual HRESULT SetHideFlag(BYTE i_byHide) = 0;

protected:
    ~IKvDbDimGeoTol() = default;
};

inline constexpr CLSID CLSID_KvDbDimGeoTol = pravel::idl::CoClassId(u"KvDbDimGeoTol");
