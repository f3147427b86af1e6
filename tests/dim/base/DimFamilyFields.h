// What the taper and chamfer classes add to their family templates, in the plainest form, so that the tests
// and the record fuzz target can make dimensions of those families: the end point's setter copies the point,
// and the class's own settings answer E_NOTIMPL.
#pragma once

#include "src/dim/coord/IKvDbDimLeaderImpl.h"
#include "src/dim/coord/IKvDbDimTaperImpl.h"
#include "src/idl/IKvDbDimChamfer.h"

class CTaperPart : public IKvDbDimTaperImpl<IKvDbDimTaper> {
public:
    HRESULT put_EPt(IXYZ* i_ipPt) override { return TakePoint(m_ipEPt, i_ipPt); }
    HRESULT SetPara(IKvDbRefPt*, IXYZ*, double, LONG, LONG, VARIANT_BOOL, double, BSTR, IKvDimStyle*,
                    IKvDbRefPt*, BSTR, BSTR, BSTR) override {
        return E_NOTIMPL;
    }
};

class CChamferPart : public IKvDbDimLeaderImpl<IKvDbDimChamfer> {
public:
    HRESULT get_Angle(double* o_pdAngle) override { return Give(o_pdAngle, 0.0); }
    HRESULT put_Angle(double) override { return E_NOTIMPL; }
    HRESULT get_Chamfer45Mode(SHORT* o_psMode) override { return Give(o_psMode, SHORT(0)); }
    HRESULT put_Chamfer45Mode(SHORT) override { return E_NOTIMPL; }
    HRESULT SetPara(IKvDbRefPt*, IXYZ*, IXYZ*, double, double, BSTR, IKvDimStyle*, BOOL, SHORT) override {
        return E_NOTIMPL;
    }
};
