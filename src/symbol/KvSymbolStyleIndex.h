// The style position lookups of the drafting symbols' property sheets: a style's place among the styles of
// its owner (the owner's objects of status 0x40000000, IKvDbObjMgr, walked in the owner's order and counted
// from 1), and the style at such a place. Styles are matched by their Name, exactly; an object of another
// kind counts but never matches.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

// The 1-based position of the first object of the style's owner that answers i_riid and has the style's
// Name; 0 when there is none, when the style has no owner or no name.
LONG KvFindSymbolStyleIndex(IUnknown* i_ipStyle, REFIID i_riid);
// The object at the 1-based position among the objects of the current style's owner, queried for i_riid:
// S_OK with a reference, or S_FALSE and null when there is no such object or it is not of the kind;
// E_INVALIDARG for a null out-pointer.
HRESULT KvGetSymbolStyleByIndex(IUnknown* i_ipCurrentStyle, LONG i_lIndex, REFIID i_riid, void** o_ppStyle);
