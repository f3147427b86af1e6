/*
 * Builds a new collection from clones of the generated pieces, in their display order. Attribute
 * flags are adjusted on the clone before it is appended. A piece that cannot be cloned is left out
 * and does not fail the whole call. The out value is written only at the end, so an error leaves
 * it untouched.
 */
#include "src/dim/base/KvDimExplode.h"

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "src/entity/KvHostObjects.h"

namespace pravel::dim {

HRESULT ExplodePieces(IKvDispData* i_ipDisp, bool i_bAlways, IKvDbEntColl** o_ppColl) {
    if (o_ppColl == nullptr)
        return E_POINTER;
    CComPtr<IKvDispDataPieces> pieces;
    CComPtr<IKvDbEntColl> source;
    if (i_ipDisp != nullptr &&
        SUCCEEDED(i_ipDisp->QueryInterface(uuidof<IKvDispDataPieces>(), reinterpret_cast<void**>(&pieces))))
        pieces->GetPieceColl(&source);
    // The count stays 0 when the display data is null or gives no collection, so these cases are
    // treated like an empty one: nothing, or an empty collection with i_bAlways.
    ULONG count = 0;
    if (source != nullptr)
        source->GetCount(&count);
    if (count == 0 && !i_bAlways)
        return S_OK;
    CComPtr<IKvDbEntColl> coll;
    HRESULT hr = KvCreateDbObject(DoEntColl, &coll);
    if (FAILED(hr))
        return hr;
    LONG_PTR pos = 0;
    if (source != nullptr && SUCCEEDED(source->GetHeadPosition(&pos)))
        while (pos != 0) {
            CComPtr<IKvDbEntity> piece;
            if (FAILED(source->GetNext(&pos, &piece)) || piece == nullptr)
                continue;
            CComPtr<IKvDbObject> clone;
            CComPtr<IKvDbEntity> entity;
            if (FAILED(piece->Clone(&clone)) || clone == nullptr ||
                FAILED(clone->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&entity))))
                continue;
            CComPtr<IKvAttribData> att;
            // A clone without attribute data skips this block but is still added. Flags with a
            // value other than 1 are kept.
            if (SUCCEEDED(entity->GetAttData(&att)) && att != nullptr) {
                LONG flag = 0;
                if (SUCCEEDED(att->get_LineTypeFlag(&flag)) && flag == 1)
                    att->put_LineTypeFlag(0);
                if (SUCCEEDED(att->get_LineWidthFlag(&flag)) && flag == 1)
                    att->put_LineWidthFlag(0);
                if (SUCCEEDED(att->get_ColorFlag(&flag)) && flag == 1)
                    att->put_ColorFlag(0);
                entity->SetAttData(att);
            }
            coll->AddTail(entity, nullptr);
        }
    *o_ppColl = coll.Detach();
    return S_OK;
}

} // namespace pravel::dim
