// CKvAttribData: the host's attribute data DoAttribData (IKvAttribData; codings, drawing rules and record in
// host/idl/IKvAttribData.h). The layer and the line type are held through two style references (StyleRef),
// which also carry them in the record by id. Most attribute data never refer to a layer or line type, so a
// reference is made only when it has something to hold; until then it answers as a new reference does.
#pragma once

#include "host/db/CKvStyleRef.h"
#include "host/idl/IKvAttribData.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "platform/com/ComPtr.h"

class CKvAttribData : public CKvHostObjectRoot, public IDispatchImpl<IKvAttribData> {
public:
    BEGIN_COM_MAP(CKvAttribData)
    COM_INTERFACE_ENTRY(IKvAttribData)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT get_Color(IKvColor** o_ppColor) override;
    HRESULT put_Color(IKvColor* i_ipColor) override;
    HRESULT get_ColorFlag(LONG* o_plFlag) override;
    HRESULT put_ColorFlag(LONG i_lFlag) override;
    HRESULT get_RGBColor(DWORD* o_pdwRGB) override;
    HRESULT put_RGBColor(DWORD i_dwRGB) override;
    HRESULT get_LineType(IKvDbObject** o_ppLineType) override;
    HRESULT put_LineType(IKvDbObject* i_ipLineType) override;
    HRESULT get_LineTypeFlag(LONG* o_plFlag) override;
    HRESULT put_LineTypeFlag(LONG i_lFlag) override;
    HRESULT get_LineWidth(float* o_pfWidth) override;
    HRESULT put_LineWidth(float i_fWidth) override;
    HRESULT get_LineWidthFlag(LONG* o_plFlag) override;
    HRESULT put_LineWidthFlag(LONG i_lFlag) override;
    HRESULT get_LineTypeScale(float* o_pfScale) override;
    HRESULT put_LineTypeScale(float i_fScale) override;
    HRESULT get_Layer(IKvLayer** o_ppLayer) override;
    HRESULT put_Layer(IKvLayer* i_ipLayer) override;
    HRESULT GetHideFlag(BOOL* o_pbHide) override;
    HRESULT SetHideFlag(BOOL i_bHide) override;
    HRESULT CopyFrom(IKvAttribData* i_ipSource) override;
    HRESULT CanbeDraw(BOOL* o_pbCan) override;
    HRESULT CanbeDraw2(IKvGiDevice* i_ipDevice, BOOL* io_pbDraw) override;
    HRESULT SetDrawParaEx(IKvGiDevice* i_ipDevice, BOOL* io_pbDraw) override;
    HRESULT SetDrawColor(IKvGiDevice* i_ipDevice, LONG* io_plFlag) override;
    HRESULT ReserveLayerColor(IKvGiDevice* i_ipDevice) override;
    HRESULT GetDrawStatus(IKvGiDevice* i_ipDevice, LONG* o_plStatus) override;
    HRESULT EscapeDrawAttrib(BOOL i_bEscape) override;
    HRESULT IsDirectRelateTo(IKvDbObject* i_ipObj, BOOL* o_pbRelate) override;
    HRESULT DiffuseStatus(LONG i_lStatus) override;
    HRESULT GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) override;
    HRESULT UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) override;
    HRESULT AssertValid() override;
    HRESULT Load(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT Save(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT GetClassID(CLSID* o_pClsid) override;

    // The attribute values other than the references.
    struct Values {
        LONG colorFlag = kKvColorFlagByLayer;
        DWORD rgb = kKvNoRGBColor;
        LONG lineTypeFlag = kKvLineTypeFlagByLayer;
        LONG lineWidthFlag = kKvLineWidthFlagByLayer;
        float lineWidth = 0.0F;
        float lineTypeScale = 1.0F;
        bool hide = false;
    };

private:
    // What saving the source and loading its record gives, without the record.
    HRESULT CopyRecordOf(CKvAttribData& i_Source);
    // Whether the entity is drawn on the device (null: on any device).
    bool IsDrawn(IKvGiDevice* i_ipDevice) const;
    CComPtr<IKvLayer> Layer() const;
    void SetPenColor(IKvGiDevice* i_ipDevice) const;

    // A style reference, or none yet with the status bits a new one would have been given.
    struct RefSlot {
        CComPtr<CKvStyleRef> ref;
        LONG status = 0;
    };
    // The slot's reference, made (with the slot's status bits) when there is none yet.
    static HRESULT Made(RefSlot& io_Slot);
    static HRESULT SetRefObj(RefSlot& io_Slot, IKvDbObject* i_ipObj);
    static CComPtr<IKvDbObject> RefObj(const RefSlot& i_Slot);
    // The slot as a new reference that loaded the record would be (none when that is a new reference).
    static HRESULT RenewAsRecord(RefSlot& io_Slot, LONG i_lType, LONG i_lID);
    static void GetRecord(const RefSlot& i_Slot, LONG& o_lType, LONG& o_lID);

    Values m_Values;
    bool m_bEscape = false;
    RefSlot m_Layer;
    RefSlot m_LineType;
};

// Whether each value lies within its coding.
bool KvIsValidAttribValues(const CKvAttribData::Values& i_Values);

// Whether the layer of any attribute data is locked: the layer's Lock into the out value, S_OK; S_FALSE, out
// untouched, without a layer.
HRESULT KvIsOnLockedLayer(IKvAttribData* i_ipAtt, VARIANT_BOOL* o_pvbLocked);
