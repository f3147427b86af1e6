// IKvDbDimension, the dual interface that every dimension of the library answers: the measured value and the
// texts built from it, the three placement points, the tolerance value object, the referenced dimension style
// with the dimension's own deviations from it (the override map), and a few flags. The methods stand in the
// order of the interface's table.
//
// Flags cross the interface as VARIANT_BOOL: getters write -1 or 0; the flag setters take -1 and 0 and ignore
// other values (S_OK). Point getters hand out a new point that the caller owns; point setters copy into the
// dimension's own point (E_INVALIDARG for null).
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

struct IXYZ;
struct IKvDimStyle;
struct IKvDbDimTol;
struct IKvGrip;

// The code GetType writes for each dimension class.
enum eDimTypeCode : LONG {
    kDimTypeGeneric = -1,
    kDimTypeLinear = 0,
    kDimType2LnsAng = 2,
    kDimTypeDia = 3,
    kDimTypeRad = 4,
    kDimType3PtsAng = 5,
    kDimTypeArcLen = 6,
    kDimTypeCoord = 7,
    kDimTypeChamfer = 8,
    kDimTypeLeader = 9,
    kDimTypeBigArc = 10,
    kDimTypeRay = 11,
    kDimTypeTaper = 12,
    kDimTypeHalf = 13,
    kDimTypePitch = 14,
    kDimTypeOrigin = 15,
    kDimTypeOriAlign = 16,
    kDimTypeHolePos = 17,
    kDimTypeCrdLeader = 18,
    kDimTypeCrdList = 19,
    // The centre-hole dimension, which has no code of the list's.
    kDimTypeCenterHole = 20,
};

// The keys of the override map: each names the dimension style property it overrides.
enum eDimOverrideKey : LONG {
    kDimOvrGapToDL = 0,
    kDimOvrTxtStyle = 1, // a StyleRef that refers to the text style
    kDimOvrTxtHeight = 2,
    kDimOvrDrawTxtFrm = 3,
    kDimOvrTxtVPos = 4,
    kDimOvrPrefix = 5,
    kDimOvrSuffix = 6,
    kDimOvrAltPrefix = 7,
    kDimOvrAltSuffix = 8,
    kDimOvrTxtAlign = 9,
    kDimOvrAngTxtAlign = 10,
    kDimOvrAngTxtVPos = 11,
    kDimOvrLArrowStyle = 12,
    kDimOvrRArrowStyle = 13,
    kDimOvrLeadArrowStyle = 14,
    kDimOvrArrowSize = 15,
    kDimOvrUnused = 16,
    kDimOvrScale = 17,
    kDimOvrAngUnit = 18,
    kDimOvrBLColor = 19,
    kDimOvrDLColor = 20,
    kDimOvrMScale = 21,
    kDimOvrTxtColor = 22,
    kDimOvrDispAltUnit = 23,
    kDimOvrLBLOn = 24,
    kDimOvrRBLOn = 25,
    kDimOvrLDLOn = 26,
    kDimOvrRDLOn = 27,
    kDimOvrDLExtLen = 28,
    kDimOvrPrec = 29,
    kDimOvrAngPrec = 30,
};
inline constexpr LONG kDimOvrLastKey = kDimOvrAngPrec;

struct IKvDbDimension : IDispatch {
    PRAVEL_UUID(IKvDbDimension, "{3C2F688C-E227-4845-92BA-BCB8A5CB218C}");

    virtual HRESULT get_Value(double* o_pdValue) = 0;
    virtual HRESULT put_Value(double i_dValue) = 0;
    // The text typed for the whole dimension (empty: the text is built from the value).
    virtual HRESULT get_Text(BSTR* o_pbsText) = 0;
    virtual HRESULT put_Text(BSTR i_bsText) = 0;
    virtual HRESULT get_LocPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_LocPt(IXYZ* i_ipPt) = 0;
    // The tolerance object itself with a reference (null when there is none); the setter keeps a clone.
    virtual HRESULT get_Tolerance(IKvDbDimTol** o_ppTol) = 0;
    virtual HRESULT put_Tolerance(IKvDbDimTol* i_ipTol) = 0;
    virtual HRESULT get_IsUserText(VARIANT_BOOL* o_pvbUser) = 0;
    virtual HRESULT put_IsUserText(VARIANT_BOOL i_vbUser) = 0;
    virtual HRESULT get_HasTextLeadLn(VARIANT_BOOL* o_pvbHas) = 0;
    virtual HRESULT put_HasTextLeadLn(VARIANT_BOOL i_vbHas) = 0;
    virtual HRESULT get_TxtLocPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_TxtLocPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT get_NoteText(BSTR* o_pbsText) = 0;
    virtual HRESULT put_NoteText(BSTR i_bsText) = 0;
    virtual HRESULT get_NoteLocPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_NoteLocPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT get_Prefix(BSTR* o_pbsText) = 0;
    virtual HRESULT put_Prefix(BSTR i_bsText) = 0;
    virtual HRESULT get_Postfix(BSTR* o_pbsText) = 0;
    virtual HRESULT put_Postfix(BSTR i_bsText) = 0;
    // The class's eDimTypeCode.
    virtual HRESULT GetType(LONG* o_plType) = 0;
    // S_FALSE when the dimension holds no style reference; nothing written when it refers to no style.
    virtual HRESULT get_RefDimStyle(IKvDimStyle** o_ppStyle) = 0;
    virtual HRESULT put_RefDimStyle(IKvDimStyle* i_ipStyle) = 0;
    // The whole dimension text in library markup: prefix, value, tolerance, postfix, alternate value.
    virtual HRESULT RegenText(BSTR* o_pbsText) = 0;
    virtual HRESULT put_PaperScale(double i_dScale) = 0;
    virtual HRESULT get_PaperScale(double* o_pdScale) = 0;
    // One override: VT_EMPTY removes it; any other value is converted to its key's type or refused.
    virtual HRESULT SetOverrideProperty(LONG i_lKey, VARIANT i_varVal) = 0;
    virtual HRESULT GetOverrideProperty(LONG i_lKey, VARIANT* o_pvarVal) = 0;
    // The whole map, passed by the address GetOverrideMap of a live dimension gave (0: no overrides).
    virtual HRESULT SetOverrideMap(LONG_PTR i_lMapAddress) = 0;
    virtual HRESULT GetOverrideMap(LONG_PTR* o_plMapAddress) = 0;
    virtual HRESULT get_IsArrowReverse(VARIANT_BOOL* o_pvbReverse) = 0;
    virtual HRESULT put_IsArrowReverse(VARIANT_BOOL i_vbReverse) = 0;
    // A new private style: the referenced style with the overrides applied; S_FALSE when there is none.
    virtual HRESULT get_SelfDimStyle(IKvDimStyle** o_ppStyle) = 0;
    virtual HRESULT SetScaleChange(double i_dScaleChange) = 0;
    virtual HRESULT GetAnnotateScale(double* o_pdScale) = 0;
    virtual HRESULT get_BaseValue(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_BaseValue(BSTR i_bsValue) = 0;
    virtual HRESULT RegenBaseValue(BSTR* o_pbVal) = 0;
    // Rebuilds the overrides from the differences of the new style to the old.
    virtual HRESULT SetOverridDatas(IKvDimStyle* i_ipStyle, IKvDimStyle* i_ipNewStyle) = 0;
    virtual HRESULT GetMesurementValue(double* o_pdValue) = 0;
    virtual HRESULT get_IsLockValue(VARIANT_BOOL* o_pvbLock) = 0;
    virtual HRESULT put_IsLockValue(VARIANT_BOOL i_vbLock) = 0;
    virtual HRESULT GetGripEditAdditionMode(IKvGrip* i_ipGrip, ULONG* o_plMode) = 0;
    virtual HRESULT ReCalVal() = 0;

protected:
    ~IKvDbDimension() = default;
};
