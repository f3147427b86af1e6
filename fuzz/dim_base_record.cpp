// Loads arbitrary bytes as a dimension record, into a filled generic dimension (native entity base), a filled
// dimension on the proxy-capable base, a dimension of each family (radial, coordinate, taper, leader), the
// linear, half and ray dimensions, a two-line and a three-point angular, an arc-length, a radius, a jogged
// radius and a diameter dimension, the coordinate, hole position, aligned and origin coordinate dimensions, a
// taper, a pitch and a centre-hole symbol, a leader and a chamfer dimension, a bent-leader coordinate
// dimension and a list leader (whose flag the bytes' extension data may carry), then saves and regenerates
// the text of whatever was loaded; a load that fails must leave the dimension byte-identical.
#include "fuzz/FuzzObjectRecord.h"
#include "src/dim/angular/CKvDbDim2LnsAng.h"
#include "src/dim/angular/CKvDbDim3PtsAng.h"
#include "src/dim/angular/CKvDbDimArcLen.h"
#include "src/dim/base/CKvDbDimension.h"
#include "src/dim/coord/CKvDbDimCenterHole.h"
#include "src/dim/coord/CKvDbDimChamfer.h"
#include "src/dim/coord/CKvDbDimCoord.h"
#include "src/dim/coord/CKvDbDimCrdLeader.h"
#include "src/dim/coord/CKvDbDimCrdList.h"
#include "src/dim/coord/CKvDbDimHolePos.h"
#include "src/dim/coord/CKvDbDimLeader.h"
#include "src/dim/coord/CKvDbDimOriAlign.h"
#include "src/dim/coord/CKvDbDimOrigin.h"
#include "src/dim/coord/CKvDbDimPitch.h"
#include "src/dim/coord/CKvDbDimTaper.h"
#include "src/dim/coord/IKvDbDimCoordImpl.h"
#include "src/dim/linear/CKvDbDimHalf.h"
#include "src/dim/linear/CKvDbDimLinear.h"
#include "src/dim/linear/CKvDbDimRay.h"
#include "src/dim/radial/CKvDbDimBigArc.h"
#include "src/dim/radial/CKvDbDimDia.h"
#include "src/dim/radial/CKvDbDimRad.h"
#include "src/dim/radial/IKvDbDimRadImpl.h"
#include "tests/dim/base/DimFamilyFields.h"

#include "host/stream/CKvHostStream.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"

#include <vector>

namespace {

constexpr CLSID CLSID_FuzzDim = pravel::com::GuidLiteral("{3E6F1D20-5A6B-4C1D-8E2F-7A8B9C0D1E02}");

// A dimension of the template Impl over the class interface Itf, answering the object part as IDispatch.
template <class Impl, class Itf>
class CFuzzDim : public Impl, public CComObjectRootEx<CComSingleThreadModel> {
public:
    BEGIN_COM_MAP(CFuzzDim)
    COM_INTERFACE_ENTRY(Itf)
    COM_INTERFACE_ENTRY(IKvDbDimension)
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY(IKvQelObject)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDbObject)
    END_COM_MAP()

    HRESULT FinalConstruct() { return this->FinalConstructDimension(); }
    HRESULT GetType(LONG* o_plType) override { return this->Give(o_plType, LONG(kDimTypeLinear)); }
    HRESULT GetClassID(CLSID* o_pClsid) override { return this->Give(o_pClsid, CLSID_FuzzDim); }
    HRESULT GetCategoryName(BSTR* o_pbsName) override { return this->GiveString(o_pbsName, CString()); }
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override {
        if (o_ppWrapper == nullptr)
            return E_POINTER;
        *o_ppWrapper = nullptr;
        return E_NOTIMPL;
    }
    HRESULT Generate() override { return S_OK; }
    HRESULT Trans(IMatrix* i_ipMat) override { return this->TransDimension(i_ipMat); }
};

using CFuzzProxyDim =
    CFuzzDim<IKvDbDimensionImpl<IKvDbDimension, IKvDbEntityToProxyImpl<IKvDbEntity>>, IKvDbDimension>;
using CFuzzRadDim = CFuzzDim<IKvDbDimRadImpl<IKvDbDimRadBase>, IKvDbDimRadBase>;
using CFuzzCoordDim = CFuzzDim<IKvDbDimCoordImpl<IKvDbDimCoordBase>, IKvDbDimCoordBase>;
using CFuzzTaperDim = CFuzzDim<CTaperPart, IKvDbDimTaper>;
using CFuzzLeaderDim = CFuzzDim<CChamferPart, IKvDbDimChamfer>;

// The object face: IKvDbObject where the class answers it, else (the generic class) its IDispatch.
IKvDbObject* ObjectPart(IKvDbDimension* i_ipDim) {
    CComPtr<IKvDbObject> obj;
    if (SUCCEEDED(i_ipDim->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&obj))))
        return obj.p;
    CComPtr<IDispatch> disp;
    i_ipDim->QueryInterface(uuidof<IDispatch>(), reinterpret_cast<void**>(&disp));
    return static_cast<IKvDbObject*>(disp.p);
}

template <class T>
void LoadAndSave(IKvDimStyle* i_ipStyle, const uint8_t* i_pData, size_t i_nSize) {
    CComObject<T>* raw = nullptr;
    if (FAILED(CComObject<T>::CreateInstance(&raw)))
        return;
    CComPtr<IKvDbDimension> dim = static_cast<IKvDbDimension*>(raw);
    IKvDbObject* obj = ObjectPart(dim);
    obj->SetStatus(0x40000000);
    dim->put_Value(12.5);
    dim->put_Prefix(CComBSTR(u"%%c"));
    if (i_ipStyle != nullptr)
        dim->put_RefDimStyle(i_ipStyle);
    dim->SetOverrideProperty(kDimOvrTxtHeight, CComVariant(3.5));
    if (!KvFuzzLoad(obj, i_pData, i_nSize))
        return;
    KvFuzzSaved(obj);
    CComBSTR text;
    dim->RegenText(&text);
    // A class that generates builds its pieces from what it read.
    if (CComQIPtr<IKvDbEntity> ent(dim); ent != nullptr)
        ent->Generate();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CComPtr<IKvDimStyle> style;
    static const bool installed = [] {
        KvFuzzInstallHost();
        KvCreateDbObject(DoDimStyle, &style);
        return true;
    }();
    (void)installed;
    LoadAndSave<CKvDbDimension>(style, data, size);
    LoadAndSave<CFuzzProxyDim>(style, data, size);
    LoadAndSave<CFuzzRadDim>(style, data, size);
    LoadAndSave<CFuzzCoordDim>(style, data, size);
    LoadAndSave<CFuzzTaperDim>(style, data, size);
    LoadAndSave<CFuzzLeaderDim>(style, data, size);
    LoadAndSave<CKvDbDimLinear>(style, data, size);
    LoadAndSave<CKvDbDimHalf>(style, data, size);
    LoadAndSave<CKvDbDimRay>(style, data, size);
    LoadAndSave<CKvDbDim2LnsAng>(style, data, size);
    LoadAndSave<CKvDbDim3PtsAng>(style, data, size);
    LoadAndSave<CKvDbDimArcLen>(style, data, size);
    LoadAndSave<CKvDbDimRad>(style, data, size);
    LoadAndSave<CKvDbDimBigArc>(style, data, size);
    LoadAndSave<CKvDbDimDia>(style, data, size);
    LoadAndSave<CKvDbDimCoord>(style, data, size);
    LoadAndSave<CKvDbDimHolePos>(style, data, size);
    LoadAndSave<CKvDbDimOriAlign>(style, data, size);
    LoadAndSave<CKvDbDimOrigin>(style, data, size);
    LoadAndSave<CKvDbDimTaper>(style, data, size);
    LoadAndSave<CKvDbDimPitch>(style, data, size);
    LoadAndSave<CKvDbDimCenterHole>(style, data, size);
    LoadAndSave<CKvDbDimLeader>(style, data, size);
    LoadAndSave<CKvDbDimChamfer>(style, data, size);
    LoadAndSave<CKvDbDimCrdLeader>(style, data, size);
    LoadAndSave<CKvDbDimCrdList>(style, data, size);
    return 0;
}
