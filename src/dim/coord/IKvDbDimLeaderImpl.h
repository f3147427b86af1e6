// IKvDbDimLeaderImpl<Itf>, the family template of the leader part of the chamfer dimension on the proxy
// entity base: the dimension template plus the leg's start point on the chamfer edge (SPt), its points (the
// first and second middle point and, last, the end point) and the leader flag, with the leader part of the
// class interface (SPt .. HasLeadLine) and the leader part of the record after the dimension's common record:
//
//   SPt          the reference point's own record
//   count        uint32, the number of points
//   points       each point's own record through the stream's filer
//   HasLeadLine  int32, as stored
//
// Moving a middle point of a generated leader moves the other one with it where the two coincided; moving
// the end point of a generated leader takes the middle points along where they differed from it, and keeps
// the location point on the end point's horizontal or vertical shoulder.
//
// Decisions:
// - A record may carry any number of points; the accessors of a point the leader does not hold answer
//   E_UNEXPECTED and change nothing.
#pragma once

#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvIXYZColl.h"
#include "src/dim/base/IKvDbDimensionImpl.h"
#include "src/dim/base/KvDimFamilyRecord.h"
#include "src/entity/KvEntityRecord.h"

#include <vector>

// The points of a new leader: first middle point, second middle point, end point.
inline constexpr ULONG kKvLeaderPoints = 3;

template <class Itf, class EntityBase = IKvDbEntityToProxyImpl<IKvDbEntity>>
class IKvDbDimLeaderImpl : public IKvDbDimensionImpl<Itf, EntityBase> {
    using Base = IKvDbDimensionImpl<Itf, EntityBase>;

public:
    IKvDbDimLeaderImpl() {
        if (SUCCEEDED(KvCreateMathObject(MoIXYZColl, &m_ipPtColl)))
            for (ULONG i = 0; i < kKvLeaderPoints; ++i) {
                CComPtr<IXYZ> pt;
                if (SUCCEEDED(KvCreateMathObject(MoXYZ, &pt)))
                    m_ipPtColl->AddTail(pt, nullptr);
            }
        KvCreateDbObject(DoDbRefPt, &m_ipSPt);
    }
    ~IKvDbDimLeaderImpl() {
        m_ipSPt.Release();
        m_ipPtColl.Release();
    }

    // The leader part of the class interface.
    HRESULT get_SPt(IKvDbRefPt** o_ppPt) override { return this->GiveRefPt(o_ppPt, m_ipSPt); }
    HRESULT put_SPt(IKvDbRefPt* i_ipPt) override { return this->TakeRefPt(m_ipSPt, i_ipPt); }
    HRESULT get_MidFstPt(IXYZ** o_ppPt) override { return GiveAt(o_ppPt, 0); }
    HRESULT put_MidFstPt(IXYZ* i_ipPt) override { return MoveMiddle(i_ipPt, 0, 1); }
    HRESULT get_MidSndPt(IXYZ** o_ppPt) override { return GiveAt(o_ppPt, 1); }
    HRESULT put_MidSndPt(IXYZ* i_ipPt) override { return MoveMiddle(i_ipPt, 1, 0); }
    HRESULT get_EPt(IXYZ** o_ppPt) override { return GiveAt(o_ppPt, EndIndex()); }
    HRESULT put_EPt(IXYZ* i_ipPt) override {
        const CKvLibraryLock lock;
        if (!KvIsFinitePt(i_ipPt))
            return E_INVALIDARG;
        CComPtr<IXYZ> first = PointAt(0), second = PointAt(1), end = PointAt(EndIndex());
        if (first == nullptr || second == nullptr || end == nullptr || this->m_ipLocPt == nullptr)
            return E_UNEXPECTED;
        // The shoulder from the end point to the location point, before the move.
        VARIANT_BOOL horizontal = VARIANT_FALSE, vertical = VARIANT_FALSE;
        CComPtr<IGeLineSeg> shoulder;
        if (SUCCEEDED(KvCreateMathObject(MoGeLine, &shoulder)) &&
            SUCCEEDED(shoulder->SetEndPts(end, this->m_ipLocPt))) {
            shoulder->IsHorizontal(&horizontal);
            shoulder->IsVertical(&vertical);
        }
        if (IsGenerated())
            for (IXYZ* middle : {first.p, second.p})
                if (!IsSame(middle, end))
                    middle->PutIXYZ(i_ipPt);
        end->PutIXYZ(i_ipPt);
        double x = 0, y = 0, z = 0, lx = 0, ly = 0, lz = 0;
        i_ipPt->GetXYZ(&x, &y, &z);
        this->m_ipLocPt->GetXYZ(&lx, &ly, &lz);
        if (horizontal == VARIANT_TRUE && vertical != VARIANT_TRUE)
            this->m_ipLocPt->PutXYZ(lx, y, lz);
        else if (vertical == VARIANT_TRUE && horizontal != VARIANT_TRUE)
            this->m_ipLocPt->PutXYZ(x, ly, lz);
        return S_OK;
    }
    HRESULT get_HasLeadLine(VARIANT_BOOL* o_pvbHas) override {
        return this->GiveOneOrZero(o_pvbHas, m_lHasLeadLine);
    }
    HRESULT put_HasLeadLine(VARIANT_BOOL i_vbHas) override {
        return this->TakeOneOrZero(m_lHasLeadLine, i_vbHas);
    }

    // The leader part of the record after the common record.
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override {
        const CKvLibraryLock lock;
        HRESULT hr = Base::SaveData(i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            hr = KvSaveDimRefPt(i_ipStream, i_ipDb, m_ipSPt);
        const std::vector<CComPtr<IXYZ>> points = Points();
        if (SUCCEEDED(hr))
            hr = KvWriteLong(i_ipStream, static_cast<LONG>(points.size()));
        for (const CComPtr<IXYZ>& pt : points)
            if (SUCCEEDED(hr))
                hr = KvSaveDimPoint(i_ipStream, pt);
        if (SUCCEEDED(hr))
            hr = KvWriteLong(i_ipStream, m_lHasLeadLine);
        return FAILED(hr) ? hr : S_OK;
    }
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override {
        const CKvLibraryLock lock;
        HRESULT hr = Base::LoadData(i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            hr = KvLoadDimRefPt(i_ipStream, i_ipDb, m_ipSPt, this->m_LoadCommit);
        if (SUCCEEDED(hr) && m_ipPtColl == nullptr)
            hr = E_UNEXPECTED;
        LONG count = 0, lead = 0;
        if (SUCCEEDED(hr))
            hr = KvReadLong(i_ipStream, count);
        auto read = std::make_shared<std::vector<CComPtr<IXYZ>>>();
        // Points are read one by one, so a count the stream cannot hold fails at its end.
        for (ULONG i = 0; SUCCEEDED(hr) && i < static_cast<ULONG>(count); ++i) {
            CComPtr<IXYZ> pt;
            hr = KvReadDimPoint(i_ipStream, pt);
            if (SUCCEEDED(hr))
                read->push_back(pt);
        }
        if (SUCCEEDED(hr))
            hr = KvReadLong(i_ipStream, lead);
        if (FAILED(hr))
            return hr;
        CComPtr<IKvIXYZColl> coll(m_ipPtColl);
        this->m_LoadCommit.Defer([this, coll, read, lead] {
            coll->RemoveAll();
            for (const CComPtr<IXYZ>& pt : *read)
                coll->AddTail(pt, nullptr);
            m_lHasLeadLine = lead;
        });
        return S_OK;
    }

protected:
    // The dimension's final construction, refused when a member of the leader could not be made.
    HRESULT FinalConstructDimension() {
        if (m_ipSPt == nullptr || Points().size() != kKvLeaderPoints)
            return E_OUTOFMEMORY;
        return Base::FinalConstructDimension();
    }

    std::vector<CComPtr<IXYZ>> Points() const {
        std::vector<CComPtr<IXYZ>> points;
        LONG_PTR pos = 0;
        if (m_ipPtColl == nullptr || FAILED(m_ipPtColl->GetHeadPosition(&pos)))
            return points;
        while (pos != 0) {
            CComPtr<IXYZ> pt;
            if (FAILED(m_ipPtColl->GetNext(&pos, &pt)))
                break;
            points.push_back(pt);
        }
        return points;
    }
    ULONG EndIndex() const {
        ULONG count = 0;
        if (m_ipPtColl != nullptr)
            m_ipPtColl->GetCount(&count);
        return count == 0 ? 0 : count - 1;
    }
    // The point at the index itself, null when the leader holds none there.
    CComPtr<IXYZ> PointAt(ULONG i_ulIndex) const {
        const std::vector<CComPtr<IXYZ>> points = Points();
        return i_ulIndex < points.size() ? points[i_ulIndex] : CComPtr<IXYZ>();
    }
    HRESULT GiveAt(IXYZ** o_ppPt, ULONG i_ulIndex) {
        if (o_ppPt == nullptr)
            return E_INVALIDARG;
        CComPtr<IXYZ> pt = PointAt(i_ulIndex);
        return pt == nullptr ? E_UNEXPECTED : this->GivePoint(o_ppPt, pt);
    }
    HRESULT MoveMiddle(IXYZ* i_ipPt, ULONG i_ulIndex, ULONG i_ulOther) {
        if (!KvIsFinitePt(i_ipPt))
            return E_INVALIDARG;
        CComPtr<IXYZ> pt = PointAt(i_ulIndex), other = PointAt(i_ulOther);
        if (pt == nullptr || other == nullptr)
            return E_UNEXPECTED;
        const bool together = IsSame(pt, other);
        pt->PutIXYZ(i_ipPt);
        if (IsGenerated() && together)
            other->PutIXYZ(i_ipPt);
        return S_OK;
    }
    bool IsGenerated() {
        VARIANT_BOOL empty = VARIANT_TRUE;
        return this->m_ipDispData != nullptr && SUCCEEDED(this->m_ipDispData->IsEmpty(&empty)) &&
               empty != VARIANT_TRUE;
    }
    static bool IsSame(IXYZ* i_ipA, IXYZ* i_ipB) {
        VARIANT_BOOL same = VARIANT_FALSE;
        return SUCCEEDED(i_ipA->IsSame(i_ipB, &same)) && same == VARIANT_TRUE;
    }

    CComPtr<IKvIXYZColl> m_ipPtColl;
    LONG m_lHasLeadLine = 0;
    CComPtr<IKvDbRefPt> m_ipSPt;
};
