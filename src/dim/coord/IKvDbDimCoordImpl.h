// IKvDbDimCoordImpl<Itf, EntityBase>, the family template of the coordinate dimensions (coordinate, hole
// position, aligned and origin coordinate on the proxy entity base; the coordinate dimension with a bent
// leader on the native one): the dimension template plus the feature point, the user coordinate system, the
// leader direction, the coordinate flags and the origin marker flag, with the accessors of IKvDbDimCoordBase
// and the coordinate record after the dimension's common record (both entity bases write the same bytes):
//
//   StaPt        the reference point's own record
//   UCSOrign     the point's own record through the stream's filer
//   UCSAngle     double
//   Direction    int32
//   flags        uint32: bit 0 SignFlag, bit 1 OriArrow (other bits kept as they were read)
//   DrawOriPt    int16, as the setter stored it
//
// The classes give StaPt and UCSOrign setters their own behaviour (sliding along the leader, measuring); the
// template's copy the given point.
#pragma once

#include "host/idl/IKvDbRefPt.h"
#include "src/dim/base/IKvDbDimensionImpl.h"
#include "src/dim/base/KvDimFamilyRecord.h"
#include "src/entity/KvEntityRecord.h"
#include "src/idl/IKvDbDimCoordBase.h"

// Bits of the coordinate flags.
enum eKvDimCoordFlag : ULONG {
    KVDIM_COORD_SIGNFLAG = 0x1, // the coordinate is made absolute
    KVDIM_COORD_ORIARROW = 0x2, // a terminator at the leader start
};

template <class Itf, class EntityBase = IKvDbEntityToProxyImpl<IKvDbEntity>>
class IKvDbDimCoordImpl : public IKvDbDimensionImpl<Itf, EntityBase> {
    using Base = IKvDbDimensionImpl<Itf, EntityBase>;

public:
    IKvDbDimCoordImpl() {
        KvCreateMathObject(MoXYZ, &m_ipUCSOrign);
        KvCreateDbObject(DoDbRefPt, &m_ipStaPt);
    }
    ~IKvDbDimCoordImpl() {
        m_ipUCSOrign.Release();
        m_ipStaPt.Release();
    }

    // IKvDbDimCoordBase.
    HRESULT get_StaPt(IKvDbRefPt** o_ppPt) override {
        if (o_ppPt == nullptr)
            return E_INVALIDARG;
        *o_ppPt = nullptr;
        return m_ipStaPt.CopyTo(o_ppPt);
    }
    HRESULT put_StaPt(IKvDbRefPt* i_ipPt) override { return this->TakeRefPt(m_ipStaPt, i_ipPt); }
    HRESULT get_UCSOrign(IXYZ** o_ppPt) override { return this->GivePoint(o_ppPt, m_ipUCSOrign); }
    HRESULT put_UCSOrign(IXYZ* i_ipPt) override { return this->TakePoint(m_ipUCSOrign, i_ipPt); }
    HRESULT get_UCSAngle(double* o_pdAngle) override { return this->Give(o_pdAngle, m_dUCSAngle); }
    HRESULT put_UCSAngle(double i_dAngle) override {
        if (!KvIsFinite(i_dAngle))
            return E_INVALIDARG;
        m_dUCSAngle = i_dAngle;
        return S_OK;
    }
    HRESULT put_Direction(LONG i_lDirection) override {
        m_lDirection = i_lDirection;
        return S_OK;
    }
    HRESULT get_Direction(LONG* o_plDirection) override { return this->Give(o_plDirection, m_lDirection); }
    HRESULT put_SignFlag(LONG i_lFlag) override { return TakeCoordFlag(KVDIM_COORD_SIGNFLAG, i_lFlag); }
    HRESULT get_SignFlag(LONG* o_plFlag) override { return GiveCoordFlag(o_plFlag, KVDIM_COORD_SIGNFLAG); }
    HRESULT put_DrawOriPt(VARIANT_BOOL i_vbDraw) override {
        m_vbDrawOriPt = i_vbDraw;
        return S_OK;
    }
    HRESULT get_DrawOriPt(VARIANT_BOOL* o_pvbDraw) override { return this->Give(o_pvbDraw, m_vbDrawOriPt); }
    HRESULT put_OriArrow(LONG i_lFlag) override { return TakeCoordFlag(KVDIM_COORD_ORIARROW, i_lFlag); }
    HRESULT get_OriArrow(LONG* o_plFlag) override { return GiveCoordFlag(o_plFlag, KVDIM_COORD_ORIARROW); }

    // The coordinate record after the common record.
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override {
        const CKvLibraryLock lock;
        HRESULT hr = Base::SaveData(i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            hr = KvSaveDimRefPt(i_ipStream, i_ipDb, m_ipStaPt);
        if (SUCCEEDED(hr))
            hr = KvSaveDimPoint(i_ipStream, m_ipUCSOrign);
        if (SUCCEEDED(hr))
            hr = KvWriteDouble(i_ipStream, m_dUCSAngle);
        if (SUCCEEDED(hr))
            hr = KvWriteLong(i_ipStream, m_lDirection);
        if (SUCCEEDED(hr))
            hr = KvWriteLong(i_ipStream, static_cast<LONG>(m_ulCoordFlags));
        if (SUCCEEDED(hr))
            hr = KvWriteShort(i_ipStream, m_vbDrawOriPt);
        return FAILED(hr) ? hr : S_OK;
    }
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override {
        const CKvLibraryLock lock;
        HRESULT hr = Base::LoadData(i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            hr = KvLoadDimRefPt(i_ipStream, i_ipDb, m_ipStaPt, this->m_LoadCommit);
        if (SUCCEEDED(hr))
            hr = KvLoadDimPoint(i_ipStream, m_ipUCSOrign, this->m_LoadCommit);
        double angle = 0.0;
        LONG direction = 0, flags = 0;
        SHORT draw = 0;
        if (SUCCEEDED(hr))
            hr = KvReadDouble(i_ipStream, angle);
        if (SUCCEEDED(hr))
            hr = KvReadLong(i_ipStream, direction);
        if (SUCCEEDED(hr))
            hr = KvReadLong(i_ipStream, flags);
        if (SUCCEEDED(hr))
            hr = KvReadShort(i_ipStream, draw);
        if (FAILED(hr))
            return hr;
        this->m_LoadCommit.Defer([this, angle, direction, flags, draw] {
            m_dUCSAngle = angle;
            m_lDirection = direction;
            m_ulCoordFlags = static_cast<ULONG>(flags);
            m_vbDrawOriPt = draw;
        });
        return S_OK;
    }

protected:
    // The dimension's final construction, refused when a coordinate member could not be made.
    HRESULT FinalConstructDimension() {
        if (m_ipStaPt == nullptr || m_ipUCSOrign == nullptr)
            return E_OUTOFMEMORY;
        return Base::FinalConstructDimension();
    }

    HRESULT TakeCoordFlag(ULONG i_ulBit, LONG i_lFlag) {
        m_ulCoordFlags = i_lFlag != 0 ? (m_ulCoordFlags | i_ulBit) : (m_ulCoordFlags & ~i_ulBit);
        return S_OK;
    }
    HRESULT GiveCoordFlag(LONG* o_plFlag, ULONG i_ulBit) {
        return this->Give(o_plFlag, LONG((m_ulCoordFlags & i_ulBit) != 0 ? 1 : 0));
    }

    CComPtr<IKvDbRefPt> m_ipStaPt;
    CComPtr<IXYZ> m_ipUCSOrign;
    double m_dUCSAngle = 0.0;
    LONG m_lDirection = 1;
    ULONG m_ulCoordFlags = 0;
    VARIANT_BOOL m_vbDrawOriPt = VARIANT_FALSE;
};
