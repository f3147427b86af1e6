// IKvDbDimCuts, the dual interface of the section cut symbol (CKvDbDimCuts): a cutting line through cut
// points, drawn thick at the ends of each segment, with two viewing-direction arrows on its first and last
// segment and free texts (the section letters); or, for type 1, one viewing-direction arrow at the first cut
// point. The cut may be tied to the view it belongs to and then follows that view. The cut is an entity, not
// a dimension: the interface extends IDispatch.
//
// Getters return E_INVALIDARG for a null out-pointer. AddCutsPt and AddCutsPtCoord generate the symbol again;
// the other setters do not.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Guid.h"
#include "platform/com/Variant.h"
#include "src/idl/PravelCoClasses.h"

struct IKvIXYZColl;
struct IXYZ;
struct IKvCutsStyle;
struct IKvDbObject;

// The override keys of a section cut (eCutsOverrideKey) and what each replaces in the cut's style copy.
enum eCutsOverrideKey : LONG {
    kCutsOvrTxtHeight = 0,    // TxtHeight, a size (VT_R8)
    kCutsOvrTxtStyle = 1,     // TxtStyle, a text style held through a style reference
    kCutsOvrTxtColor = 2,     // TxtColor, a colour object
    kCutsOvrArrowVisible = 3, // IsArrowVisible, a flag (VT_BOOL)
    kCutsOvrScale = 4,        // Scale, a size (VT_R8)
};

struct IKvDbDimCuts : IDispatch {
    PRAVEL_UUID(IKvDbDimCuts, "{8B9A3E83-2369-4E05-B958-6474DEE34C16}");

    // The entity's own cut points (not a copy). A put (E_INVALIDARG for null) replaces them by a clone of the
    // given collection.
    virtual HRESULT get_CutsPts(IKvIXYZColl** o_ppPts) = 0;
    virtual HRESULT put_CutsPts(IKvIXYZColl* i_ipPts) = 0;
    // Appends a new point with the given one's coordinates and generates.
    virtual HRESULT AddCutsPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT GetCutsPtsCount(ULONG_PTR* o_pCount) = 0;
    // The cut point object itself; E_INVALIDARG for an index from the count on.
    virtual HRESULT GetCutsPt(ULONG_PTR i_lIndex, IXYZ** o_ippPt) = 0;
    // Appends a text (a letter) at a copy of the given point; either null is E_INVALIDARG.
    virtual HRESULT AddCutsText(IXYZ* i_ipTextLocPt, BSTR i_bsContext) = 0;
    virtual HRESULT GetTextCount(ULONG_PTR* o_pCount) = 0;
    // The text's location point (the entity's own, live) and a new copy of the text; E_FAIL for the index
    // equal to the count, E_INVALIDARG beyond it.
    virtual HRESULT GetCutsText(ULONG_PTR i_lIndex, IXYZ** o_ippPt, BSTR* o_bsContext) = 0;
    // The side of the viewing arrows: 0 left of the cut line's direction, any other value right.
    virtual HRESULT get_ArrowDir(SHORT* o_psDir) = 0;
    virtual HRESULT put_ArrowDir(SHORT i_sDir) = 0;
    // The feet of the viewing arrows (the entity's own points). A put takes the coordinates, and so does the
    // first (last) cut point when there is one; generation with visible arrows sets the feet again.
    virtual HRESULT get_StaArrowPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_StaArrowPt(IXYZ* i_ipPt) = 0;
    virtual HRESULT get_EndArrowPt(IXYZ** o_ppPt) = 0;
    virtual HRESULT put_EndArrowPt(IXYZ* i_ipPt) = 0;
    // The referenced style (null when the reference is empty); a put with null changes nothing.
    virtual HRESULT get_CutsStyle(IKvCutsStyle** o_ppStyle) = 0;
    virtual HRESULT put_CutsStyle(IKvCutsStyle* i_ipStyle) = 0;
    // 1 a single viewing-direction arrow; any other value a cutting line.
    virtual HRESULT get_type(LONG* o_plType) = 0;
    virtual HRESULT put_type(LONG i_lType) = 0;
    // The direction of the type-1 arrow, in radians.
    virtual HRESULT get_RotateAngle(double* o_pdAngle) = 0;
    virtual HRESULT put_RotateAngle(double i_dAngle) = 0;
    virtual HRESULT AddCutsPtCoord(double i_dX, double i_dY, double i_dZ) = 0;
    // Ties the cut to a view (an InsertedObject whose insertion point it follows); null unties it.
    virtual HRESULT SetCutView(IKvDbObject* i_pObjView) = 0;
    virtual HRESULT GetCutView(IKvDbObject** o_ppObjView) = 0;
    // The style overrides (eCutsOverrideKey; other keys are kept and saved but not applied), with the value
    // kinds of the frame's overrides: a size any number (VT_R8), the flag any number (VT_BOOL), key 1 a
    // database object (held through a new style reference), key 2 a colour; other keys VT_I2, VT_I4, VT_R8
    // or VT_BOOL. VT_EMPTY erases the key; any other value is E_INVALIDARG with the map unchanged.
    // GetOverrideProperty: E_FAIL for an absent key.
    virtual HRESULT SetOverrideProperty(LONG i_lKey, VARIANT i_varVal) = 0;
    virtual HRESULT GetOverrideProperty(LONG i_lKey, VARIANT* o_pvarVal) = 0;
    // Replaces the map by a copy of another cut's (objects shared), given by the address GetOverrideMap
    // wrote; 0 empties the map. An address that names no live map of a cut is E_INVALIDARG, map unchanged.
    virtual HRESULT SetOverrideMap(LONG_PTR i_lMapAddress) = 0;
    virtual HRESULT GetOverrideMap(LONG_PTR* o_plMapAddress) = 0;
    // Stored unchecked.
    virtual HRESULT put_PaperScale(double i_dScale) = 0;
    virtual HRESULT get_PaperScale(double* o_pdScale) = 0;
    // Multiplies PaperScale by a factor greater than 0; other factors change nothing; S_OK.
    virtual HRESULT SetScaleChange(double i_dScaleChange) = 0;

protected:
    ~IKvDbDimCuts() = default;
};

inline constexpr CLSID CLSID_KvDbDimCuts = pravel::idl::CoClassId(u"KvDbDimCuts");
