// Creators and class ids of the host objects that place points: reference points (DoDbRefPt), block
// insertions (InsertedObject, made by class id) and origin markers (DoObj117). Each creator hands out the
// new object as IUnknown with one reference and refuses an outer unknown (CLASS_E_NOAGGREGATION).
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

inline constexpr CLSID CLSID_KvDbRefPt = pravel::com::GuidLiteral("{0C4B7E19-5A2D-4F3E-8B61-9D7A2C5E0F83}");
inline constexpr CLSID CLSID_KvBlockInsert =
    pravel::com::GuidLiteral("{E6A19D3B-27C4-4B58-9F0A-4C3D8E1B7A52}");
inline constexpr CLSID CLSID_KvOriginMarker =
    pravel::com::GuidLiteral("{73F0C2B8-4E6A-4D1F-A925-B8E4D07C61A3}");

HRESULT KvCreateDbRefPt(IUnknown* i_ipOuter, IUnknown** o_ppObj);
HRESULT KvCreateBlockInsert(IUnknown* i_ipOuter, IUnknown** o_ppObj);
HRESULT KvCreateOriginMarker(IUnknown* i_ipOuter, IUnknown** o_ppObj);
