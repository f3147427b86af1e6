// CKvDbPointProperty: the host's point property DoPointProperty (IKvDbPointProperty and IKvDbProperty).
#pragma once

#include "host/db/CKvDbPropertyBase.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "host/math/XYZ.h"

// Adds a point to the shared property behaviour. The point is kept apart from the VARIANT value of
// the base, so setting one does not change the other.
class CKvDbPointProperty : public CKvHostObjectRoot,
                           public CKvDbPropertyBase,
                           public IDispatchImpl<IKvDbPointProperty> {
public:
    // IDispatch is reachable through both dispatch bases, so the map has to name one branch for
    // it.
    BEGIN_COM_MAP(CKvDbPointProperty)
    COM_INTERFACE_ENTRY(IKvDbPointProperty)
    COM_INTERFACE_ENTRY(IKvDbProperty)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDbProperty)
    END_COM_MAP()

    HRESULT GetPoint(IXYZ** o_ppPt) override;
    HRESULT SetPoint(IXYZ* i_ipPt) override;

private:
    XYZ m_Pt;
};
