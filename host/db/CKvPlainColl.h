// CKvPlainColl<TItf>: a host collection whose interface adds nothing to the shared collection shape (object,
// relation, grip and curve collections).
#pragma once

#include "host/kv/CKvHostCollectionImpl.h"
#include "host/kv/CKvHostObjectRoot.h"

template <class TItf>
class CKvPlainColl : public CKvHostObjectRoot, public CKvHostCollectionImpl<TItf> {
public:
    BEGIN_COM_MAP(CKvPlainColl)
    COM_INTERFACE_ENTRY(TItf)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()
};
