#include "host/db/CKvAttribData.h"
#include "host/db/CKvStyleRef.h"

#include "host/db/DbEntityObjects.h"
#include "host/db/DbObjects.h"
#include "host/db/KvHostRecord.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvLayer.h"
#include "host/mo/KvMoValues.h"

#include <cfloat>
#include <cmath>

HRESULT KvCreateAttribData(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvAttribData>(i_ipOuter, o_ppObj);
}

namespace {

// The fixed part of the record, before the two references.
constexpr ULONG kValueBytes = 24;

bool IsColorFlag(LONG i_lFlag) {
    return (i_lFlag >= kKvColorFlagByLayer && i_lFlag <= kKvColorFlagRGB) ||
           i_lFlag == kKvColorFlagForeground || i_lFlag == kKvColorFlagFill;
}

bool IsFloat(double i_dValue) {
    return std::isfinite(i_dValue) && std::fabs(i_dValue) <= static_cast<double>(FLT_MAX);
}

void WriteValues(const CKvAttribData::Values& i_Values, CKvRecordWriter& io_Writer) {
    io_Writer.U8(static_cast<BYTE>(i_Values.colorFlag));
    io_Writer.I32(static_cast<LONG>(i_Values.rgb));
    io_Writer.U8(static_cast<BYTE>(i_Values.lineTypeFlag));
    io_Writer.U8(static_cast<BYTE>(i_Values.lineWidthFlag));
    io_Writer.F64(static_cast<double>(i_Values.lineWidth));
    io_Writer.F64(static_cast<double>(i_Values.lineTypeScale));
    io_Writer.U8(i_Values.hide ? 1 : 0);
}

bool ReadValues(CKvRecordReader& io_Reader, CKvAttribData::Values& o_Values) {
    BYTE colorFlag = 0, lineTypeFlag = 0, lineWidthFlag = 0, hide = 0;
    LONG rgb = 0;
    double width = 0.0, scale = 0.0;
    if (!io_Reader.U8(colorFlag) || !io_Reader.I32(rgb) || !io_Reader.U8(lineTypeFlag) ||
        !io_Reader.U8(lineWidthFlag) || !io_Reader.F64(width) || !io_Reader.F64(scale) ||
        !io_Reader.U8(hide) || hide > 1 || !IsFloat(width) || !IsFloat(scale))
        return false;
    o_Values.colorFlag = colorFlag;
    o_Values.rgb = static_cast<DWORD>(rgb);
    o_Values.lineTypeFlag = lineTypeFlag;
    o_Values.lineWidthFlag = lineWidthFlag;
    o_Values.lineWidth = static_cast<float>(width);
    o_Values.lineTypeScale = static_cast<float>(scale);
    o_Values.hide = hide == 1;
    return KvIsValidAttribValues(o_Values);
}

template <class V>
HRESULT GetValue(V i_Value, V* o_pValue) {
    if (o_pValue == nullptr)
        return E_POINTER;
    *o_pValue = i_Value;
    return S_OK;
}

HRESULT PutRanged(LONG& o_lField, LONG i_lValue, LONG i_lMin, LONG i_lMax) {
    if (i_lValue < i_lMin || i_lValue > i_lMax)
        return E_INVALIDARG;
    o_lField = i_lValue;
    return S_OK;
}

bool IsPrinting(IKvGiDevice* i_ipDevice) {
    KVGIDEVICESTATE state = IKVGI_NORMAL;
    return SUCCEEDED(i_ipDevice->GetDeviceState(&state)) &&
           (state == IKVGI_PRINT || state == IKVGI_PRINTPREVER);
}

bool LayerFlag(IKvLayer* i_ipLayer, HRESULT (IKvLayer::*i_pfnGet)(VARIANT_BOOL*), bool i_bDefault) {
    VARIANT_BOOL vb = i_bDefault ? VARIANT_TRUE : VARIANT_FALSE;
    return SUCCEEDED((i_ipLayer->*i_pfnGet)(&vb)) ? vb != VARIANT_FALSE : i_bDefault;
}

HRESULT NewStyleRef(StyleRef** o_ppRef) {
    return KvCreateAs(&KvCreateStyleRef, o_ppRef);
}

HRESULT RefObj(StyleRef* i_ipRef, IKvDbObject** o_ppObj) {
    if (o_ppObj == nullptr)
        return E_POINTER;
    *o_ppObj = nullptr;
    return SUCCEEDED(i_ipRef->GetRefObj(o_ppObj)) ? S_OK : E_FAIL;
}

} // namespace

bool KvIsValidAttribValues(const CKvAttribData::Values& i_Values) {
    return IsColorFlag(i_Values.colorFlag) && i_Values.lineTypeFlag >= kKvLineTypeFlagByLayer &&
           i_Values.lineTypeFlag <= kKvLineTypeFlagOwn && i_Values.lineWidthFlag >= kKvLineWidthFlagByLayer &&
           i_Values.lineWidthFlag <= kKvLineWidthFlagLast && std::isfinite(i_Values.lineWidth) &&
           std::isfinite(i_Values.lineTypeScale) && i_Values.lineTypeScale > 0.0F;
}

HRESULT CKvAttribData::FinalConstruct() {
    HRESULT hr = NewStyleRef(&m_ipLayerRef);
    if (SUCCEEDED(hr))
        hr = NewStyleRef(&m_ipLineTypeRef);
    return hr;
}

HRESULT CKvAttribData::get_Color(IKvColor** o_ppColor) {
    if (o_ppColor == nullptr)
        return E_POINTER;
    CComPtr<IKvColor> color;
    HRESULT hr = KvCreateAs(&KvCreateColor, &color);
    if (FAILED(hr))
        return hr;
    switch (m_Values.colorFlag) {
    case kKvColorFlagByLayer:
        hr = color->SetByLayer();
        break;
    case kKvColorFlagByBlock:
        hr = color->SetByBlock();
        break;
    case kKvColorFlagForeground:
        hr = color->SetForeground();
        break;
    default:
        hr = m_Values.rgb == kKvNoRGBColor ? color->SetForeground()
                                           : color->put_RGB(static_cast<LONG>(m_Values.rgb & 0xFFFFFF));
    }
    if (SUCCEEDED(hr))
        *o_ppColor = color.Detach();
    return hr;
}

HRESULT CKvAttribData::put_Color(IKvColor* i_ipColor) {
    if (i_ipColor == nullptr)
        return E_INVALIDARG;
    LONG encoded = 0;
    const HRESULT hr = i_ipColor->get_Color(&encoded);
    if (FAILED(hr))
        return hr;
    if ((encoded & kKvColorByLayer) != 0) {
        m_Values.colorFlag = kKvColorFlagByLayer;
    } else if ((encoded & kKvColorByBlock) != 0) {
        m_Values.colorFlag = kKvColorFlagByBlock;
    } else if ((encoded & kKvColorForeground) != 0) {
        m_Values.colorFlag = kKvColorFlagForeground;
    } else {
        m_Values.colorFlag = kKvColorFlagRGB;
        m_Values.rgb = static_cast<DWORD>(encoded & kKvColorRGBMask);
    }
    return S_OK;
}

HRESULT CKvAttribData::get_ColorFlag(LONG* o_plFlag) {
    return GetValue(m_Values.colorFlag, o_plFlag);
}

HRESULT CKvAttribData::put_ColorFlag(LONG i_lFlag) {
    if (!IsColorFlag(i_lFlag))
        return E_INVALIDARG;
    m_Values.colorFlag = i_lFlag;
    return S_OK;
}

HRESULT CKvAttribData::get_RGBColor(DWORD* o_pdwRGB) {
    return GetValue(m_Values.rgb, o_pdwRGB);
}

HRESULT CKvAttribData::put_RGBColor(DWORD i_dwRGB) {
    m_Values.rgb = i_dwRGB;
    return S_OK;
}

HRESULT CKvAttribData::get_LineType(IKvDbObject** o_ppLineType) {
    return RefObj(m_ipLineTypeRef, o_ppLineType);
}

HRESULT CKvAttribData::put_LineType(IKvDbObject* i_ipLineType) {
    return m_ipLineTypeRef->SetRefObj(i_ipLineType);
}

HRESULT CKvAttribData::get_LineTypeFlag(LONG* o_plFlag) {
    return GetValue(m_Values.lineTypeFlag, o_plFlag);
}

HRESULT CKvAttribData::put_LineTypeFlag(LONG i_lFlag) {
    return PutRanged(m_Values.lineTypeFlag, i_lFlag, kKvLineTypeFlagByLayer, kKvLineTypeFlagOwn);
}

HRESULT CKvAttribData::get_LineWidth(float* o_pfWidth) {
    return GetValue(m_Values.lineWidth, o_pfWidth);
}

HRESULT CKvAttribData::put_LineWidth(float i_fWidth) {
    if (!std::isfinite(i_fWidth))
        return E_INVALIDARG;
    m_Values.lineWidth = i_fWidth;
    return S_OK;
}

HRESULT CKvAttribData::get_LineWidthFlag(LONG* o_plFlag) {
    return GetValue(m_Values.lineWidthFlag, o_plFlag);
}

HRESULT CKvAttribData::put_LineWidthFlag(LONG i_lFlag) {
    return PutRanged(m_Values.lineWidthFlag, i_lFlag, kKvLineWidthFlagByLayer, kKvLineWidthFlagLast);
}

HRESULT CKvAttribData::get_LineTypeScale(float* o_pfScale) {
    return GetValue(m_Values.lineTypeScale, o_pfScale);
}

HRESULT CKvAttribData::put_LineTypeScale(float i_fScale) {
    if (!std::isfinite(i_fScale) || i_fScale <= 0.0F)
        return E_INVALIDARG;
    m_Values.lineTypeScale = i_fScale;
    return S_OK;
}

CComPtr<IKvLayer> CKvAttribData::Layer() const {
    CComPtr<IKvDbObject> obj;
    m_ipLayerRef->GetRefObj(&obj);
    return CComQIPtr<IKvLayer>(obj);
}

HRESULT CKvAttribData::get_Layer(IKvLayer** o_ppLayer) {
    if (o_ppLayer == nullptr)
        return E_POINTER;
    *o_ppLayer = Layer().Detach();
    return S_OK;
}

HRESULT CKvAttribData::put_Layer(IKvLayer* i_ipLayer) {
    CComQIPtr<IKvDbObject> obj(i_ipLayer);
    if (i_ipLayer != nullptr && !obj)
        return E_INVALIDARG;
    return m_ipLayerRef->SetRefObj(obj);
}

HRESULT CKvAttribData::GetHideFlag(BOOL* o_pbHide) {
    return GetValue(m_Values.hide ? TRUE : FALSE, o_pbHide);
}

HRESULT CKvAttribData::SetHideFlag(BOOL i_bHide) {
    m_Values.hide = i_bHide != 0;
    return S_OK;
}

HRESULT CKvAttribData::CopyFrom(IKvAttribData* i_ipSource) {
    if (i_ipSource == nullptr)
        return E_INVALIDARG;
    if (i_ipSource == static_cast<IKvAttribData*>(this))
        return S_OK;
    if (auto* other = dynamic_cast<CKvAttribData*>(i_ipSource);
        other != nullptr && KvIsValidAttribValues(other->m_Values))
        return CopyRecordOf(*other);
    CLSID clsid{};
    if (SUCCEEDED(i_ipSource->GetClassID(&clsid)) && clsid == CLSID_KvAttribData) {
        // An object of another kind under the host class id: through its record, which also carries
        // references not resolved yet.
        CComPtr<IStream> stream;
        HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
        if (SUCCEEDED(hr))
            hr = i_ipSource->Save(nullptr, stream, nullptr);
        if (SUCCEEDED(hr))
            hr = stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
        return SUCCEEDED(hr) ? Load(nullptr, stream, nullptr) : hr;
    }
    Values v;
    CComPtr<IKvLayer> layer;
    CComPtr<IKvDbObject> lineType;
    BOOL hide = FALSE;
    HRESULT hr = i_ipSource->get_ColorFlag(&v.colorFlag);
    if (SUCCEEDED(hr))
        hr = i_ipSource->get_RGBColor(&v.rgb);
    if (SUCCEEDED(hr))
        hr = i_ipSource->get_LineTypeFlag(&v.lineTypeFlag);
    if (SUCCEEDED(hr))
        hr = i_ipSource->get_LineWidthFlag(&v.lineWidthFlag);
    if (SUCCEEDED(hr))
        hr = i_ipSource->get_LineWidth(&v.lineWidth);
    if (SUCCEEDED(hr))
        hr = i_ipSource->get_LineTypeScale(&v.lineTypeScale);
    if (SUCCEEDED(hr))
        hr = i_ipSource->GetHideFlag(&hide);
    if (SUCCEEDED(hr))
        hr = i_ipSource->get_Layer(&layer);
    if (SUCCEEDED(hr))
        hr = i_ipSource->get_LineType(&lineType);
    v.hide = hide != 0;
    if (SUCCEEDED(hr) && !KvIsValidAttribValues(v))
        hr = E_INVALIDARG;
    if (FAILED(hr))
        return hr;
    hr = put_Layer(layer);
    if (FAILED(hr))
        return hr;
    m_Values = v;
    return put_LineType(lineType);
}

// The references are this object's own (made at construction or load and never handed out), so they are
// renewed in place as the loaded references would be: nothing can fail half way, and none is made.
HRESULT CKvAttribData::CopyRecordOf(CKvAttribData& i_Source) {
    auto* layer = dynamic_cast<CKvStyleRef*>(m_ipLayerRef.p);
    auto* lineType = dynamic_cast<CKvStyleRef*>(m_ipLineTypeRef.p);
    auto* fromLayer = dynamic_cast<CKvStyleRef*>(i_Source.m_ipLayerRef.p);
    auto* fromLineType = dynamic_cast<CKvStyleRef*>(i_Source.m_ipLineTypeRef.p);
    if (layer == nullptr || lineType == nullptr || fromLayer == nullptr || fromLineType == nullptr)
        return E_FAIL;
    layer->RenewAsRecordOf(*fromLayer);
    lineType->RenewAsRecordOf(*fromLineType);
    m_Values = i_Source.m_Values;
    return S_OK;
}

bool CKvAttribData::IsDrawn(IKvGiDevice* i_ipDevice) const {
    if (m_Values.hide)
        return false;
    const CComPtr<IKvLayer> layer = Layer();
    if (!layer)
        return true;
    if (!LayerFlag(layer, &IKvLayer::get_On, true))
        return false;
    return i_ipDevice == nullptr || !IsPrinting(i_ipDevice) || LayerFlag(layer, &IKvLayer::get_Plot, true);
}

HRESULT CKvAttribData::CanbeDraw(BOOL* o_pbCan) {
    return GetValue(IsDrawn(nullptr) ? TRUE : FALSE, o_pbCan);
}

HRESULT CKvAttribData::CanbeDraw2(IKvGiDevice* i_ipDevice, BOOL* io_pbDraw) {
    if (io_pbDraw == nullptr)
        return E_POINTER;
    if (i_ipDevice == nullptr)
        return E_INVALIDARG;
    if (!IsDrawn(i_ipDevice))
        *io_pbDraw = FALSE;
    return S_OK;
}

void CKvAttribData::SetPenColor(IKvGiDevice* i_ipDevice) const {
    switch (m_Values.colorFlag) {
    case kKvColorFlagByLayer:
        const_cast<CKvAttribData*>(this)->ReserveLayerColor(i_ipDevice);
        i_ipDevice->UseLayerColor();
        break;
    case kKvColorFlagByBlock:
        i_ipDevice->UseBlockColor();
        break;
    case kKvColorFlagForeground:
        i_ipDevice->UseBkGrndModePenColor();
        break;
    case kKvColorFlagFill: {
        // The body of an outlined shape: painted in the background so that only its outline shows in ink.
        DWORD background = 0xFFFFFF;
        i_ipDevice->GetBkColor(&background);
        i_ipDevice->SetPenColor(background);
        break;
    }
    default:
        if (m_Values.rgb == kKvNoRGBColor)
            i_ipDevice->UseBkGrndModePenColor();
        else
            i_ipDevice->SetPenColor(m_Values.rgb & 0xFFFFFF);
    }
}

HRESULT CKvAttribData::SetDrawParaEx(IKvGiDevice* i_ipDevice, BOOL* io_pbDraw) {
    HRESULT hr = CanbeDraw2(i_ipDevice, io_pbDraw);
    if (FAILED(hr) || !*io_pbDraw || m_bEscape)
        return hr;
    SetPenColor(i_ipDevice);
    const CComPtr<IKvLayer> layer = Layer();
    double width = 0.0;
    switch (m_Values.lineWidthFlag) {
    case kKvLineWidthFlagByLayer:
        if (layer)
            layer->get_LineWidth(&width);
        break;
    case kKvLineWidthFlagByBlock:
        break;
    case kKvLineWidthFlagOwn:
        width = static_cast<double>(m_Values.lineWidth);
        break;
    default:
        width = -m_Values.lineWidthFlag / 100.0;
    }
    i_ipDevice->SetLineWidth(width);
    CComPtr<IKvDbObject> lineType;
    if (m_Values.lineTypeFlag == kKvLineTypeFlagOwn)
        m_ipLineTypeRef->GetRefObj(&lineType);
    else if (m_Values.lineTypeFlag == kKvLineTypeFlagByLayer && layer)
        layer->get_LineType(&lineType);
    i_ipDevice->SetLineType(lineType);
    return S_OK;
}

HRESULT CKvAttribData::SetDrawColor(IKvGiDevice* i_ipDevice, LONG* io_plFlag) {
    if (io_plFlag == nullptr)
        return E_POINTER;
    if (i_ipDevice == nullptr)
        return E_INVALIDARG;
    if (!IsDrawn(i_ipDevice)) {
        *io_plFlag = 0;
        return S_OK;
    }
    if (!m_bEscape)
        SetPenColor(i_ipDevice);
    return S_OK;
}

HRESULT CKvAttribData::ReserveLayerColor(IKvGiDevice* i_ipDevice) {
    if (i_ipDevice == nullptr)
        return E_INVALIDARG;
    LONG color = -1;
    const CComPtr<IKvLayer> layer = Layer();
    if (layer)
        layer->get_LayerColor(&color);
    return i_ipDevice->SetLayerColor(color < 0 ? KVGI_NO_COLOR : static_cast<DWORD>(color));
}

HRESULT CKvAttribData::GetDrawStatus(IKvGiDevice* i_ipDevice, LONG* o_plStatus) {
    if (o_plStatus == nullptr)
        return E_POINTER;
    if (i_ipDevice == nullptr)
        return E_INVALIDARG;
    const CComPtr<IKvLayer> layer = Layer();
    *o_plStatus = !IsDrawn(i_ipDevice)                                    ? kKvDrawStatusHidden
                  : layer && LayerFlag(layer, &IKvLayer::get_Lock, false) ? kKvDrawStatusLocked
                                                                          : kKvDrawStatusNormal;
    return S_OK;
}

HRESULT CKvAttribData::EscapeDrawAttrib(BOOL i_bEscape) {
    m_bEscape = i_bEscape != 0;
    return S_OK;
}

HRESULT CKvAttribData::IsDirectRelateTo(IKvDbObject* i_ipObj, BOOL* o_pbRelate) {
    if (o_pbRelate == nullptr)
        return E_POINTER;
    BOOL layer = FALSE, lineType = FALSE;
    m_ipLayerRef->IsDirectRelateTo(i_ipObj, &layer);
    m_ipLineTypeRef->IsDirectRelateTo(i_ipObj, &lineType);
    *o_pbRelate = layer == -1 || lineType == -1 ? -1 : 0;
    return S_OK;
}

HRESULT CKvAttribData::DiffuseStatus(LONG i_lStatus) {
    m_ipLayerRef->DiffuseStatus(i_lStatus);
    m_ipLineTypeRef->DiffuseStatus(i_lStatus);
    return S_OK;
}

HRESULT CKvAttribData::GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) {
    if (io_ipColl == nullptr)
        return E_INVALIDARG;
    for (StyleRef* ref : {m_ipLayerRef.p, m_ipLineTypeRef.p}) {
        LONG type = 0;
        CComPtr<IKvDbObject> obj;
        if (SUCCEEDED(ref->get_RelnType(&type)) && (type & i_lRelnType) != 0 &&
            ref->GetRefObj(&obj) == S_OK) {
            const HRESULT hr = io_ipColl->AddTail(ref, nullptr);
            if (FAILED(hr))
                return hr;
        }
    }
    return S_OK;
}

HRESULT CKvAttribData::UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) {
    const HRESULT hr = m_ipLayerRef->UpdateRelation(i_lpIdMap, i_ipDb);
    const HRESULT hr2 = m_ipLineTypeRef->UpdateRelation(i_lpIdMap, i_ipDb);
    return FAILED(hr) ? hr : hr2;
}

HRESULT CKvAttribData::AssertValid() {
    return KvIsValidAttribValues(m_Values) ? S_OK : E_FAIL;
}

HRESULT CKvAttribData::Load(IStorage*, IStream* i_ipStream, IKvDataBase* i_ipDb) {
    CKvStreamRecordIn in(i_ipStream);
    HRESULT hr = in.Start();
    if (FAILED(hr))
        return hr;
    std::vector<BYTE> bytes;
    Values v;
    CComPtr<StyleRef> layerRef, lineTypeRef;
    hr = in.Read(bytes, kValueBytes);
    if (SUCCEEDED(hr)) {
        CKvRecordReader r(bytes);
        hr = ReadValues(r, v) ? S_OK : E_FAIL;
    }
    if (SUCCEEDED(hr))
        hr = NewStyleRef(&layerRef);
    if (SUCCEEDED(hr))
        hr = layerRef->Load(nullptr, i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = NewStyleRef(&lineTypeRef);
    if (SUCCEEDED(hr))
        hr = lineTypeRef->Load(nullptr, i_ipStream, i_ipDb);
    if (FAILED(hr))
        return in.Fail(E_FAIL);
    m_Values = v;
    m_ipLayerRef = layerRef;
    m_ipLineTypeRef = lineTypeRef;
    return S_OK;
}

HRESULT CKvAttribData::Save(IStorage*, IStream* i_ipStream, IKvDataBase* i_ipDb) {
    if (i_ipStream == nullptr)
        return E_POINTER;
    CKvRecordWriter w;
    WriteValues(m_Values, w);
    HRESULT hr = w.WriteTo(i_ipStream);
    if (SUCCEEDED(hr))
        hr = m_ipLayerRef->Save(nullptr, i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = m_ipLineTypeRef->Save(nullptr, i_ipStream, i_ipDb);
    return hr;
}

HRESULT CKvAttribData::GetClassID(CLSID* o_pClsid) {
    return GetValue(CLSID_KvAttribData, o_pClsid);
}

HRESULT KvIsOnLockedLayer(IKvAttribData* i_ipAtt, VARIANT_BOOL* o_pvbLocked) {
    if (o_pvbLocked == nullptr)
        return E_POINTER;
    CComPtr<IKvLayer> layer;
    if (i_ipAtt == nullptr || FAILED(i_ipAtt->get_Layer(&layer)) || layer == nullptr)
        return S_FALSE;
    layer->get_Lock(o_pvbLocked);
    return S_OK;
}
