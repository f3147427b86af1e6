// IKvDbDimWeld, the dual interface of the weld symbol entity (CKvDbDimWeld): a leader from its start
// reference point through its points to a horizontal reference line that carries the weld symbol of the
// head weld record, the referenced weld style and the entity's own overrides of it. The weld symbol is an
// entity, not a dimension: the interface extends IDispatch. No setter regenerates; the caller calls
// IKvDbEntity::Generate.
//
// Getters return E_INVALIDARG for a null out-pointer.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Variant.h"
#include "src/idl/IKvWeld.h"
#include "src/idl/PravelCoClasses.h"

struct IKvIXYZColl;
struct IKvDbRefPt;
struct IKvWeldStyle;

// The override keys of a weld symbol (eWeldOverrideKey) and what each replaces in its style copy.
enum eWeldOverrideKey : LONG {
    kWeldOvrTxtHeight = 0,   // TxtHeight, a size (VT_R8)
    kWeldOvrTxtStyle = 1,    // TxtStyle, a text style held through a style reference
    kWeldOvrTxtColor = 2,    // TxtColor, a colour object
    kWeldOvrSymbolColor = 3, // SymbolColor, a colour object
    kWeldOvrScale = 4,       // Scale, a size (VT_R8)
};

struct IKvDbDimWeld : IDispatch {
    PRAVEL_UUID(IKvDbDimWeld, "{D5747982-6619-4C9E-BC6F-BF07AD71727E}");

    // The entity's own leader points after the start point (not a copy); the last is the symbol's origin. A
    // put with null is S_FALSE and changes nothing; else the entity holds new copies of the given points, in
    // order (its own collection changes nothing).
    virtual HRESULT get_LeaderPts(IKvIXYZColl** o_ppPts) = 0;
    virtual HRESULT put_LeaderPts(IKvIXYZColl* i_ipPts) = 0;
    // The leader's start (the arrow tip); a put copies the given point into the entity's own (E_INVALIDARG
    // for null).
    virtual HRESULT get_StaRefPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT put_StaRefPt(IKvDbRefPt* i_ipPt) = 0;
    // The referenced style (nothing written when the reference is empty); a put with null changes nothing.
    virtual HRESULT get_WeldStyle(IKvWeldStyle** o_ppStyle) = 0;
    virtual HRESULT put_WeldStyle(IKvWeldStyle* i_ipStyle) = 0;
    // The entity's own records (not a copy). A put (E_INVALIDARG for null) replaces them by the given
    // collection's records, shared with the caller; the entity's own collection changes nothing.
    virtual HRESULT get_Welds(IKvWeldColl** o_ppWelds) = 0;
    virtual HRESULT put_Welds(IKvWeldColl* i_ipWelds) = 0;
    // The style overrides (eWeldOverrideKey; other keys are kept and saved but not applied). A size takes any
    // number (stored as VT_R8), key 1 an object that is a database object (held through a new style
    // reference), a colour key a colour object; keys outside the table take VT_I2, VT_I4, VT_R8 or VT_BOOL.
    // VT_EMPTY erases the key. Any other value is E_INVALIDARG with the map unchanged. GetOverrideProperty:
    // E_FAIL for an absent key.
    virtual HRESULT SetOverrideProperty(LONG i_lKey, VARIANT i_varVal) = 0;
    virtual HRESULT GetOverrideProperty(LONG i_lKey, VARIANT* o_pvarVal) = 0;
    // Replaces the map by a copy of another weld symbol's (objects shared), given by the address
    // GetOverrideMap wrote; 0 empties the map, the entity's own address changes nothing. An address that
    // names no live weld map is E_INVALIDARG, map unchanged.
    virtual HRESULT SetOverrideMap(LONG_PTR i_lMapAddress) = 0;
    virtual HRESULT GetOverrideMap(LONG_PTR* o_plMapAddress) = 0;
    // Stored unchecked.
    virtual HRESULT put_PaperScale(double i_dScale) = 0;
    virtual HRESULT get_PaperScale(double* o_pdScale) = 0;
    // Multiplies PaperScale by a factor greater than 0; other factors change nothing; S_OK.
    virtual HRESULT SetScaleChange(double i_dFactor) = 0;
    // The hide byte (0 or 1; any non-zero value is stored as 1).
    virtual HRESULT GetHideFlag(BYTE* o_pbyHide) = 0;
    virtual HRESULT SetHideFlag(BYTE i_byHide) = 0;

protected:
    ~IKvDbDimWeld() = default;
};

inline constexpr CLSID CLSID_KvDbDimWeld = pravel::idl::CoClassId(u"KvDbDimWeld");
