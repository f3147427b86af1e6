// Test doubles of the host's entity side of a text for the glyph engine's tests: the entity face of the text
// double (IKvDbEntity, whose attribute data it hands out), the attribute data (IKvAttribData: colour, colour
// flag and layer) and the layer (IKvLayer: its colour). Each answers what the glyph engine reads and fails
// the test on any other call.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvLayer.h"
#include "platform/com/AtlCom.h"
#include "platform/com/ComPtr.h"

// The entity face, a base of KvTestText: GetBox and GetHideFlag, which IKvDbText declares with the same
// signature, are the text double's.
class KvTestEntityFace : public IDispatchImpl<IKvDbEntity> {
public:
    CComPtr<IKvAttribData> m_ipAttData; // none: GetAttData leaves its out value

    HRESULT Draw(IKvGiDevice*) override { return Unexpected("Draw"); }
    HRESULT Drag(IKvGiDevice*) override { return Unexpected("Drag"); }
    HRESULT DrawDyn(IKvGiDevice*) override { return Unexpected("DrawDyn"); }
    HRESULT Rollover(IKvGiDevice*) override { return Unexpected("Rollover"); }
    HRESULT Plot(IKvGiDevice*) override { return Unexpected("Plot"); }
    HRESULT Highlight(IKvGiDevice*) override { return Unexpected("Highlight"); }
    HRESULT SetHighlight(BOOL) override { return Unexpected("SetHighlight"); }
    HRESULT IsInBox(IMatrix*, IBox*, BOOL*, double*) override { return Unexpected("IsInBox"); }
    HRESULT IsIntWithBox(IMatrix*, IBox*, BOOL*, double*) override { return Unexpected("IsIntWithBox"); }
    HRESULT IsOutBox(IMatrix*, IBox*, BOOL*) override { return Unexpected("IsOutBox"); }
    HRESULT Union(IBox*) override { return Unexpected("Union"); }
    HRESULT GetBoxCoord(double*, double*, double*, double*) override { return Unexpected("GetBoxCoord"); }
    HRESULT SetBox(IBox*) override { return Unexpected("SetBox"); }
    HRESULT SetBoxCoord(double, double, double, double) override { return Unexpected("SetBoxCoord"); }
    HRESULT CalBox() override { return Unexpected("CalBox"); }
    HRESULT Regenerate(IKvGiDevice*) override { return Unexpected("Regenerate"); }
    HRESULT EscapeDrawAttrib(BOOL) override { return Unexpected("EscapeDrawAttrib"); }
    HRESULT CanbeUnion(IKvGiDevice*, BOOL*) override { return Unexpected("CanbeUnion"); }
    HRESULT Load(IStorage*, IStream*, IKvDataBase*) override { return Unexpected("Load"); }
    HRESULT Save(IStorage*, IStream*, IKvDataBase*) override { return Unexpected("Save"); }
    HRESULT GetClassID(CLSID*) override { return Unexpected("GetClassID"); }
    HRESULT GetPID(PID**) override { return Unexpected("GetPID"); }
    HRESULT SetPID(PID*) override { return Unexpected("SetPID"); }
    HRESULT GetOwnerPID(PID**) override { return Unexpected("GetOwnerPID"); }
    HRESULT SetOwnerPID(PID*) override { return Unexpected("SetOwnerPID"); }
    HRESULT SetOwner(IKvDbObject*) override { return Unexpected("SetOwner"); }
    HRESULT GetOwner(IKvDbObject**) override { return Unexpected("GetOwner"); }
    HRESULT SetID(LONG) override { return Unexpected("SetID"); }
    HRESULT GetID(LONG*) override { return Unexpected("GetID"); }
    HRESULT SetOwnerID(LONG) override { return Unexpected("SetOwnerID"); }
    HRESULT GetOwnerID(LONG*) override { return Unexpected("GetOwnerID"); }
    HRESULT JudgeSame(IKvDbObject*, BOOL*) override { return Unexpected("JudgeSame"); }
    HRESULT GetDataBase(IKvDataBase**) override { return Unexpected("GetDataBase"); }
    HRESULT SetStatus(LONG) override { return Unexpected("SetStatus"); }
    HRESULT GetStatus(LONG*) override { return Unexpected("GetStatus"); }
    HRESULT JudgeStatus(LONG, BOOL*) override { return Unexpected("JudgeStatus"); }
    HRESULT ClearStatus(LONG) override { return Unexpected("ClearStatus"); }
    HRESULT Validate(BOOL, IKvDbObjColl*) override { return Unexpected("Validate"); }
    HRESULT DiffuseStatus(LONG) override { return Unexpected("DiffuseStatus"); }
    HRESULT DeduceStatus(LONG) override { return Unexpected("DeduceStatus"); }
    HRESULT IsDirectRelateTo(LONG, IKvDbObject*, BOOL*) override { return Unexpected("IsDirectRelateTo"); }
    HRESULT GetRelations(LONG, IKvDbReltnColl*) override { return Unexpected("GetRelations"); }
    HRESULT UpdateRelation(LONG_PTR, IKvDataBase*) override { return Unexpected("UpdateRelation"); }
    HRESULT Clone(IKvDbObject**) override { return Unexpected("Clone"); }
    HRESULT DeepClone(IKvDbObject**) override { return Unexpected("DeepClone"); }
    HRESULT CopyFrom(IKvDbObject*) override { return Unexpected("CopyFrom"); }
    HRESULT AddExtDataColl(GUID) override { return Unexpected("AddExtDataColl"); }
    HRESULT RemoveExtDataColl(GUID) override { return Unexpected("RemoveExtDataColl"); }
    HRESULT GetExtDataColl(GUID, IKvExtDataCollection**) override { return Unexpected("GetExtDataColl"); }
    HRESULT AddExtDataObj(GUID, IKvExtDataObj*) override { return Unexpected("AddExtDataObj"); }
    HRESULT RemoveExtDataObj(GUID, IKvExtDataObj*) override { return Unexpected("RemoveExtDataObj"); }
    HRESULT GetExtDataObj(GUID, BSTR, IKvExtDataObj**) override { return Unexpected("GetExtDataObj"); }
    HRESULT ClearExtData() override { return Unexpected("ClearExtData"); }
    HRESULT GetExtDataMgr(IKvExtDataMgr**) override { return Unexpected("GetExtDataMgr"); }
    HRESULT SetExtDataMgr(IKvExtDataMgr*) override { return Unexpected("SetExtDataMgr"); }
    HRESULT GetObjGroupCodes(SAFEARRAY**) override { return Unexpected("GetObjGroupCodes"); }
    HRESULT GetGroupCode(LONG, IKvGroupCode**) override { return Unexpected("GetGroupCode"); }
    HRESULT GetGroupCodeDesc(LONG, BSTR*) override { return Unexpected("GetGroupCodeDesc"); }
    HRESULT GetObjectType(BYTE*) override { return Unexpected("GetObjectType"); }
    HRESULT GetMergeOption(LONG*) override { return Unexpected("GetMergeOption"); }
    HRESULT SetOptionAllowed(LONG, BOOL) override { return Unexpected("SetOptionAllowed"); }
    HRESULT GetOptionAllowed(LONG, BOOL*) override { return Unexpected("GetOptionAllowed"); }
    HRESULT SetOptionAllowedValue(LONG) override { return Unexpected("SetOptionAllowedValue"); }
    HRESULT GetOptionAllowedValue(LONG*) override { return Unexpected("GetOptionAllowedValue"); }
    HRESULT SetObjTrigger(IKvDbObjectTigger*) override { return Unexpected("SetObjTrigger"); }
    HRESULT GetObjTrigger(IKvDbObjectTigger**) override { return Unexpected("GetObjTrigger"); }
    HRESULT AssertValid() override { return Unexpected("AssertValid"); }
    HRESULT Update(LONG*) override { return Unexpected("Update"); }
    HRESULT GetAttData(IKvAttribData** o_ppAttData) override;
    HRESULT SetAttData(IKvAttribData*) override { return Unexpected("SetAttData"); }
    HRESULT GetDispData(IKvDispData**) override { return Unexpected("GetDispData"); }
    HRESULT ClearDispData() override { return Unexpected("ClearDispData"); }
    HRESULT Trans(IMatrix*) override { return Unexpected("Trans"); }
    HRESULT Rotate(IXYZ*, double) override { return Unexpected("Rotate"); }
    HRESULT Scale(IXYZ*, double) override { return Unexpected("Scale"); }
    HRESULT Mirror(IXYZ*, IXYZ*, IKvDbEntity**) override { return Unexpected("Mirror"); }
    HRESULT Move(IXYZ*, IXYZ*) override { return Unexpected("Move"); }
    HRESULT GetInnerObj(SAFEARRAY*, IGeCurve**) override { return Unexpected("GetInnerObj"); }
    HRESULT Generate() override { return Unexpected("Generate"); }
    HRESULT GetGrips(ICoord*, IKvGripColl*) override { return Unexpected("GetGrips"); }
    HRESULT UpdateByGrip(ICoord*, IKvGrip*, BOOL*) override { return Unexpected("UpdateByGrip"); }
    HRESULT UpdateGripPosition(ICoord*, IKvGrip*, BOOL*) override { return Unexpected("UpdateGripPosition"); }
    HRESULT GetReltnByGrip(IKvGrip*, IKvDbRelation**) override { return Unexpected("GetReltnByGrip"); }
    HRESULT MoveStrechPointAt(LONG, IXYZ*, IXYZ*) override { return Unexpected("MoveStrechPointAt"); }
    HRESULT MoveGripPointAt(LONG, IXYZ*, IXYZ*) override { return Unexpected("MoveGripPointAt"); }
    HRESULT GetStretchPoints(IKvIXYZColl*) override { return Unexpected("GetStretchPoints"); }
    HRESULT GetOsnapPoints(LONG, LONG, IXYZ*, IXYZ*, IMatrix*, IKvIXYZColl*) override {
        return Unexpected("GetOsnapPoints");
    }
    HRESULT GetFindText(int, int, IKvDbObject**) override { return Unexpected("GetFindText"); }
    HRESULT FindText(BSTR, BOOL, BOOL, int, int, int*, int*, BSTR*, LONG*) override {
        return Unexpected("FindText");
    }
    HRESULT ReplaceText(BSTR, BSTR, BOOL, BOOL, int, int, int*, int*, BSTR*, BSTR*, LONG*) override {
        return Unexpected("ReplaceText");
    }
    HRESULT Explode(IKvDbEntColl**) override { return Unexpected("Explode"); }
    HRESULT IsOnLockedLayer(VARIANT_BOOL*) override { return Unexpected("IsOnLockedLayer"); }
    HRESULT SetHideFlag(BOOL) override { return Unexpected("SetHideFlag"); }
    HRESULT GetPropGroupColl(IKvDbPropertyGroupColl*) override { return Unexpected("GetPropGroupColl"); }
    HRESULT GetPropVal(IKvDbProperty*) override { return Unexpected("GetPropVal"); }
    HRESULT SetPropVal(IKvDbProperty*, IKvDbPropKeyArray*) override { return Unexpected("SetPropVal"); }
    HRESULT FilterMatchProp(IKvDbProperty*) override { return Unexpected("FilterMatchProp"); }
    HRESULT GetCategoryName(BSTR*) override { return Unexpected("GetCategoryName"); }

protected:
    ~KvTestEntityFace() = default;

private:
    static HRESULT Unexpected(const char* method);
};

class KvTestAttribData : public CComObjectRootEx<CComSingleThreadModel>, public IDispatchImpl<IKvAttribData> {
public:
    BEGIN_COM_MAP(KvTestAttribData)
    COM_INTERFACE_ENTRY(IKvAttribData)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    // A new object with one reference.
    static CComPtr<IKvAttribData> Create(LONG colorFlag, DWORD rgb, IKvLayer* layer);

    LONG m_lColorFlag = 0;
    DWORD m_dwRGB = 0xFFFFFFFF;
    CComPtr<IKvLayer> m_ipLayer;

    HRESULT get_Color(IKvColor**) override { return Unexpected("get_Color"); }
    HRESULT put_Color(IKvColor*) override { return Unexpected("put_Color"); }
    HRESULT get_ColorFlag(LONG* o_plFlag) override;
    HRESULT put_ColorFlag(LONG) override { return Unexpected("put_ColorFlag"); }
    HRESULT get_RGBColor(DWORD* o_pdwRGB) override;
    HRESULT put_RGBColor(DWORD) override { return Unexpected("put_RGBColor"); }
    HRESULT get_LineType(IKvDbObject**) override { return Unexpected("get_LineType"); }
    HRESULT put_LineType(IKvDbObject*) override { return Unexpected("put_LineType"); }
    HRESULT get_LineTypeFlag(LONG*) override { return Unexpected("get_LineTypeFlag"); }
    HRESULT put_LineTypeFlag(LONG) override { return Unexpected("put_LineTypeFlag"); }
    HRESULT get_LineWidth(float*) override { return Unexpected("get_LineWidth"); }
    HRESULT put_LineWidth(float) override { return Unexpected("put_LineWidth"); }
    HRESULT get_LineWidthFlag(LONG*) override { return Unexpected("get_LineWidthFlag"); }
    HRESULT put_LineWidthFlag(LONG) override { return Unexpected("put_LineWidthFlag"); }
    HRESULT get_LineTypeScale(float*) override { return Unexpected("get_LineTypeScale"); }
    HRESULT put_LineTypeScale(float) override { return Unexpected("put_LineTypeScale"); }
    HRESULT get_Layer(IKvLayer** o_ppLayer) override;
    HRESULT put_Layer(IKvLayer*) override { return Unexpected("put_Layer"); }
    HRESULT GetHideFlag(BOOL*) override { return Unexpected("GetHideFlag"); }
    HRESULT SetHideFlag(BOOL) override { return Unexpected("SetHideFlag"); }
    HRESULT CopyFrom(IKvAttribData*) override { return Unexpected("CopyFrom"); }
    HRESULT CanbeDraw(BOOL*) override { return Unexpected("CanbeDraw"); }
    HRESULT CanbeDraw2(IKvGiDevice*, BOOL*) override { return Unexpected("CanbeDraw2"); }
    HRESULT SetDrawParaEx(IKvGiDevice*, BOOL*) override { return Unexpected("SetDrawParaEx"); }
    HRESULT SetDrawColor(IKvGiDevice*, LONG*) override { return Unexpected("SetDrawColor"); }
    HRESULT ReserveLayerColor(IKvGiDevice*) override { return Unexpected("ReserveLayerColor"); }
    HRESULT GetDrawStatus(IKvGiDevice*, LONG*) override { return Unexpected("GetDrawStatus"); }
    HRESULT EscapeDrawAttrib(BOOL) override { return Unexpected("EscapeDrawAttrib"); }
    HRESULT IsDirectRelateTo(IKvDbObject*, BOOL*) override { return Unexpected("IsDirectRelateTo"); }
    HRESULT DiffuseStatus(LONG) override { return Unexpected("DiffuseStatus"); }
    HRESULT GetRelations(LONG, IKvDbReltnColl*) override { return Unexpected("GetRelations"); }
    HRESULT UpdateRelation(LONG_PTR, IKvDataBase*) override { return Unexpected("UpdateRelation"); }
    HRESULT AssertValid() override { return Unexpected("AssertValid"); }
    HRESULT Load(IStorage*, IStream*, IKvDataBase*) override { return Unexpected("Load"); }
    HRESULT Save(IStorage*, IStream*, IKvDataBase*) override { return Unexpected("Save"); }
    HRESULT GetClassID(CLSID*) override { return Unexpected("GetClassID"); }

private:
    static HRESULT Unexpected(const char* method);
};

class KvTestLayer : public CComObjectRootEx<CComSingleThreadModel>, public IDispatchImpl<IKvLayer> {
public:
    BEGIN_COM_MAP(KvTestLayer)
    COM_INTERFACE_ENTRY(IKvLayer)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    // A new layer of the colour (-1: none) with one reference.
    static CComPtr<IKvLayer> Create(LONG color);

    LONG m_lColor = -1;

    HRESULT get_Name(BSTR*) override { return Unexpected("get_Name"); }
    HRESULT put_Name(BSTR) override { return Unexpected("put_Name"); }
    HRESULT get_Lock(VARIANT_BOOL*) override { return Unexpected("get_Lock"); }
    HRESULT put_Lock(VARIANT_BOOL) override { return Unexpected("put_Lock"); }
    HRESULT get_On(VARIANT_BOOL*) override { return Unexpected("get_On"); }
    HRESULT put_On(VARIANT_BOOL) override { return Unexpected("put_On"); }
    HRESULT get_Plot(VARIANT_BOOL*) override { return Unexpected("get_Plot"); }
    HRESULT put_Plot(VARIANT_BOOL) override { return Unexpected("put_Plot"); }
    HRESULT get_LayerColor(LONG* o_plColor) override;
    HRESULT put_LayerColor(LONG) override { return Unexpected("put_LayerColor"); }
    HRESULT get_LineType(IKvDbObject**) override { return Unexpected("get_LineType"); }
    HRESULT put_LineType(IKvDbObject*) override { return Unexpected("put_LineType"); }
    HRESULT get_LineWidth(double*) override { return Unexpected("get_LineWidth"); }
    HRESULT put_LineWidth(double) override { return Unexpected("put_LineWidth"); }

private:
    static HRESULT Unexpected(const char* method);
};
