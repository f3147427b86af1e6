// CKvOutlineTracerObj: the host's outline tracer MoObj29 (IKvOutlineTracer). The objects' curves are read
// when the outline is traced: host curves through the points they are drawn through (arcs within
// kKvArcChordHeight), solids through their loops.
#pragma once

#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvOutlineTracer.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"

#include <vector>

class CKvOutlineTracerObj : public CKvHostObjectRoot, public IDispatchImpl<IKvOutlineTracer> {
public:
    BEGIN_COM_MAP(CKvOutlineTracerObj)
    COM_INTERFACE_ENTRY(IKvOutlineTracer)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT SetObjects(IKvDbObjColl* i_ipObjs) override;
    HRESULT TraceOutline(IXYZ* i_ipOutsidePt, LONG i_lMode, IKvGeCurveColl** o_ppBoundary) override;

private:
    CComPtr<IKvDbObjColl> m_ipObjs;
};

// The polylines the tracer reads from one object: a host curve's points, a solid's loops, nothing else.
void KvAddOutlineLines(IKvDbObject* i_ipObj, std::vector<std::vector<XYZ>>& io_Lines);
