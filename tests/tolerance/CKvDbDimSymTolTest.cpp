// The tolerance-zone code: its five forms as markup and as plain strings, limits, and the code's setter.
#include "src/tolerance/CKvDbDimSymTol.h"

#include "platform/com/CComBSTR.h"
#include "tests/tolerance/ToleranceFixture.h"

namespace {

class SymTolTest : public ToleranceTest {
protected:
    CComPtr<IKvDbDimSymTol> Sym(double i_dBase, const char16_t* i_szCode, double i_dUp, double i_dDown,
                                SHORT i_sForm) {
        CComPtr<IKvDbDimSymTol> tol = Make<IKvDbDimSymTol>(CLSID_KvDbDimSymTol);
        tol->SetPara(i_dBase, CComBSTR(i_szCode), i_dUp, i_dDown, i_sForm);
        return tol;
    }
};

TEST_F(SymTolTest, MarkupByForm) {
    struct Case {
        double base;
        const char16_t* code;
        double up, down;
        SHORT form;
        const char16_t* expected;
    } const cases[] = {
        {50, u"H7", 0.025, 0, 0, u"50H7"},
        {50, u"", 0.025, 0, 0, u"50"},
        {50, u"H7", 0.025, 0, 1, u"50\\D\\H0.7x;+0.025^0|b;"},
        {50, u"H7", 0.025, 0, 2, u"50(\\D\\H0.7x;+0.025^0|b;)"},
        {25, u"g6", -0.007, -0.020, 3, u"25g6(\\D\\H0.7x;-0.007^-0.020|b;)"},
        {50, u"", 0.025, 0, 3, u"50(\\D\\H0.7x;+0.025^0|b;)"},
        {50, u"H7", 0, 0, 3, u"50H7"},
        // Limits: sizes without signs, the lower one below the size for a symmetric pair.
        {20, u"H7", 0.021, 0, 4, u"20\\D\\H0.7x;20.021^20.000|b;"},
        {20, u"js7", 0.01, 0.01, 4, u"20\\D\\H0.7x;20.010^19.990|b;"},
        {30, u"k6", 0.015, 0.002, 4, u"30\\D\\H0.7x;30.015^30.002|b;"},
    };
    for (const Case& c : cases) {
        HRESULT hr = E_FAIL;
        CComPtr<IKvDbDimSymTol> tol = Sym(c.base, c.code, c.up, c.down, c.form);
        EXPECT_EQ(Add(tol, std::u16string(c.expected).substr(0, 2).c_str(), &hr), c.expected)
            << c.base << " " << c.form;
        EXPECT_EQ(hr, S_OK);
        double base = 0, up = 0, down = 0;
        tol->get_BaseVal(&base);
        tol->get_UpTol(&up);
        tol->get_DownTol(&down);
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(up, c.up);
        EXPECT_EQ(down, c.down);
    }
}

TEST_F(SymTolTest, PlainStringsByForm) {
    struct Case {
        SHORT form;
        const char16_t* expected;
    } const cases[] = {
        {0, u"H7"}, {1, u"+0.0210%b"}, {2, u"(+0.0210%b)"}, {3, u"H7(+0.0210%b)"}, {4, u"20.02120.000%b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Plain(Sym(20, u"H7", 0.021, 0, c.form)), c.expected) << c.form;
    CComBSTR none;
    EXPECT_EQ(Sym(20, u"", 0.021, 0, 0)->GetTolString(m_style, &none, VARIANT_FALSE), S_OK);
    EXPECT_EQ(none.m_str, nullptr);
}

TEST_F(SymTolTest, SettersAndRefusals) {
    CComPtr<IKvDbDimSymTol> tol = Sym(50, u"H7", 0.025, 0, 3);
    EXPECT_EQ(tol->put_Symbol(nullptr), E_INVALIDARG);
    CComBSTR code;
    ASSERT_EQ(tol->get_Symbol(&code), S_OK);
    EXPECT_EQ(Text(code), u"H7");
    EXPECT_EQ(tol->get_Symbol(nullptr), E_INVALIDARG);
    for (SHORT refused : {SHORT(5), SHORT(-1)})
        EXPECT_EQ(tol->put_OutForm(refused), E_INVALIDARG);
    SHORT form = 0;
    tol->get_OutForm(&form);
    EXPECT_EQ(form, 3);
    BSTR text = nullptr;
    EXPECT_EQ(tol->AddAngTolText(m_style, &text, VARIANT_FALSE), S_FALSE);
    EXPECT_EQ(text, nullptr);
    LONG type = -1;
    ASSERT_EQ(tol->GetType(&type), S_OK);
    EXPECT_EQ(type, kTolTypeSym);
}

} // namespace
