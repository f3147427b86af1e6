#include "src/dim/coord/CKvDbDimPitch.h"

#include "host/qel/QelDbDimensions.h"
#include "src/dim/base/KvDimQelWrapper.h"

OBJECT_ENTRY_AUTO(CLSID_KvDbDimPitch, CKvDbDimPitch)

CKvDbDimPitch::CKvDbDimPitch() = default;

CKvDbDimPitch::~CKvDbDimPitch() = default;

HRESULT CKvDbDimPitch::FinalConstruct() {
    return FinalConstructDimension();
}

void CKvDbDimPitch::FinalRelease() {
    FinalReleaseDimension();
}

HRESULT CKvDbDimPitch::CreateQelWrapper(QelObject** o_ppWrapper) {
    return KvNewDimQelWrapper<QelDbDimPitch>(this, o_ppWrapper);
}
