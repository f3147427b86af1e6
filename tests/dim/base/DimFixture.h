// The fixture of the dimension framework's tests: the host installed, the library served to the host's
// factory, a dimension style (precision 2, no zero suppression), and a small dimension kind over each entity
// base that supplies the class virtuals: a value scale and a measurement that the test sets.
#pragma once

#include "host/idl/IKvDimStyle.h"
#include "platform/com/AtlCom.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/base/IKvDbDimensionImpl.h"
#include "tests/support/HostFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline constexpr CLSID CLSID_TestDimNative =
    pravel::com::GuidLiteral("{7A51C2E0-2222-4C4E-9E1A-5A0D3B6C0001}");
inline constexpr CLSID CLSID_TestDimProxy =
    pravel::com::GuidLiteral("{7A51C2E0-2222-4C4E-9E1A-5A0D3B6C0002}");

// What a test reaches of its dimension kind beyond the interfaces.
struct ITestDim : IUnknown {
    PRAVEL_UUID(ITestDim, "{7A51C2E0-2222-4C4E-9E1A-5A0D3B6C00FF}");
    virtual void SetValueScale(double i_dScale) = 0;
    virtual void SetMeasured(double i_dValue) = 0;
    virtual void SetTypeCode(LONG i_lType) = 0;
    // The text of the current base value in the alternate unit.
    virtual HRESULT AltUnitText(BSTR* o_pbsText) = 0;
    // How often Generate ran; what it puts into the display data (after clearing it).
    virtual int Generated() = 0;
    virtual void SetGeneratedPieces(std::vector<CComPtr<IKvDbEntity>> i_Pieces) = 0;

protected:
    ~ITestDim() = default;
};

// Impl is the dimension template or a family template over the class interface Itf.
template <class Impl, class Itf, const CLSID* pclsid>
class CTestDimOf : public Impl, public ITestDim, public CComObjectRootEx<CComSingleThreadModel> {
public:
    BEGIN_COM_MAP(CTestDimOf)
    COM_INTERFACE_ENTRY(Itf)
    COM_INTERFACE_ENTRY(IKvDbDimension)
    COM_INTERFACE_ENTRY(IKvDbEntity)
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY(IKvDisplay)
    COM_INTERFACE_ENTRY(IKvQelObject)
    COM_INTERFACE_ENTRY(ITestDim)
    COM_INTERFACE_ENTRY(IKvDataHost)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDbDimension)
    END_COM_MAP()

    HRESULT FinalConstruct() { return this->FinalConstructDimension(); }

    HRESULT GetType(LONG* o_plType) override { return this->Give(o_plType, m_lType); }
    HRESULT GetClassID(CLSID* o_pClsid) override { return this->Give(o_pClsid, *pclsid); }
    HRESULT GetCategoryName(BSTR* o_pbsName) override {
        return this->GiveString(o_pbsName, CString(u"Test dimension"));
    }
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override {
        if (o_ppWrapper == nullptr)
            return E_POINTER;
        *o_ppWrapper = nullptr;
        return E_NOTIMPL;
    }
    HRESULT Generate() override {
        ++m_nGenerated;
        if (m_Pieces.empty())
            return S_OK;
        this->m_ipDispData->Clear();
        CComQIPtr<IKvDispDataPieces> pieces(this->m_ipDispData);
        for (const CComPtr<IKvDbEntity>& piece : m_Pieces)
            pieces->AddPiece(CComQIPtr<IKvDisplay>(piece));
        return S_OK;
    }
    HRESULT Trans(IMatrix* i_ipMat) override { return this->TransDimension(i_ipMat); }

    HRESULT GetValueScale(double* o_pdScale) override { return this->Give(o_pdScale, m_dScale); }
    HRESULT RecalcMeasuredValue() override {
        if (m_dMeasured < 0.0)
            return E_NOTIMPL;
        this->m_Data.dValue = m_dMeasured;
        return S_OK;
    }

    void SetValueScale(double i_dScale) override { m_dScale = i_dScale; }
    void SetMeasured(double i_dValue) override { m_dMeasured = i_dValue; }
    void SetTypeCode(LONG i_lType) override { m_lType = i_lType; }
    HRESULT AltUnitText(BSTR* o_pbsText) override { return this->BuildAltUnitText(o_pbsText); }
    int Generated() override { return m_nGenerated; }
    void SetGeneratedPieces(std::vector<CComPtr<IKvDbEntity>> i_Pieces) override {
        m_Pieces = std::move(i_Pieces);
    }

private:
    int m_nGenerated = 0;
    std::vector<CComPtr<IKvDbEntity>> m_Pieces;
    double m_dScale = 1.0;
    double m_dMeasured = -1.0; // negative: no measurement (E_NOTIMPL)
    LONG m_lType = kDimTypeLinear;
};

template <class EntityBase, const CLSID* pclsid>
using CTestDim = CTestDimOf<IKvDbDimensionImpl<IKvDbDimension, EntityBase>, IKvDbDimension, pclsid>;
using CTestDimNative = CTestDim<IKvDbEntityImpl<IKvDbEntity>, &CLSID_TestDimNative>;
using CTestDimProxy = CTestDim<IKvDbEntityToProxyImpl<IKvDbEntity>, &CLSID_TestDimProxy>;

class KvDimTest : public KvHostTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new valid dimension of the kind (proxy family when asked) that refers to the fixture's style.
    CComPtr<IKvDbDimension> NewDim(bool i_bProxy = false);
    // A new valid dimension of a test kind T that refers to the fixture's style.
    template <class T>
    CComPtr<IKvDbDimension> NewOf() {
        CComObject<T>* p = nullptr;
        EXPECT_EQ(CComObject<T>::CreateInstance(&p), S_OK);
        CComPtr<IKvDbDimension> dim = static_cast<IKvDbDimension*>(p);
        if (dim != nullptr) {
            dim->put_RefDimStyle(m_ipStyle);
            Obj(dim)->Validate(TRUE, nullptr);
        }
        return dim;
    }
    static CComPtr<IKvDbObject> Obj(IKvDbDimension* i_ipDim);
    static ITestDim* Test(IKvDbDimension* i_ipDim);
    // The whole saved record, and the data block alone (after header, extension flag and block length).
    static std::vector<BYTE> Saved(IUnknown* i_ipObj);
    static std::vector<BYTE> DataBlock(const std::vector<BYTE>& i_Record);
    static HRESULT LoadInto(IUnknown* i_ipObj, const std::vector<BYTE>& i_Bytes);
    static std::u16string Str(const CComBSTR& i_bs);
    static std::u16string RegenText(IKvDbDimension* i_ipDim);
    CComPtr<IKvDimStyle> NewStyle();

    CComPtr<IKvDimStyle> m_ipStyle;

private:
    DWORD m_dwServer = 0;
};
