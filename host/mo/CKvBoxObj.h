// CKvBoxObj: the host's box object MoBox (IBox) over the host mathematics box CBox.
#pragma once

#include "host/idl/IBox.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "host/math/CBox.h"

// Holds its box by value, so two objects share no state; they exchange boxes as copies through
// GetCBox and SetCBox.
class CKvBoxObj : public CKvHostObjectRoot, public IDispatchImpl<IBox> {
public:
    // ATL takes the object's IUnknown from the first entry, which must therefore be a plain
    // COM_INTERFACE_ENTRY.
    BEGIN_COM_MAP(CKvBoxObj)
    COM_INTERFACE_ENTRY(IBox)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT SetMaxPosCoord(double i_dX, double i_dY, double i_dZ) override;
    HRESULT SetMinPosCoord(double i_dX, double i_dY, double i_dZ) override;
    HRESULT GetMaxPosCoord(double* o_pdX, double* o_pdY, double* o_pdZ) override;
    HRESULT GetMinPosCoord(double* o_pdX, double* o_pdY, double* o_pdZ) override;
    HRESULT GetMaxPos(IXYZ** o_ppPt) override;
    HRESULT GetMinPos(IXYZ** o_ppPt) override;
    HRESULT GetCBox(CBox* o_pBox) override;
    HRESULT SetCBox(const CBox* i_pBox) override;
    HRESULT UnionByBoxCoord(double i_dMinX, double i_dMinY, double i_dMaxX, double i_dMaxY) override;
    HRESULT UnionByBox(IBox* i_ipBox) override;
    // Compares x and y alone; TRUE also when either the rectangle or the box is empty.
    HRESULT IsOutBoxByCoord(double i_dMinX, double i_dMinY, double i_dMaxX, double i_dMaxY,
                            BOOL* o_pbOut) override;
    HRESULT SetEmpty() override;
    HRESULT IsEmpty(VARIANT_BOOL* o_pvbEmpty) override;

private:
    // The object's whole state; each method above reads or changes it.
    CBox m_Box;
};
