// The measures of strings in temporary texts are kept: a repeat is served without a layout, and any change of
// what the layout reads (a style property, the engine's fonts) lays the string out again.
#include "src/glyph/KvStringMeasureCache.h"

#include "src/font/engine/CKvFontManager.h"
#include "src/glyph/KvCompCharText.h"
#include "tests/entity/TextFixture.h"

namespace {

class KvStringMeasureCacheTest : public KvTextTest {
protected:
    KvTextMeasure Measure(IKvTxtStyle* i_ipStyle, const CString& i_sText = CString(u"+0.02")) const {
        KvTextMeasure m;
        EXPECT_TRUE(KvMeasureString(i_sText, 2.5, 0.0, i_ipStyle, m));
        return m;
    }
    // A copy of the test style with one property changed.
    CComPtr<IKvTxtStyle> StyleWith(void (*i_Change)(IKvTxtStyle*)) {
        CComPtr<IKvTxtStyle> style = m_host.Db<IKvTxtStyle>(DoTxtStyle);
        style->put_EFontName(CComBSTR(u"DejaVu Sans"));
        style->put_CFontName(CComBSTR(u"WenQuanYi Micro Hei"));
        style->put_YIntFac(1.667);
        if (i_Change != nullptr)
            i_Change(style);
        return style;
    }
};

TEST_F(KvStringMeasureCacheTest, RepeatIsServedAndEqualsAFreshLayout) {
    KvStringMeasureCache::Reset();
    const KvTextMeasure first = Measure(m_ipStyle);
    ASSERT_GT(first.dWidth, 0.0);
    const unsigned long kept = KvStringMeasureCache::KeptCount();
    const KvTextMeasure again = Measure(m_ipStyle);
    EXPECT_EQ(KvStringMeasureCache::KeptCount(), kept);
    EXPECT_EQ(again.dWidth, first.dWidth);
    EXPECT_EQ(again.dMinY, first.dMinY);
    EXPECT_EQ(again.dMaxY, first.dMaxY);
    // Another string, or the same at another area factor, is its own entry.
    Measure(m_ipStyle, CString(u"-0.01"));
    KvTextMeasure area;
    KvMeasureString(CString(u"+0.02"), 2.5, 10.0, m_ipStyle, area);
    EXPECT_EQ(KvStringMeasureCache::KeptCount(), kept + 2);
}

// A kept entry must never stand for a style that changed since: the wider style measures as a fresh layout
// of it does.
TEST_F(KvStringMeasureCacheTest, ChangedStyleIsLaidOutAgain) {
    const double narrow = Measure(m_ipStyle).dWidth;
    m_ipStyle->put_EWidFac(2.0);
    const double wide = Measure(m_ipStyle).dWidth;
    EXPECT_GT(wide, narrow * 1.5);
    KvStringMeasureCache::Reset();
    EXPECT_EQ(Measure(m_ipStyle).dWidth, wide);
}

TEST_F(KvStringMeasureCacheTest, EveryStyleInputIsInTheKey) {
    using Change = void (*)(IKvTxtStyle*);
    const Change changes[] = {
        [](IKvTxtStyle* s) { s->put_EFontName(CComBSTR(u"DejaVu Serif")); },
        [](IKvTxtStyle* s) { s->put_CFontName(CComBSTR(u"DejaVu Sans")); },
        [](IKvTxtStyle* s) { s->put_EWidFac(0.8); },
        [](IKvTxtStyle* s) { s->put_CWidFac(0.8); },
        [](IKvTxtStyle* s) { s->put_ObliqueAng(0.2); },
        [](IKvTxtStyle* s) { s->put_XIntFac(1.5); },
        [](IKvTxtStyle* s) { s->put_YIntFac(2.0); },
        [](IKvTxtStyle* s) { s->put_Height(5.0); },
        [](IKvTxtStyle* s) { s->put_Indent(1.0); },
    };
    Measure(StyleWith(nullptr));
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        const unsigned long kept = KvStringMeasureCache::KeptCount();
        Measure(StyleWith(changes[i]));
        EXPECT_EQ(KvStringMeasureCache::KeptCount(), kept + 1) << "change " << i;
    }
    // Font names are found regardless of case, so they are kept regardless of case.
    const unsigned long kept = KvStringMeasureCache::KeptCount();
    Measure(StyleWith([](IKvTxtStyle* s) { s->put_EFontName(CComBSTR(u"DEJAVU SANS")); }));
    EXPECT_EQ(KvStringMeasureCache::KeptCount(), kept);
}

TEST_F(KvStringMeasureCacheTest, ChangedEngineFontsLayTheStringOutAgain) {
    const double before = Measure(m_ipStyle).dWidth;
    CKvFontManager* engine = KvGetFontManager();
    ASSERT_NE(engine, nullptr);
    CString eName, cName;
    engine->GetDefaultFontName(eName, cName);
    engine->SetDefaultFontName(eName, cName);
    const unsigned long kept = KvStringMeasureCache::KeptCount();
    EXPECT_EQ(Measure(m_ipStyle).dWidth, before);
    EXPECT_EQ(KvStringMeasureCache::KeptCount(), kept + 1);
}

} // namespace
