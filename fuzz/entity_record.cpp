// Loads arbitrary bytes as an entity record, into an entity with display data on the native entity base, into
// one on the proxy-capable base and into a text (which is then generated from whatever contents it read), and
// saves whatever was loaded.
#include "src/entity/CKvDbText.h"
#include "src/entity/IKvDbEntityToProxyImpl.h"

#include "host/factory/CKvClassFactoryList.h"
#include "host/kv/CKvGlobalData.h"
#include "host/qel/QelDbObject.h"
#include "host/stream/CKvHostStream.h"

namespace {

constexpr CLSID CLSID_FuzzEntity = pravel::com::GuidLiteral("{3E6F1D20-5A6B-4C1D-8E2F-7A8B9C0D1E01}");

template <template <class> class TBase>
class CFuzzEntity : public TBase<IKvDbEntity>, public CComObjectRootEx<CComSingleThreadModel> {
public:
    BEGIN_COM_MAP(CFuzzEntity)
    COM_INTERFACE_ENTRY(IKvDbEntity)
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY(IKvDisplay)
    COM_INTERFACE_ENTRY(IKvQelObject)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDbEntity)
    END_COM_MAP()

    HRESULT FinalConstruct() { return this->CreateDispData(); }
    HRESULT GetClassID(CLSID* o_pClsid) override {
        if (o_pClsid == nullptr)
            return E_POINTER;
        *o_pClsid = CLSID_FuzzEntity;
        return S_OK;
    }
    HRESULT Generate() override { return S_OK; }
    HRESULT Trans(IMatrix* i_ipMat) override {
        return this->m_ipDispData != nullptr ? this->m_ipDispData->Trans(i_ipMat) : S_OK;
    }
    HRESULT GetCategoryName(BSTR* o_pbsName) override {
        if (o_pbsName == nullptr)
            return E_POINTER;
        *o_pbsName = nullptr;
        return S_OK;
    }
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override {
        if (o_ppWrapper == nullptr)
            return E_POINTER;
        *o_ppWrapper = new QelDbEntity(this);
        return S_OK;
    }
};

template <class T>
void LoadAndSave(const uint8_t* i_pData, size_t i_nSize) {
    CComObject<T>* raw = nullptr;
    if (FAILED(CComObject<T>::CreateInstance(&raw)))
        return;
    CComPtr<IKvDbEntity> ent = static_cast<IKvDbEntity*>(raw);
    CComPtr<IStream> in, out;
    if (FAILED(KvCreateHostStream(&in)) || FAILED(KvCreateHostStream(&out)))
        return;
    ULONG written = 0;
    in->Write(i_pData, static_cast<ULONG>(i_nSize), &written);
    in->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    if (SUCCEEDED(ent->Load(nullptr, in, nullptr)))
        ent->Generate();
    ent->SetStatus(0x40000000);
    ent->Save(nullptr, out, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        CComPtr<IUnknown> unk;
        CComPtr<IKvClassFactoryList> factory;
        if (SUCCEEDED(KvCreateClassFactoryList(nullptr, &unk)))
            unk.QueryInterface(&factory);
        CKvGlobalData::SetCCFL(factory);
        return true;
    }();
    (void)installed;
    LoadAndSave<CFuzzEntity<IKvDbEntityImpl>>(data, size);
    LoadAndSave<CFuzzEntity<IKvDbEntityToProxyImpl>>(data, size);
    LoadAndSave<CKvDbText>(data, size);
    return 0;
}
