// IKvAttribute and IKvAttributeDefine, the dual interfaces of a block reference's attribute (CKvAttribute)
// and of a block's attribute definition (CKvAttributeDefine). Both classes also answer IKvDbText, which they
// pass on to the text they show their string through.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"

struct IKvAttributeDefine;

struct IKvAttribute : IDispatch {
    PRAVEL_UUID(IKvAttribute, "{5C87E563-A82D-4873-B3C0-D20999E3EDE9}");

    virtual HRESULT GetTag(BSTR* o_pbsTag) = 0;
    // A null BSTR stores ""; nothing is regenerated.
    virtual HRESULT SetTag(BSTR i_bsTag) = 0;
    virtual HRESULT GetValue(BSTR* o_pbsValue) = 0;
    // A new value is stored and shown at once (the attribute regenerates); the same value changes nothing.
    virtual HRESULT SetValue(BSTR i_bsValue) = 0;
    // Tag, default value, drawing attributes (shown), text settings and insertion point of the definition.
    virtual HRESULT SetByAttribDefine(IKvAttributeDefine* i_ipDefine) = 0;

protected:
    ~IKvAttribute() = default;
};

struct IKvAttributeDefine : IDispatch {
    PRAVEL_UUID(IKvAttributeDefine, "{F3D6F7C6-9155-465F-8FF7-3A049F83911E}");

    virtual HRESULT GetTag(BSTR* o_pbsTag) = 0;
    // Also the shown text's contents (without regenerating).
    virtual HRESULT SetTag(BSTR i_bsTag) = 0;
    virtual HRESULT GetPrompt(BSTR* o_pbsPrompt) = 0;
    virtual HRESULT SetPrompt(BSTR i_bsPrompt) = 0;
    virtual HRESULT SetDefVal(BSTR i_bsDefVal) = 0;
    virtual HRESULT GetDefVal(BSTR* o_pbsDefVal) = 0;

protected:
    ~IKvAttributeDefine() = default;
};
