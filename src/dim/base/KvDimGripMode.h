// The grip-edit addition mode of a dimension whose grips from the first to the last given id drag with the
// addition mode (1) and all others without (0).
#pragma once

#include "host/idl/IKvGrip.h"

// E_FAIL without a grip, E_INVALIDARG without an answer; a grip whose id cannot be read counts as another.
HRESULT KvDimGripAdditionMode(IKvGrip* i_ipGrip, ULONG* o_plMode, LONG i_lFirstId, LONG i_lLastId);
