// Text measurement on the library's own text: the cache and what it is keyed on, the refusals, the
// absence of a wrapping area, and the split into two rows.
#include "src/dim/geom/GetTxtImagineWidth.h"

#include "platform/com/CComBSTR.h"
#include "src/font/engine/CKvFontManager.h"
#include "tests/dim/geom/DimGeomFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using TxtImagineWidthTest = KvDimGeomTest;

struct Measured {
    double width, maxX, minX, maxY, minY;
};

Measured WithBox(const std::u16string& i_Text, double i_dHeight, IKvTxtStyle* i_ipStyle) {
    Measured m{};
    m.width = GetTxtImagineWidth(i_Text, i_dHeight, i_ipStyle, &m.maxX, &m.minX, &m.maxY, &m.minY);
    return m;
}

TEST_F(TxtImagineWidthTest, MeasuresTheLaidOutText) {
    const Measured abc = WithBox(u"ABC", 2.5, m_ipStyle);
    EXPECT_GT(abc.width, 2.5);
    EXPECT_LT(abc.width, 3 * 2.5);
    EXPECT_DOUBLE_EQ(abc.width, abc.maxX - abc.minX);
    EXPECT_GT(abc.maxY - abc.minY, 1.0);
    // Without the box the text's own width is read.
    const double plain = GetTxtImagineWidth(u"ABC", 2.5, m_ipStyle, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NEAR(plain, abc.width, 0.5);
    // Markup is measured as what it shows.
    EXPECT_NEAR(GetTxtImagineWidth(u"{ABC}", 2.5, m_ipStyle, nullptr, nullptr, nullptr, nullptr), plain,
                1e-9);
}

TEST_F(TxtImagineWidthTest, RefusalsMeasureNothing) {
    double maxX = 7, minX = 7, maxY = 7, minY = 7;
    EXPECT_EQ(GetTxtImagineWidth(u"ABC", 2.5, nullptr, &maxX, &minX, &maxY, &minY), 0.0);
    EXPECT_EQ(maxX, 7);
    EXPECT_EQ(GetTxtImagineWidth(u"", 2.5, m_ipStyle, &maxX, &minX, &maxY, &minY), 0.0);
    EXPECT_EQ(maxX, 0);
    EXPECT_EQ(minY, 0);
}

// A non-positive height was once laid out at the text's default height and cached under the bad height.
TEST_F(TxtImagineWidthTest, NonPositiveHeightMeasuresZeroAndIsNotCached) {
    const unsigned long before = KvTxtImagineMeasureCount();
    EXPECT_EQ(GetTxtImagineWidth(u"ABC", 0.0, m_ipStyle, nullptr, nullptr, nullptr, nullptr), 0.0);
    EXPECT_EQ(GetTxtImagineWidth(u"ABC", -2.5, m_ipStyle, nullptr, nullptr, nullptr, nullptr), 0.0);
    EXPECT_EQ(KvTxtImagineMeasureCount(), before);
}

TEST_F(TxtImagineWidthTest, RepeatsAreServedFromTheCache) {
    const Measured first = WithBox(u"ABC", 2.5, m_ipStyle);
    const unsigned long after = KvTxtImagineMeasureCount();
    const Measured again = WithBox(u"ABC", 2.5, m_ipStyle);
    EXPECT_EQ(KvTxtImagineMeasureCount(), after);
    EXPECT_EQ(again.width, first.width);
    EXPECT_EQ(again.minY, first.minY);
    // An entry with a box does not serve a request without one, nor the reverse.
    GetTxtImagineWidth(u"ABC", 2.5, m_ipStyle, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(KvTxtImagineMeasureCount(), after + 1);
    GetTxtImagineWidth(u"XYZ", 2.5, m_ipStyle, nullptr, nullptr, nullptr, nullptr);
    WithBox(u"XYZ", 2.5, m_ipStyle);
    EXPECT_EQ(KvTxtImagineMeasureCount(), after + 3);
}

// Measurements of one text in turn in two heights, two fonts and two width factors keep their own widths:
// none is served the other's entry, and each is served its own again.
TEST_F(TxtImagineWidthTest, EntriesOfOneTextInOtherFontsAndHeightsStayApart) {
    const double small = WithBox(u"A1", 2.5, m_ipStyle).width;
    const double large = WithBox(u"A1", 5.0, m_ipStyle).width;
    double a, b, c, d;
    const double serif = GetTxtImagineWidthImpl(u"A1", 2.5, m_ipStyle, u"DejaVu Serif", &a, &b, &c, &d);
    m_ipStyle->put_EWidFac(2.0);
    const double wide = WithBox(u"A1", 2.5, m_ipStyle).width;
    EXPECT_GT(large, 1.5 * small);
    EXPECT_NE(serif, small);
    EXPECT_GT(wide, 1.5 * small);

    m_ipStyle->put_EWidFac(1.0);
    const unsigned long count = KvTxtImagineMeasureCount();
    EXPECT_EQ(WithBox(u"A1", 2.5, m_ipStyle).width, small);
    EXPECT_EQ(WithBox(u"A1", 5.0, m_ipStyle).width, large);
    EXPECT_EQ(GetTxtImagineWidthImpl(u"A1", 2.5, m_ipStyle, u"DejaVu Serif", &a, &b, &c, &d), serif);
    EXPECT_EQ(KvTxtImagineMeasureCount(), count);
}

// A change of the font engine's fonts can change what a font name stands for: nothing measured before it is
// served after it.
TEST_F(TxtImagineWidthTest, ChangedFontsLayTheTextOutAgain) {
    const double before = WithBox(u"A1", 2.5, m_ipStyle).width;
    CKvFontManager* engine = KvGetFontManager();
    ASSERT_NE(engine, nullptr);
    CString eName, cName;
    engine->GetDefaultFontName(eName, cName);
    engine->SetDefaultFontName(eName, cName);
    const unsigned long count = KvTxtImagineMeasureCount();
    EXPECT_EQ(WithBox(u"A1", 2.5, m_ipStyle).width, before);
    EXPECT_EQ(KvTxtImagineMeasureCount(), count + 1);
}

// The cache once served any height by scaling, and ignored the font the caller named.
TEST_F(TxtImagineWidthTest, CacheKeyHoldsEveryInputOfTheLayout) {
    WithBox(u"ABC", 2.5, m_ipStyle);
    unsigned long count = KvTxtImagineMeasureCount();
    const Measured twice = WithBox(u"ABC", 5.0, m_ipStyle);
    EXPECT_EQ(KvTxtImagineMeasureCount(), ++count);
    EXPECT_GT(twice.width, 0.0);

    double a, b, c, d;
    GetTxtImagineWidthImpl(u"ABC", 5.0, m_ipStyle, u"DejaVu Serif", &a, &b, &c, &d);
    EXPECT_EQ(KvTxtImagineMeasureCount(), ++count);

    // Content is compared with case, font names without.
    WithBox(u"abc", 5.0, m_ipStyle);
    EXPECT_EQ(KvTxtImagineMeasureCount(), ++count);
    CComPtr<IKvTxtStyle> upper = m_host.Db<IKvTxtStyle>(DoTxtStyle);
    upper->put_EFontName(CComBSTR(u"DEJAVU SANS"));
    upper->put_CFontName(CComBSTR(u"wenquanyi micro hei"));
    upper->put_YIntFac(1.667);
    WithBox(u"abc", 5.0, upper);
    EXPECT_EQ(KvTxtImagineMeasureCount(), count);

    m_ipStyle->put_Indent(2.0);
    WithBox(u"abc", 5.0, m_ipStyle);
    EXPECT_EQ(KvTxtImagineMeasureCount(), ++count);
}

// A lookup keeps the names the last one was given and reuses their folded forms: served from the cache, a
// mix of styles, named fonts and font edits in between measures each step as a fresh layout of it does.
TEST_F(TxtImagineWidthTest, ServedMeasuresEqualFreshLayoutsAcrossStylesAndFontEdits) {
    CComPtr<IKvTxtStyle> other = m_host.Db<IKvTxtStyle>(DoTxtStyle);
    other->put_EFontName(CComBSTR(u"DejaVu Serif"));
    other->put_CFontName(CComBSTR(u"WenQuanYi Micro Hei"));
    struct Step {
        const char16_t* text;
        double height;
        int style;                // 0 the fixture's, 1 the serif one
        const char16_t* named;    // the caller's Western font, or none
        const char16_t* renameTo; // the fixture style's Western font before the step, or none
    } const steps[] = {
        {u"R12", 2.5, 0, nullptr, nullptr},         {u"R12", 2.5, 1, nullptr, nullptr},
        {u"R12", 2.5, 0, nullptr, nullptr},         {u"R12", 2.5, 0, u"DejaVu Serif", nullptr},
        {u"R12", 2.5, 0, u"dejavu serif", nullptr}, {u"R12", 2.5, 0, nullptr, nullptr},
        {u"R12", 2.5, 0, nullptr, u"DEJAVU SANS"},  {u"R12", 2.5, 0, nullptr, u"DejaVu Serif"},
        {u"R12", 2.5, 1, nullptr, nullptr},         {u"R12", 2.5, 0, nullptr, u"DejaVu Sans"},
        {u"%%c8", 3.5, 1, u"DejaVu Sans", nullptr}, {u"%%c8", 3.5, 1, u"DejaVu Serif", nullptr},
        {u"%%c8", 3.5, 1, nullptr, nullptr},        {u"R12", 2.5, 0, u"DejaVu Sans", nullptr},
        {u"R12", 2.5, 0, nullptr, nullptr},
    };
    auto measure = [&](const Step& i_Step) {
        IKvTxtStyle* style = i_Step.style == 0 ? m_ipStyle.p : other.p;
        Measured m{};
        if (i_Step.named != nullptr)
            m.width = GetTxtImagineWidthImpl(i_Step.text, i_Step.height, style, i_Step.named, &m.maxX,
                                             &m.minX, &m.maxY, &m.minY);
        else
            m = WithBox(i_Step.text, i_Step.height, style);
        return m;
    };
    // Twice through the steps with the cache kept (the second time served from the first's entries), then
    // each step alone on an emptied cache.
    std::vector<Measured> served;
    m_ipStyle->put_EFontName(CComBSTR(u"DejaVu Sans"));
    for (int round = 0; round < 2; ++round)
        for (const Step& step : steps) {
            if (step.renameTo != nullptr)
                m_ipStyle->put_EFontName(CComBSTR(step.renameTo));
            served.push_back(measure(step));
        }
    m_ipStyle->put_EFontName(CComBSTR(u"DejaVu Sans"));
    std::size_t at = 0;
    for (int round = 0; round < 2; ++round)
        for (const Step& step : steps) {
            if (step.renameTo != nullptr)
                m_ipStyle->put_EFontName(CComBSTR(step.renameTo));
            KvTxtImagineCacheReset();
            const Measured fresh = measure(step);
            const Measured& kept = served[at++];
            EXPECT_EQ(kept.width, fresh.width) << "step " << at;
            EXPECT_EQ(kept.minX, fresh.minX) << "step " << at;
            EXPECT_EQ(kept.maxY, fresh.maxY) << "step " << at;
        }
    // The serif and sans entries did not serve each other.
    EXPECT_NE(served[0].width, served[1].width);
}

// The scratch text once had a 1000-unit area, so a longer text wrapped and measured as the area's width.
TEST_F(TxtImagineWidthTest, LongTextDoesNotWrap) {
    const std::u16string longText(400, u'W');
    const Measured m = WithBox(longText, 5.0, m_ipStyle);
    EXPECT_GT(m.width, 1000.0);
    EXPECT_LT(m.maxY - m.minY, 2 * 5.0);
}

TEST_F(TxtImagineWidthTest, TwoRowsSplitAtTheFirstSeparator) {
    struct {
        const char16_t* text;
        const char16_t* first;
        const char16_t* second;
    } const cases[] = {
        {u"12^/34", u"12", u"34"},   {u"^/34", u"", u"34"}, {u"1234", u"1234", u""},
        {u"1^/2^/3", u"1", u"2^/3"}, {u"", u"", u""},
    };
    for (const auto& c : cases) {
        std::u16string first = u"x", second = u"y";
        const double w = CalTwoRowTextMaxLength(m_ipDim, 1.0, c.text, u"^/", first, second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        const double w1 = Measure(first, 3.5).width, w2 = Measure(second, 3.5).width;
        EXPECT_DOUBLE_EQ(w, w1 > w2 ? w1 : w2);
    }
    std::u16string first, second;
    EXPECT_GT(CalTwoRowTextMaxLength(m_ipDim, 1.0, u"1^/22222", u"^/", first, second),
              Measure(u"1", 3.5).width);
    m_ipDim->SetTxtStyle(nullptr);
    EXPECT_EQ(CalTwoRowTextMaxLength(m_ipDim, 1.0, u"12^/34", u"^/", first, second), 0.0);
    EXPECT_EQ(second, u"34");
}

} // namespace
