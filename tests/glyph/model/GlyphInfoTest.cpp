// The argument records of the composite glyphs: defaults, copies of strings and of the content BSTR, and the
// counted interface references they share.
#include "src/glyph/GlyphInfo.h"
#include "tests/support/CountedUnknown.h"

#include <gtest/gtest.h>

namespace {

template <class I>
I* As(pravel::test::CountedUnknown& object) {
    return reinterpret_cast<I*>(static_cast<IUnknown*>(&object));
}

TEST(GlyphInfo, SpecialGlyphInfoDefaultsAndCopies) {
    SpecialGlyphInfo info;
    EXPECT_EQ(-1, info.iType);
    EXPECT_EQ(0.0, info.dHeight);
    ASSERT_NE(nullptr, info.bsContent);
    EXPECT_EQ(0u, SysStringLen(info.bsContent));
    EXPECT_EQ(nullptr, info.ipTxtStyle.get());

    SysReAllocString(&info.bsContent, u"sign");
    info.iType = 3;
    SpecialGlyphInfo copy(info);
    EXPECT_NE(info.bsContent, copy.bsContent);
    EXPECT_EQ(std::u16string(u"sign"), std::u16string(copy.bsContent));
    EXPECT_EQ(3, copy.iType);

    SysFreeString(info.bsContent);
    info.bsContent = nullptr;
    SpecialGlyphInfo fromNull(info);
    EXPECT_EQ(nullptr, fromNull.bsContent);
    copy = fromNull;
    EXPECT_EQ(nullptr, copy.bsContent);
    SpecialGlyphInfo& same = copy;
    copy = same;
    EXPECT_EQ(nullptr, copy.bsContent);
    fromNull = SpecialGlyphInfo();
    EXPECT_NE(nullptr, fromNull.bsContent);
}

TEST(GlyphInfo, RoughGlyphInfoDefaults) {
    const RoughGlyphInfo rough;
    const RoughGlyphInfo2 rough2;
    for (const RoughGlyphInfo* info : {&rough, static_cast<const RoughGlyphInfo*>(&rough2)}) {
        EXPECT_EQ(0, info->iSymbol);
        EXPECT_EQ(0, info->bSameRequirement);
        EXPECT_EQ(0, info->iVein);
        for (const CString* s : {&info->sUpVal, &info->sDownVal, &info->sUpCaption, &info->sDownCaption,
                                 &info->sExcess, &info->sMinRough})
            EXPECT_TRUE(s->IsEmpty());
        EXPECT_EQ(0.0, info->dHighRatio);
        EXPECT_EQ(nullptr, info->ipRoughStyle.get());
    }
}

TEST(GlyphInfo, FieldsAProducerMayLeaveStartSound) {
    const TolGlyphInfo tol;
    EXPECT_EQ(0.0, tol.dBaseVal);
    EXPECT_EQ(0, tol.bUserText);
    EXPECT_EQ(1.0, tol.dHighRatio);
    const WeldGlyphInfo weld;
    EXPECT_EQ(-1, weld.iSpecialSymbol) << "no special symbol";
    EXPECT_EQ(0, weld.iUpBasicSymbol);
    EXPECT_EQ(1.0, weld.dHighRatio);
    const GeoTolGlyphInfo geo;
    EXPECT_EQ(0, geo.lSymbol);
    EXPECT_EQ(0, geo.iRank);
    EXPECT_EQ(0.0, geo.dBaseVal);
    EXPECT_EQ(0, geo.bIfSelF);
    EXPECT_EQ(1.0, geo.dHighRatio);
}

TEST(GlyphInfo, CopiesShareTheInterfaceReference) {
    pravel::test::CountedUnknown style;
    {
        TolGlyphInfo tol;
        tol.ipDimStyle = As<IKvDimStyle>(style);
        tol.sPrefix = u"M";
        EXPECT_EQ(2u, style.m_cRef);
        {
            TolGlyphInfo copy(tol);
            EXPECT_EQ(3u, style.m_cRef);
            EXPECT_EQ(CString(u"M"), copy.sPrefix);
            EXPECT_EQ(tol.ipDimStyle.get(), copy.ipDimStyle.get());
            TolGlyphInfo assigned;
            assigned = copy;
            EXPECT_EQ(4u, style.m_cRef);
        }
        EXPECT_EQ(2u, style.m_cRef) << "the source's reference stays valid";
        GlyphInfoRef<IKvDimStyle>& held = tol.ipDimStyle;
        tol.ipDimStyle = held;
        EXPECT_EQ(2u, style.m_cRef);
        RoughGlyphInfo2 rough;
        rough.ipRoughStyle = As<IKvRoughStyle>(style);
        SpecialGlyphInfo special;
        special.ipTxtStyle = As<IKvTxtStyle>(style);
        SpecialGlyphInfo specialCopy(special);
        EXPECT_EQ(5u, style.m_cRef);
    }
    EXPECT_EQ(1u, style.m_cRef);
}

} // namespace
