#include "src/layout/KvHostTolerance.h"

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/MathConstService.h"
#include "host/kv/CKvGlobalData.h"
#include "host/math/CMT.h"
#include "platform/com/ComPtr.h"

double KvHostDistanceTolerance() {
    CComPtr<IUnknown> unknown;
    CComPtr<IKvClassFactoryList> factory;
    if (CKvGlobalData::GetCCFL(&unknown) && unknown != nullptr)
        unknown->QueryInterface(&factory);
    if (factory) {
        CComPtr<IUnknown> object;
        CComPtr<MathConstService> constants;
        CComPtr<ITol> tolerance;
        double distance = 0.0;
        if (SUCCEEDED(factory->CreateMathObject(MoMathConst, nullptr, &object)) && object != nullptr &&
            SUCCEEDED(object->QueryInterface(&constants)) && constants &&
            SUCCEEDED(constants->GetTol(&tolerance)) && tolerance && SUCCEEDED(tolerance->GetDist(&distance)))
            return distance;
    }
    return CMT::GetTol().GetDist();
}
