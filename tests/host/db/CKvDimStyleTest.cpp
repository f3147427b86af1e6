// The dimension style: its number formatting (precision, rounding, measurement scale, zero suppression,
// decimal character, degrees/minutes/seconds and the other angle units, alternate units) in the "C" locale
// whatever the process locale is, its getters and puts with their refusals, its record, and clones that keep
// the owner and the text style.
#include "host/db/CKvDimStyle.h"

#include "host/db/StyleObjects.h"
#include "host/factory/CKvClassFactoryList.h"
#include "host/math/CMT.h"
#include "host/math/KvNumberText.h"
#include "platform/com/CComBSTR.h"
#include "tests/host/db/HostDbTestSupport.h"
#include "tests/support/CommaLocale.h"

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using pravel::test::HostDbTest;
using pravel::test::Make;
using pravel::test::NewStream;
using pravel::test::Rewind;

std::u16string Text(const CComBSTR& b) {
    return std::u16string(pravel::com::BstrView(b));
}

class CKvDimStyleTest : public HostDbTest {
protected:
    CComPtr<IKvDimStyle> m_Style = Make<IKvDimStyle>(KvCreateDimStyle);

    std::u16string Linear(double v) {
        CComBSTR b;
        EXPECT_EQ(m_Style->TransRealToString(v, &b), S_OK);
        return Text(b);
    }
    std::u16string Angle(double rad) {
        CComBSTR b;
        EXPECT_EQ(m_Style->TransAngRealToString(rad, &b), S_OK);
        return Text(b);
    }
    std::u16string Alt(double v) {
        CComBSTR b;
        EXPECT_EQ(m_Style->GetAltVal(v, &b), S_OK);
        return Text(b);
    }
};

constexpr double kDeg = CMT::PI / 180.0;

TEST_F(CKvDimStyleTest, LinearValuesFollowPrecisionRoundingScaleZerosAndDecimalCharacter) {
    struct Case {
        SHORT prec;
        double round;
        double mScale;
        SHORT zeros;
        char16_t decimal;
        double value;
        const char16_t* expected;
    };
    const Case cases[] = {
        {2, 0.0, 1.0, 0, u'.', 25.0, u"25.00"},
        {2, 0.0, 1.0, 0, u'.', 12.345, u"12.35"}, // 12.345 lies above the half in binary
        {0, 0.0, 1.0, 0, u'.', 99.5, u"100"},
        {3, 0.0, 1.0, 0, u'.', 0.5, u"0.500"},
        {3, 0.0, 1.0, kKvZeroSuppressLeading, u'.', 0.5, u".500"},
        {3, 0.0, 1.0, kKvZeroSuppressTrailing, u'.', 2.5, u"2.5"},
        {3, 0.0, 1.0, kKvZeroSuppressTrailing, u'.', 3.0, u"3"},
        {3, 0.0, 1.0, 3, u'.', 0.25, u".25"},
        {3, 0.0, 1.0, 3, u'.', 0.0, u"0"}, // a number keeps one digit
        {2, 0.5, 1.0, 0, u'.', 12.3, u"12.50"},
        {2, 0.0, 2.0, 0, u'.', 20.0, u"40.00"},
        {2, 0.0, 1.0, 0, u',', 7.25, u"7,25"},
        {2, 0.0, 1.0, kKvZeroSuppressLeading, u',', -0.75, u"-,75"},
        {2, 0.0, 1.0, 0, u'.', -0.001, u"0.00"}, // no minus sign on a zero
    };
    for (const Case& c : cases) {
        ASSERT_EQ(m_Style->SetPrec(c.prec), S_OK);
        ASSERT_EQ(m_Style->SetRound(c.round), S_OK);
        ASSERT_EQ(m_Style->SetMScale(c.mScale), S_OK);
        ASSERT_EQ(m_Style->SetZeroSuppress(c.zeros), S_OK);
        ASSERT_EQ(m_Style->SetDecimal(SHORT(c.decimal)), S_OK);
        EXPECT_EQ(Linear(c.value), c.expected) << c.value;
    }
}

TEST_F(CKvDimStyleTest, AnglesAreWrittenInTheirUnitWithTheDegreeCode) {
    struct Case {
        SHORT unit;
        SHORT prec;
        SHORT zeros;
        double rad;
        const char16_t* expected;
    };
    const Case cases[] = {
        {kKvAngDecimalDegrees, 0, 0, 45.0 * kDeg, u"45%d"},
        {kKvAngDecimalDegrees, 2, 0, 30.5 * kDeg, u"30.50%d"},
        {kKvAngDecimalDegrees, 2, kKvZeroSuppressTrailing, 30.5 * kDeg, u"30.5%d"},
        {kKvAngDegMinSec, 0, 0, 29.7 * kDeg, u"30%d"},
        {kKvAngDegMinSec, 2, 0, 30.25 * kDeg, u"30%d15'"},
        {kKvAngDegMinSec, 2, 0, 0.5 * kDeg, u"0%d30'"},
        {kKvAngDegMinSec, 4, 0, (30.0 + 15.0 / 60 + 20.0 / 3600) * kDeg, u"30%d15'20\""},
        {kKvAngDegMinSec, 4, 0, (59.0 + 59.0 / 60 + 59.8 / 3600) * kDeg, u"60%d0'0\""}, // carries upwards
        {kKvAngDegMinSec, 6, 0, (1.0 + 2.0 / 60 + 3.25 / 3600) * kDeg, u"1%d2'3.25\""},
        {kKvAngDegMinSec, 2, 0, -30.25 * kDeg, u"-30%d15'"},
        {kKvAngGradians, 1, 0, CMT::PI / 2, u"100.0g"},
        {kKvAngRadians, 3, 0, 1.0, u"1.000r"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(m_Style->SetAngUnit(c.unit), S_OK);
        ASSERT_EQ(m_Style->SetAngPrec(c.prec), S_OK);
        ASSERT_EQ(m_Style->SetAngZeroSuppress(c.zeros), S_OK);
        EXPECT_EQ(Angle(c.rad), c.expected) << c.rad / kDeg;
    }
    // The measurement scale belongs to lengths only.
    m_Style->SetMScale(3.0);
    m_Style->SetAngUnit(kKvAngDecimalDegrees);
    m_Style->SetAngPrec(0);
    EXPECT_EQ(Angle(90.0 * kDeg), u"90%d");
}

TEST_F(CKvDimStyleTest, TolerancesInDegreesMinutesSecondsAreMagnitudes) {
    m_Style->SetAngPrec(4);
    CComBSTR b;
    EXPECT_EQ(m_Style->TransRealToDFM(0.5, &b), S_OK);
    EXPECT_EQ(Text(b), u"0%d30'0\"");
    b.Empty();
    EXPECT_EQ(m_Style->TransRealToDFM(-0.25, &b), S_OK) << "the caller writes the sign";
    EXPECT_EQ(Text(b), u"0%d15'0\"");
    b.Empty();
    EXPECT_EQ(m_Style->TransRealToDFM(std::numeric_limits<double>::infinity(), &b), E_INVALIDARG);
    EXPECT_EQ(b.m_str, nullptr);
}

TEST_F(CKvDimStyleTest, AlternateValuesUseTheirOwnScalePrecisionRoundingAndZeros) {
    EXPECT_EQ(Alt(25.4), u"1.000") << "inches at 1/25.4 with three decimals by default";
    m_Style->SetMScale(2.0);
    EXPECT_EQ(Alt(25.4), u"2.000") << "the measurement scale applies first";
    m_Style->SetMScale(1.0);
    m_Style->SetAltScale(1.0);
    m_Style->SetAltPrec(1);
    m_Style->SetAltRound(0.5);
    m_Style->SetAltZeroSuppress(kKvZeroSuppressTrailing);
    EXPECT_EQ(Alt(12.3), u"12.5");
    m_Style->SetDecimal(u',');
    EXPECT_EQ(Alt(0.5), u"0,5");
    EXPECT_EQ(Linear(0.5), u"0,50") << "the primary unit keeps its own settings";
}

TEST_F(CKvDimStyleTest, ZeroReductionOfTolerancesAndOfThePrimaryText) {
    m_Style->SetTolZeroSuppress(kKvZeroSuppressLeading);
    m_Style->SetAltTolZeroSuppress(kKvZeroSuppressTrailing);
    CComBSTR b(u"0.020");
    EXPECT_EQ(m_Style->TolZeroReduce(VARIANT_FALSE, &b), S_OK);
    EXPECT_EQ(Text(b), u".020");
    CComBSTR alt(u"0.020");
    EXPECT_EQ(m_Style->TolZeroReduce(1, &alt), S_OK) << "any nonzero flag is the alternate unit";
    EXPECT_EQ(Text(alt), u"0.02");
    // A nil deviation is a single 0 whatever the bits; a number that is not nil keeps its zeros.
    for (SHORT bits : {SHORT(0), kKvZeroSuppressLeading, kKvZeroSuppressTrailing}) {
        m_Style->SetTolZeroSuppress(bits);
        for (const char16_t* nil : {u"0.000", u"0", u"0.0"}) {
            SCOPED_TRACE(::testing::Message() << "bits " << bits);
            CComBSTR zero(nil);
            EXPECT_EQ(m_Style->TolZeroReduce(VARIANT_FALSE, &zero), S_OK);
            EXPECT_EQ(Text(zero), u"0");
        }
    }
    m_Style->SetTolZeroSuppress(0);
    CComBSTR tenth(u"0.100");
    EXPECT_EQ(m_Style->TolZeroReduce(VARIANT_FALSE, &tenth), S_OK);
    EXPECT_EQ(Text(tenth), u"0.100");
    m_Style->SetZeroSuppress(kKvZeroSuppressTrailing);
    m_Style->SetDecimal(u',');
    CComBSTR primary(u"12,500");
    EXPECT_EQ(m_Style->ZeroReduce(&primary), S_OK);
    EXPECT_EQ(Text(primary), u"12,5");
    BSTR none = nullptr;
    EXPECT_EQ(m_Style->ZeroReduce(&none), S_OK);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(m_Style->ZeroReduce(nullptr), E_POINTER);
}

TEST_F(CKvDimStyleTest, NumbersIgnoreTheProcessLocale) {
    ASSERT_TRUE(EnterCommaDecimalLocale())
        << "no locale with a decimal comma, and localedef could not build one";
    m_Style->SetAngUnit(kKvAngDecimalDegrees);
    m_Style->SetAngPrec(1);
    const std::u16string linear = Linear(1234.5), angle = Angle(10.5 * kDeg);
    LeaveCommaDecimalLocale();
    EXPECT_EQ(linear, u"1234.50");
    EXPECT_EQ(angle, u"10.5%d");
}

TEST_F(CKvDimStyleTest, PutsStoreValuesInRangeAndRefuseTheRest) {
    double d = 0.0;
    EXPECT_EQ(m_Style->GetTxtHeight(0, &d), S_OK);
    EXPECT_EQ(d, 3.5);
    EXPECT_EQ(m_Style->GetTxtHeight(1, &d), S_OK);
    EXPECT_DOUBLE_EQ(d, 3.5 * 0.7) << "the tolerance text height";
    EXPECT_EQ(m_Style->SetArrowSize(-1.0), E_INVALIDARG);
    EXPECT_EQ(m_Style->SetScale(std::nan("")), E_INVALIDARG);
    EXPECT_EQ(m_Style->GetArrowSize(&d), S_OK);
    EXPECT_EQ(d, 3.0);
    EXPECT_EQ(m_Style->GetArrowSize(nullptr), E_POINTER);

    SHORT s = 0;
    EXPECT_EQ(m_Style->SetTxtVPos(3), E_INVALIDARG);
    EXPECT_EQ(m_Style->SetLArrowStyle(19), S_OK);
    EXPECT_EQ(m_Style->SetLArrowStyle(20), E_INVALIDARG);
    EXPECT_EQ(m_Style->GetLArrowStyle(&s), S_OK);
    EXPECT_EQ(s, 19);
    EXPECT_EQ(m_Style->SetPrec(16), E_INVALIDARG);
    EXPECT_EQ(m_Style->SetAngUnit(4), E_INVALIDARG);

    VARIANT_BOOL vb = VARIANT_FALSE;
    EXPECT_EQ(m_Style->SetDispAltUnit(1), S_OK) << "ignored";
    EXPECT_EQ(m_Style->IsDispAltUnit(&vb), S_OK);
    EXPECT_EQ(vb, VARIANT_FALSE);
    EXPECT_EQ(m_Style->SetDispAltUnit(VARIANT_TRUE), S_OK);
    EXPECT_EQ(m_Style->IsDispAltUnit(&vb), S_OK);
    EXPECT_EQ(vb, VARIANT_TRUE);

    CComBSTR prefix(u"%%c");
    EXPECT_EQ(m_Style->SetPrefix(prefix), S_OK);
    CComBSTR back;
    EXPECT_EQ(m_Style->GetPrefix(&back), S_OK);
    EXPECT_EQ(Text(back), u"%%c");

    auto color = Make<IKvColor>(KvCreateColor);
    color->put_RGB(0x0000FF);
    EXPECT_EQ(m_Style->SetDLColor(color), S_OK);
    EXPECT_EQ(m_Style->SetDLColor(nullptr), E_INVALIDARG);
    CComPtr<IKvColor> dl;
    EXPECT_EQ(m_Style->GetDLColor(&dl), S_OK);
    VARIANT_BOOL same = VARIANT_FALSE;
    dl->JudgeSame(color, &same);
    EXPECT_EQ(same, VARIANT_TRUE);
    EXPECT_NE(dl.p, color.p) << "the style hands out a colour of its own";

    CComPtr<IKvTxtStyle> none;
    EXPECT_EQ(m_Style->GetTxtStyle(&none), S_FALSE);
    EXPECT_EQ(none, nullptr);
}

TEST_F(CKvDimStyleTest, RecordRoundTripsAndDamageIsRefused) {
    CComQIPtr<IKvDbObject> obj(m_Style);
    obj->SetStatus(kKvStatusValid);
    auto txt = Make<IKvTxtStyle>(KvCreateTxtStyle);
    CComQIPtr<IKvDbObject> txtObj(txt);
    CPIDManager::SetSelfPID(txtObj);
    m_Style->SetTxtStyle(txt);
    m_Style->SetPrec(4);
    m_Style->SetDecimal(u',');
    CComBSTR name(u"ISO-25");
    m_Style->put_Name(name);

    auto stream = NewStream();
    ASSERT_EQ(obj->Save(nullptr, stream, nullptr), S_OK);
    Rewind(stream);
    auto loaded = Make<IKvDimStyle>(KvCreateDimStyle);
    CComQIPtr<IKvDbObject> loadedObj(loaded);
    ASSERT_EQ(loadedObj->Load(nullptr, stream, nullptr), S_OK);
    EXPECT_EQ(Text([&] {
                  CComBSTR b;
                  loaded->get_Name(&b);
                  return b;
              }()),
              u"ISO-25");
    CComBSTR b;
    loaded->TransRealToString(1.5, &b);
    EXPECT_EQ(Text(b), u"1,5000");
    CComPtr<IKvTxtStyle> loadedTxt;
    EXPECT_EQ(loaded->GetTxtStyle(&loadedTxt), S_OK);
    EXPECT_EQ(loadedTxt.p, txt.p) << "found again by its id";

    // A precision out of range in the record: refused, object unchanged.
    auto bytes = pravel::test::StreamBytes(stream);
    const std::size_t headerBytes = 16 + 4 + 4 + 1 + 4;
    const std::size_t stringsBytes = 4 + 12 + 4 * 4;
    const std::size_t precAt = headerBytes + stringsBytes + 12 * 8 + 14 * 4;
    ASSERT_LT(precAt + 4, bytes.size());
    ASSERT_EQ(bytes[precAt], 4);
    bytes[precAt] = 99;
    auto damaged = NewStream(bytes);
    auto fresh = Make<IKvDimStyle>(KvCreateDimStyle);
    CComQIPtr<IKvDbObject> freshObj(fresh);
    EXPECT_EQ(freshObj->Load(nullptr, damaged, nullptr), E_FAIL);
    SHORT prec = 0;
    fresh->GetPrec(&prec);
    EXPECT_EQ(prec, 2);
}

TEST_F(CKvDimStyleTest, CloneKeepsOwnerTextStyleAndValuesAndIsIndependent) {
    CComPtr<IUnknown> factory;
    ASSERT_EQ(KvCreateClassFactoryList(nullptr, &factory), S_OK);
    CKvGlobalData::SetCCFL(CComQIPtr<IKvClassFactoryList>(factory));
    auto owner = Make<IKvDbObject>(KvCreateTxtStyle);
    CPIDManager::SetSelfPID(owner);
    CComQIPtr<IKvDbObject> obj(m_Style);
    obj->SetOwner(owner);
    CPIDManager::SetSelfPID(obj);
    auto txt = Make<IKvTxtStyle>(KvCreateTxtStyle); // never registered: a clone takes it all the same
    m_Style->SetTxtStyle(txt);
    m_Style->SetScale(2.5);

    CComPtr<IKvDbObject> clone;
    ASSERT_EQ(obj->Clone(&clone), S_OK);
    CComQIPtr<IKvDimStyle> copy(clone);
    ASSERT_NE(copy, nullptr);
    CComPtr<IKvDbObject> cloneOwner;
    clone->GetOwner(&cloneOwner);
    EXPECT_EQ(cloneOwner.p, owner.p);
    CComPtr<IKvTxtStyle> copyTxt;
    copy->GetTxtStyle(&copyTxt);
    EXPECT_EQ(copyTxt.p, txt.p);
    copy->SetScale(4.0);
    double scale = 0.0;
    m_Style->GetScale(&scale);
    EXPECT_EQ(scale, 2.5) << "changing the clone leaves the style";
}

// A copy is the source's record read back: every recorded field, and the text style itself.
TEST_F(CKvDimStyleTest, CopyTakesEveryRecordedField) {
    auto txt = Make<IKvTxtStyle>(KvCreateTxtStyle);
    m_Style->SetTxtStyle(txt);
    CComBSTR name(u"ISO-25"), prefix(u"%%c");
    m_Style->put_Name(name);
    m_Style->SetPrefix(prefix);
    m_Style->SetScale(2.5);
    m_Style->SetPrec(4);
    m_Style->SetDecimal(u',');
    m_Style->SetLArrowStyle(19);
    m_Style->SetDispAltUnit(VARIANT_TRUE);
    auto color = Make<IKvColor>(KvCreateColor);
    color->put_RGB(0x0000FF);
    m_Style->SetDLColor(color);
    auto data = [](IKvDimStyle* i_ipStyle) {
        std::vector<BYTE> bytes;
        CComQIPtr<IKvHostDbData>(i_ipStyle)->GetHostData(&bytes);
        return bytes;
    };
    auto copy = Make<IKvDimStyle>(KvCreateDimStyle);
    ASSERT_EQ(CComQIPtr<IKvDbObject>(copy)->CopyFrom(CComQIPtr<IKvDbObject>(m_Style)), S_OK);
    EXPECT_EQ(data(copy), data(m_Style));
    CComPtr<IKvTxtStyle> copyTxt;
    copy->GetTxtStyle(&copyTxt);
    EXPECT_EQ(copyTxt.p, txt.p);
}

} // namespace
