// CKvDbRefPt: the host's reference point DoDbRefPt (IKvDbRefPt, IKvDbRelation). Behaviour and record in
// host/idl/IKvDbRefPt.h. A new point is free, at (0, 0, 0), with status 0.
#pragma once

#include "host/idl/IKvDbRefPt.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "host/math/CMatrix.h"
#include "host/math/XYZ.h"

#include <optional>
#include <vector>

struct IGeCurve;

class CKvDbRefPt : public CKvHostObjectRoot, public IDispatchImpl<IKvDbRefPt> {
public:
    BEGIN_COM_MAP(CKvDbRefPt)
    COM_INTERFACE_ENTRY(IKvDbRefPt)
    COM_INTERFACE_ENTRY(IKvDbRelation)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    // IKvDbRelation.
    HRESULT CopyFrom(IKvDbRelation* i_ipSource) override;
    HRESULT Clone(IKvDbRelation** o_ppClone) override;
    HRESULT Load(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT Save(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT GetClassID(CLSID* o_pClsid) override;
    HRESULT SetStatus(LONG i_lStatus) override;
    HRESULT ClearStatus(LONG i_lStatus) override;
    HRESULT DeduceStatus(LONG i_lStatus) override;
    HRESULT JudgeStatus(LONG i_lStatus, BOOL* o_pbHas) override;
    HRESULT DiffuseStatus(LONG i_lStatus) override;
    HRESULT IsDirectRelateTo(IKvDbObject* i_ipObj, BOOL* o_pbRelate) override;
    // The entity's and the path's id values are replaced by their new ones.
    HRESULT UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) override;
    HRESULT get_RelnType(LONG* o_plType) override;
    HRESULT put_RelnType(LONG i_lType) override;

    // IKvDbRefPt.
    HRESULT get_type(LONG* o_plType) override;
    HRESULT put_type(LONG i_lType) override;
    HRESULT GetCalcPt(VARIANT_BOOL i_vbUpdate, IXYZ** o_ppPt) override;
    HRESULT SetCalcPt(IXYZ* i_ipPt) override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    HRESULT SetOCSPt(IXYZ* i_ipPt) override;
    HRESULT GetOCSPt(IXYZ** o_ppPt) override;
    HRESULT RecalcRefPt() override;
    HRESULT GetReferenceObjects(IKvDbObjColl* io_ipObjs) override;
    HRESULT SetReltnObj(VARIANT i_varPath, IKvDbObject* i_ipObj) override;
    HRESULT GetReltnObj(VARIANT* o_pvarPath, IKvDbObject** o_ppObj) override;
    HRESULT SetPara(SAFEARRAY* i_pTags, double i_dPara) override;
    HRESULT GetPara(SAFEARRAY** o_ppTags, double* o_pdPara) override;
    HRESULT SetSnap(LONG i_lSnap) override;
    HRESULT GetSnap(LONG* o_plSnap) override;
    HRESULT GetReltnObj1(VARIANT* o_pvarID) override;
    HRESULT GetReltnObj2(VARIANT* o_pvarID) override;
    HRESULT GetReltnCIDs(LONG_PTR i_lpList) override;

    struct Data {
        LONG lRelnType = kKvRelnTypePointBinding;
        LONG lStatus = 0;
        LONG lType = kKvRefPtFree;
        LONG lSnap = kKvRefPtSnapCurve;
        double dPara = 0.0;
        XYZ pt;
        LONG lObjID = 0;
        std::vector<LONG> path;
        std::vector<LONG> tags;
    };

private:
    bool IsBound() const { return m_Data.lType != kKvRefPtFree && m_Data.lObjID != 0; }
    // The bound entity when it still exists.
    IKvDbObject* BoundObject() const;
    // The matrix from the entity's coordinates to the drawing's, through the path; none when an object of the
    // path is gone.
    std::optional<CMatrix> PathMatrix() const;
    // The bound entity's curve (its inner curve at the tags).
    HRESULT BoundCurve(IGeCurve** o_ppCurve) const;
    // Brings the calculated point up to date; false when the binding cannot be evaluated.
    bool Evaluate();
    void Unbind();

    Data m_Data;
};
