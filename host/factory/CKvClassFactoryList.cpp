#include "host/factory/CKvClassFactoryList.h"

#include "host/qel/QelDbObject.h"
#include "platform/com/ComRuntime.h"

#include <array>
#include <cstddef>
#include <new>

namespace {

// The reserved numbers by table and number, so that a creation finds its entry without a scan of the table.
class KvHostObjectIndex {
public:
    KvHostObjectIndex() {
        for (const KvHostObjectEntry* e = KvHostObjectTable(); e->name != nullptr; ++e)
            if (e->number >= 0 && e->number < kNumbers && m_Entries[Slot(e->table)][e->number] == nullptr)
                m_Entries[Slot(e->table)][e->number] = e;
    }
    // The first entry of the number in the table, as a scan would find it; null when it is not reserved.
    const KvHostObjectEntry* Find(eKvObjTable i_Table, LONG i_lNumber) const {
        return i_lNumber >= 0 && i_lNumber < kNumbers ? m_Entries[Slot(i_Table)][i_lNumber]
                                                      : Scan(i_Table, i_lNumber);
    }

private:
    static constexpr LONG kNumbers = 256;
    static std::size_t Slot(eKvObjTable i_Table) { return static_cast<std::size_t>(i_Table); }
    static const KvHostObjectEntry* Scan(eKvObjTable i_Table, LONG i_lNumber) {
        for (const KvHostObjectEntry* e = KvHostObjectTable(); e->name != nullptr; ++e)
            if (e->table == i_Table && e->number == i_lNumber)
                return e;
        return nullptr;
    }
    std::array<std::array<const KvHostObjectEntry*, kNumbers>, 3> m_Entries{};
};

} // namespace

HRESULT CKvClassFactoryList::Create(eKvObjTable i_Table, LONG i_lNumber, IUnknown* i_ipOuter,
                                    IUnknown** o_ppObj) {
    if (o_ppObj == nullptr)
        return E_POINTER;
    *o_ppObj = nullptr;
    static const KvHostObjectIndex index;
    if (const KvHostObjectEntry* e = index.Find(i_Table, i_lNumber)) {
        if (e->creator != nullptr)
            return e->creator(i_ipOuter, o_ppObj);
        if (e->clsid != nullptr)
            return CoCreateInstance(*e->clsid, i_ipOuter, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                                    IID_IUnknown, reinterpret_cast<void**>(o_ppObj));
        return E_NOTIMPL;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CKvClassFactoryList::CreateByClsid(CLSID i_Clsid, IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    if (o_ppObj == nullptr)
        return E_POINTER;
    *o_ppObj = nullptr;
    for (const KvHostClassEntry* e = KvHostClassTable(); e->clsid != nullptr; ++e)
        if (*e->clsid == i_Clsid)
            return e->creator(i_ipOuter, o_ppObj);
    return CoCreateInstance(i_Clsid, i_ipOuter, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, IID_IUnknown,
                            reinterpret_cast<void**>(o_ppObj));
}

HRESULT CKvClassFactoryList::CreateFromList(LONG i_lNumber, BSTR i_bsList, IUnknown* i_ipOuter,
                                            IUnknown** o_ppObj) {
    if (o_ppObj == nullptr)
        return E_POINTER;
    *o_ppObj = nullptr;
    if (i_bsList == nullptr || pravel::com::BstrView(i_bsList) != kCcflListName)
        return CLASS_E_CLASSNOTAVAILABLE;
    return Create(eKvObjTable::List, i_lNumber, i_ipOuter, o_ppObj);
}

HRESULT CKvClassFactoryList::CreateDbObject(LONG i_lNumber, IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return Create(eKvObjTable::Db, i_lNumber, i_ipOuter, o_ppObj);
}

HRESULT CKvClassFactoryList::CreateMathObject(LONG i_lNumber, IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return Create(eKvObjTable::Math, i_lNumber, i_ipOuter, o_ppObj);
}

// The factory's wrapper for an entity class is the generic entity wrapper QelDbEntity, bound to the entity's
// glue; the entity classes of the library make their own particular wrappers themselves.
HRESULT CKvClassFactoryList::CreateQelWrapperFor(CLSID, IKvQelObject* i_ipQelObj, QelObject** o_ppWrapper) {
    if (o_ppWrapper == nullptr)
        return E_POINTER;
    *o_ppWrapper = nullptr;
    if (i_ipQelObj == nullptr)
        return E_INVALIDARG;
    *o_ppWrapper = new (std::nothrow) QelDbEntity(i_ipQelObj);
    return *o_ppWrapper != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Wrappers are plain C++ objects that their entity hands back here: the factory deletes them (through the
// virtual destructor, so that every wrapper class is deleted as what it is).
HRESULT CKvClassFactoryList::ReleaseQelWrapper(QelObject* i_pWrapper) {
    if (i_pWrapper == nullptr)
        return S_FALSE;
    delete i_pWrapper;
    return S_OK;
}

HRESULT KvCreateClassFactoryList(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvClassFactoryList>(i_ipOuter, o_ppObj);
}
