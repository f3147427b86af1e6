// The host's wrapper of a dimension class: asked of the host's factory list under the class's id.
#pragma once

#include "host/idl/IKvQelObject.h"

// E_POINTER without an out-pointer; E_UNEXPECTED while the host has no factory list.
HRESULT KvCreateDimQelWrapper(REFCLSID i_Clsid, IKvQelObject* i_ipSelf, QelObject** o_ppWrapper);
