#include "tests/support/lib/KvTestEntity.h"

#include <gtest/gtest.h>

namespace {

HRESULT Fail(const char* face, const char* method) {
    ADD_FAILURE() << "unexpected call of " << face << "::" << method;
    return E_NOTIMPL;
}

} // namespace

HRESULT KvTestEntityFace::Unexpected(const char* method) {
    return Fail("IKvDbEntity", method);
}

HRESULT KvTestEntityFace::GetAttData(IKvAttribData** o_ppAttData) {
    if (o_ppAttData == nullptr)
        return E_POINTER;
    if (m_ipAttData)
        return m_ipAttData.CopyTo(o_ppAttData);
    return S_OK;
}

HRESULT KvTestAttribData::Unexpected(const char* method) {
    return Fail("IKvAttribData", method);
}

CComPtr<IKvAttribData> KvTestAttribData::Create(LONG colorFlag, DWORD rgb, IKvLayer* layer) {
    CComObject<KvTestAttribData>* object = nullptr;
    CComPtr<IKvAttribData> itf;
    if (SUCCEEDED(CComObject<KvTestAttribData>::CreateInstance(&object))) {
        object->m_lColorFlag = colorFlag;
        object->m_dwRGB = rgb;
        object->m_ipLayer = layer;
        itf = object;
    }
    return itf;
}

HRESULT KvTestAttribData::get_ColorFlag(LONG* o_plFlag) {
    *o_plFlag = m_lColorFlag;
    return S_OK;
}

HRESULT KvTestAttribData::get_RGBColor(DWORD* o_pdwRGB) {
    *o_pdwRGB = m_dwRGB;
    return S_OK;
}

HRESULT KvTestAttribData::get_Layer(IKvLayer** o_ppLayer) {
    *o_ppLayer = nullptr;
    return m_ipLayer ? m_ipLayer.CopyTo(o_ppLayer) : S_OK;
}

HRESULT KvTestLayer::Unexpected(const char* method) {
    return Fail("IKvLayer", method);
}

CComPtr<IKvLayer> KvTestLayer::Create(LONG color) {
    CComObject<KvTestLayer>* object = nullptr;
    CComPtr<IKvLayer> itf;
    if (SUCCEEDED(CComObject<KvTestLayer>::CreateInstance(&object))) {
        object->m_lColor = color;
        itf = object;
    }
    return itf;
}

HRESULT KvTestLayer::get_LayerColor(LONG* o_plColor) {
    *o_plColor = m_lColor;
    return S_OK;
}
