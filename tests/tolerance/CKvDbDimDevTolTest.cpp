// The deviation tolerance: its forms, the markup and plain texts of its deviations, the angle strings, and
// the refusals.
#include "src/tolerance/CKvDbDimDevTol.h"

#include "platform/com/CComBSTR.h"
#include "tests/tolerance/ToleranceFixture.h"

namespace {

class DevTolTest : public ToleranceTest {
protected:
    CComPtr<IKvDbDimDevTol> Dev(double i_dUp, double i_dDown, SHORT i_sForm) {
        CComPtr<IKvDbDimDevTol> tol = Make<IKvDbDimDevTol>(CLSID_KvDbDimDevTol);
        tol->SetPara(50.0, i_dUp, i_dDown, i_sForm);
        return tol;
    }
};

TEST_F(DevTolTest, AppendsTheStackedDeviations) {
    struct Case {
        double up, down;
        SHORT form;
        const char16_t* expected;
    } const cases[] = {
        {0.02, 0.0, 1, u"50\\D\\H0.7x;+0.020^0|b;"},     {0.025, -0.01, 1, u"50\\D\\H0.7x;+0.025^-0.010|b;"},
        {0.1, 0.1, 1, u"50\\D\\H0.7x;+0.100^-0.100|b;"}, {-0.1, -0.1, 1, u"50\\D\\H0.7x;-0.100^-0.100|b;"},
        {0.0, -0.02, 1, u"50\\D\\H0.7x;0^-0.020|b;"},    {0.02, -0.01, 2, u"50(\\D\\H0.7x;+0.020^-0.010|b;)"},
    };
    for (const Case& c : cases) {
        HRESULT hr = E_FAIL;
        EXPECT_EQ(Add(Dev(c.up, c.down, c.form), u"50", &hr), c.expected) << c.up << " " << c.down;
        EXPECT_EQ(hr, S_OK);
    }
}

TEST_F(DevTolTest, StyleSettingsShapeTheNumbers) {
    CComPtr<IKvDbDimDevTol> tol = Dev(0.0254, -0.0127, 1);
    struct Case {
        SHORT align;
        const char16_t* end;
    } const aligns[] = {{0, u"|c;"}, {1, u"|b;"}, {2, u"|a;"}};
    for (const Case& c : aligns) {
        ASSERT_EQ(m_style->SetTolAlign(c.align), S_OK);
        EXPECT_EQ(Add(tol, u""), std::u16string(u"\\D\\H0.7x;+0.025^-0.013") + c.end);
    }
    ASSERT_EQ(m_style->SetTolAlign(1), S_OK);
    // -1 takes the alternate precision, unit and scale (1 / 25.4 by default); 1 only precision and unit.
    EXPECT_EQ(Add(tol, u"", nullptr, VARIANT_TRUE), u"\\D\\H0.7x;+0.0010^-0.0005|b;");
    EXPECT_EQ(Add(tol, u"", nullptr, VARIANT_BOOL(1)), u"\\D\\H0.7x;+0.0254^-0.0127|b;");
    ASSERT_EQ(m_style->SetDecimal(u','), S_OK);
    EXPECT_EQ(Add(tol, u""), u"\\D\\H0.7x;+0,025^-0,013|b;");
}

TEST_F(DevTolTest, FormsThatShowNothing) {
    HRESULT hr = S_OK;
    CComPtr<IKvDbDimDevTol> fresh = Make<IKvDbDimDevTol>(CLSID_KvDbDimDevTol);
    EXPECT_EQ(Add(fresh, u"50", &hr), u"50");
    EXPECT_EQ(hr, S_FALSE);
    for (SHORT refused : {SHORT(0), SHORT(3), SHORT(4), SHORT(-1)})
        EXPECT_EQ(fresh->put_OutForm(refused), E_INVALIDARG) << refused;
    // Two zero deviations add nothing, in parentheses or not.
    for (SHORT form : {SHORT(1), SHORT(2)}) {
        EXPECT_EQ(Add(Dev(0.0, 0.0, form), u"50", &hr), u"50") << form;
        EXPECT_EQ(hr, S_OK);
    }
}

TEST_F(DevTolTest, ReplacesAndFreesTheCallersText) {
    CComPtr<IKvDbDimDevTol> tol = Dev(0.02, -0.01, 1);
    BSTR text = SysAllocString(u"50");
    const BSTR old = text;
    ASSERT_EQ(tol->AddTolText(m_style, &text, VARIANT_FALSE), S_OK);
    EXPECT_NE(text, old);
    ASSERT_EQ(tol->AddAngTolText(m_style, &text, VARIANT_FALSE), S_OK);
    EXPECT_EQ(Text(text), u"50\\D\\H0.7x;+0.020^-0.010|b;\\D\\H0.7x;+0.020%d^-0.010%d|b;");
    SysFreeString(text);
}

TEST_F(DevTolTest, PlainStrings) {
    HRESULT hr = E_FAIL;
    EXPECT_EQ(Plain(Dev(0.02, -0.01, 1), &hr), u"+0.020-0.010");
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(Plain(Dev(0.02, -0.01, 2)), u"(+0.020-0.010)");
    EXPECT_EQ(Plain(Dev(0.0, 0.0, 1)), u"");
    EXPECT_EQ(Plain(Dev(0.0, 0.0, 2)), u"()");
    EXPECT_EQ(Plain(Make<IKvDbDimDevTol>(CLSID_KvDbDimDevTol), &hr), u"");
    EXPECT_EQ(hr, S_FALSE);
}

TEST_F(DevTolTest, AngleStringsCarryOneSignFromTheShownValue) {
    ASSERT_EQ(m_style->SetAngUnit(kKvAngDegMinSec), S_OK);
    ASSERT_EQ(m_style->SetAngPrec(2), S_OK);
    struct Case {
        double up, down;
        const char16_t* expected;
    } const cases[] = {
        {0.5, -0.25, u"+0%d30'-0%d15'"},
        {0.5, 0.0, u"+0%d30'0%d0'"},
        {-0.5, -1.0, u"-0%d30'-1%d0'"},
    };
    for (const Case& c : cases) {
        CComBSTR text;
        EXPECT_EQ(Dev(c.up, c.down, 1)->GetAngTolString(m_style, &text, VARIANT_FALSE), S_OK);
        EXPECT_EQ(Text(text), c.expected) << c.up << " " << c.down;
    }
    // Decimal degrees: the plain string, and S_OK since it was written.
    ASSERT_EQ(m_style->SetAngUnit(kKvAngDecimalDegrees), S_OK);
    CComBSTR text;
    EXPECT_EQ(Dev(0.02, -0.01, 1)->GetAngTolString(m_style, &text, VARIANT_FALSE), S_OK);
    EXPECT_EQ(Text(text), u"+0.020-0.010");
    ASSERT_EQ(m_style->SetAngUnit(kKvAngRadians), S_OK);
    CComBSTR none;
    EXPECT_EQ(Dev(0.02, -0.01, 1)->GetAngTolString(m_style, &none, VARIANT_FALSE), S_FALSE);
    EXPECT_EQ(none.m_str, nullptr);
}

TEST_F(DevTolTest, OlderMarkupOfTheDeviations) {
    CComPtr<IKvDbDimDevTol> tol = Dev(0.5, -0.25, 1);
    auto* object = static_cast<CKvDbDimDevTol*>(tol.p);
    ASSERT_EQ(m_style->SetAngUnit(kKvAngDegMinSec), S_OK);
    ASSERT_EQ(m_style->SetAngPrec(2), S_OK);
    CComBSTR text(u"30%d");
    EXPECT_EQ(object->BuildDeviationMarkup(m_style, &text), S_OK);
    EXPECT_EQ(Text(text), u"30%d\\D\\H0.7x;+0%d30'^-0%d15'|b;");
}

} // namespace
