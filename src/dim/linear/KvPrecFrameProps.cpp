#include "src/dim/linear/KvPrecFrameProps.h"

#include "host/nls/KvMirrolResource.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvPropGroups.h"

namespace pravel::dim {

HRESULT AppendPrecFrameProps(IKvDbPropertyColl* io_ipProps) {
    using pravel::entity::KvMakeProp;
    CComPtr<IKvDbProperty> prec = KvMakeProp(DoProperty, kPropKeyPrec, 42785);
    CComPtr<IKvDbProperty> frame = KvMakeProp(DoEnumProperty, kPropKeyFrame, 42306);
    if (CComQIPtr<IKvDbEnumProperty> choices(frame); choices != nullptr) {
        choices->AddItem(0, CComBSTR(KvLoadResString(42307).c_str()));
        choices->AddItem(1, CComBSTR(KvLoadResString(42308).c_str()));
    }
    for (IKvDbProperty* prop : {prec.p, frame.p}) {
        if (prop == nullptr)
            return E_OUTOFMEMORY;
        io_ipProps->AddTail(prop, nullptr);
    }
    return S_OK;
}

HRESULT GivePrecFrameVal(IKvDimStyle* i_ipStyle, LONG i_lKey, IKvDbProperty* io_ipProp) {
    if (i_ipStyle == nullptr)
        return E_FAIL;
    const SHORT value = i_lKey == kPropKeyPrec
                            ? KvDimGeom::StyleShort(i_ipStyle, &IKvDimStyle::GetPrec)
                            : SHORT(KvDimGeom::StyleFlag(i_ipStyle, &IKvDimStyle::IsDrawTxtFrm) ? 1 : 0);
    return io_ipProp->put_PropValue(CComVariant(value));
}

HRESULT TakePrecFrameVal(IKvDbDimension* i_ipDim, LONG i_lKey, IKvDbProperty* i_ipProp) {
    CComVariant given, value;
    HRESULT hr = i_ipProp->get_PropValue(&given);
    if (SUCCEEDED(hr))
        hr = VariantChangeType(&value, &given, 0, VT_I2);
    if (FAILED(hr))
        return E_INVALIDARG;
    if (i_lKey == kPropKeyPrec)
        return i_ipDim->SetOverrideProperty(kDimOvrPrec, CComVariant(value.iVal));
    return i_ipDim->SetOverrideProperty(kDimOvrDrawTxtFrm, CComVariant(SHORT(value.iVal != 0 ? -1 : 0)));
}

} // namespace pravel::dim
