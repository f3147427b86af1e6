// IKvWeld, one weld record: the symbol codes, the thirteen texts and the placement options of one weld
// symbol; and IKvWeldColl, the ordered records of a weld symbol entity (only the head record is laid out).
// Records are value objects without geometry: the weld symbol entity reads, saves and loads them.
//
// Getters return E_INVALIDARG for a null out-pointer. String getters hand out a new string (never null;
// E_OUTOFMEMORY when none can be made); a put stores the string up to its first null character, a null
// string as the empty string. Codes are stored unchecked: the drawers ignore codes outside their ranges.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Guid.h"
#include "src/idl/IKvListCollection.h"
#include "src/idl/PravelCoClasses.h"

struct IStorage;
struct IStream;
struct IKvDataBase;

// The basic symbol codes (eWeldBasicSymbolKind): 0 to 14 the symbols, 15 none.
inline constexpr INT kWeldNoBasicSymbol = 15;
// The auxiliary (surface shape) codes (eWeldAuxSymbolKind): 0 to 6 the symbols; 7 (and -1) none.
inline constexpr INT kWeldNoAuxSymbol = 7;
// The special symbol codes (eWeldSpecialSymbolKind): 16 to 20 the symbols, -1 none.
inline constexpr INT kWeldNoSpecialSymbol = -1;
// The dashed identification line: 0 above the reference line, 1 below, any other value none.
inline constexpr SHORT kWeldNoDotLine = 2;

struct IKvWeld : IDispatch {
    PRAVEL_UUID(IKvWeld, "{E4A1754E-5F15-48D0-A99B-EAAD197BF505}");

    virtual HRESULT get_UpBasicSymbol(INT* o_piValue) = 0;
    virtual HRESULT put_UpBasicSymbol(INT i_iValue) = 0;
    virtual HRESULT get_DownBasicSymbol(INT* o_piValue) = 0;
    virtual HRESULT put_DownBasicSymbol(INT i_iValue) = 0;
    virtual HRESULT get_UpAuxiliarySymbol(INT* o_piValue) = 0;
    virtual HRESULT put_UpAuxiliarySymbol(INT i_iValue) = 0;
    virtual HRESULT get_DownAuxiliarySymbol(INT* o_piValue) = 0;
    virtual HRESULT put_DownAuxiliarySymbol(INT i_iValue) = 0;
    // The supplementary marks as a bit set.
    virtual HRESULT get_SupplementSymbol(INT* o_piValue) = 0;
    virtual HRESULT put_SupplementSymbol(INT i_iValue) = 0;
    virtual HRESULT get_SpecialSymbol(INT* o_piValue) = 0;
    virtual HRESULT put_SpecialSymbol(INT i_iValue) = 0;
    virtual HRESULT get_DotLine(SHORT* o_psValue) = 0;
    virtual HRESULT put_DotLine(SHORT i_sValue) = 0;
    virtual HRESULT get_UpRightText1(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_UpRightText1(BSTR i_bsValue) = 0;
    virtual HRESULT get_UpLeftText(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_UpLeftText(BSTR i_bsValue) = 0;
    virtual HRESULT get_DownLeftText(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_DownLeftText(BSTR i_bsValue) = 0;
    virtual HRESULT get_UpRightText2(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_UpRightText2(BSTR i_bsValue) = 0;
    virtual HRESULT get_DownRightText1(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_DownRightText1(BSTR i_bsValue) = 0;
    virtual HRESULT get_DownRightText2(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_DownRightText2(BSTR i_bsValue) = 0;
    virtual HRESULT get_UpMiddleText(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_UpMiddleText(BSTR i_bsValue) = 0;
    virtual HRESULT get_DownMiddleText(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_DownMiddleText(BSTR i_bsValue) = 0;
    // The welding note behind the tail of the reference line.
    virtual HRESULT get_Caption(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_Caption(BSTR i_bsValue) = 0;
    virtual HRESULT get_UpSpace(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_UpSpace(BSTR i_bsValue) = 0;
    virtual HRESULT get_DownSpace(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_DownSpace(BSTR i_bsValue) = 0;
    virtual HRESULT get_UpTextInSymbol(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_UpTextInSymbol(BSTR i_bsValue) = 0;
    // The note's frame: a put stores the flag as set only for -1; a get writes -1 or 0 (16 bits).
    virtual HRESULT get_CaptionFrm(VARIANT_BOOL* o_pvbValue) = 0;
    virtual HRESULT put_CaptionFrm(VARIANT_BOOL i_vbValue) = 0;
    virtual HRESULT get_DownTextInSymbol(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_DownTextInSymbol(BSTR i_bsValue) = 0;
    // The side of the special symbol: 0 above, 1 below, any other value none.
    virtual HRESULT get_Location(INT* o_piValue) = 0;
    virtual HRESULT put_Location(INT i_iValue) = 0;
    // The weld record: the six symbol codes (int32), DotLine (int16), UpRightText1, UpLeftText,
    // DownLeftText, UpRightText2, DownRightText1, DownRightText2, UpMiddleText, DownMiddleText, Caption,
    // UpSpace, DownSpace, UpTextInSymbol, DownTextInSymbol as strings in the stream form, CaptionFrm (int32,
    // 0 or 1), Location (int32). The storage and the database are not read. Load reads the whole record
    // before the record takes any of it: a short or damaged record fails, the record stays as it was and the
    // stream goes back to the record's start.
    virtual HRESULT Save(IStorage* i_pStg, IStream* i_pStm, IKvDataBase* i_pDataBase) = 0;
    virtual HRESULT Load(IStorage* i_pStg, IStream* i_pStm, IKvDataBase* i_pDataBase) = 0;
    // Every value of the other record through its getters (any implementation of IKvWeld).
    virtual HRESULT CopyFrom(IKvWeld* i_ipWeld) = 0;
    // A new record (the host's McfWeld) with this record's values; E_FAIL and null when none can be made.
    virtual HRESULT Clone(IKvWeld** o_ippWeld) = 0;

protected:
    ~IKvWeld() = default;
};

struct IKvWeldColl : IKvListCollection<IKvWeldColl, IKvWeld> {
    PRAVEL_UUID(IKvWeldColl, "{5D70DC8C-BF4D-471A-9724-0F4CFD0EE9DE}");

protected:
    ~IKvWeldColl() = default;
};

inline constexpr CLSID CLSID_KvWeld = pravel::idl::CoClassId(u"KvWeld");
inline constexpr CLSID CLSID_KvWeldColl = pravel::idl::CoClassId(u"KvWeldColl");
