#include "src/entity/KvCategoryName.h"

#include "host/nls/KvMirrolResource.h"
#include "platform/com/LibraryLock.h"

namespace pravel::entity {

HRESULT KvGiveCategoryName(BSTR* o_pbsName, UINT i_nID, HRESULT i_hrNoOut) {
    const CKvLibraryLock lock;
    if (o_pbsName == nullptr)
        return i_hrNoOut;
    *o_pbsName = KvLoadMirrolString(i_nID);
    return *o_pbsName == nullptr ? E_OUTOFMEMORY : S_OK;
}

} // namespace pravel::entity
