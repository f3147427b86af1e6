// Creators and class ids of the host's database objects served by the object factory: colours (DoColor),
// text styles (DoTxtStyle) and style references (DoStyleRef). Each creator hands out the new object as
// IUnknown with one reference and refuses an outer unknown (CLASS_E_NOAGGREGATION).
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

inline constexpr CLSID CLSID_KvColor = pravel::com::GuidLiteral("{841F28E0-A1DD-46C4-B10C-B9860B4DBB6B}");
inline constexpr CLSID CLSID_KvTxtStyle = pravel::com::GuidLiteral("{FB160BC1-C97B-4326-A9A3-69CAD3BF4E90}");
inline constexpr CLSID CLSID_KvStyleRef = pravel::com::GuidLiteral("{3F6DEEA5-FEF6-43A7-A894-E1E00736ABD1}");

HRESULT KvCreateColor(IUnknown* i_ipOuter, IUnknown** o_ppObj);
HRESULT KvCreateTxtStyle(IUnknown* i_ipOuter, IUnknown** o_ppObj);
HRESULT KvCreateStyleRef(IUnknown* i_ipOuter, IUnknown** o_ppObj);
