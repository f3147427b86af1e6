// IKvDispData (DoDispData): the display data of an entity, the pieces (entities: lines, arcs, texts, solids
// ...) its Generate built, drawn and hit-tested in the order they were appended; with its box and its own
// record. IKvDispDataPieces, the second interface of the same object, hands out the piece list and appends.
//
// The box is the union of the pieces' boxes as ResetBox last computed it, or what SetBox last stored; a new
// or cleared display data has the empty box (min +CMT::GetInfinite(), max -CMT::GetInfinite()). Appending or
// transforming pieces does not move the box by itself; Trans and GenDispData recompute it.
//
// Out-pointers are checked (E_POINTER); null input objects give E_INVALIDARG.
#pragma once

#include "platform/com/Dispatch.h"

struct IStorage;
struct IStream;
struct IKvDataBase;
struct IKvGiDevice;
struct IMatrix;
struct IBox;
struct IKvDisplay;
struct IKvDbObject;
struct IKvDbEntColl;
struct IKvDbReltnColl;

struct IKvDispData : IDispatch {
    PRAVEL_UUID(IKvDispData, "{BFA79AFA-6361-4D35-9ABB-ECBEF065CE7B}");

    // VARIANT_TRUE (-1) when there is no piece.
    virtual HRESULT IsEmpty(VARIANT_BOOL* o_pvbEmpty) = 0;
    // Removes every piece and empties the box.
    virtual HRESULT Clear() = 0;
    // Each piece's IKvDisplay::Draw (Drag) in order; the first failure is returned after every piece was
    // asked.
    virtual HRESULT Draw(IKvGiDevice* i_ipDevice) = 0;
    virtual HRESULT Drag(IKvGiDevice* i_ipDevice) = 0;
    // Each piece's IKvDisplay::Regenerate(device), then ResetBox.
    virtual HRESULT GenDispData(IKvGiDevice* i_ipDevice) = 0;

    // Window selection: TRUE when there are pieces and every one is in the box; crossing selection: TRUE when
    // some piece is in or crosses the box. The distance is the smallest distance a selected piece reports (0
    // when none is selected). The matrix goes to the pieces unchanged.
    virtual HRESULT IsInBox(IMatrix* i_ipMat, IBox* i_ipBox, BOOL* o_pbIn, double* o_pdDist) = 0;
    virtual HRESULT IsIntWithBox(IMatrix* i_ipMat, IBox* i_ipBox, BOOL* o_pbIn, double* o_pdDist) = 0;
    // VARIANT_TRUE when the display data's box is not empty and lies in the given box (XY, within the
    // distance tolerance).
    virtual HRESULT IsInArea(IBox* i_ipBox, VARIANT_BOOL* o_pvbIn) = 0;

    virtual HRESULT SetBox(double i_dMinX, double i_dMinY, double i_dMaxX, double i_dMaxY) = 0;
    // The union of the pieces' boxes (IKvDisplay::GetBoxCoord); S_FALSE, box empty, when no piece has one.
    virtual HRESULT ResetBox() = 0;
    // A new box object (MoBox) with the box, z = 0.
    virtual HRESULT GetBox(IBox** o_ppBox) = 0;

    // Transforms every piece (IKvDbEntity::Trans), then ResetBox; the first failure is returned.
    virtual HRESULT Trans(IMatrix* i_ipMat) = 0;
    // Replaces the pieces by clones of the other's pieces (IKvDbObject::Clone) and takes its box. S_OK with
    // nothing done for itself; on a failed clone nothing is changed and the error returned.
    virtual HRESULT CopyFrom(IKvDispData* i_ipSource) = 0;

    // Status and relations, passed on to every piece.
    virtual HRESULT ClearStatus(LONG i_lStatus) = 0;
    virtual HRESULT DiffuseStatus(LONG i_lStatus) = 0;
    virtual HRESULT GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) = 0;
    // -1 when a piece is the object or relates to it directly (IKvDbObject::IsDirectRelateTo), else 0.
    virtual HRESULT IsDirectRelateTo(LONG i_lStatus, IKvDbObject* i_ipObj, BOOL* o_pbRelate) = 0;
    virtual HRESULT UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) = 0;
    // The first failure of the pieces' AssertValid.
    virtual HRESULT AssertValid() = 0;

    // The own record (little-endian): the box (4 doubles: min x, min y, max x, max y), the piece count
    // (int32), then each piece's whole entity record as its IKvDbObject::Save writes it (beginning with the
    // 25-byte header whose class id re-creates the piece through the host's factory); Save marks each piece
    // valid (0x40000000) so that it writes itself. Load reads every piece before it replaces the old ones; a
    // short or damaged record, a piece class that cannot be created or a piece that fails to load is refused
    // (the error, E_FAIL when there is none; display data unchanged, stream put back). At most kMaxPieces
    // pieces.
    static constexpr LONG kMaxPieces = 1 << 16;
    virtual HRESULT Load(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) = 0;
    virtual HRESULT Save(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) = 0;
    virtual HRESULT GetClassID(CLSID* o_pClsid) = 0;

protected:
    ~IKvDispData() = default;
};

struct IKvDispDataPieces : IDispatch {
    PRAVEL_UUID(IKvDispDataPieces, "{31357AFA-C566-4904-A367-26843F8464DB}");

    // The display data's own piece list (the same collection every time, pieces in display order), with a
    // reference; pieces appended to it are pieces of the display data.
    virtual HRESULT GetPieceColl(IKvDbEntColl** o_ppColl) = 0;
    // Appends the piece, which must be an entity (IKvDbEntity; E_NOINTERFACE otherwise).
    virtual HRESULT AddPiece(IKvDisplay* i_ipPiece) = 0;

protected:
    ~IKvDispDataPieces() = default;
};
