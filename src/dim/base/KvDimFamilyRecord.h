// The fields the family records (radial, coordinate) add after the dimension's common record: a reference
// point's own record (its Save with the stream and database), a point's own record through the stream's
// filer, and plain values. Reading goes into fresh objects and temporaries that the live members take when
// the whole record was read (the object's load commit), so a damaged record leaves the dimension unchanged.
#pragma once

#include "host/idl/IKvDataBase.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IXYZ.h"
#include "platform/com/Stream.h"
#include "src/entity/KvLoadCommit.h"

// E_UNEXPECTED for a member that was never made.
HRESULT KvSaveDimRefPt(IStream* i_ipStream, IKvDataBase* i_ipDb, IKvDbRefPt* i_ipPt);
HRESULT KvLoadDimRefPt(IStream* i_ipStream, IKvDataBase* i_ipDb, IKvDbRefPt* i_ipLive,
                       CKvLoadCommit& io_Commit);
HRESULT KvSaveDimPoint(IStream* i_ipStream, IXYZ* i_ipPt);
HRESULT KvLoadDimPoint(IStream* i_ipStream, IXYZ* i_ipLive, CKvLoadCommit& io_Commit);
// A point's record read into a new point.
HRESULT KvReadDimPoint(IStream* i_ipStream, CComPtr<IXYZ>& o_ipPt);
