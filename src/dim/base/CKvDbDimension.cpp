#include "src/dim/base/CKvDbDimension.h"

#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimQelWrapper.h"
#include "src/entity/KvCategoryName.h"
#include "src/entity/KvHostObjects.h"

OBJECT_ENTRY_AUTO(CLSID_KvDbDimension, CKvDbDimension)

namespace {
constexpr UINT kDimensionCategoryString = 42294;
} // namespace

HRESULT CKvDbDimension::GetType(LONG* o_plType) {
    return Give(o_plType, LONG(kDimTypeGeneric));
}

HRESULT CKvDbDimension::GetClassID(CLSID* o_pClsid) {
    return Give(o_pClsid, CLSID_KvDbDimension);
}

HRESULT CKvDbDimension::GetCategoryName(BSTR* o_pbsName) {
    return pravel::entity::KvGiveCategoryName(o_pbsName, kDimensionCategoryString, E_POINTER);
}

HRESULT CKvDbDimension::CreateQelWrapper(QelObject** o_ppWrapper) {
    const CKvLibraryLock lock;
    return KvCreateDimQelWrapper(CLSID_KvDbDimension, this, o_ppWrapper);
}

HRESULT CKvDbDimension::Clone(IKvDbObject** o_ppClone) {
    const CKvLibraryLock lock;
    if (o_ppClone == nullptr)
        return E_POINTER;
    *o_ppClone = nullptr;
    CComPtr<IDispatch> made;
    const HRESULT hr = KvCreateByClsid(CLSID_KvDbDimension, &made);
    if (FAILED(hr))
        return hr;
    IKvDbObject* fresh = static_cast<IKvDbObject*>(made.p);
    return pravel::entity::CloneInto(this, *m_pPID, m_pOwnerPID, fresh, o_ppClone);
}

HRESULT CKvDbDimension::Generate() {
    return S_OK;
}

HRESULT CKvDbDimension::Trans(IMatrix* i_ipMat) {
    return TransDimension(i_ipMat);
}
