// The font engine's cache of its device's answers about characters: each answer is the device's own, the
// device is asked once per key, the key tells apart everything that changes the answer, the cache stays
// within its bound, and the engine empties it when its lists are built again.
#include "src/font/engine/CKvCharOutlineCache.h"

#include "platform/com/CComBSTR.h"
#include "tests/font/FontEngineFixture.h"
#include "tests/support/DeviceTrace.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class CharOutlineCacheTest : public TrueTypeFontTest {
protected:
    // What a device of its own answers for the call, asked directly.
    static KvCharOutline DeviceOutline(const CString& face, BYTE charSet, double height, WCHAR code,
                                       bool want) {
        KvTestDevice<CKvRecordingDevice> device;
        KvCharOutline answer;
        answer.lResult = want ? 1 : 0;
        CComBSTR ch(1, &code);
        BYTE* buffer = nullptr;
        LONG length = 0;
        device->GetGlyphOutline(height, CKvCharOutlineCache::kWeight, VARIANT_FALSE, charSet,
                                face.GetString(), ch.m_str, &buffer, &length, &answer.metric,
                                &answer.lResult);
        const std::unique_ptr<BYTE[]> owned(buffer);
        if (owned != nullptr)
            answer.outline.assign(owned.get(), owned.get() + length);
        return answer;
    }
    static double DeviceScale(const CString& face, BYTE charSet, double height, WCHAR code) {
        KvTestDevice<CKvRecordingDevice> device;
        CComBSTR ch(1, &code);
        double s = 0.0;
        if (FAILED(device->GetCharHWScale(height, CKvCharOutlineCache::kWeight, VARIANT_FALSE, charSet,
                                          face.GetString(), ch.m_str, &s)) ||
            !std::isfinite(s) || s <= 0.0)
            return 0.0;
        return s;
    }

    const FontItemInfo& Western() const { return *Record(CString(kKvTestWesternFont), FONTKIND_E); }
    const FontItemInfo& Chinese() const { return *Record(CString(kKvTestChineseFont), FONTKIND_C); }

    KvTestDevice<CKvRecordingDevice> m_device;
    CKvCharOutlineCache m_cache;
};

TEST_F(CharOutlineCacheTest, OutlinesAreTheDevicesAnswersAskedOncePerKey) {
    struct Case {
        const FontItemInfo* font;
        double height;
        WCHAR code;
        bool want;
    } cases[] = {
        {&Western(), static_cast<double>(Western().m_lEmSize), u'E', false},
        {&Western(), static_cast<double>(Western().m_lEmSize), u'E', true},
        {&Western(), static_cast<double>(Western().m_lEmSize), u'g', true},
        {&Western(), 40.0, u'g', true},
        // A character the font lacks, and a height the device refuses.
        {&Western(), static_cast<double>(Western().m_lEmSize), u'\u4E2D', true},
        {&Western(), 0.2, u'E', true},
        {&Chinese(), static_cast<double>(Chinese().m_lEmSize), u'\u4E2D', true},
        {&Chinese(), static_cast<double>(Chinese().m_lEmSize), u'\u4E2D', false},
    };
    // Every case asked twice: the device once per case, the second answer from the cache.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(c.code) << std::dec << " at "
                                            << c.height << (c.want ? " with" : " without") << " outline");
            const KvCharOutline expected =
                DeviceOutline(c.font->m_sName, c.font->m_byCharSet, c.height, c.code, c.want);
            const KvCharOutline& got = m_cache.GetOutline(*m_device.Itf(), c.font->m_sName,
                                                          c.font->m_byCharSet, c.height, c.code, c.want);
            EXPECT_EQ(got.lResult, expected.lResult);
            EXPECT_EQ(std::memcmp(&got.metric, &expected.metric, sizeof(GLYPHMETRICS)), 0);
            EXPECT_EQ(got.outline, expected.outline);
        }
        EXPECT_EQ(m_device.Obj().GetTrace().size(), std::size(cases));
    }
    // The cases cover a missing glyph, outlines and plain metrics.
    EXPECT_EQ(DeviceOutline(Western().m_sName, Western().m_byCharSet, 2048.0, u'\u4E2D', true).lResult, -1);
    EXPECT_FALSE(DeviceOutline(Western().m_sName, Western().m_byCharSet, 2048.0, u'g', true).outline.empty());
    EXPECT_EQ(m_cache.GetEntryCount(), std::size(cases));
}

TEST_F(CharOutlineCacheTest, ScalesAreTheDevicesAnswersWithFailuresAsZero) {
    struct Case {
        const FontItemInfo* font;
        double height;
        WCHAR code;
    } cases[] = {
        {&Western(), 2384.0, u'E'},
        {&Western(), 2384.0, u'i'},
        {&Western(), 100.0, u'i'},
        // A combining mark has no advance; the device refuses a height that rounds to 0.
        {&Western(), 2384.0, u'\u0301'},
        {&Western(), 0.2, u'E'},
        {&Chinese(), 1000.0, u'\u4E2D'},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "U+" << std::hex << int(c.code) << std::dec << " at " << c.height);
            EXPECT_EQ(m_cache.GetCharHWScale(*m_device.Itf(), c.font->m_sName, c.font->m_byCharSet, c.height,
                                             c.code),
                      DeviceScale(c.font->m_sName, c.font->m_byCharSet, c.height, c.code));
        }
        EXPECT_EQ(m_device.Obj().GetTrace().size(), std::size(cases));
    }
    EXPECT_EQ(DeviceScale(Western().m_sName, Western().m_byCharSet, 2384.0, u'\u0301'), 0.0);
    EXPECT_NE(DeviceScale(Western().m_sName, Western().m_byCharSet, 2384.0, u'i'),
              DeviceScale(Western().m_sName, Western().m_byCharSet, 100.0, u'i'));
}

TEST_F(CharOutlineCacheTest, AFullCacheEmptiesBeforeTheNextAnswer) {
    const CString& face = Western().m_sName;
    const BYTE charSet = Western().m_byCharSet;
    for (std::size_t i = 0; i < CKvCharOutlineCache::kMaxEntries; ++i)
        m_cache.GetCharHWScale(*m_device.Itf(), face, charSet, 1000.0 + static_cast<double>(i / 128),
                               static_cast<WCHAR>(u'A' + i % 128));
    EXPECT_EQ(m_cache.GetEntryCount(), CKvCharOutlineCache::kMaxEntries);
    // A key already held is still answered from the cache.
    const std::size_t asked = m_device.Obj().GetTrace().size();
    m_cache.GetCharHWScale(*m_device.Itf(), face, charSet, 1000.0, u'A');
    EXPECT_EQ(m_device.Obj().GetTrace().size(), asked);

    const KvCharOutline& outline = m_cache.GetOutline(*m_device.Itf(), face, charSet, 2048.0, u'x', true);
    EXPECT_EQ(m_cache.GetEntryCount(), 1u);
    EXPECT_EQ(outline.outline, DeviceOutline(face, charSet, 2048.0, u'x', true).outline);
    EXPECT_EQ(m_cache.GetCharHWScale(*m_device.Itf(), face, charSet, 1000.0, u'A'),
              DeviceScale(face, charSet, 1000.0, u'A'));
    EXPECT_EQ(m_device.Obj().GetTrace().size(), asked + 2);
}

TEST_F(CharOutlineCacheTest, TheEngineEmptiesItsCacheWhenItsListsAreBuiltAgain) {
    const FontItemInfo& font = Western();
    const KvCharOutline* answer = m_engine->GetCharOutline(font, u'E', false);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->metric.gmCellIncX,
              DeviceOutline(font.m_sName, font.m_byCharSet, font.m_lEmSize, u'E', false).metric.gmCellIncX);
    EXPECT_GT(m_engine->GetCharHWScale(2384.0, font, u'E'), 0.0);
    EXPECT_EQ(m_engine->GetCharOutlineCacheCount(), 2u);
    Reinit();
    EXPECT_EQ(m_engine->GetCharOutlineCacheCount(), 0u);
}

} // namespace
