// Creators and class ids of the host's style objects: the dimension style (DoDimStyle), the geometric
// tolerance style (DoObj114), the roughness and weld styles (list "DuradeziviDA" 2 and 3), and the datum,
// section cut and leader styles, which are made by class id. Each creator hands out the new object as
// IUnknown with one reference and refuses an outer unknown (CLASS_E_NOAGGREGATION).
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

inline constexpr CLSID CLSID_KvDimStyle = pravel::com::GuidLiteral("{5E0C8F4B-2B7D-4D0B-9C61-8E7A1D3F5A21}");
inline constexpr CLSID CLSID_KvGeoTolStyle =
    pravel::com::GuidLiteral("{A3D51C6E-7F02-4B8E-9A43-0C9D6E2B7F14}");
inline constexpr CLSID CLSID_KvRoughStyle =
    pravel::com::GuidLiteral("{1B7E4A92-C3D5-4F60-8E21-5A9C0D7B3E48}");
inline constexpr CLSID CLSID_KvWeldStyle = pravel::com::GuidLiteral("{6C2F8D13-9A4B-4E75-B0D6-3F1E8A5C2D97}");
inline constexpr CLSID CLSID_KvDatumStyle =
    pravel::com::GuidLiteral("{D84A2E67-5B1C-4A93-8F0E-7C6B3D9A1E25}");
inline constexpr CLSID CLSID_KvCutsStyle = pravel::com::GuidLiteral("{2E95B7C4-8D3A-4C16-A7F2-9B0E5D4C8A63}");
inline constexpr CLSID CLSID_KvLeaderStyle =
    pravel::com::GuidLiteral("{F07C3B58-1E6D-4D29-B8A4-6E2F9C1D5B70}");

HRESULT KvCreateDimStyle(IUnknown* i_ipOuter, IUnknown** o_ppObj);
HRESULT KvCreateGeoTolStyle(IUnknown* i_ipOuter, IUnknown** o_ppObj);
HRESULT KvCreateRoughStyle(IUnknown* i_ipOuter, IUnknown** o_ppObj);
HRESULT KvCreateWeldStyle(IUnknown* i_ipOuter, IUnknown** o_ppObj);
HRESULT KvCreateDatumStyle(IUnknown* i_ipOuter, IUnknown** o_ppObj);
HRESULT KvCreateCutsStyle(IUnknown* i_ipOuter, IUnknown** o_ppObj);
HRESULT KvCreateLeaderStyle(IUnknown* i_ipOuter, IUnknown** o_ppObj);
