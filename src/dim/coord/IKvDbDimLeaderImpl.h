// IKvDbDimLeaderImpl<Itf, EntityBase>, the family template of the leader dimensions (the leader on the native
// entity base, the chamfer dimension on the proxy one): the dimension template plus the leg's start point
// bound to the drawing (SPt), its points (the first and second middle point and, last, the end point; a
// leader may hold any number) and the leader flag, with the leader part of the class interface (SPt ..
// HasLeadLine), the start point among the relations, the transform of the points, and the leader part of the
// record after the dimension's common record:
//
//   SPt          the reference point's own record
//   count        uint32, the number of points
//   points       each point's own record through the stream's filer
//   HasLeadLine  int32, as stored
//
// Moving a middle point of a generated leader moves the other one with it where the two coincided; moving
// the end point takes along every point that coincided with it, and keeps the location point on the end
// point's horizontal or vertical shoulder (the class may give the end point its own rule).
//
// Decisions:
// - A record may carry any number of points; the accessors of a point the leader does not hold answer
//   E_UNEXPECTED and change nothing.
// - The validity check answers S_FALSE when the start point is bound to an object that no longer exists.
#pragma once

#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvIXYZColl.h"
#include "src/dim/base/IKvDbDimensionImpl.h"
#include "src/dim/base/KvDimFamilyRecord.h"
#include "src/dim/base/KvDimStatus.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvDimPointRelations.h"
#include "src/dim/geom/KvDimRefPts.h"
#include "src/dim/geom/KvLinearGenRun.h"
#include "src/entity/KvEntityRecord.h"

#include <utility>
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
        CComPtr<IXYZ> end = PointAt(EndIndex());
        if (end == nullptr || this->m_ipLocPt == nullptr)
            return E_UNEXPECTED;
        // The shoulder from the end point to the location point, before the move.
        const XYZ loc = KvDimGeom::PtOf(this->m_ipLocPt), to = KvDimGeom::PtOf(i_ipPt);
        const auto [horizontal, vertical] = ShoulderSense(KvDimGeom::PtOf(end), loc);
        MoveEndPoints(i_ipPt);
        if (horizontal && !vertical)
            this->m_ipLocPt->PutXYZ(loc.x, to.y, loc.z);
        else if (vertical && !horizontal)
            this->m_ipLocPt->PutXYZ(to.x, loc.y, loc.z);
        return S_OK;
    }
    HRESULT get_HasLeadLine(VARIANT_BOOL* o_pvbHas) override {
        return this->GiveOneOrZero(o_pvbHas, m_lHasLeadLine);
    }
    HRESULT put_HasLeadLine(VARIANT_BOOL i_vbHas) override {
        return this->TakeOneOrZero(m_lHasLeadLine, i_vbHas);
    }

    // The start point, then every point, then the dimension's own points.
    HRESULT Trans(IMatrix* i_ipMat) override {
        const CKvLibraryLock lock;
        if (i_ipMat == nullptr)
            return E_INVALIDARG;
        if (m_ipSPt != nullptr)
            m_ipSPt->Trans(i_ipMat);
        for (const CComPtr<IXYZ>& pt : Points())
            pt->Trans(i_ipMat);
        return this->TransDimension(i_ipMat);
    }

    // Relations: the start point joins the dimension base's.
    HRESULT GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) override {
        const CKvLibraryLock lock;
        if (io_ipColl == nullptr)
            return E_INVALIDARG;
        pravel::dim::AddPointRelations(i_lRelnType, io_ipColl, {m_ipSPt.p});
        return Base::GetRelations(i_lRelnType, io_ipColl);
    }
    HRESULT IsDirectRelateTo(LONG i_lStatus, IKvDbObject* i_ipObj, BOOL* o_pbRelate) override {
        const CKvLibraryLock lock;
        const HRESULT hr = Base::IsDirectRelateTo(i_lStatus, i_ipObj, o_pbRelate);
        if (FAILED(hr))
            return hr;
        pravel::dim::AskPointsRelate(i_lStatus, i_ipObj, o_pbRelate, {m_ipSPt.p});
        return S_OK;
    }
    HRESULT UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) override {
        const CKvLibraryLock lock;
        Base::UpdateRelation(i_lpIdMap, i_ipDb);
        pravel::dim::UpdatePointRelations(i_lpIdMap, i_ipDb, {m_ipSPt.p});
        return S_OK;
    }
    HRESULT DiffuseStatus(LONG i_lStatus) override {
        const CKvLibraryLock lock;
        EntityBase::DiffuseStatus(i_lStatus);
        if (this->m_ipRefDimStyle != nullptr)
            this->m_ipRefDimStyle->DiffuseStatus(i_lStatus);
        if (m_ipSPt != nullptr)
            m_ipSPt->DiffuseStatus(i_lStatus);
        return S_OK;
    }
    HRESULT AssertValid() override {
        const CKvLibraryLock lock;
        EntityBase::AssertValid();
        return pravel::dim::AssertPointsValid({m_ipSPt.p});
    }
    HRESULT DeduceStatusFromRelations() override {
        const CKvLibraryLock lock;
        return KvDimDeduceStatus(*this->m_pPID, this->m_OverrideMap, {this->m_ipRefDimStyle.p, m_ipSPt.p});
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
        if (this->IsGenerated() && together)
            other->PutIXYZ(i_ipPt);
        return S_OK;
    }
    static bool IsSame(IXYZ* i_ipA, IXYZ* i_ipB) {
        VARIANT_BOOL same = VARIANT_FALSE;
        return SUCCEEDED(i_ipA->IsSame(i_ipB, &same)) && same == VARIANT_TRUE;
    }
    // The opening of a generation: the run's attribute data, the display data emptied and the working style;
    // false (nothing more to make) without the dimension's members, attribute data or a style.
    bool StartLeaderRun(KvLinearGenRun& io_Run) {
        if (this->m_ipDispData == nullptr || this->m_ipLocPt == nullptr || this->m_ipTxtLocPt == nullptr ||
            FAILED(pravel::dim::StartGenRun(io_Run, this->m_ipAttData)))
            return false;
        this->m_ipDispData->Clear();
        return this->get_SelfDimStyle(&io_Run.style) == S_OK && io_Run.style != nullptr;
    }
    // The box of the generated pieces; a generation that made none keeps the box (the entity's box would
    // generate again).
    void CalBoxOfPieces() {
        if (this->IsGenerated())
            this->CalBox();
    }
    // The calculated point of the start point, brought up to date from its binding.
    XYZ StartPt() const { return pravel::dim::RefPtCalc(m_ipSPt, true); }
    // Every point that coincides with the end point (the end point among them) takes the new position.
    void MoveEndPoints(IXYZ* i_ipPt) {
        const std::vector<CComPtr<IXYZ>> points = Points();
        if (points.empty())
            return;
        CComPtr<IXYZ> old;
        if (FAILED(KvCreateMathObject(MoXYZ, &old)) || old == nullptr)
            return;
        old->PutIXYZ(points.back());
        for (const CComPtr<IXYZ>& pt : points)
            if (IsSame(pt, old))
                pt->PutIXYZ(i_ipPt);
    }
    // The points become new points at the given positions, in order.
    void ReplacePoints(const std::vector<XYZ>& i_Pts) {
        if (m_ipPtColl == nullptr)
            return;
        m_ipPtColl->RemoveAll();
        for (const XYZ& at : i_Pts)
            if (CComPtr<IXYZ> pt = KvDimGeom::NewPt(at); pt != nullptr)
                m_ipPtColl->AddTail(pt, nullptr);
    }
    std::vector<XYZ> PointPositions() const {
        std::vector<XYZ> at;
        for (const CComPtr<IXYZ>& pt : Points())
            at.push_back(KvDimGeom::PtOf(pt));
        return at;
    }
    // Whether the line from the end point to the location point is horizontal, and whether vertical (the
    // host line's own tests; a line of no length is neither).
    static std::pair<bool, bool> ShoulderSense(const XYZ& i_End, const XYZ& i_Loc) {
        VARIANT_BOOL horizontal = VARIANT_FALSE, vertical = VARIANT_FALSE;
        CComPtr<IGeLineSeg> shoulder;
        if (SUCCEEDED(KvCreateMathObject(MoGeLine, &shoulder)) && shoulder != nullptr &&
            SUCCEEDED(shoulder->SetCoords(i_End.x, i_End.y, i_End.z, i_Loc.x, i_Loc.y, i_Loc.z))) {
            shoulder->IsHorizontal(&horizontal);
            shoulder->IsVertical(&vertical);
        }
        return {horizontal == VARIANT_TRUE, vertical == VARIANT_TRUE};
    }

    CComPtr<IKvIXYZColl> m_ipPtColl;
    LONG m_lHasLeadLine = 0;
    CComPtr<IKvDbRefPt> m_ipSPt;
};
