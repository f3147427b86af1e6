// CKvDispData: the host's display data DoDispData (IKvDispData and IKvDispDataPieces; behaviour and record in
// host/idl/IKvDispData.h). The pieces are kept in a host entity collection (DoEntColl), handed out as the
// piece list.
#pragma once

#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDispData.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "host/math/CBox.h"
#include "platform/com/ComPtr.h"

#include <vector>

struct IKvDbEntity;

// Holds a piece list and a box that can differ from each other: adding a piece leaves the box
// alone, and SetBox leaves the pieces alone. Code that needs the true extent calls ResetBox first.
class CKvDispData : public CKvHostObjectRoot,
                    public IDispatchImpl<IKvDispData>,
                    public IDispatchImpl<IKvDispDataPieces> {
public:
    // IDispatch is reached through both base interfaces, so its entry has to name one branch;
    // IKvDispData is the one that answers.
    BEGIN_COM_MAP(CKvDispData)
    COM_INTERFACE_ENTRY(IKvDispData)
    COM_INTERFACE_ENTRY(IKvDispDataPieces)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDispData)
    END_COM_MAP()

    HRESULT FinalConstruct();

    HRESULT IsEmpty(VARIANT_BOOL* o_pvbEmpty) override;
    HRESULT Clear() override;
    HRESULT Draw(IKvGiDevice* i_ipDevice) override;
    HRESULT Drag(IKvGiDevice* i_ipDevice) override;
    HRESULT GenDispData(IKvGiDevice* i_ipDevice) override;
    HRESULT IsInBox(IMatrix* i_ipMat, IBox* i_ipBox, BOOL* o_pbIn, double* o_pdDist) override;
    HRESULT IsIntWithBox(IMatrix* i_ipMat, IBox* i_ipBox, BOOL* o_pbIn, double* o_pdDist) override;
    HRESULT IsInArea(IBox* i_ipBox, VARIANT_BOOL* o_pvbIn) override;
    HRESULT SetBox(double i_dMinX, double i_dMinY, double i_dMaxX, double i_dMaxY) override;
    HRESULT ResetBox() override;
    HRESULT GetBox(IBox** o_ppBox) override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    HRESULT CopyFrom(IKvDispData* i_ipSource) override;
    HRESULT ClearStatus(LONG i_lStatus) override;
    HRESULT DiffuseStatus(LONG i_lStatus) override;
    HRESULT GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) override;
    HRESULT IsDirectRelateTo(LONG i_lStatus, IKvDbObject* i_ipObj, BOOL* o_pbRelate) override;
    HRESULT UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) override;
    HRESULT AssertValid() override;
    HRESULT Load(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT Save(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT GetClassID(CLSID* o_pClsid) override;

    HRESULT GetPieceColl(IKvDbEntColl** o_ppColl) override;
    HRESULT AddPiece(IKvDisplay* i_ipPiece) override;

private:
    using Pieces = std::vector<CComPtr<IKvDbEntity>>;
    // A snapshot in list order, holding a reference to each piece.
    Pieces GetPieces() const;
    // Asks every piece; the first failure is returned.
    template <class F>
    HRESULT ForEachPiece(F i_Fn) const;
    // i_bWindow chooses between all pieces inside the box and at least one piece meeting it.
    HRESULT Select(IMatrix* i_ipMat, IBox* i_ipBox, BOOL* o_pbIn, double* o_pdDist, bool i_bWindow);
    HRESULT ReplacePieces(const Pieces& i_Pieces);
    // Static, with its result in o_Pieces, so that reading cannot touch the current list. On
    // failure o_Pieces keeps the pieces read so far, which Load discards.
    static HRESULT LoadPieces(IStream* i_ipStream, IKvDataBase* i_ipDb, LONG i_lCount, Pieces& o_Pieces);

    // Created in FinalConstruct and kept for the object's life; replacing the pieces empties and
    // refills this same collection.
    CComPtr<IKvDbEntColl> m_ipPieces;
    // What GetBox and IsInArea answer from, and what Save writes.
    CBox m_Box;
};
