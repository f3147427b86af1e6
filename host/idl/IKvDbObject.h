// The database-object interfaces every object of the drawing database answers: IKvDisplay (drawing, boxes,
// hit tests) and IKvDbObject (identity, status, owner, persistence, copying, extension data, group codes).
// Host objects and the library's entities implement them alike.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"

struct IStorage;
struct IStream;
struct SAFEARRAY;
struct IBox;
struct IMatrix;
struct IKvGiDevice;
struct IKvDataBase;
struct IKvDbObjColl;
struct IKvDbReltnColl;
struct IKvExtDataMgr;
struct IKvExtDataCollection;
struct IKvExtDataObj;
struct IKvGroupCode;
class PID;

// The host's trigger of a database object: the host's code that an object notifies of its changes. Objects
// only keep it (SetObjTrigger) and hand it back (GetObjTrigger).
struct IKvDbObjectTigger : IDispatch {
    PRAVEL_UUID(IKvDbObjectTigger, "{DB64CB74-C862-4B59-9CEB-D1E8F0768F1E}");

protected:
    ~IKvDbObjectTigger() = default;
};

struct IKvDisplay : IDispatch {
    PRAVEL_UUID(IKvDisplay, "{FF269923-A2A5-4655-A3E2-6782933215D7}");

    virtual HRESULT Draw(IKvGiDevice* i_ipDevice) = 0;
    virtual HRESULT Drag(IKvGiDevice* i_ipDevice) = 0;
    virtual HRESULT DrawDyn(IKvGiDevice* i_ipDevice) = 0;
    virtual HRESULT Rollover(IKvGiDevice* i_ipDevice) = 0;
    virtual HRESULT Plot(IKvGiDevice* i_ipDevice) = 0;
    virtual HRESULT Highlight(IKvGiDevice* i_ipDevice) = 0;
    virtual HRESULT SetHighlight(BOOL i_bHighlight) = 0;
    // Window and crossing selection; the matrix takes object coordinates to world coordinates.
    virtual HRESULT IsInBox(IMatrix* i_ipMat, IBox* i_ipBox, BOOL* o_pbIn, double* o_pdDist) = 0;
    virtual HRESULT IsIntWithBox(IMatrix* i_ipMat, IBox* i_ipBox, BOOL* o_pbIn, double* o_pdDist) = 0;
    virtual HRESULT IsOutBox(IMatrix* i_ipMat, IBox* i_ipBox, BOOL* o_pbOut) = 0;
    virtual HRESULT Union(IBox* io_ipBox) = 0;
    virtual HRESULT GetBox(IBox** o_ppBox) = 0;
    virtual HRESULT GetBoxCoord(double* o_pdMinX, double* o_pdMinY, double* o_pdMaxX, double* o_pdMaxY) = 0;
    virtual HRESULT SetBox(IBox* i_ipBox) = 0;
    virtual HRESULT SetBoxCoord(double i_dMinX, double i_dMinY, double i_dMaxX, double i_dMaxY) = 0;
    virtual HRESULT CalBox() = 0;
    virtual HRESULT Regenerate(IKvGiDevice* i_ipDevice) = 0;
    virtual HRESULT EscapeDrawAttrib(BOOL i_bEscape) = 0;
    virtual HRESULT CanbeUnion(IKvGiDevice* i_ipDevice, BOOL* o_pbCan) = 0;

protected:
    ~IKvDisplay() = default;
};

struct IKvDbObject : IKvDisplay {
    PRAVEL_UUID(IKvDbObject, "{4633030E-175D-48BE-A36B-6C351762A94A}");

    // Persistence: the object's whole record in the stream.
    virtual HRESULT Load(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) = 0;
    virtual HRESULT Save(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) = 0;
    virtual HRESULT GetClassID(CLSID* o_pClsid) = 0;

    // Identity and owner.
    virtual HRESULT GetPID(PID** o_ppPID) = 0;
    virtual HRESULT SetPID(PID* i_pPID) = 0;
    virtual HRESULT GetOwnerPID(PID** o_ppPID) = 0;
    virtual HRESULT SetOwnerPID(PID* i_pPID) = 0;
    virtual HRESULT SetOwner(IKvDbObject* i_ipOwner) = 0;
    virtual HRESULT GetOwner(IKvDbObject** o_ppOwner) = 0;
    virtual HRESULT SetID(LONG i_lID) = 0;
    virtual HRESULT GetID(LONG* o_plID) = 0;
    virtual HRESULT SetOwnerID(LONG i_lID) = 0;
    virtual HRESULT GetOwnerID(LONG* o_plID) = 0;
    virtual HRESULT JudgeSame(IKvDbObject* i_ipObj, BOOL* o_pbSame) = 0;
    virtual HRESULT GetDataBase(IKvDataBase** o_ppDb) = 0;

    // Status bits of the identity record.
    virtual HRESULT SetStatus(LONG i_lStatus) = 0;
    virtual HRESULT GetStatus(LONG* o_plStatus) = 0;
    virtual HRESULT JudgeStatus(LONG i_lStatus, BOOL* o_pbHas) = 0;
    virtual HRESULT ClearStatus(LONG i_lStatus) = 0;
    virtual HRESULT Validate(BOOL i_bValid, IKvDbObjColl* i_ipColl) = 0;
    virtual HRESULT DiffuseStatus(LONG i_lStatus) = 0;
    virtual HRESULT DeduceStatus(LONG i_lStatus) = 0;
    virtual HRESULT IsDirectRelateTo(LONG i_lStatus, IKvDbObject* i_ipObj, BOOL* o_pbRelate) = 0;
    virtual HRESULT GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) = 0;
    virtual HRESULT UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) = 0;

    // Copying.
    virtual HRESULT Clone(IKvDbObject** o_ppClone) = 0;
    virtual HRESULT DeepClone(IKvDbObject** o_ppClone) = 0;
    virtual HRESULT CopyFrom(IKvDbObject* i_ipSource) = 0;

    // Extension data, by application id.
    virtual HRESULT AddExtDataColl(GUID i_AppId) = 0;
    virtual HRESULT RemoveExtDataColl(GUID i_AppId) = 0;
    virtual HRESULT GetExtDataColl(GUID i_AppId, IKvExtDataCollection** o_ppColl) = 0;
    virtual HRESULT AddExtDataObj(GUID i_AppId, IKvExtDataObj* i_ipObj) = 0;
    virtual HRESULT RemoveExtDataObj(GUID i_AppId, IKvExtDataObj* i_ipObj) = 0;
    virtual HRESULT GetExtDataObj(GUID i_AppId, BSTR i_bsName, IKvExtDataObj** o_ppObj) = 0;
    virtual HRESULT ClearExtData() = 0;
    virtual HRESULT GetExtDataMgr(IKvExtDataMgr** o_ppMgr) = 0;
    virtual HRESULT SetExtDataMgr(IKvExtDataMgr* i_ipMgr) = 0;

    // DXF group codes of the common attributes (8 layer, 6 line type, 62 colour).
    virtual HRESULT GetObjGroupCodes(SAFEARRAY** o_ppCodes) = 0;
    virtual HRESULT GetGroupCode(LONG i_lCode, IKvGroupCode** o_ppValue) = 0;
    virtual HRESULT GetGroupCodeDesc(LONG i_lCode, BSTR* o_pbsDesc) = 0;

    // Options and triggers.
    virtual HRESULT GetObjectType(BYTE* o_pbyType) = 0;
    virtual HRESULT GetMergeOption(LONG* o_plOption) = 0;
    virtual HRESULT SetOptionAllowed(LONG i_lType, BOOL i_bAllowed) = 0;
    virtual HRESULT GetOptionAllowed(LONG i_lType, BOOL* o_pbAllowed) = 0;
    virtual HRESULT SetOptionAllowedValue(LONG i_lValue) = 0;
    virtual HRESULT GetOptionAllowedValue(LONG* o_plValue) = 0;
    virtual HRESULT SetObjTrigger(IKvDbObjectTigger* i_ipTrigger) = 0;
    virtual HRESULT GetObjTrigger(IKvDbObjectTigger** o_ppTrigger) = 0;
    virtual HRESULT AssertValid() = 0;
    // Regenerates the object; *o_plDone is 1 when that succeeded.
    virtual HRESULT Update(LONG* o_plDone) = 0;

protected:
    ~IKvDbObject() = default;
};
