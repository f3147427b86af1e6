#include "host/db/KvEntityBox.h"

#include "host/mo/KvMoValues.h"
#include "host/mo/MathObjects.h"

CBox KvFlatBox(double i_dMinX, double i_dMinY, double i_dMaxX, double i_dMaxY) {
    CBox box;
    if (i_dMinX <= i_dMaxX && i_dMinY <= i_dMaxY) {
        box.SetMinPos(XYZ(i_dMinX, i_dMinY, 0.0));
        box.SetMaxPos(XYZ(i_dMaxX, i_dMaxY, 0.0));
    }
    return box;
}

HRESULT KvNewBoxObj(const CBox& i_Box, IBox** o_ppBox) {
    if (o_ppBox == nullptr)
        return E_POINTER;
    *o_ppBox = nullptr;
    CComPtr<IBox> box;
    HRESULT hr = KvCreateAs(&KvCreateBox, &box);
    if (FAILED(hr))
        return hr;
    const XYZ& lo = i_Box.GetMinPos();
    const XYZ& hi = i_Box.GetMaxPos();
    hr = box->SetMinPosCoord(lo.x, lo.y, i_Box.IsEmpty() ? lo.z : 0.0);
    if (SUCCEEDED(hr))
        hr = box->SetMaxPosCoord(hi.x, hi.y, i_Box.IsEmpty() ? hi.z : 0.0);
    if (SUCCEEDED(hr))
        *o_ppBox = box.Detach();
    return hr;
}

HRESULT KvReadBoxObj(IBox* i_ipBox, CBox& o_Box) {
    if (i_ipBox == nullptr)
        return E_INVALIDARG;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    HRESULT hr = i_ipBox->GetMinPosCoord(&x0, &y0, nullptr);
    if (SUCCEEDED(hr))
        hr = i_ipBox->GetMaxPosCoord(&x1, &y1, nullptr);
    if (SUCCEEDED(hr))
        o_Box = KvFlatBox(x0, y0, x1, y1);
    return hr;
}

bool KvIsBoxInBox(const CBox& i_Inner, const CBox& i_Outer) {
    if (i_Inner.IsEmpty() || i_Outer.IsEmpty())
        return false;
    const CBox outer =
        KvFlatBox(i_Outer.GetMinPos().x, i_Outer.GetMinPos().y, i_Outer.GetMaxPos().x, i_Outer.GetMaxPos().y);
    const XYZ lo(i_Inner.GetMinPos().x, i_Inner.GetMinPos().y, 0.0);
    const XYZ hi(i_Inner.GetMaxPos().x, i_Inner.GetMaxPos().y, 0.0);
    return outer.IfPtIn(lo) && outer.IfPtIn(hi);
}
