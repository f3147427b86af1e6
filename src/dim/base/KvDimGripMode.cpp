/*
 * Tells whether a grip drags with the addition mode by testing its id against an inclusive id
 * range.
 */
#include "src/dim/base/KvDimGripMode.h"

HRESULT KvDimGripAdditionMode(IKvGrip* i_ipGrip, ULONG* o_plMode, LONG i_lFirstId, LONG i_lLastId) {
    if (i_ipGrip == nullptr)
        return E_FAIL;
    if (o_plMode == nullptr)
        return E_INVALIDARG;
    LONG id = -1;
    if (FAILED(i_ipGrip->get_ID(&id)))
        id = -1;
    *o_plMode = id >= i_lFirstId && id <= i_lLastId ? 1 : 0;
    return S_OK;
}
