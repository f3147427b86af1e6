// CKvXYZArrayObj: the host's point array object MoXYZArray (IXYZArray).
#pragma once

#include "host/idl/IXYZArray.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "host/math/XYZ.h"

#include <vector>

class CKvXYZArrayObj : public CKvHostObjectRoot, public IDispatchImpl<IXYZArray> {
public:
    BEGIN_COM_MAP(CKvXYZArrayObj)
    COM_INTERFACE_ENTRY(IXYZArray)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT SetXYZArraySize(LONG i_lSize) override;
    HRESULT NewXYZArray() override;
    HRESULT GetXYZArraySize(LONG* o_plSize) override;
    HRESULT SetXYZ(LONG i_lIndex, double i_dX, double i_dY, double i_dZ) override;
    HRESULT GetXYZ(LONG i_lIndex, double* o_pdX, double* o_pdY, double* o_pdZ) override;

private:
    bool IsIndex(LONG i_lIndex) const { return i_lIndex >= 0 && size_t(i_lIndex) < m_Pts.size(); }

    LONG m_lSize = 0;
    std::vector<XYZ> m_Pts;
};
