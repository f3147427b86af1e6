// IKvDbDimPtPairImpl<Base>, the steps of a dimension on two reference points that end its dimension line (the
// ray and the diameter dimensions): the points and the drag state of the text with their accessors, the value
// scale of the objects they are bound to, the points among the relations, the validity check and the status
// deduction, and the record after the dimension's common one: each point's own record, first DimLPt, then
// DimRPt, with no tag or count. The drag state is not kept in the record. The class makes the points in its
// final construction and gives their setters their own behaviour.
#pragma once

#include "host/idl/IKvDbRefPt.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimFamilyRecord.h"
#include "src/dim/base/KvDimStatus.h"
#include "src/dim/geom/KvDimPointRelations.h"
#include "src/entity/KvHostObjects.h"

#include <memory>

template <class Base>
class IKvDbDimPtPairImpl : public Base {
public:
    HRESULT get_DragTxtLoc(LONG* o_plDrag) override { return this->Give(o_plDrag, m_lDragTxtLoc); }
    HRESULT put_DragTxtLoc(LONG i_lDrag) override {
        m_lDragTxtLoc = i_lDrag;
        return S_OK;
    }
    HRESULT get_DimLPt(IKvDbRefPt** o_ppPt) override { return this->GiveRefPt(o_ppPt, m_ipDimLPt); }
    HRESULT get_DimRPt(IKvDbRefPt** o_ppPt) override { return this->GiveRefPt(o_ppPt, m_ipDimRPt); }

    HRESULT GetValueScale(double* o_pdScale) override {
        if (o_pdScale == nullptr)
            return E_INVALIDARG;
        *o_pdScale = pravel::dim::RefPtsObjScale(m_ipDimLPt, m_ipDimRPt);
        return S_OK;
    }

    HRESULT GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) override {
        const CKvLibraryLock lock;
        if (io_ipColl == nullptr)
            return E_INVALIDARG;
        pravel::dim::AddPointRelations(i_lRelnType, io_ipColl, {m_ipDimLPt.p, m_ipDimRPt.p});
        return Base::GetRelations(i_lRelnType, io_ipColl);
    }
    HRESULT IsDirectRelateTo(LONG i_lStatus, IKvDbObject* i_ipObj, BOOL* o_pbRelate) override {
        const CKvLibraryLock lock;
        const HRESULT hr = Base::IsDirectRelateTo(i_lStatus, i_ipObj, o_pbRelate);
        if (FAILED(hr))
            return hr;
        pravel::dim::AskPointsRelate(i_lStatus, i_ipObj, o_pbRelate, {m_ipDimLPt.p, m_ipDimRPt.p});
        return S_OK;
    }
    HRESULT UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) override {
        const CKvLibraryLock lock;
        Base::UpdateRelation(i_lpIdMap, i_ipDb);
        pravel::dim::UpdatePointRelations(i_lpIdMap, i_ipDb, {m_ipDimLPt.p, m_ipDimRPt.p});
        return S_OK;
    }
    HRESULT AssertValid() override {
        const CKvLibraryLock lock;
        Base::AssertValid();
        return pravel::dim::AssertPointsValid({m_ipDimLPt.p, m_ipDimRPt.p});
    }
    HRESULT DeduceStatusFromRelations() override {
        const CKvLibraryLock lock;
        return KvDimDeduceStatus(*this->m_pPID, this->m_OverrideMap,
                                 {this->m_ipRefDimStyle.p, m_ipDimLPt.p, m_ipDimRPt.p});
    }

    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override {
        const CKvLibraryLock lock;
        HRESULT hr = Base::SaveData(i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            hr = KvSaveDimRefPt(i_ipStream, i_ipDb, m_ipDimLPt);
        if (SUCCEEDED(hr))
            hr = KvSaveDimRefPt(i_ipStream, i_ipDb, m_ipDimRPt);
        return FAILED(hr) ? hr : S_OK;
    }
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override {
        const CKvLibraryLock lock;
        HRESULT hr = Base::LoadData(i_ipStream, i_ipDb);
        for (CComPtr<IKvDbRefPt>* member : {std::addressof(m_ipDimLPt), std::addressof(m_ipDimRPt)})
            if (SUCCEEDED(hr) && *member == nullptr)
                hr = KvCreateDbObject(DoDbRefPt, &member->p);
        if (SUCCEEDED(hr))
            hr = KvLoadDimRefPt(i_ipStream, i_ipDb, m_ipDimLPt, this->m_LoadCommit);
        if (SUCCEEDED(hr))
            hr = KvLoadDimRefPt(i_ipStream, i_ipDb, m_ipDimRPt, this->m_LoadCommit);
        return FAILED(hr) ? hr : S_OK;
    }

protected:
    CComPtr<IKvDbRefPt> m_ipDimLPt;
    CComPtr<IKvDbRefPt> m_ipDimRPt;
    LONG m_lDragTxtLoc = 0;
};
