// IKvDbDimRadImpl<Itf>, the family template of the radial dimensions (radius, large-radius arc) on the native
// entity base: the dimension template plus the two reference points that end the dimension line, the centre
// of the measured circle or arc and the drag flag of the text, with the accessors of IKvDbDimRadBase and the
// radial record after the dimension's common record:
//
//   DimLPt, DimRPt   the reference points' own records
//   CenPt            the point's own record through the stream's filer
//
// DragTxtLoc is not persisted: a load leaves it as it was (0 on a fresh dimension), so a dragged text is
// placed again after a load. The classes give the reference point setters their own behaviour; the
// template's copies the given point's definition.
//
// The validity check asks the attribute and display data, then both reference points (a point whose bound
// object is gone loses its binding) and answers S_FALSE when either point fails. The status deduction takes
// the modified status of the style reference, of both reference points and of the text style.
#pragma once

#include "host/idl/IKvDbRefPt.h"
#include "src/dim/base/IKvDbDimensionImpl.h"
#include "src/dim/base/KvDimFamilyRecord.h"
#include "src/dim/base/KvDimStatus.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvDimPointRelations.h"
#include "src/dim/geom/KvDimRefPts.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/dim/geom/KvLinearDimGeom.h"
#include "src/dim/geom/KvPlaceDimTxt.h"
#include "src/dim/radial/KvRadDimMarks.h"
#include "src/dim/radial/KvRadDimPoints.h"
#include "src/idl/IKvDbDimRadBase.h"

#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

template <class Itf, class EntityBase = IKvDbEntityImpl<IKvDbEntity>>
class IKvDbDimRadImpl : public IKvDbDimensionImpl<Itf, EntityBase> {
    using Base = IKvDbDimensionImpl<Itf, EntityBase>;

public:
    IKvDbDimRadImpl() {
        KvCreateMathObject(MoXYZ, &m_ipCenPt);
        KvCreateDbObject(DoDbRefPt, &m_ipDimLPt);
        KvCreateDbObject(DoDbRefPt, &m_ipDimRPt);
    }
    ~IKvDbDimRadImpl() {
        m_ipCenPt.Release();
        m_ipDimRPt.Release();
        m_ipDimLPt.Release();
    }

    // IKvDbDimRadBase.
    HRESULT get_DragTxtLoc(LONG* o_plDrag) override { return this->Give(o_plDrag, m_lDragTxtLoc); }
    HRESULT put_DragTxtLoc(LONG i_lDrag) override {
        m_lDragTxtLoc = i_lDrag;
        return S_OK;
    }
    HRESULT get_DimLPt(IKvDbRefPt** o_ppPt) override { return this->GiveRefPt(o_ppPt, m_ipDimLPt); }
    HRESULT put_DimLPt(IKvDbRefPt* i_ipPt) override { return this->TakeRefPt(m_ipDimLPt, i_ipPt); }
    HRESULT get_DimRPt(IKvDbRefPt** o_ppPt) override { return this->GiveRefPt(o_ppPt, m_ipDimRPt); }
    HRESULT put_DimRPt(IKvDbRefPt* i_ipPt) override { return this->TakeRefPt(m_ipDimRPt, i_ipPt); }
    HRESULT get_CenPt(IXYZ** o_ppPt) override { return this->GivePoint(o_ppPt, m_ipCenPt); }
    HRESULT put_CenPt(IXYZ* i_ipPt) override { return this->TakePoint(m_ipCenPt, i_ipPt); }

    // The radial record after the common record.
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override {
        const CKvLibraryLock lock;
        HRESULT hr = Base::SaveData(i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            hr = KvSaveDimRefPt(i_ipStream, i_ipDb, m_ipDimLPt);
        if (SUCCEEDED(hr))
            hr = KvSaveDimRefPt(i_ipStream, i_ipDb, m_ipDimRPt);
        if (SUCCEEDED(hr))
            hr = KvSaveDimPoint(i_ipStream, m_ipCenPt);
        return FAILED(hr) ? hr : S_OK;
    }
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override {
        const CKvLibraryLock lock;
        HRESULT hr = Base::LoadData(i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            hr = KvLoadDimRefPt(i_ipStream, i_ipDb, m_ipDimLPt, this->m_LoadCommit);
        if (SUCCEEDED(hr))
            hr = KvLoadDimRefPt(i_ipStream, i_ipDb, m_ipDimRPt, this->m_LoadCommit);
        if (SUCCEEDED(hr))
            hr = KvLoadDimPoint(i_ipStream, m_ipCenPt, this->m_LoadCommit);
        return FAILED(hr) ? hr : S_OK;
    }

    HRESULT AssertValid() override {
        const CKvLibraryLock lock;
        EntityBase::AssertValid();
        return pravel::dim::AssertPointsValid({m_ipDimLPt.p, m_ipDimRPt.p});
    }
    HRESULT DeduceStatusFromRelations() override {
        const CKvLibraryLock lock;
        return KvDimDeduceStatus(*this->m_pPID, this->m_OverrideMap,
                                 {this->m_ipRefDimStyle.p, m_ipDimLPt.p, m_ipDimRPt.p});
    }

protected:
    // The dimension's final construction, refused when a radial member could not be made.
    HRESULT FinalConstructDimension() {
        if (m_ipDimLPt == nullptr || m_ipDimRPt == nullptr || m_ipCenPt == nullptr)
            return E_OUTOFMEMORY;
        return Base::FinalConstructDimension();
    }

    // The point of DimLPt (on the arc) and of DimRPt, brought up to date first unless told not to.
    XYZ ArcPt(bool i_bUpdate = true) const { return pravel::dim::RefPtCalc(m_ipDimLPt, i_bUpdate); }
    XYZ RPt(bool i_bUpdate = true) const { return pravel::dim::RefPtCalc(m_ipDimRPt, i_bUpdate); }

    // The text point for the line L-R, placed from the location point with the drag state given.
    void PlaceTextOn(IKvDimStyle* i_ipStyle, const XYZ& i_L, const XYZ& i_R, LONG i_lDrag) {
        if (i_ipStyle == nullptr)
            return;
        XYZ place;
        PlaceDimTxt(i_ipStyle, this->m_Data.dPaperScale, kDimTypeRad, this->RegenTextNow(),
                    CalLinearDimTextDir(i_ipStyle, i_L, i_R), i_L, i_R, KvDimGeom::PtOf(this->m_ipLocPt),
                    place, i_lDrag);
        this->m_ipTxtLocPt->PutXYZ(place.x, place.y, place.z);
    }

    // A setter of one of the two reference points: a null point refused, the given point copied into the
    // member (not when it is the member itself, which the grip hands back), then, once the dimension has been
    // generated, the kind's own follow-up. A follow-up that takes the working style runs only with one:
    // without it the setter ends there. With i_bRecalc the value is measured again at the end.
    template <class Follow>
    HRESULT PutLineRefPt(const CComPtr<IKvDbRefPt>& io_Member, IKvDbRefPt* i_ipPt, bool i_bRecalc,
                         Follow i_fnFollow) {
        const CKvLibraryLock lock;
        if (i_ipPt == nullptr)
            return E_INVALIDARG;
        if (io_Member == nullptr)
            return E_UNEXPECTED;
        if (i_ipPt != io_Member.p)
            io_Member->CopyFrom(i_ipPt);
        if (this->IsGenerated()) {
            if constexpr (std::is_invocable_v<Follow, IKvDimStyle*>) {
                CComPtr<IKvDimStyle> style;
                if (this->get_SelfDimStyle(&style) != S_OK || style == nullptr)
                    return S_OK;
                i_fnFollow(style.p);
            } else {
                i_fnFollow();
            }
        }
        if (i_bRecalc)
            this->RecalcMeasuredValue();
        return S_OK;
    }

    // The end of an Update: the value measured again, the text made again and the dimension generated; the
    // update state is 1 when the generation succeeded.
    HRESULT RegenerateOnUpdate(LONG* o_plUpdateState) {
        this->RecalcMeasuredValue();
        this->m_lTextSwitch = 0;
        const HRESULT hr = this->Generate();
        if (o_plUpdateState != nullptr)
            *o_plUpdateState = hr == S_OK ? 1 : 0;
        return hr;
    }

    // The grips at the given places in their order, each with the dimension as its object.
    HRESULT AppendRadGrips(IKvGripColl* io_ipGrips, std::initializer_list<std::pair<LONG, XYZ>> i_Places) {
        if (io_ipGrips == nullptr)
            return E_INVALIDARG;
        CComPtr<IKvDbObject> self;
        this->Dim()->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&self));
        return pravel::dim::AppendGrips(io_ipGrips, self, i_Places);
    }

    // The dimension drawn, then its edit marks at the arc point where the device wants them: a star for an
    // own text, a typed value or a typed tolerance, and a circle for a locked value where the kind shows one.
    HRESULT DrawWithArcPtMarks(IKvGiDevice* i_ipDevice, bool i_bLockedMark) {
        const HRESULT drawn = Base::Draw(i_ipDevice);
        if (FAILED(drawn) || !KvDimMarksWanted(i_ipDevice))
            return drawn;
        CComPtr<IKvDimStyle> style;
        this->get_SelfDimStyle(&style);
        KvDrawRadDimMarks(i_ipDevice, this->m_ipAttData, style, this->m_Data.dPaperScale, this->MarkCause(),
                          i_bLockedMark, {ArcPt()});
        return S_OK;
    }

    // The radial part of a copy from another radial dimension: both reference points' definitions, the centre
    // and the drag flag (nothing from the dimension itself).
    void CopyRadialFrom(IKvDbDimRadBase* i_ipSource) {
        if (i_ipSource == nullptr || i_ipSource == static_cast<IKvDbDimRadBase*>(this))
            return;
        for (auto [get, member] : {std::pair{&IKvDbDimRadBase::get_DimLPt, m_ipDimLPt.p},
                                   std::pair{&IKvDbDimRadBase::get_DimRPt, m_ipDimRPt.p}}) {
            CComPtr<IKvDbRefPt> pt;
            if (SUCCEEDED((i_ipSource->*get)(&pt)) && pt != nullptr && member != nullptr && pt.p != member)
                member->CopyFrom(pt);
        }
        CComPtr<IXYZ> centre;
        if (m_ipCenPt != nullptr && SUCCEEDED(i_ipSource->get_CenPt(&centre)) && centre != nullptr)
            m_ipCenPt->PutIXYZ(centre);
        LONG drag = 0;
        if (SUCCEEDED(i_ipSource->get_DragTxtLoc(&drag)))
            m_lDragTxtLoc = drag;
    }

    CComPtr<IKvDbRefPt> m_ipDimLPt;
    CComPtr<IKvDbRefPt> m_ipDimRPt;
    CComPtr<IXYZ> m_ipCenPt;
    LONG m_lDragTxtLoc = 0;
};
