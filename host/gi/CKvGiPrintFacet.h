// CKvGiPrintFacet<TDevice>: the print interface IKvGiPrintDevice of a device class TDevice (derived from
// CKvGiDeviceBase and from this facet). Its operations act on the device's own state under the same names;
// the device's trace marks them "Print." so that a test sees which interface the caller went through.
#pragma once

#include "host/idl/IKvGiDevice.h"

template <class TDevice>
class CKvGiPrintFacet : public IDispatchImpl<IKvGiPrintDevice> {
public:
    HRESULT GetWhiteToBlackState(BOOL* o_pbState) override {
        return Device().CallAsPrint([&](IKvGiDevice& d) { return d.GetWhiteToBlackState(o_pbState); });
    }
    HRESULT SetWhiteToBlackState(BOOL i_bState) override {
        return Device().CallAsPrint([&](IKvGiDevice& d) { return d.SetWhiteToBlackState(i_bState); });
    }
    HRESULT GetBlackPrint(BOOL* o_pbBlack) override {
        return Device().CallAsPrint([&](IKvGiDevice& d) { return d.GetBlackPrint(o_pbBlack); });
    }
    HRESULT SetBlackPrint(BOOL i_bBlack) override {
        return Device().CallAsPrint([&](IKvGiDevice& d) { return d.SetBlackPrint(i_bBlack); });
    }
    HRESULT SetPenColor(DWORD i_dwColor) override {
        return Device().CallAsPrint([&](IKvGiDevice& d) { return d.SetPenColor(i_dwColor); });
    }
    HRESULT FillPolygon(const double* i_pdPts, LONG i_lCount) override {
        return Device().CallAsPrint([&](IKvGiDevice& d) { return d.FillPolygon(i_pdPts, i_lCount); });
    }

protected:
    ~CKvGiPrintFacet() = default;

private:
    TDevice& Device() { return static_cast<TDevice&>(*this); }
};
