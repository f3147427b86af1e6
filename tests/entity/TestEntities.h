// Entity classes built on the entity base templates, for the framework's tests:
// - CTestPiece (native, no display data): one line segment, drawn directly on the device (DrawLine), its
//   box the segment's; its own data are the four coordinates (doubles through the stream's filer).
// - CTestEntity (native) and CTestProxyEntity (proxy-capable), both with display data: a point and a value of
//   their own (the point through the filer, the value as int32); Generate puts one CTestPiece from the point
//   to the point + (10, 0) into the display data. CTestBareProxy: a proxy-capable entity without display
//   data.
// Each is created through the class table (RegisterTestEntityClasses), so that the host's factory, Clone and
// the display data's record find it by class id.
#pragma once

#include "src/entity/IKvDbEntityToProxyImpl.h"

#include "host/idl/IKvDbRelation.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IXYZ.h"
#include "host/qel/QelDbObject.h"
#include "platform/com/AtlCom.h"
#include "platform/com/ComRuntime.h"

#include <vector>

inline constexpr CLSID CLSID_TestPiece = pravel::com::GuidLiteral("{7A51C2E0-1111-4C4E-9E1A-5A0D3B6C0001}");
inline constexpr CLSID CLSID_TestEntity = pravel::com::GuidLiteral("{7A51C2E0-1111-4C4E-9E1A-5A0D3B6C0002}");
inline constexpr CLSID CLSID_TestProxyEntity =
    pravel::com::GuidLiteral("{7A51C2E0-1111-4C4E-9E1A-5A0D3B6C0003}");
inline constexpr CLSID CLSID_TestBareProxy =
    pravel::com::GuidLiteral("{7A51C2E0-1111-4C4E-9E1A-5A0D3B6C0004}");

// What a test reaches of its entity beyond the entity interfaces.
struct ITestEntity : IUnknown {
    PRAVEL_UUID(ITestEntity, "{7A51C2E0-1111-4C4E-9E1A-5A0D3B6C00FF}");
    virtual void SetLine(double i_dX1, double i_dY1, double i_dX2, double i_dY2) = 0;
    virtual void GetLine(double o_d[4]) = 0;
    virtual void SetValue(LONG i_lValue) = 0;
    virtual LONG GetValue() = 0;
    virtual int GenerateCount() = 0;
    virtual QelObject* Wrapper() = 0;
    // A relation of type 0x40000 that GetRelations adds to the base's.
    virtual void AddRelation(IKvDbRelation* i_ipRelation) = 0;
    // The entity base itself, for its operations that no interface carries.
    virtual IKvDbEntityImpl<IKvDbEntity>* EntityImpl() = 0;

protected:
    ~ITestEntity() = default;
};

// A wrapper that counts how many of its kind were destroyed.
class CTestWrapper : public QelDbEntity {
public:
    explicit CTestWrapper(IKvQelObject* i_ipQelObj) : QelDbEntity(i_ipQelObj) {}
    ~CTestWrapper() override { ++s_nDestroyed; }
    static inline int s_nDestroyed = 0;
};

// The parts every test class shares: COM identity, class id, wrapper, own data I/O.
template <template <class> class TBase, const CLSID* pclsid>
class CTestEntityBase : public TBase<IKvDbEntity>,
                        public ITestEntity,
                        public CComObjectRootEx<CComSingleThreadModel> {
public:
    BEGIN_COM_MAP(CTestEntityBase)
    COM_INTERFACE_ENTRY(IKvDbEntity)
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY(IKvDisplay)
    COM_INTERFACE_ENTRY(IKvQelObject)
    COM_INTERFACE_ENTRY(ITestEntity)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDbEntity)
    END_COM_MAP()

    HRESULT GetClassID(CLSID* o_pClsid) override {
        if (o_pClsid == nullptr)
            return E_POINTER;
        *o_pClsid = *pclsid;
        return S_OK;
    }
    HRESULT GetCategoryName(BSTR* o_pbsName) override {
        if (o_pbsName == nullptr)
            return E_POINTER;
        *o_pbsName = SysAllocString(u"Test");
        return S_OK;
    }
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override {
        if (o_ppWrapper == nullptr)
            return E_POINTER;
        *o_ppWrapper = new CTestWrapper(this);
        return S_OK;
    }

    void SetLine(double i_dX1, double i_dY1, double i_dX2, double i_dY2) override {
        m_dLine[0] = i_dX1;
        m_dLine[1] = i_dY1;
        m_dLine[2] = i_dX2;
        m_dLine[3] = i_dY2;
    }
    void GetLine(double o_d[4]) override {
        for (int i = 0; i < 4; ++i)
            o_d[i] = m_dLine[i];
    }
    void SetValue(LONG i_lValue) override { m_lValue = i_lValue; }
    LONG GetValue() override { return m_lValue; }
    int GenerateCount() override { return m_nGenerated; }
    QelObject* Wrapper() override { return this->m_pQelObj; }
    void AddRelation(IKvDbRelation* i_ipRelation) override { m_Relations.emplace_back(i_ipRelation); }
    IKvDbEntityImpl<IKvDbEntity>* EntityImpl() override { return this; }

    HRESULT GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) override;
    // The base's copy, then the line and the value of another test entity.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;

    // The common data, then the line (four doubles through the filer) and the value.
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    // Transforms the line's end points and the display data.
    HRESULT Trans(IMatrix* i_ipMat) override;

protected:
    double m_dLine[4] = {0, 0, 0, 0};
    LONG m_lValue = 0;
    std::vector<CComPtr<IKvDbRelation>> m_Relations;
    int m_nGenerated = 0;
};

// The piece: drawn and hit-tested as its segment.
class CTestPiece : public CTestEntityBase<IKvDbEntityImpl, &CLSID_TestPiece>,
                   public CComCoClass<CTestPiece, &CLSID_TestPiece> {
public:
    HRESULT Generate() override;
    HRESULT Draw(IKvGiDevice* i_ipDevice) override;
    HRESULT Drag(IKvGiDevice* i_ipDevice) override { return Draw(i_ipDevice); }
    // Window: both end points in the box; crossing: one of them.
    HRESULT IsInBox(IMatrix*, IBox* i_ipBox, BOOL* o_pbIn, double* o_pdDist) override;
    HRESULT IsIntWithBox(IMatrix*, IBox* i_ipBox, BOOL* o_pbIn, double* o_pdDist) override;
};

// An entity drawing through its display data, on the native or the proxy base.
template <template <class> class TBase, const CLSID* pclsid, bool bDispData>
class CTestDrawnEntity : public CTestEntityBase<TBase, pclsid>,
                         public CComCoClass<CTestDrawnEntity<TBase, pclsid, bDispData>, pclsid> {
public:
    HRESULT FinalConstruct() { return bDispData ? this->CreateDispData() : S_OK; }
    // One piece from the line's start to start + (10, 0); then the box from the display data.
    HRESULT Generate() override;
    // One grip at the line's start point.
    HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) override;
};

using CTestEntity = CTestDrawnEntity<IKvDbEntityImpl, &CLSID_TestEntity, true>;
using CTestProxyEntity = CTestDrawnEntity<IKvDbEntityToProxyImpl, &CLSID_TestProxyEntity, true>;
using CTestBareProxy = CTestDrawnEntity<IKvDbEntityToProxyImpl, &CLSID_TestBareProxy, false>;

// Registers the four classes in the class table (until the table is reset).
void RegisterTestEntityClasses();

// A new object of the class with one reference, as the interface.
template <class Q>
CComPtr<Q> NewTestObject(const CLSID& i_clsid) {
    CComPtr<Q> obj;
    CoCreateInstance(i_clsid, nullptr, CLSCTX_INPROC_SERVER, uuidof<Q>(), reinterpret_cast<void**>(&obj));
    return obj;
}
