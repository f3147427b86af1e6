#include "src/layout/KvHostTolerance.h"

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/MathConstService.h"
#include "host/kv/CKvGlobalData.h"
#include "host/math/CMT.h"
#include "platform/com/ComPtr.h"

#include <cstdint>

namespace {

// The distance tolerance of the factory's constants object, else the mathematics library's own.
double AskFactory() {
    CComPtr<IUnknown> unknown;
    CComPtr<IKvClassFactoryList> factory;
    if (CKvGlobalData::GetCCFL(&unknown) && unknown != nullptr)
        unknown->QueryInterface(&factory);
    if (factory) {
        CComPtr<IUnknown> object;
        CComPtr<MathConstService> constants;
        double distance = 0.0;
        if (SUCCEEDED(factory->CreateMathObject(MoMathConst, nullptr, &object)) && object != nullptr &&
            SUCCEEDED(object->QueryInterface(&constants)) && constants &&
            SUCCEEDED(constants->GetDistTol(&distance)))
            return distance;
    }
    return CMT::GetTol().GetDist();
}

} // namespace

double KvHostDistanceTolerance() {
    // Asked once per thread for each factory the host installs: a factory's constants do not change, and
    // asking makes a host object each time.
    thread_local std::uint64_t generation = 0;
    thread_local double tolerance = 0.0;
    const std::uint64_t installed = CKvGlobalData::GetCCFLGeneration();
    if (installed != generation) {
        tolerance = AskFactory();
        generation = installed;
    }
    return tolerance;
}
