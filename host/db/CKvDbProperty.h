// CKvDbProperty: the host's plain property DoProperty (IKvDbProperty).
#pragma once

#include "host/db/CKvDbPropertyBase.h"
#include "host/kv/CKvHostObjectRoot.h"

class CKvDbProperty : public CKvHostObjectRoot, public CKvDbPropertyBase {
public:
    BEGIN_COM_MAP(CKvDbProperty)
    COM_INTERFACE_ENTRY(IKvDbProperty)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()
};
