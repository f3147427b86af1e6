// Line types: IKvLineType, one dash pattern with its name, and LineTypeTable, the second interface of the
// line-type table (whose IKvDbObjMgr lists the line types; a line type's owner is that table). Both objects
// answer IKvDbObject as well.
//
// A new line type is named "Continuous" and has no dashes (a solid line).
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"

struct IKvDbObject;

struct IKvLineType : IDispatch {
    PRAVEL_UUID(IKvLineType, "{0607313B-A611-4C82-8EC9-9DE78DAD6B52}");

    // A null name is the empty name; the getter hands out a new BSTR.
    virtual HRESULT get_Name(BSTR* o_pbsName) = 0;
    virtual HRESULT put_Name(BSTR i_bsName) = 0;
    virtual HRESULT get_Description(BSTR* o_pbsDesc) = 0;
    virtual HRESULT put_Description(BSTR i_bsDesc) = 0;
    // The dash pattern in drawing units: positive lengths are drawn, negative ones are gaps, 0 is a dot.
    // SetDashes replaces it (count 0: solid); E_INVALIDARG for a negative count, a count above kMaxDashes, a
    // null array with a nonzero count or a non-finite length.
    static constexpr LONG kMaxDashes = 12;
    virtual HRESULT SetDashes(LONG i_lCount, const double* i_pdDashes) = 0;
    virtual HRESULT GetDashCount(LONG* o_plCount) = 0;
    // E_INVALIDARG outside 0..count-1.
    virtual HRESULT GetDash(LONG i_lIndex, double* o_pdDash) = 0;

protected:
    ~IKvLineType() = default;
};

// The line types the table supplies for what entities generate. The first getter (the third method after
// IDispatch's) gives the line type of generated pieces and edit marks; the second the dashed line type used
// when a style names none. Each gives null with S_FALSE while none is set.
struct LineTypeTable : IDispatch {
    PRAVEL_UUID(LineTypeTable, "{0E89690C-76A4-4E83-A783-FB98EF449BA1}");

    // Held with a reference; null sets none.
    virtual HRESULT SetPieceLineType(IKvDbObject* i_ipLineType) = 0;
    virtual HRESULT SetDashedLineType(IKvDbObject* i_ipLineType) = 0;
    virtual HRESULT GetPieceLineType(IKvDbObject** o_ppLineType) = 0;
    virtual HRESULT GetDashedLineType(IKvDbObject** o_ppLineType) = 0;

protected:
    ~LineTypeTable() = default;
};
