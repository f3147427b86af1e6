// DbDimensionBaseData, the common record that every dimension writes after the entity's common data, and the
// plain values of a dimension that it holds. Both entity bases of the dimension template write it through
// these functions, so that their bytes are the same:
//
//   Value                double
//   Text, NoteText       strings (ATL stream form; an empty string is the count 2 and a NUL)
//   HasTextLeadLn        int32
//   Prefix, Postfix      strings
//   BaseValue            string
//   PaperScale           double
//   IsArrowReverse       int32
//   flags                uint32: bit 0 IsUserText, bit 1 Text not empty, bit 2 IsLockValue
//   LocPt, TxtLocPt, NoteLocPt   the points' own records through the stream's filer
//   RefDimStyle          the style reference's own record
//   tolerance flag       int32: 1 a tolerance follows (its class id, 16 bytes, then its own record), 0 none
//   override map         CKvDimOverrideMap's record
//
// Reading checks every field: a short stream, a tolerance or an override object whose class cannot be made,
// or a damaged sub-record fails the load, and nothing is applied.
#pragma once

#include "host/idl/IKvDataBase.h"
#include "host/idl/IXYZ.h"
#include "host/idl/StyleRef.h"
#include "platform/com/CString.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"
#include "src/dim/base/CKvDimOverrideMap.h"
#include "src/idl/IKvDbDimTol.h"

// Bits of the flags word.
enum eKvDimFlag : ULONG {
    KVDIM_USERTEXT = 0x1,  // BaseValue typed by the user
    KVDIM_TEXTSET = 0x2,   // Text is not empty
    KVDIM_LOCKVALUE = 0x4, // Value shown as stored
};

// The plain values of the record (the points, the style reference and the map are the dimension's objects).
struct KvDimPlainData {
    double dValue = 0.0;
    CString sText;
    CString sNoteText;
    LONG lHasTextLeadLn = 0;
    CString sPrefix;
    CString sPostfix;
    CString sBaseValue;
    double dPaperScale = 1.0;
    LONG lIsArrowReverse = 0;
    ULONG ulFlags = 0;
};

// A string as the dimension stores it: up to its first NUL; null is empty.
CString KvDimString(BSTR i_bs);

// The dimension's objects the record writes after the plain values.
struct KvDimRecordObjects {
    IXYZ* ipLocPt;
    IXYZ* ipTxtLocPt;
    IXYZ* ipNoteLocPt;
    StyleRef* ipRefDimStyle;
    IKvDbDimTol* ipTolerance; // null: none
    const CKvDimOverrideMap* pOverrides;
};

HRESULT KvSaveDimBaseRecord(IStream* i_ipStream, IKvDataBase* i_ipDb, const KvDimPlainData& i_Plain,
                            const KvDimRecordObjects& i_Objects);

// What a record held, read into fresh objects.
struct KvDimRecordRead {
    KvDimPlainData plain;
    CComPtr<IXYZ> ipLocPt, ipTxtLocPt, ipNoteLocPt;
    CComPtr<StyleRef> ipRefDimStyle;
    CComPtr<IKvDbDimTol> ipTolerance; // null when the record carries none
    CKvDimOverrideMap::Entries overrides;
};

HRESULT KvReadDimBaseRecord(IStream* i_ipStream, IKvDataBase* i_ipDb, KvDimRecordRead& o_Read);
