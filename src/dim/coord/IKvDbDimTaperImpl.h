// IKvDbDimTaperImpl<Itf>, the family template of the taper and pitch symbols on the proxy entity base: the
// dimension template plus the leader's start point on the measured edge, the base line point, the end point,
// the leader flag, the symbol direction, the slope sense and the reference line's direction, with the plain
// accessors of IKvDbDimTaper and the taper record after the dimension's common record:
//
//   SPt, BaseLnPt   the reference points' own records
//   EPt             the point's own record through the stream's filer
//   HasLeadLine     int32
//   SymbolDir       int32
//   Quadrant        int32
//   TxtAng          double
//
// The classes supply SetPara and the end point's setter, which place the text and follow the editing rules
// of the symbol.
#pragma once

#include "host/idl/IKvDbRefPt.h"
#include "src/dim/base/IKvDbDimensionImpl.h"
#include "src/dim/base/KvDimFamilyRecord.h"
#include "src/entity/KvEntityRecord.h"
#include "src/idl/IKvDbDimTaper.h"

template <class Itf, class EntityBase = IKvDbEntityToProxyImpl<IKvDbEntity>>
class IKvDbDimTaperImpl : public IKvDbDimensionImpl<Itf, EntityBase> {
    using Base = IKvDbDimensionImpl<Itf, EntityBase>;

public:
    IKvDbDimTaperImpl() {
        KvCreateMathObject(MoXYZ, &m_ipEPt);
        KvCreateDbObject(DoDbRefPt, &m_ipSPt);
        KvCreateDbObject(DoDbRefPt, &m_ipBaseLnPt);
    }
    ~IKvDbDimTaperImpl() {
        m_ipEPt.Release();
        m_ipBaseLnPt.Release();
        m_ipSPt.Release();
    }

    // IKvDbDimTaper, but for SetPara and the end point's setter.
    HRESULT get_SPt(IKvDbRefPt** o_ppPt) override { return this->GiveRefPt(o_ppPt, m_ipSPt); }
    HRESULT put_SPt(IKvDbRefPt* i_ipPt) override { return this->TakeRefPt(m_ipSPt, i_ipPt); }
    HRESULT get_EPt(IXYZ** o_ppPt) override { return this->GivePoint(o_ppPt, m_ipEPt); }
    HRESULT get_SymbolDir(LONG* o_plDir) override { return this->Give(o_plDir, m_lSymbolDir); }
    HRESULT put_SymbolDir(LONG i_lDir) override {
        m_lSymbolDir = i_lDir;
        return S_OK;
    }
    HRESULT get_Quadrant(LONG* o_plQuadrant) override { return this->Give(o_plQuadrant, m_lQuadrant); }
    HRESULT put_Quadrant(LONG i_lQuadrant) override {
        m_lQuadrant = i_lQuadrant;
        return S_OK;
    }
    HRESULT get_BaseLnPt(IKvDbRefPt** o_ppPt) override { return this->GiveRefPt(o_ppPt, m_ipBaseLnPt); }
    HRESULT put_BaseLnPt(IKvDbRefPt* i_ipPt) override { return this->TakeRefPt(m_ipBaseLnPt, i_ipPt); }
    HRESULT get_HasLeadLine(VARIANT_BOOL* o_pvbHas) override {
        return this->GiveOneOrZero(o_pvbHas, m_lHasLeadLine);
    }
    HRESULT put_HasLeadLine(VARIANT_BOOL i_vbHas) override {
        return this->TakeOneOrZero(m_lHasLeadLine, i_vbHas);
    }
    HRESULT get_TxtAng(double* o_pdAngle) override { return this->Give(o_pdAngle, m_dTxtAng); }
    HRESULT put_TxtAng(double i_dAngle) override {
        if (!KvIsFinite(i_dAngle))
            return E_INVALIDARG;
        m_dTxtAng = i_dAngle;
        return S_OK;
    }

    // The taper record after the common record.
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override {
        const CKvLibraryLock lock;
        HRESULT hr = Base::SaveData(i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            hr = KvSaveDimRefPt(i_ipStream, i_ipDb, m_ipSPt);
        if (SUCCEEDED(hr))
            hr = KvSaveDimRefPt(i_ipStream, i_ipDb, m_ipBaseLnPt);
        if (SUCCEEDED(hr))
            hr = KvSaveDimPoint(i_ipStream, m_ipEPt);
        for (LONG value : {m_lHasLeadLine, m_lSymbolDir, m_lQuadrant})
            if (SUCCEEDED(hr))
                hr = KvWriteLong(i_ipStream, value);
        if (SUCCEEDED(hr))
            hr = KvWriteDouble(i_ipStream, m_dTxtAng);
        return FAILED(hr) ? hr : S_OK;
    }
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override {
        const CKvLibraryLock lock;
        HRESULT hr = Base::LoadData(i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            hr = KvLoadDimRefPt(i_ipStream, i_ipDb, m_ipSPt, this->m_LoadCommit);
        if (SUCCEEDED(hr))
            hr = KvLoadDimRefPt(i_ipStream, i_ipDb, m_ipBaseLnPt, this->m_LoadCommit);
        if (SUCCEEDED(hr))
            hr = KvLoadDimPoint(i_ipStream, m_ipEPt, this->m_LoadCommit);
        LONG lead = 0, dir = 0, quadrant = 0;
        double angle = 0.0;
        for (LONG* value : {&lead, &dir, &quadrant})
            if (SUCCEEDED(hr))
                hr = KvReadLong(i_ipStream, *value);
        if (SUCCEEDED(hr))
            hr = KvReadDouble(i_ipStream, angle);
        if (FAILED(hr))
            return hr;
        this->m_LoadCommit.Defer([this, lead, dir, quadrant, angle] {
            m_lHasLeadLine = lead;
            m_lSymbolDir = dir;
            m_lQuadrant = quadrant;
            m_dTxtAng = angle;
        });
        return S_OK;
    }

protected:
    // The dimension's final construction, refused when a member of the symbol could not be made.
    HRESULT FinalConstructDimension() {
        if (m_ipSPt == nullptr || m_ipBaseLnPt == nullptr || m_ipEPt == nullptr)
            return E_OUTOFMEMORY;
        return Base::FinalConstructDimension();
    }

    CComPtr<IKvDbRefPt> m_ipSPt;
    CComPtr<IKvDbRefPt> m_ipBaseLnPt;
    CComPtr<IXYZ> m_ipEPt;
    LONG m_lHasLeadLine = 0;
    LONG m_lSymbolDir = 0;
    LONG m_lQuadrant = 1;
    double m_dTxtAng = 0.0;
};
