// Properties of the host's property sheet: IKvDbProperty (DoProperty), one keyed value with its caption; the
// point property IKvDbPointProperty (DoPointProperty) and the enumerated property IKvDbEnumProperty
// (DoEnumProperty), whose objects answer IKvDbProperty as well; and IKvDbPropKeyArray, the keys of the other
// properties an edit changed.
//
// A new property has empty name and description, key 0, an empty value (VT_EMPTY), is not read-only, has no
// double range, format unit 0 and extended data 0. PropValue holds a copy of what it is given, of any type;
// the entity that fills or reads a property decides the type (the setters of entities read the payload of the
// type they expect). The double range is advisory for the property sheet: IsValueInRange answers it;
// PropValue does not refuse values outside it.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

struct IXYZ;

struct IKvDbProperty : IDispatch {
    PRAVEL_UUID(IKvDbProperty, "{216A2F79-7A0B-4F88-B9DC-A7A373FE6C55}");

    // Caption and description (a null text is the empty text); the getters hand out new BSTRs.
    virtual HRESULT get_PropName(BSTR* o_pbsName) = 0;
    virtual HRESULT put_PropName(BSTR i_bsName) = 0;
    virtual HRESULT get_PropDesc(BSTR* o_pbsDesc) = 0;
    virtual HRESULT put_PropDesc(BSTR i_bsDesc) = 0;
    virtual HRESULT get_PropKey(LONG* o_plKey) = 0;
    virtual HRESULT put_PropKey(LONG i_lKey) = 0;
    // get_PropValue copies the value into *o_pvValue (which the caller clears); put_PropValue copies the
    // given value (a copy that cannot be made: its error, value unchanged).
    virtual HRESULT get_PropValue(VARIANT* o_pvValue) = 0;
    virtual HRESULT put_PropValue(VARIANT i_vValue) = 0;
    // Any nonzero flag makes the property read-only; GetReadOnly answers -1 or 0.
    virtual HRESULT SetReadOnly(BOOL i_bReadOnly) = 0;
    virtual HRESULT GetReadOnly(BOOL* o_pbReadOnly) = 0;
    // The range of a double value: i_bExcludeMin / i_bExcludeMax nonzero leave the bound itself out.
    // E_INVALIDARG for a non-finite bound or a minimum above the maximum.
    virtual HRESULT SetDoubleRange(double i_dMin, double i_dMax, BOOL i_bExcludeMin, BOOL i_bExcludeMax) = 0;
    // S_FALSE, outputs untouched, when no range is set. Each out-pointer may be null.
    virtual HRESULT GetDoubleRange(double* o_pdMin, double* o_pdMax, BOOL* o_pbExcludeMin,
                                   BOOL* o_pbExcludeMax) = 0;
    // VARIANT_TRUE when the value (a number of any numeric type) lies in the range, or when no range is set;
    // VARIANT_FALSE for a non-numeric value when a range is set.
    virtual HRESULT IsValueInRange(VARIANT i_vValue, VARIANT_BOOL* o_pvbIn) = 0;
    // How the sheet shows a double: 0 plain number, 1 a length or angle in the drawing's units.
    virtual HRESULT SetFormatUnit(LONG i_lUnit) = 0;
    virtual HRESULT GetFormatUnit(LONG* o_plUnit) = 0;
    // A 32-bit value the sheet keeps beside the value (a colour's RGB value, where the value holds a code);
    // 0 for a new property.
    virtual HRESULT get_ExtendedData(LONG* o_plData) = 0;
    virtual HRESULT put_ExtendedData(LONG i_lData) = 0;

protected:
    ~IKvDbProperty() = default;
};

// A new point property holds the point (0, 0, 0).
struct IKvDbPointProperty : IDispatch {
    PRAVEL_UUID(IKvDbPointProperty, "{3B072AA2-D068-4A81-B330-A8503C35C2A6}");

    // A new point with the property's coordinates.
    virtual HRESULT GetPoint(IXYZ** o_ppPt) = 0;
    // Copies the point's coordinates; E_INVALIDARG for null.
    virtual HRESULT SetPoint(IXYZ* i_ipPt) = 0;

protected:
    ~IKvDbPointProperty() = default;
};

// The choices of an enumerated property, each a value with its caption, in the order they were added. The
// current value is the property's PropValue (as VT_I4 when set here); SetCurValue does not require a listed
// value, the sheet shows whichever choice has it.
struct IKvDbEnumProperty : IDispatch {
    PRAVEL_UUID(IKvDbEnumProperty, "{FB64DDA0-6A6E-4A5D-8426-7A48A4FB0A0D}");

    virtual HRESULT SetCurValue(LONG i_lValue) = 0;
    // The current value converted to a 32-bit integer; DISP_E_TYPEMISMATCH when PropValue is not a number.
    virtual HRESULT GetCurValue(LONG* o_plValue) = 0;
    // Appends a choice (a null caption is the empty text).
    virtual HRESULT AddItem(LONG i_lValue, BSTR i_bsCaption) = 0;
    virtual HRESULT GetItemCount(LONG* o_plCount) = 0;
    // The choice at the zero-based index; E_INVALIDARG outside 0..count-1. Each out-pointer may be null.
    virtual HRESULT GetItem(LONG i_lIndex, LONG* o_plValue, BSTR* o_pbsCaption) = 0;
    virtual HRESULT RemoveAllItems() = 0;

protected:
    ~IKvDbEnumProperty() = default;
};

// A set of property keys in the order added; a key added twice is kept once.
struct IKvDbPropKeyArray : IDispatch {
    PRAVEL_UUID(IKvDbPropKeyArray, "{121A6067-A73A-4243-ABB8-6D65569D7732}");

    // S_FALSE when the key is there already.
    virtual HRESULT AddPropKey(LONG i_lKey) = 0;
    virtual HRESULT GetCount(LONG* o_plCount) = 0;
    // The key at the zero-based index; E_INVALIDARG outside 0..count-1.
    virtual HRESULT GetAt(LONG i_lIndex, LONG* o_plKey) = 0;
    virtual HRESULT HasKey(LONG i_lKey, VARIANT_BOOL* o_pvbHas) = 0;
    virtual HRESULT RemoveAll() = 0;

protected:
    ~IKvDbPropKeyArray() = default;
};
