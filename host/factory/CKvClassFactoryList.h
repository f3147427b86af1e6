// The host's object factory. Every number of the three tables (math objects, database objects, the list
// "DuradeziviDA") is reserved in KvHostObjectTable.cpp: a number either names a host creator, or the class id
// of a library class (served through the library's class factory, so host and library stay decoupled), or
// nothing yet, in which case creation fails with E_NOTIMPL. An unknown number fails with
// CLASS_E_CLASSNOTAVAILABLE.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/kv/CKvHostObjectRoot.h"

using KvCreatorFn = HRESULT (*)(IUnknown* i_ipOuter, IUnknown** o_ppObj);

enum class eKvObjTable { Math, Db, List };

// One reserved number of the factory.
struct KvHostObjectEntry {
    eKvObjTable table;
    LONG number;
    const char* name;    // the host's name of the number (MoXYZ, DoDbText, ...)
    KvCreatorFn creator; // a host object, or null
    const CLSID* clsid;  // a library class, or null
};

// The reserved numbers, ending with an entry whose name is null.
const KvHostObjectEntry* KvHostObjectTable();

// Host classes that CreateByClsid makes by class id (records read back by class id name them).
struct KvHostClassEntry {
    const CLSID* clsid;
    KvCreatorFn creator;
};
const KvHostClassEntry* KvHostClassTable();

class CKvClassFactoryList : public CKvHostObjectRoot, public IDispatchImpl<IKvClassFactoryList> {
public:
    BEGIN_COM_MAP(CKvClassFactoryList)
    COM_INTERFACE_ENTRY(IKvClassFactoryList)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT CreateByClsid(CLSID i_Clsid, IUnknown* i_ipOuter, IUnknown** o_ppObj) override;
    HRESULT CreateFromList(LONG i_lNumber, BSTR i_bsList, IUnknown* i_ipOuter, IUnknown** o_ppObj) override;
    HRESULT CreateDbObject(LONG i_lNumber, IUnknown* i_ipOuter, IUnknown** o_ppObj) override;
    HRESULT CreateMathObject(LONG i_lNumber, IUnknown* i_ipOuter, IUnknown** o_ppObj) override;
    HRESULT CreateQelWrapperFor(CLSID i_Clsid, IKvQelObject* i_ipQelObj, QelObject** o_ppWrapper) override;
    HRESULT ReleaseQelWrapper(QelObject* i_pWrapper) override;

private:
    static HRESULT Create(eKvObjTable i_Table, LONG i_lNumber, IUnknown* i_ipOuter, IUnknown** o_ppObj);
};

HRESULT KvCreateClassFactoryList(IUnknown* i_ipOuter, IUnknown** o_ppObj);
