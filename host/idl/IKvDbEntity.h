// IKvDbEntity: an entity of the drawing (lines, arcs, texts, dimensions ...), the database object that has
// attribute data, display data, a box, grips and properties, and that transforms. Host entities and the
// library's entities implement it alike.
//
// Find and replace report in *o_plVal one of the kKvFind* codes and take and give a string index and a glyph
// index, so that a search goes on where the previous match ended.
#pragma once

#include "host/idl/IKvDbObject.h"

struct ICoord;
struct IXYZ;
struct IGeCurve;
struct IKvAttribData;
struct IKvDispData;
struct IKvDbEntColl;
struct IKvDbRelation;
struct IKvGrip;
struct IKvGripColl;
struct IKvIXYZColl;
struct IKvDbProperty;
struct IKvDbPropertyGroupColl;
struct IKvDbPropKeyArray;

inline constexpr LONG kKvFindNone = -99;      // no match
inline constexpr LONG kKvFindMatch = -94;     // a match (and no further one, or none was looked for)
inline constexpr LONG kKvFindMatchMore = -93; // a match, and a further match follows
inline constexpr LONG kKvFindLookAhead = -95; // a match taken from a look-ahead search, like kKvFindMatch

// Snap modes of GetOsnapPoints (bits): ends, mid points, centres, the point nearest the pick point.
inline constexpr LONG kKvSnapEnd = 1;
inline constexpr LONG kKvSnapMid = 2;
inline constexpr LONG kKvSnapCen = 4;
inline constexpr LONG kKvSnapNear = 8;

struct IKvDbEntity : IKvDbObject {
    PRAVEL_UUID(IKvDbEntity, "{C8075BCD-27ED-4B6D-806E-A5BEDAB7EF22}");

    // Attribute data: Get hands out the entity's own object (changes to it change the entity); Set copies the
    // given attributes into it (IKvAttribData::CopyFrom), the object is not replaced.
    virtual HRESULT GetAttData(IKvAttribData** o_ppAttData) = 0;
    virtual HRESULT SetAttData(IKvAttribData* i_ipAttData) = 0;
    // The display data with a reference (an entity without display data leaves the out value as it was);
    // ClearDispData empties it so that the next Draw generates again.
    virtual HRESULT GetDispData(IKvDispData** o_ppDispData) = 0;
    virtual HRESULT ClearDispData() = 0;

    // Transforms. Trans applies the matrix to the entity's geometry; the others build one matrix and return
    // Trans's result: Rotate about the base point by the angle (radians, counterclockwise), Scale about the
    // base point, Mirror in the line through the two points (the entity mirrors itself; o_ppEnt is not
    // written), Move by to - from.
    virtual HRESULT Trans(IMatrix* i_ipMat) = 0;
    virtual HRESULT Rotate(IXYZ* i_ipBasePt, double i_dAng) = 0;
    virtual HRESULT Scale(IXYZ* i_ipBasePt, double i_dFactor) = 0;
    virtual HRESULT Mirror(IXYZ* i_ipPt1, IXYZ* i_ipPt2, IKvDbEntity** o_ppEnt) = 0;
    virtual HRESULT Move(IXYZ* i_ipFromPt, IXYZ* i_ipToPt) = 0;
    // The same operation as IKvDisplay::GetBox: a new box object holding the entity box (z = 0).
    HRESULT GetBox(IBox** o_ppBox) override = 0;
    // The entity's inner curve on the path of part numbers (a SAFEARRAY of VT_I4): a host curve entity hands
    // out itself as IGeCurve; an entity that is no curve leaves the out value as it was.
    virtual HRESULT GetInnerObj(SAFEARRAY* i_pPara, IGeCurve** o_ppCurve) = 0;

    // Rebuilds the display data (or the entity's own geometry cache) from the entity's data; the 11th
    // method of the interface, as callers that count slots expect.
    virtual HRESULT Generate() = 0;

    // Grips. The coordinate system is the current one of the drawing (may be null where unused).
    virtual HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) = 0;
    // Follows the grip the user dragged (UpdateByGrip) or puts the grip back onto the entity
    // (UpdateGripPosition); *o_pbValid is TRUE (-1) when the grip stays valid.
    virtual HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) = 0;
    virtual HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) = 0;
    // The relation (a reference point) that the grip moves, with a reference; other grips leave the out
    // value.
    virtual HRESULT GetReltnByGrip(IKvGrip* i_ipGrip, IKvDbRelation** o_ppReltn) = 0;
    // Moves the stretch point (grip) of the zero-based index by the offset (to - from).
    virtual HRESULT MoveStrechPointAt(LONG i_lIndex, IXYZ* i_ipFromPt, IXYZ* i_ipToPt) = 0;
    virtual HRESULT MoveGripPointAt(LONG i_lIndex, IXYZ* i_ipFromPt, IXYZ* i_ipToPt) = 0;
    // Appends the positions of the entity's grips (GetGrips with no coordinate system) to the collection.
    virtual HRESULT GetStretchPoints(IKvIXYZColl* io_ipPts) = 0;
    // Appends the snap points of the mode (kKvSnap* bits) near the pick point.
    virtual HRESULT GetOsnapPoints(LONG i_lMode, LONG i_lSubId, IXYZ* i_ipPickPt, IXYZ* i_ipLastPt,
                                   IMatrix* i_ipViewMat, IKvIXYZColl* io_ipPts) = 0;

    // Find and replace. The match flag counts by its low 16 bits (0: case ignored); whole-word -1 asks that
    // the text be exactly the pattern.
    virtual HRESULT GetFindText(int i_iInxStr, int i_iInxBegin, IKvDbObject** o_ppObj) = 0;
    virtual HRESULT FindText(BSTR i_bsFirst, BOOL i_vbMatch, BOOL i_vbWholeWord, int i_iInxStr,
                             int i_iInxBegin, int* o_piInxStrNext, int* o_iInxNext, BSTR* o_pbsContent,
                             LONG* o_plVal) = 0;
    virtual HRESULT ReplaceText(BSTR i_bsFirst, BSTR i_bsReplaceStr, BOOL i_vbMatch, BOOL i_vbWholeWord,
                                int i_iInxStr, int i_iInxBegin, int* o_piInxStrNext, int* o_piInxNext,
                                BSTR* o_pbsFindContent, BSTR* o_pbsReplaceContent, LONG* o_plVal) = 0;
    // Plain entities that can stand in for this one, in a new collection (null when there are none).
    virtual HRESULT Explode(IKvDbEntColl** o_ppColl) = 0;

    // The layer's Lock (VARIANT_TRUE / VARIANT_FALSE); S_FALSE, out untouched, without a layer.
    virtual HRESULT IsOnLockedLayer(VARIANT_BOOL* o_pvbLocked) = 0;
    // The attribute data's hide flag.
    virtual HRESULT GetHideFlag(BOOL* o_pbHide) = 0;
    virtual HRESULT SetHideFlag(BOOL i_bHide) = 0;

    // Properties of the property sheet: GetPropGroupColl appends the entity's groups; GetPropVal fills the
    // property of its key, SetPropVal applies it and lists in io_ipInfluenced the keys of other properties it
    // changed (may be null); FilterMatchProp answers whether the key is one of the entity's. Each answers
    // S_FALSE, property and entity unchanged, for a key that is not the entity's.
    virtual HRESULT GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) = 0;
    virtual HRESULT GetPropVal(IKvDbProperty* io_ipProp) = 0;
    virtual HRESULT SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) = 0;
    virtual HRESULT FilterMatchProp(IKvDbProperty* i_ipProp) = 0;
    // The entity's category in the property sheet, a new BSTR.
    virtual HRESULT GetCategoryName(BSTR* o_pbsName) = 0;

protected:
    ~IKvDbEntity() = default;
};
