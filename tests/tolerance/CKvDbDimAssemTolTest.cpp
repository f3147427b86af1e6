// The fit: the stacked fraction of its two codes and its plain string.
#include "src/tolerance/CKvDbDimAssemTol.h"

#include "platform/com/CComBSTR.h"
#include "tests/tolerance/ToleranceFixture.h"

namespace {

class AssemTolTest : public ToleranceTest {
protected:
    CComPtr<IKvDbDimAssemTol> Fit(const char16_t* i_szHole, const char16_t* i_szAxis) {
        CComPtr<IKvDbDimAssemTol> tol = Make<IKvDbDimAssemTol>(CLSID_KvDbDimAssemTol);
        tol->SetPara(50.0, 1, CComBSTR(i_szHole), CComBSTR(i_szAxis), 2);
        return tol;
    }
};

TEST_F(AssemTolTest, FractionByTheStylesFitStyle) {
    struct Case {
        SHORT style;
        const char16_t* expected;
    } const cases[] = {
        {0, u"50\\V\\H0.707107x;H7^g6|a;"},
        {1, u"50\\V\\H0.707107x;H7^g6|b;"},
        {2, u"50\\V\\H0.707107x;H7^g6|a;"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(m_style->SetAssemTolStyle(c.style), S_OK);
        for (SHORT form = 0; form <= 3; ++form) {
            CComPtr<IKvDbDimAssemTol> tol = Fit(u"H7", u"g6");
            ASSERT_EQ(tol->put_OutForm(form), S_OK);
            HRESULT hr = E_FAIL;
            EXPECT_EQ(Add(tol, u"50", &hr), c.expected) << c.style << " " << form;
            EXPECT_EQ(hr, S_OK);
        }
    }
}

TEST_F(AssemTolTest, PlainStringAndRefusals) {
    EXPECT_EQ(Plain(Fit(u"H7", u"g6")), u"H7/g6%b");
    EXPECT_EQ(Plain(Fit(u"H7", u"")), u"H7/%b");
    CComPtr<IKvDbDimAssemTol> tol = Fit(u"H7", u"g6");
    EXPECT_EQ(tol->GetTolString(m_style, nullptr, VARIANT_FALSE), E_POINTER);
    EXPECT_EQ(tol->put_HoleSym(nullptr), E_INVALIDARG);
    EXPECT_EQ(tol->put_OutForm(4), E_INVALIDARG);
    BSTR text = nullptr;
    EXPECT_EQ(tol->AddAngTolText(m_style, &text, VARIANT_FALSE), S_FALSE);
    CComBSTR hole;
    tol->get_HoleSym(&hole);
    EXPECT_EQ(Text(hole), u"H7");
    SHORT norm = 0, type = 0;
    tol->get_Norm(&norm);
    tol->get_AssemType(&type);
    EXPECT_EQ(norm, 1);
    EXPECT_EQ(type, 2);
}

} // namespace
