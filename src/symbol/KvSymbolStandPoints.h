// KvSymbolStandPoints<Base>, what the symbols that stand at a point of their own and may reach it from a
// start point by a leader (the datum and roughness kinds) do alike through those two points: one grip, 0 at
// the start point while the leader is drawn, else 1 at the own point, each dragging its point (or, where the
// kind says so, the own point's grip moving the whole symbol), and the check that both points are valid.
//
// The kind T (Base::Symbol) gives StandPoints() (its start point and its own point), GripsAtStart() (whether
// the leader is drawn), and MovesWholeByOwnGrip() (whether dragging the own point's grip moves the whole
// symbol).
#pragma once

#include "host/idl/ICoord.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDbRelation.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IXYZ.h"
#include "platform/com/ComPtr.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimGrips.h"
#include "src/dim/geom/KvRefPtCheck.h"
#include "src/symbol/KvSymbolGrips.h"

#include <utility>

template <class Base>
class KvSymbolStandPoints : public Base {
public:
    static constexpr LONG kGripStart = 0;
    static constexpr LONG kGripOwn = 1;

    HRESULT GetGrips(ICoord*, IKvGripColl* io_ipGrips) override {
        const CKvLibraryLock lock;
        if (io_ipGrips == nullptr)
            return E_INVALIDARG;
        const auto [start, own] = Kind().StandPoints();
        const bool lead = Kind().GripsAtStart();
        return pravel::symbol::KvAddSymbolGrip(static_cast<IKvDbObject*>(this), lead ? kGripStart : kGripOwn,
                                               pravel::symbol::KvCalcPtOf(lead ? start : own), io_ipGrips);
    }
    HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override {
        const CKvLibraryLock lock;
        const auto [start, own] = Kind().StandPoints();
        return pravel::symbol::KvUpdateGripAt(i_ipCurCoord, i_ipGrip, o_pbValid,
                                              {{kGripStart, start}, {kGripOwn, own}});
    }
    HRESULT GetReltnByGrip(IKvGrip* i_ipGrip, IKvDbRelation** o_ppReltn) override {
        const CKvLibraryLock lock;
        const auto [start, own] = Kind().StandPoints();
        return KvDimReltnByGrip(i_ipGrip, o_ppReltn, {{kGripStart, start}, {kGripOwn, own}});
    }
    // The dragged grip's point takes the target and the symbol generates again.
    HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override {
        const CKvLibraryLock lock;
        LONG id = -1;
        CComPtr<IXYZ> pos;
        const HRESULT hr = pravel::symbol::KvSymbolGripDrag(i_ipCurCoord, i_ipGrip, o_pbValid, kGripStart,
                                                            kGripOwn, id, pos);
        if (FAILED(hr))
            return hr;
        const auto [start, own] = Kind().StandPoints();
        if (id == kGripOwn && Kind().MovesWholeByOwnGrip())
            return pravel::symbol::KvMoveEntityFrom(this, own, pos);
        if (id == kGripStart || id == kGripOwn)
            (id == kGripStart ? start : own)->SetCalcPt(pos);
        Kind().Generate();
        return S_OK;
    }

    // The entity base's check and both points'.
    HRESULT AssertValid() override {
        const CKvLibraryLock lock;
        const bool base = SUCCEEDED(Base::Entity::AssertValid());
        const auto [start, own] = Kind().StandPoints();
        const bool points = SUCCEEDED(AssertRefPtValid(start)) && SUCCEEDED(AssertRefPtValid(own));
        return base && points ? S_OK : S_FALSE;
    }

protected:
    using Base::Base;

private:
    typename Base::Symbol& Kind() { return static_cast<typename Base::Symbol&>(*this); }
};
