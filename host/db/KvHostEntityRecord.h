// The shared services of the host's entities (CKvHostEntityImpl): their whole record, their extension data,
// their group codes and the drawing frame.
//
// The record of a host entity (little-endian), laid out as every entity record of the drawing:
//   class id (16 bytes, GUID memory order); id value (int32); owner's id value or 0 (int32); flag byte 1;
//   extension-data flag (1 byte: 1 when the extension-data manager's record follows, else 0);
//   data length n (int32, at most kKvMaxRecordDataBytes), then n bytes: the attribute data's record followed
//   by the entity's fields.
// Load reads and checks the whole record before it changes the entity: another class id or flag byte, a flag
// other than 0 or 1, a length beyond the limit or the stream, a damaged sub-record, or fields that do not
// fill the data exactly are refused (E_FAIL; entity unchanged, stream put back).
#pragma once

#include "host/db/KvHostRecord.h"
#include "host/dorrin/PID.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvExtData.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"

#include <functional>
#include <vector>

struct IKvGiDevice;
struct IKvGroupCode;
struct SAFEARRAY;
class CBox;

HRESULT KvSaveEntityRecord(IStream* i_ipStream, const CLSID& i_Clsid, const PID& i_Self, const PID* i_pOwner,
                           IKvExtDataMgr* i_ipExtMgr, IKvAttribData* i_ipAttData,
                           const CKvRecordWriter& i_Fields);
// On success o_ipExtMgr holds the loaded manager (null when the record has none), io_ipAttData the attribute
// data read and the reader has taken the fields (returning false refuses the record).
HRESULT KvLoadEntityRecord(IStream* i_ipStream, const CLSID& i_Clsid, CComPtr<IKvExtDataMgr>& o_ipExtMgr,
                           IKvAttribData* io_ipAttData,
                           const std::function<bool(CKvRecordReader&)>& i_ReadFields);

// Extension data of an entity, as every database object keeps it: the manager is made on first use.
HRESULT KvEntityExtColl(CComPtr<IKvExtDataMgr>& io_ipMgr, const GUID& i_AppId,
                        IKvExtDataCollection** o_ppColl);
HRESULT KvEntityAddExtObj(CComPtr<IKvExtDataMgr>& io_ipMgr, const GUID& i_AppId, IKvExtDataObj* i_ipObj);
HRESULT KvEntityRemoveExtObj(CComPtr<IKvExtDataMgr>& io_ipMgr, const GUID& i_AppId, IKvExtDataObj* i_ipObj);
HRESULT KvEntityGetExtObj(CComPtr<IKvExtDataMgr>& io_ipMgr, const GUID& i_AppId, BSTR i_bsName,
                          IKvExtDataObj** o_ppObj);

// Group codes of the common attributes: 8 layer name, 6 line-type name, 62 colour ("ByLayer", "ByBlock" or
// the colour index); the array {8, 6, 62}; and the descriptions (strings 42471, 42472, 42474 of Mirrol).
HRESULT KvEntityGroupCodes(SAFEARRAY** o_ppCodes);
HRESULT KvEntityGroupCode(IKvAttribData* i_ipAttData, LONG i_lCode, IKvGroupCode** o_ppValue);
HRESULT KvEntityGroupCodeDesc(LONG i_lCode, BSTR* o_pbsDesc);

// The drawing frame of a host entity: in drag state the entity drags; an entity off the screen draws
// nothing; otherwise the attribute data sets the pen (SetDrawParaEx) and, when it is drawn, i_Draw draws the
// geometry. Drag asks CanbeDraw2 and draws without touching the pen.
HRESULT KvEntityDraw(IKvGiDevice* i_ipDevice, IKvAttribData* i_ipAttData, const CBox& i_Box,
                     const std::function<HRESULT(IKvGiDevice*)>& i_Draw, bool i_bDrag);
// Draws the points as one line (two points) or an open polyline (DrawVertexs).
HRESULT KvDrawOutline(IKvGiDevice* i_ipDevice, const std::vector<XYZ>& i_Pts);
