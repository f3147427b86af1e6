#include "tests/entity/TestEntities.h"

#include "host/idl/IKvFiler.h"
#include "host/idl/IKvGrip.h"
#include "host/kv/CKvGlobalData.h"

#include <algorithm>

namespace {

HRESULT TransformPoint(IMatrix* i_ipMat, double& io_dX, double& io_dY) {
    CComPtr<IXYZ> pt;
    HRESULT hr = KvCreateMathObject(MoXYZ, &pt);
    if (SUCCEEDED(hr))
        hr = pt->PutXYZ(io_dX, io_dY, 0.0);
    if (SUCCEEDED(hr))
        hr = pt->Trans(i_ipMat);
    double z = 0.0;
    return FAILED(hr) ? hr : pt->GetXYZ(&io_dX, &io_dY, &z);
}

bool InBox(IBox* i_ipBox, double i_dX, double i_dY) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    i_ipBox->GetMinPosCoord(&x0, &y0, nullptr);
    i_ipBox->GetMaxPosCoord(&x1, &y1, nullptr);
    return i_dX >= x0 && i_dX <= x1 && i_dY >= y0 && i_dY <= y1;
}

template <class T>
void RegisterClass(const CLSID& i_clsid) {
    auto* cf = new CComObjectNoLock<CComClassFactory>();
    cf->SetVoid(reinterpret_cast<void*>(&T::_CreatorClass::CreateInstance));
    cf->AddRef();
    DWORD cookie = 0;
    CoRegisterClassObject(i_clsid, static_cast<IClassFactory*>(cf), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                          &cookie);
    cf->Release();
}

} // namespace

template <template <class> class TBase, const CLSID* pclsid>
HRESULT CTestEntityBase<TBase, pclsid>::SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    HRESULT hr = TBase<IKvDbEntity>::SaveData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    CComPtr<IKvFiler> filer = KvFilerOf(i_ipStream);
    if (filer == nullptr)
        return E_NOINTERFACE;
    for (double d : m_dLine)
        if (FAILED(hr = filer->WriteDouble(d)))
            return hr;
    return KvWriteLong(i_ipStream, m_lValue);
}

template <template <class> class TBase, const CLSID* pclsid>
HRESULT CTestEntityBase<TBase, pclsid>::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    HRESULT hr = TBase<IKvDbEntity>::LoadData(i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    CComPtr<IKvFiler> filer = KvFilerOf(i_ipStream);
    if (filer == nullptr)
        return E_NOINTERFACE;
    double line[4];
    LONG value = 0;
    for (double& d : line)
        if (FAILED(hr = filer->ReadDouble(&d)))
            return hr;
    if (FAILED(hr = KvReadLong(i_ipStream, value)))
        return hr;
    std::copy(line, line + 4, m_dLine);
    m_lValue = value;
    return S_OK;
}

template <template <class> class TBase, const CLSID* pclsid>
HRESULT CTestEntityBase<TBase, pclsid>::GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) {
    const HRESULT hr = TBase<IKvDbEntity>::GetRelations(i_lRelnType, io_ipColl);
    if (FAILED(hr) || (i_lRelnType & KVDB_RELATION_TYPE) == 0)
        return hr;
    for (const CComPtr<IKvDbRelation>& relation : m_Relations)
        io_ipColl->AddTail(relation, nullptr);
    return S_OK;
}

template <template <class> class TBase, const CLSID* pclsid>
HRESULT CTestEntityBase<TBase, pclsid>::CopyFrom(IKvDbObject* i_ipSource) {
    const HRESULT hr = TBase<IKvDbEntity>::CopyFrom(i_ipSource);
    CComPtr<ITestEntity> source;
    if (FAILED(hr) ||
        FAILED(i_ipSource->QueryInterface(uuidof<ITestEntity>(), reinterpret_cast<void**>(&source))))
        return hr;
    source->GetLine(m_dLine);
    m_lValue = source->GetValue();
    return hr;
}

template <template <class> class TBase, const CLSID* pclsid>
HRESULT CTestEntityBase<TBase, pclsid>::Trans(IMatrix* i_ipMat) {
    if (i_ipMat == nullptr)
        return E_INVALIDARG;
    HRESULT hr = TransformPoint(i_ipMat, m_dLine[0], m_dLine[1]);
    if (SUCCEEDED(hr))
        hr = TransformPoint(i_ipMat, m_dLine[2], m_dLine[3]);
    if (FAILED(hr))
        return hr;
    if (this->m_ipDispData != nullptr) {
        this->m_ipDispData->Trans(i_ipMat);
        pravel::entity::ReadDispDataBox(this->m_ipDispData, this->m_Box);
    } else {
        this->SetBoxCoord(std::min(m_dLine[0], m_dLine[2]), std::min(m_dLine[1], m_dLine[3]),
                          std::max(m_dLine[0], m_dLine[2]), std::max(m_dLine[1], m_dLine[3]));
    }
    return S_OK;
}

HRESULT CTestPiece::Generate() {
    ++m_nGenerated;
    return SetBoxCoord(std::min(m_dLine[0], m_dLine[2]), std::min(m_dLine[1], m_dLine[3]),
                       std::max(m_dLine[0], m_dLine[2]), std::max(m_dLine[1], m_dLine[3]));
}

HRESULT CTestPiece::Draw(IKvGiDevice* i_ipDevice) {
    return i_ipDevice == nullptr ? E_INVALIDARG
                                 : i_ipDevice->DrawLine(m_dLine[0], m_dLine[1], m_dLine[2], m_dLine[3]);
}

HRESULT CTestPiece::IsInBox(IMatrix*, IBox* i_ipBox, BOOL* o_pbIn, double* o_pdDist) {
    if (i_ipBox == nullptr || o_pbIn == nullptr || o_pdDist == nullptr)
        return E_INVALIDARG;
    *o_pbIn = InBox(i_ipBox, m_dLine[0], m_dLine[1]) && InBox(i_ipBox, m_dLine[2], m_dLine[3]) ? TRUE : FALSE;
    *o_pdDist = 0.0;
    return S_OK;
}

HRESULT CTestPiece::IsIntWithBox(IMatrix*, IBox* i_ipBox, BOOL* o_pbIn, double* o_pdDist) {
    if (i_ipBox == nullptr || o_pbIn == nullptr || o_pdDist == nullptr)
        return E_INVALIDARG;
    *o_pbIn = InBox(i_ipBox, m_dLine[0], m_dLine[1]) || InBox(i_ipBox, m_dLine[2], m_dLine[3]) ? TRUE : FALSE;
    *o_pdDist = 0.0;
    return S_OK;
}

template <template <class> class TBase, const CLSID* pclsid, bool bDispData>
HRESULT CTestDrawnEntity<TBase, pclsid, bDispData>::Generate() {
    ++this->m_nGenerated;
    if (this->m_ipDispData == nullptr)
        return S_OK;
    this->m_ipDispData->Clear();
    CComPtr<IKvDbEntity> piece;
    CComPtr<ITestEntity> line;
    CComPtr<IKvDispDataPieces> pieces;
    HRESULT hr = KvCreateByClsid(CLSID_TestPiece, &piece);
    if (SUCCEEDED(hr))
        hr = piece.QueryInterface(&line);
    if (FAILED(hr))
        return hr;
    line->SetLine(this->m_dLine[0], this->m_dLine[1], this->m_dLine[0] + 10.0, this->m_dLine[1]);
    piece->Generate();
    hr = this->m_ipDispData.QueryInterface(&pieces);
    if (SUCCEEDED(hr))
        hr = pieces->AddPiece(piece);
    return FAILED(hr) ? hr : this->CalBox();
}

template <template <class> class TBase, const CLSID* pclsid, bool bDispData>
HRESULT CTestDrawnEntity<TBase, pclsid, bDispData>::GetGrips(ICoord*, IKvGripColl* io_ipGrips) {
    if (io_ipGrips == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvGrip> grip;
    CComPtr<IXYZ> pt;
    HRESULT hr = KvCreateDbObject(DoGrip, &grip);
    if (SUCCEEDED(hr))
        hr = KvCreateMathObject(MoXYZ, &pt);
    if (SUCCEEDED(hr))
        hr = pt->PutXYZ(this->m_dLine[0], this->m_dLine[1], 0.0);
    if (SUCCEEDED(hr))
        hr = grip->put_Position(pt);
    if (SUCCEEDED(hr))
        hr = grip->put_ID(1);
    return FAILED(hr) ? hr : io_ipGrips->AddTail(grip, nullptr);
}

template class CTestEntityBase<IKvDbEntityImpl, &CLSID_TestPiece>;
template class CTestEntityBase<IKvDbEntityImpl, &CLSID_TestEntity>;
template class CTestEntityBase<IKvDbEntityToProxyImpl, &CLSID_TestProxyEntity>;
template class CTestEntityBase<IKvDbEntityToProxyImpl, &CLSID_TestBareProxy>;
template class CTestDrawnEntity<IKvDbEntityImpl, &CLSID_TestEntity, true>;
template class CTestDrawnEntity<IKvDbEntityToProxyImpl, &CLSID_TestProxyEntity, true>;
template class CTestDrawnEntity<IKvDbEntityToProxyImpl, &CLSID_TestBareProxy, false>;

void RegisterTestEntityClasses() {
    RegisterClass<CTestPiece>(CLSID_TestPiece);
    RegisterClass<CTestEntity>(CLSID_TestEntity);
    RegisterClass<CTestProxyEntity>(CLSID_TestProxyEntity);
    RegisterClass<CTestBareProxy>(CLSID_TestBareProxy);
}
