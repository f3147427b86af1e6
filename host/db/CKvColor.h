// CKvColor, the host's colour object (IKvColor). A new colour is by layer with RGB 0 (encoded 0x80000000).
#pragma once

#include "host/idl/IKvColor.h"
#include "host/kv/CKvHostObjectRoot.h"

class CKvColor : public CKvHostObjectRoot, public IDispatchImpl<IKvColor> {
public:
    BEGIN_COM_MAP(CKvColor)
    COM_INTERFACE_ENTRY(IKvColor)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    // Whether a value is an encoded colour: at most one flag, bits 24 to 28 clear.
    static bool IsEncodedColor(LONG i_lColor);

    HRESULT get_Color(LONG* o_plColor) override;
    HRESULT put_Color(LONG i_lColor) override;
    HRESULT SetByLayer() override;
    HRESULT SetByBlock() override;
    HRESULT SetForeground() override;
    HRESULT IsByLayer(VARIANT_BOOL* o_pvbIs) override;
    HRESULT IsByBlock(VARIANT_BOOL* o_pvbIs) override;
    HRESULT IsForeground(VARIANT_BOOL* o_pvbIs) override;
    HRESULT get_RGB(LONG* o_plRGB) override;
    HRESULT put_RGB(LONG i_lRGB) override;
    HRESULT GetColorIndex(LONG* o_plIndex) override;
    HRESULT JudgeSame(IKvColor* i_ipOther, VARIANT_BOOL* o_pvbSame) override;
    HRESULT Load(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT Save(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT GetClassID(CLSID* o_pClsid) override;

private:
    HRESULT SetFlag(LONG i_lFlag);
    HRESULT HasFlag(LONG i_lFlag, VARIANT_BOOL* o_pvbIs) const;

    LONG m_lColor = kKvColorByLayer;
};
