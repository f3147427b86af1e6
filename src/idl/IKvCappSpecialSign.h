// IKvCappSpecialSign, the dual interface of the process-planning special sign (CKvCappSpecialSign): a short
// text inside a circle, a square or an equilateral triangle. The setters only store; the sign is rebuilt by
// IKvDbEntity::Generate.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Guid.h"

struct IKvDbRefPt;
struct IKvTxtStyle;
struct IKvColor;

// The class of the sign, which the special-sign glyph creates in-process.
inline constexpr CLSID CLSID_KvCappSpecialSign =
    pravel::com::GuidLiteral("{C3EB451B-82AD-4F07-8334-BDEA54CA2E0B}");

// The shapes of a sign's frame (SetStyleType); any other value draws the text alone.
enum eKvSpecialSignStyle : INT {
    KVSIGN_CIRCLE = 0,
    KVSIGN_SQUARE = 1,
    KVSIGN_TRIANGLE = 2,
};

struct IKvCappSpecialSign : IDispatch {
    PRAVEL_UUID(IKvCappSpecialSign, "{3FA2951B-82AD-4F07-8334-BDEA54CA2E0B}");

    // Copies the point into the sign's location point.
    virtual HRESULT SetLocPt(IKvDbRefPt* i_ipPt) = 0;
    virtual HRESULT GetLocPt(IKvDbRefPt** o_ppPt) = 0;
    virtual HRESULT GetContent(BSTR* o_Content) = 0;
    // A null BSTR stores "".
    virtual HRESULT SetContent(BSTR i_Content) = 0;
    virtual HRESULT SetStyleType(INT i_nType) = 0;
    virtual HRESULT GetStyleType(INT* o_nType) = 0;
    // A null style changes nothing.
    virtual HRESULT SetTextStyle(IKvTxtStyle* i_pTxtStyle) = 0;
    virtual HRESULT GetTextStyle(IKvTxtStyle** o_pTxtstyle) = 0;
    virtual HRESULT SetSignHeight(double i_dHeight) = 0;
    virtual HRESULT GetSignHeight(double* o_dHeight) = 0;
    // Null allowed: the pieces then take the attribute data's colour as it is.
    virtual HRESULT SetColor(IKvColor* i_pColor) = 0;

protected:
    ~IKvCappSpecialSign() = default;
};
