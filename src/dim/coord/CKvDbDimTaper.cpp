#include "src/dim/coord/CKvDbDimTaper.h"

#include "host/qel/QelDbDimensions.h"
#include "src/dim/base/KvDimQelWrapper.h"

OBJECT_ENTRY_AUTO(CLSID_KvDbDimTaper, CKvDbDimTaper)

CKvDbDimTaper::CKvDbDimTaper() = default;

CKvDbDimTaper::~CKvDbDimTaper() = default;

HRESULT CKvDbDimTaper::FinalConstruct() {
    return FinalConstructDimension();
}

void CKvDbDimTaper::FinalRelease() {
    FinalReleaseDimension();
}

HRESULT CKvDbDimTaper::CreateQelWrapper(QelObject** o_ppWrapper) {
    return KvNewDimQelWrapper<QelDbDimTaper>(this, o_ppWrapper);
}
