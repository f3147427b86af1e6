// CKvHostCurveImpl<T>: IGeCurve over the plain geometry of a host curve entity (KvHostCurveGeom, reached
// through T::Geom()). Conventions in host/idl/IGeCurve.h. Trans is the entity's (IKvDbEntity::Trans, the
// same operation), GetCopy a new entity of the class with the same geometry and attributes (T::NewCopy).
#pragma once

#include "host/db/KvHostCurveGeom.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/mo/KvMoValues.h"

#include <cmath>

// Parameters outside 0..1 (and non-finite ones) are refused.
inline bool KvIsCurvePara(double i_dPara) {
    return i_dPara >= 0.0 && i_dPara <= 1.0;
}

template <class T>
class CKvHostCurveImpl : public IDispatchImpl<IGeCurve> {
public:
    HRESULT GetPt(double i_dPara, IXYZ** o_ppPt) override {
        return KvIsCurvePara(i_dPara) ? KvNewPt(Geom().PtAt(i_dPara), o_ppPt) : Refuse(o_ppPt);
    }
    HRESULT GetPara(IXYZ* i_ipPt, double* o_pdPara) override {
        XYZ p;
        const HRESULT hr = KvGetPt(i_ipPt, p);
        return FAILED(hr) ? hr : KvPutValue(Geom().Nearest(p), o_pdPara);
    }
    HRESULT GetPerpPt(IXYZ* i_ipPt, IXYZ** o_ppFoot) override {
        if (o_ppFoot == nullptr)
            return E_POINTER;
        *o_ppFoot = nullptr;
        XYZ p, foot;
        const HRESULT hr = KvGetPt(i_ipPt, p);
        if (FAILED(hr))
            return hr;
        return Geom().Foot(p, foot) ? KvNewPt(foot, o_ppFoot) : S_FALSE;
    }
    HRESULT GetDistToPt(IXYZ* i_ipPt, double* o_pdPara, double* o_pdDist) override {
        XYZ p;
        const HRESULT hr = KvGetPt(i_ipPt, p);
        if (FAILED(hr))
            return hr;
        const double t = Geom().Nearest(p);
        if (o_pdPara != nullptr)
            *o_pdPara = t;
        if (o_pdDist != nullptr)
            *o_pdDist = p.GetDistToPt(Geom().PtAt(t));
        return S_OK;
    }
    HRESULT IsOn(IXYZ* i_ipPt, VARIANT_BOOL* o_pvbOn) override {
        if (o_pvbOn == nullptr)
            return E_POINTER;
        XYZ p;
        const HRESULT hr = KvGetPt(i_ipPt, p);
        if (FAILED(hr))
            return hr;
        *o_pvbOn = p.GetDistToPt(Geom().PtAt(Geom().Nearest(p))) <= CMT::GetTol().GetDist() ? VARIANT_TRUE
                                                                                            : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT IsClosed(VARIANT_BOOL* o_pvbClosed) override {
        if (o_pvbClosed == nullptr)
            return E_POINTER;
        *o_pvbClosed = Geom().IsClosed() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT GetCopy(IGeCurve** o_ppCurve) override {
        if (o_ppCurve == nullptr)
            return E_POINTER;
        return static_cast<T&>(*this).NewCopy(o_ppCurve);
    }
    HRESULT CopyFrom(IGeCurve* i_ipCurve) override {
        if (i_ipCurve == nullptr)
            return E_INVALIDARG;
        return static_cast<T&>(*this).CopyGeomFrom(i_ipCurve);
    }
    HRESULT Anti() override {
        Geom().Reverse();
        return S_OK;
    }
    HRESULT GetLength(double* o_pdLength) override { return KvPutValue(Geom().Length(), o_pdLength); }
    HRESULT GetLengthBetween(double i_dPara1, double i_dPara2, double* o_pdLength) override {
        if (!KvIsCurvePara(i_dPara1) || !KvIsCurvePara(i_dPara2))
            return E_INVALIDARG;
        return KvPutValue((i_dPara2 - i_dPara1) * Geom().Length(), o_pdLength);
    }
    HRESULT GetVec(double i_dPara, IVector** o_ppVec) override {
        if (!KvIsCurvePara(i_dPara))
            return Refuse(o_ppVec);
        return Direction(Geom().TanAt(i_dPara), o_ppVec);
    }
    HRESULT GetStaPtVec(IVector** o_ppVec) override { return GetVec(0.0, o_ppVec); }
    HRESULT GetEndPtVec(IVector** o_ppVec) override { return GetVec(1.0, o_ppVec); }
    HRESULT GetNorm(double i_dPara, IVector** o_ppNorm) override {
        if (!KvIsCurvePara(i_dPara))
            return Refuse(o_ppNorm);
        const CVector t = Geom().TanAt(i_dPara);
        return Direction(CVector(-t.y, t.x, 0.0), o_ppNorm);
    }
    HRESULT GetStartPt(IXYZ** o_ppPt) override { return KvNewPt(Geom().PtAt(0.0), o_ppPt); }
    HRESULT GetEndPt(IXYZ** o_ppPt) override { return KvNewPt(Geom().PtAt(1.0), o_ppPt); }
    HRESULT GetSAndEPts(IXYZ** o_ppStartPt, IXYZ** o_ppEndPt) override {
        if (o_ppStartPt == nullptr || o_ppEndPt == nullptr)
            return E_POINTER;
        *o_ppEndPt = nullptr;
        HRESULT hr = GetStartPt(o_ppStartPt);
        if (SUCCEEDED(hr))
            hr = GetEndPt(o_ppEndPt);
        return hr;
    }
    HRESULT GetEqualLenPts(double i_dStartLen, double i_dStep, LONG i_lCount, IKvIXYZColl* io_ipPts,
                           double i_dTol) override {
        if (io_ipPts == nullptr)
            return E_INVALIDARG;
        if (!std::isfinite(i_dStartLen) || !std::isfinite(i_dStep) || !std::isfinite(i_dTol) || i_lCount < 0)
            return E_INVALIDARG;
        const double len = Geom().Length();
        bool cut = false;
        for (LONG i = 0; i < i_lCount; ++i) {
            const double at = i_dStartLen + i * i_dStep;
            if (at < -i_dTol || at > len + i_dTol) {
                cut = true;
                continue;
            }
            CComPtr<IXYZ> pt;
            HRESULT hr = KvNewPt(Geom().PtAt(Geom().ParaAtLength(at)), &pt);
            if (SUCCEEDED(hr))
                hr = io_ipPts->AddTail(pt, nullptr);
            if (FAILED(hr))
                return hr;
        }
        return cut ? S_FALSE : S_OK;
    }
    HRESULT GetAllVals(double i_dPara, IXYZ* io_ipPt, IVector** o_ppD1, IVector** o_ppD2,
                       IVector** o_ppNorm) override {
        if (io_ipPt == nullptr)
            return E_INVALIDARG;
        if (!KvIsCurvePara(i_dPara))
            return E_INVALIDARG;
        const XYZ p = Geom().PtAt(i_dPara);
        HRESULT hr = io_ipPt->PutXYZ(p.x, p.y, p.z);
        const CVector t = Geom().TanAt(i_dPara);
        if (SUCCEEDED(hr) && o_ppD1 != nullptr)
            hr = KvNewVec(t, o_ppD1);
        if (SUCCEEDED(hr) && o_ppD2 != nullptr)
            hr = KvNewVec(Geom().D2At(i_dPara), o_ppD2);
        if (SUCCEEDED(hr) && o_ppNorm != nullptr)
            hr = KvNewVec(CVector(-t.y, t.x, 0.0), o_ppNorm);
        return hr;
    }

private:
    KvHostCurveGeom& Geom() { return static_cast<T&>(*this).m_Fields.geom; }
    template <class P>
    static HRESULT Refuse(P** o_ppOut) {
        if (o_ppOut == nullptr)
            return E_POINTER;
        *o_ppOut = nullptr;
        return E_INVALIDARG;
    }
    // A unit vector, or E_FAIL where the curve has no direction.
    static HRESULT Direction(const CVector& i_Vec, IVector** o_ppVec) {
        if (o_ppVec == nullptr)
            return E_POINTER;
        *o_ppVec = nullptr;
        CVector v = i_Vec;
        return v.Normalize() ? KvNewVec(v, o_ppVec) : E_FAIL;
    }
};
