// Loads arbitrary bytes as an entity record, into an entity with display data on the native entity base, into
// one on the proxy-capable base, into a filled text (which is then generated from whatever contents it read),
// into a filled attribute definition, attribute, special sign and curve text, and into a new object of every
// class of the library that keeps a record, and saves whatever was loaded; a load that fails must leave the
// object byte-identical.
#include "fuzz/FuzzObjectRecord.h"
#include "src/entity/CKvAttribute.h"
#include "src/entity/CKvAttributeDefine.h"
#include "src/entity/CKvCappSpecialSign.h"
#include "src/entity/CKvDbCurveText.h"
#include "src/entity/CKvDbText.h"
#include "src/entity/IKvDbEntityToProxyImpl.h"
#include "src/entity/KvHostObjects.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IXYZ.h"
#include "host/qel/QelDbObject.h"
#include "host/stream/CKvHostStream.h"
#include "platform/com/CComBSTR.h"
#include "src/idl/PravelCoClasses.h"

#include <vector>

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

// A load that fails must leave the object exactly as it was: its record is saved before and after.
void LoadAndSave(IKvDbObject* i_ipObj, const uint8_t* i_pData, size_t i_nSize) {
    if (!KvFuzzLoad(i_ipObj, i_pData, i_nSize))
        return;
    if (CComQIPtr<IKvDbEntity> ent = i_ipObj)
        ent->Generate();
    KvFuzzSaved(i_ipObj);
}

template <class T>
void LoadAndSave(const uint8_t* i_pData, size_t i_nSize) {
    CComObject<T>* raw = nullptr;
    if (FAILED(CComObject<T>::CreateInstance(&raw)))
        return;
    CComPtr<IKvDbEntity> ent = static_cast<IKvDbEntity*>(raw);
    ent->SetStatus(0x40000000);
    if (CComQIPtr<IKvDbText> text = ent) {
        text->SetContents(CComBSTR(u"filled {\\C1;text}"));
        text->SetTextHeight(2.5);
    }
    LoadAndSave(ent, i_pData, i_nSize);
}

template <class Q>
CComPtr<Q> Made(const CLSID& i_Clsid) {
    CComPtr<Q> made;
    if (SUCCEEDED(KvCreateByClsid(i_Clsid, &made)))
        CComQIPtr<IKvDbObject>(made)->SetStatus(0x40000000);
    return made;
}

CComPtr<IXYZ> Pt(double i_dX, double i_dY) {
    CComPtr<IXYZ> pt;
    if (SUCCEEDED(KvCreateMathObject(MoXYZ, &pt)))
        pt->PutXYZ(i_dX, i_dY, 0.0);
    return pt;
}

// The entities whose records reach the fuzzer filled: a definition with its strings, an attribute made from
// it, a framed special sign and a text along an arc, each generated; made once, as the blank objects are.
const std::vector<CComPtr<IKvDbObject>>& FilledEntities() {
    static const std::vector<CComPtr<IKvDbObject>> objects = [] {
        std::vector<CComPtr<IKvDbObject>> made;
        CComPtr<IKvAttributeDefine> def = Made<IKvAttributeDefine>(CLSID_KvAttributeDefine);
        if (def != nullptr) {
            CComQIPtr<IKvDbText> text(def);
            text->SetTextHeight(2.5);
            text->SetInsertPt(Pt(10, 20));
            def->SetTag(CComBSTR(u"PART"));
            def->SetDefVal(CComBSTR(u"Shaft {\\C1;A}"));
            def->SetPrompt(CComBSTR(u"Enter the value"));
            made.emplace_back(CComQIPtr<IKvDbObject>(def));
            if (CComPtr<IKvAttribute> att = Made<IKvAttribute>(CLSID_KvAttribute); att != nullptr) {
                att->SetByAttribDefine(def);
                made.emplace_back(CComQIPtr<IKvDbObject>(att));
            }
        }
        if (CComPtr<IKvCappSpecialSign> sign = Made<IKvCappSpecialSign>(CLSID_KvCappSpecialSign)) {
            sign->SetStyleType(1);
            sign->SetSignHeight(5.0);
            sign->SetContent(CComBSTR(u"A1"));
            made.emplace_back(CComQIPtr<IKvDbObject>(sign));
        }
        CComPtr<IGeArc> arc;
        if (CComPtr<IKvDbCurveText> curve = Made<IKvDbCurveText>(CLSID_CKvDbCurveText);
            curve != nullptr && SUCCEEDED(KvCreateDbObject(DoDbArc, &arc))) {
            arc->SetByCenRadAng(Pt(0, 0), 20.0, 0.2, 2.8);
            curve->put_BakRefCurve(CComQIPtr<IKvDbObject>(arc));
            curve->put_TxtHeight(2.5);
            curve->put_Context(CComBSTR(u"along the arc"));
            made.emplace_back(CComQIPtr<IKvDbObject>(curve));
        }
        for (const CComPtr<IKvDbObject>& obj : made)
            if (CComQIPtr<IKvDbEntity> ent(obj); ent != nullptr)
                ent->Generate();
        return made;
    }();
    return objects;
}

// One object of every class the library serves whose objects keep a record, each from its class factory;
// made once, so that the runs go to loading rather than to creating.
const std::vector<CComPtr<IKvDbObject>>& EveryClass() {
    static const std::vector<CComPtr<IKvDbObject>> objects = [] {
        std::vector<CComPtr<IKvDbObject>> made;
        for (const KvCoClassEntry& entry : pravel::idl::kCoClasses) {
            CComPtr<IClassFactory> factory;
            if (FAILED(DllGetClassObject(entry.clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory))))
                continue;
            CComPtr<IUnknown> unk;
            if (FAILED(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&unk))))
                continue;
            if (CComQIPtr<IKvDbObject> object = unk)
                made.emplace_back(object);
        }
        return made;
    }();
    return objects;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        KvFuzzInstallHost();
        return true;
    }();
    (void)installed;
    LoadAndSave<CFuzzEntity<IKvDbEntityImpl>>(data, size);
    LoadAndSave<CFuzzEntity<IKvDbEntityToProxyImpl>>(data, size);
    LoadAndSave<CKvDbText>(data, size);
    for (const CComPtr<IKvDbObject>& object : FilledEntities())
        LoadAndSave(object, data, size);
    for (const CComPtr<IKvDbObject>& object : EveryClass())
        LoadAndSave(object, data, size);
    return 0;
}
