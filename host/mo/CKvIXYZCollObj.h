// CKvIXYZCollObj: the host's ordered point collection MoIXYZColl (IKvIXYZColl), on the host's shared
// collection implementation.
#pragma once

#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IXYZ.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/kv/CKvHostObjectRoot.h"

class CKvIXYZCollObj : public CKvHostObjectRoot, public CKvHostCollectionImpl<IKvIXYZColl> {
public:
    BEGIN_COM_MAP(CKvIXYZCollObj)
    COM_INTERFACE_ENTRY(IKvIXYZColl)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT Clone(IKvIXYZColl** o_ppColl) override;
};
