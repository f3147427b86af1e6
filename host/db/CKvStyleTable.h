// CKvStyleTable: a table of styles of the drawing (IKvDbObjMgr over dimension, text and symbol styles), a
// database object without fields of its own, made by class id; and KvFindStyleByName, which finds a style
// among its owner's valid objects (status 0x40000000) by its name.
#pragma once

#include "host/db/CKvDbObjMgrImpl.h"
#include "host/db/CKvHostDbObjectImpl.h"
#include "host/kv/CKvHostObjectRoot.h"

inline constexpr CLSID CLSID_KvStyleTable =
    pravel::com::GuidLiteral("{4C9E2A71-D05B-4F38-B6E3-8A1F7D2C90E5}");

class CKvStyleTable : public CKvHostObjectRoot,
                      public CKvHostDbObjectImpl<CKvStyleTable>,
                      public CKvDbObjMgrImpl<CKvStyleTable> {
public:
    BEGIN_COM_MAP(CKvStyleTable)
    COM_INTERFACE_ENTRY(IKvDbObjMgr)
    PRAVEL_HOST_DB_OBJECT_ENTRIES(IKvDbObjMgr)
    END_COM_MAP()

    static const CLSID& HostClassID() { return CLSID_KvStyleTable; }
};

HRESULT KvCreateStyleTable(IUnknown* i_ipOuter, IUnknown** o_ppObj);

// The name of a host style of any kind (dimension, text, geometric tolerance, roughness, weld, datum,
// section cut); false for an object that is none of them.
bool KvStyleName(IUnknown* i_ipStyle, std::u16string& o_Name);

// The first of the owner's objects with status 0x40000000 that answers riid and whose name equals the name
// (exactly, UTF-16 code unit by code unit), with a reference; S_FALSE and null when there is none,
// E_INVALIDARG for a null owner.
HRESULT KvFindStyleByName(IKvDbObjMgr* i_ipOwner, BSTR i_bsName, REFIID i_riid, void** o_ppStyle);
