// IKvGroupCode (DoGroupCode): the value of one DXF group code of an object, a text (layer and line-type
// names, "ByLayer", "ByBlock") or an integer (a colour index). A new record holds no value.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"

enum eKvGroupCodeType : LONG {
    KVGC_NONE = 0,
    KVGC_STRING = 1,
    KVGC_INT = 2,
};

struct IKvGroupCode : IDispatch {
    PRAVEL_UUID(IKvGroupCode, "{DA3CEAFD-B6E9-48FE-887D-7357D1C97FCE}");

    // Each setter replaces the value and its type; a null text is the empty text.
    virtual HRESULT SetBSTRValue(BSTR i_bsValue) = 0;
    virtual HRESULT SetIntValue(LONG i_lValue) = 0;
    // The value in its own type: a new BSTR, or the integer. DISP_E_TYPEMISMATCH (out: null, 0) when the
    // record holds the other type or nothing.
    virtual HRESULT GetBSTRValue(BSTR* o_pbsValue) = 0;
    virtual HRESULT GetIntValue(LONG* o_plValue) = 0;
    virtual HRESULT GetValueType(eKvGroupCodeType* o_peType) = 0;

protected:
    ~IKvGroupCode() = default;
};
