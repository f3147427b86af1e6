// The angle tolerance: degrees, minutes and seconds as plain text and markup, decimal degrees, the alternate
// scale, and the 16-bit faces of its parts.
#include "src/tolerance/CKvDbDimAngTol.h"

#include "platform/com/CComBSTR.h"
#include "tests/tolerance/ToleranceFixture.h"

namespace {

class AngTolTest : public ToleranceTest {
protected:
    CComPtr<IKvDbDimAngTol> Ang(SHORT i_d1, SHORT i_m1, SHORT i_s1, SHORT i_d2, SHORT i_m2, SHORT i_s2) {
        CComPtr<IKvDbDimAngTol> tol = Make<IKvDbDimAngTol>(CLSID_KvDbDimAngTol);
        tol->SetPara(i_d1, i_m1, i_s1, i_d2, i_m2, i_s2);
        return tol;
    }
};

TEST_F(AngTolTest, DegreesMinutesAndSeconds) {
    struct Case {
        SHORT p[6];
        const char16_t* plain;
        const char16_t* markup;
    } const cases[] = {
        {{0, 30, 0, 0, -15, 0}, u"+30'-15'", u"\\D\\H0.707107x;+30'^-15'|b;"},
        {{1, 0, 30, 0, 0, 0}, u"+1%d0'30\"-0%d0'0\"", u"\\D\\H0.707107x;+1%d0'30\"^-0%d0'0\"|b;"},
        {{0, 10, 0, 0, 10, 0}, u"+10'-10'", u"\\D\\H0.707107x;+10'^-10'|b;"},
        {{2, 0, 0, -1, 0, 0}, u"+2%d-1%d", u"\\D\\H0.707107x;+2%d^-1%d|b;"},
        {{0, 0, 0, 0, 0, 0}, u"+-", u""},
    };
    for (const Case& c : cases) {
        CComPtr<IKvDbDimAngTol> tol = Ang(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5]);
        EXPECT_EQ(Plain(tol), c.plain);
        HRESULT hr = E_FAIL;
        EXPECT_EQ(Add(tol, u"", &hr), c.markup);
        EXPECT_EQ(hr, S_OK);
        // In degrees, minutes and seconds the angle markup is the same.
        ASSERT_EQ(m_style->SetAngUnit(kKvAngDegMinSec), S_OK);
        EXPECT_EQ(Add(tol, u"", nullptr, VARIANT_FALSE, true), c.markup);
        CComBSTR text;
        EXPECT_EQ(tol->GetAngTolString(m_style, &text, VARIANT_FALSE), S_OK);
        EXPECT_EQ(Text(text), c.plain);
        ASSERT_EQ(m_style->SetAngUnit(kKvAngDecimalDegrees), S_OK);
    }
}

TEST_F(AngTolTest, AlternateScaleRoundsTheSeconds) {
    ASSERT_EQ(m_style->SetAltScale(1.09), S_OK);
    // 10" x 1.09 = 10.9", shown as 11".
    EXPECT_EQ(Plain(Ang(0, 0, 10, 0, 0, -10), nullptr, VARIANT_TRUE), u"+11\"-11\"");
    // 59.9" carries into the minute.
    ASSERT_EQ(m_style->SetAltScale(59.9 / 55.0), S_OK);
    EXPECT_EQ(Plain(Ang(0, 0, 55, 0, 0, -55), nullptr, VARIANT_TRUE), u"+1'-1'");
}

TEST_F(AngTolTest, DecimalDegreesLeaveTheStyleAsItWas) {
    ASSERT_EQ(m_style->SetAngUnit(kKvAngDecimalDegrees), S_OK);
    ASSERT_EQ(m_style->SetMScale(2.0), S_OK);
    CComPtr<IKvDbDimAngTol> tol = Ang(0, 30, 0, 0, -15, 0);
    EXPECT_EQ(Add(tol, u"30", nullptr, VARIANT_FALSE, true), u"30\\D\\H0.7x;+0.50^-0.25|b;");
    double mscale = 0;
    m_style->GetMScale(&mscale);
    EXPECT_EQ(mscale, 2.0);
    CComBSTR text;
    EXPECT_EQ(tol->GetAngTolString(m_style, &text, VARIANT_FALSE), S_OK);
    EXPECT_EQ(Text(text), u"+0.50-0.25");
    CComBSTR zero;
    EXPECT_EQ(Ang(0, 30, 0, 0, 0, 0)->GetAngTolString(m_style, &zero, VARIANT_FALSE), S_OK);
    EXPECT_EQ(Text(zero), u"+0.500.00");
}

TEST_F(AngTolTest, SixteenBitParts) {
    CComPtr<IKvDbDimAngTol> tol = Ang(-2, 0, 0, 0, 0, 0);
    SHORT deg = 0;
    ASSERT_EQ(tol->get_UpDeg(&deg), S_OK);
    EXPECT_EQ(deg, -2);
    EXPECT_EQ(tol->get_DownSec(nullptr), E_INVALIDARG);
    EXPECT_EQ(tol->put_OutForm(4), E_INVALIDARG);
    EXPECT_EQ(tol->put_OutForm(3), S_OK);
}

} // namespace
