// The font services of the drawing device on the GDI font layer, with the installed test fonts (DejaVu Sans,
// WenQuanYi Micro Hei): the outline and metrics block of a glyph as the GDI layer gives them, the answer for
// a glyph the font lacks, whether an outline can be made, the width scale, and the refusal of bad arguments.
#include "host/gi/CKvRecordingDevice.h"
#include "tests/support/DeviceTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr char16_t kDejaVu[] = u"DejaVu Sans";
constexpr char16_t kWqy[] = u"WenQuanYi Micro Hei";
// Each pair is a fraction and a whole part, so this is 1, 0, 0, 1. GDI wants a matrix even when
// nothing is to be transformed.
const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// Passes a literal where a BSTR is expected. It has no length prefix, so it suits only calls that
// read up to the closing zero and neither change nor free the string.
BSTR Char(const char16_t* i_sz) {
    return const_cast<BSTR>(i_sz);
}

// What the GDI layer itself answers for a character of a font.
struct GdiGlyph {
    std::vector<BYTE> m_Native;
    GLYPHMETRICS m_Metrics{};
    FLOAT m_fAdvance = 0;

    // Asks GDI directly, with the weight 100 that the device calls in these tests use too, so that
    // both sides choose the same font and the results can be compared byte by byte.
    GdiGlyph(const char16_t* i_szFace, LONG i_lHeight, BYTE i_byCharSet, WCHAR i_Char) {
        HDC dc = CreateCompatibleDC(nullptr);
        HFONT font = CreateFontW(i_lHeight, 0, 0, 0, 100, 0, 0, 0, i_byCharSet, 0, 0, 0, 0, i_szFace);
        HGDIOBJ old = SelectObject(dc, font);
        // The first call has no buffer and returns the size needed; it fills the metrics as well.
        const DWORD size = GetGlyphOutlineW(dc, i_Char, GGO_NATIVE, &m_Metrics, 0, nullptr, &kIdentity);
        // GDI_ERROR is the largest DWORD and must not be taken for a size. A glyph without
        // contours gives 0, and in both cases the buffer stays empty and the second call is left
        // out.
        m_Native.resize(size == GDI_ERROR ? 0 : size);
        if (!m_Native.empty())
            GetGlyphOutlineW(dc, i_Char, GGO_NATIVE, &m_Metrics, size, m_Native.data(), &kIdentity);
        GetCharWidthFloatW(dc, i_Char, i_Char, &m_fAdvance);
        // The font has to be taken out of the device context before it is deleted.
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
    }
};

struct Outline {
    // The start values of hr and length are ones no test expects, so an answer the device failed
    // to write stands out.
    HRESULT hr = E_UNEXPECTED;
    std::vector<BYTE> bytes;
    // Kept apart from bytes, which is empty both for a null buffer and for one of length 0.
    bool bufferNull = false;
    LONG length = -2;
    GLYPHMETRICS metrics{};
    LONG result = 0;
};

// Makes one outline call on the device and gathers all it answers. i_lWanted is 1 to ask for the
// outline and 0 for the metrics alone.
Outline AskOutline(IKvGiDevice* i_ipDev, double i_dHeight, const char16_t* i_szFace, BYTE i_byCharSet,
                   const char16_t* i_szChar, LONG i_lWanted) {
    Outline out;
    BYTE* buffer = reinterpret_cast<BYTE*>(&out); // anything but null: the device must clear it
    // A pattern no real metrics have, so that metrics expected to be zero must have been written
    // as zero.
    std::memset(&out.metrics, 0x5A, sizeof(out.metrics));
    // This parameter goes both ways: it carries the wish in and comes back as 1, 0 or -1.
    out.result = i_lWanted;
    out.hr = i_ipDev->GetGlyphOutline(i_dHeight, 100, VARIANT_FALSE, i_byCharSet, i_szFace, Char(i_szChar),
                                      &buffer, &out.length, &out.metrics, &out.result);
    out.bufferNull = buffer == nullptr;
    // The buffer comes from the device but belongs to the caller, who frees it with delete[] after
    // the bytes are copied.
    if (buffer != nullptr && out.length > 0) {
        out.bytes.assign(buffer, buffer + out.length);
        delete[] buffer;
    }
    return out;
}

::testing::AssertionResult SameMetrics(const GLYPHMETRICS& i_Expected, const GLYPHMETRICS& i_Actual) {
    // The structure holds only integers that leave no gaps between them, so comparing its memory
    // compares just the fields.
    if (std::memcmp(&i_Expected, &i_Actual, sizeof(GLYPHMETRICS)) == 0)
        return ::testing::AssertionSuccess();
    auto text = [](const GLYPHMETRICS& g) {
        return std::to_string(g.gmBlackBoxX) + "x" + std::to_string(g.gmBlackBoxY) + " at (" +
               std::to_string(g.gmptGlyphOrigin.x) + ", " + std::to_string(g.gmptGlyphOrigin.y) + ") inc " +
               std::to_string(g.gmCellIncX) + ", " + std::to_string(g.gmCellIncY);
    };
    return ::testing::AssertionFailure() << "expected " << text(i_Expected) << ", got " << text(i_Actual);
}

TEST(GiDeviceFont, GlyphOutlineIsTheGdiNativeOutline) {
    KvTestDevice<CKvRecordingDevice> dev;
    const GdiGlyph g(kDejaVu, 2048, ANSI_CHARSET, u'g');
    // One contour header alone takes 16 bytes, so more than that means there is a real outline to
    // compare.
    ASSERT_GT(g.m_Native.size(), 16u);

    const Outline wanted = AskOutline(dev.Itf(), 2048, kDejaVu, ANSI_CHARSET, u"g", 1);
    EXPECT_EQ(S_OK, wanted.hr);
    EXPECT_EQ(g.m_Native, wanted.bytes);
    EXPECT_EQ(static_cast<LONG>(g.m_Native.size()), wanted.length);
    EXPECT_EQ(1, wanted.result);
    EXPECT_TRUE(SameMetrics(g.m_Metrics, wanted.metrics));

    // Not asked for: metrics only.
    const Outline metricsOnly = AskOutline(dev.Itf(), 2048.4, kDejaVu, ANSI_CHARSET, u"g", 0);
    EXPECT_EQ(S_OK, metricsOnly.hr);
    EXPECT_TRUE(metricsOnly.bufferNull);
    EXPECT_EQ(0, metricsOnly.length);
    EXPECT_EQ(0, metricsOnly.result);
    // The height asked for was 2048.4 and the metrics are those of 2048, so the device rounds the
    // height to a whole number.
    EXPECT_TRUE(SameMetrics(g.m_Metrics, metricsOnly.metrics));

    // A space has metrics and no contours.
    const GdiGlyph space(kDejaVu, 2048, ANSI_CHARSET, u' ');
    const Outline blank = AskOutline(dev.Itf(), 2048, kDejaVu, ANSI_CHARSET, u" ", 1);
    EXPECT_TRUE(blank.bufferNull);
    EXPECT_EQ(0, blank.length);
    // The result stays 1 although there is no buffer. A blank character and a lacking one can be
    // told apart by this value only, not by the null buffer.
    EXPECT_EQ(1, blank.result);
    EXPECT_TRUE(SameMetrics(space.m_Metrics, blank.metrics));

    const GLYPHMETRICS& m = g.m_Metrics;
    // Before the arrow stand the arguments, after it the length, the result and the metrics. The
    // closing 0 is gmCellIncY, and entry 0 belongs to the first of the three calls.
    EXPECT_EQ("GetGlyphOutline 2048 100 0 0 \"DejaVu Sans\" \"g\" 1 => " + std::to_string(g.m_Native.size()) +
                  " 1 " + std::to_string(m.gmBlackBoxX) + " " + std::to_string(m.gmBlackBoxY) + " " +
                  std::to_string(m.gmptGlyphOrigin.x) + " " + std::to_string(m.gmptGlyphOrigin.y) + " " +
                  std::to_string(m.gmCellIncX) + " 0",
              dev.Obj().GetTrace()[0]);
}

TEST(GiDeviceFont, GlyphTheFontLacksGivesMinusOneAndNoOutline) {
    KvTestDevice<CKvRecordingDevice> dev;
    const Outline missing = AskOutline(dev.Itf(), 2048, kDejaVu, ANSI_CHARSET, u"\u4E2D", 1);
    // A lacking glyph is no failure of the call. Callers have to look at the result as well as at
    // the HRESULT.
    EXPECT_EQ(S_OK, missing.hr);
    EXPECT_EQ(-1, missing.result);
    EXPECT_TRUE(missing.bufferNull);
    EXPECT_EQ(0, missing.length);
    EXPECT_TRUE(SameMetrics(GLYPHMETRICS{}, missing.metrics));
    // The trace writes the character in UTF-8, three bytes for U+4E2D, and ends after the -1
    // without any metrics.
    EXPECT_EQ("GetGlyphOutline 2048 100 0 0 \"DejaVu Sans\" \"\xE4\xB8\xAD\" 1 => 0 -1",
              dev.Obj().GetTrace()[0]);

    // The same character in a font that has it, which shows that the -1 above came from the font
    // and not from the character.
    const GdiGlyph zhong(kWqy, 2048, GB2312_CHARSET, u'\u4E2D');
    const Outline present = AskOutline(dev.Itf(), 2048, kWqy, GB2312_CHARSET, u"\u4E2D", 1);
    EXPECT_EQ(1, present.result);
    EXPECT_EQ(zhong.m_Native, present.bytes);
    EXPECT_TRUE(SameMetrics(zhong.m_Metrics, present.metrics));

    // Coordinates too large for the native layout: treated as lacking, and a failure.
    const Outline huge = AskOutline(dev.Itf(), 1e7, kDejaVu, ANSI_CHARSET, u"g", 1);
    EXPECT_EQ(E_FAIL, huge.hr);
    // The native layout keeps coordinates with a 16-bit whole part, at most 32767, far too little
    // for a height of 1e7. The result is -1 as for a lacking glyph, but here the HRESULT fails
    // too.
    EXPECT_EQ(-1, huge.result);
    EXPECT_TRUE(huge.bufferNull);
    EXPECT_EQ(0, huge.length);
}

TEST(GiDeviceFont, CanGetGlyphOutlineKnowsTheFontsCharacters) {
    struct Case {
        LONG code;
        const char16_t* face;
        BYTE charset;
        VARIANT_BOOL can;
    };
    // 0x2205 is found although it lies outside the ANSI characters, so the character set does not
    // limit the answer. 0xE000 is in the private use area, and -1 and 0x10000 don't fit into 16
    // bits; all three are answered with false and S_OK, not with an error.
    const Case cases[] = {
        {'A', kDejaVu, ANSI_CHARSET, VARIANT_TRUE},    {176, kDejaVu, ANSI_CHARSET, VARIANT_TRUE},
        {0x2205, kDejaVu, ANSI_CHARSET, VARIANT_TRUE}, {0x4E2D, kDejaVu, ANSI_CHARSET, VARIANT_FALSE},
        {0x4E2D, kWqy, GB2312_CHARSET, VARIANT_TRUE},  {0xE000, kWqy, GB2312_CHARSET, VARIANT_FALSE},
        {-1, kDejaVu, ANSI_CHARSET, VARIANT_FALSE},    {0x10000, kDejaVu, ANSI_CHARSET, VARIANT_FALSE},
    };
    KvTestDevice<CKvRecordingDevice> dev;
    // The second round is answered from what the device remembers, with the same answers and trace.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            // 7 is neither of the two VARIANT_BOOL values, so an answer that was never written is
            // noticed.
            VARIANT_BOOL can = 7;
            EXPECT_EQ(S_OK, dev->CanGetGlyphOutline(c.code, c.face, c.charset, &can)) << c.code;
            EXPECT_EQ(c.can, can) << c.code << " round " << round;
        }
    const std::vector<std::string>& trace = dev.Obj().GetTrace();
    // Eight cases in two rounds give 16 entries: a remembered answer is traced like a fresh one.
    // The size is checked first because the comparison below reads both halves.
    ASSERT_EQ(trace.size(), 2 * std::size(cases));
    EXPECT_EQ("CanGetGlyphOutline 65 \"DejaVu Sans\" 0 => -1", trace[0]);
    EXPECT_TRUE(
        std::equal(trace.begin(), trace.begin() + std::size(cases), trace.begin() + std::size(cases)));
    // Only the missing out pointer is an error; a character the font lacks is not.
    EXPECT_EQ(E_POINTER, dev->CanGetGlyphOutline('A', kDejaVu, ANSI_CHARSET, nullptr));
}

TEST(GiDeviceFont, CharHWScaleIsTheHeightOverTheAdvance) {
    KvTestDevice<CKvRecordingDevice> dev;
    struct Case {
        const char16_t* face;
        BYTE charset;
        const char16_t* ch;
        double height;
    };
    const Case cases[] = {{kDejaVu, ANSI_CHARSET, u"A", 2048},
                          {kDejaVu, ANSI_CHARSET, u" ", 2048},
                          {kDejaVu, ANSI_CHARSET, u"A", 1000},
                          {kWqy, GB2312_CHARSET, u"\u4E2D", 2048}};
    for (const Case& c : cases) {
        // The reference glyph is made at the same whole height as the device call, since the
        // advance grows with the height.
        const GdiGlyph g(c.face, static_cast<LONG>(c.height), c.charset, c.ch[0]);
        double s = 0;
        ASSERT_EQ(S_OK, dev->GetCharHWScale(c.height, 100, VARIANT_FALSE, c.charset, c.face, Char(c.ch), &s));
        // At height 2048 an advance of 1024 would give 2048 / 1024 = 2, so a narrower character
        // has a larger scale. The space is among the cases because it has an advance but no
        // contours.
        EXPECT_DOUBLE_EQ(c.height / static_cast<double>(g.m_fAdvance), s);
        // The height over s is the width of the character at that cell height.
        EXPECT_NEAR(static_cast<double>(g.m_fAdvance), c.height / s, 1e-9 * c.height);
    }
    double s = 0;
    ASSERT_EQ(S_OK, dev->GetCharHWScale(2048, 100, VARIANT_FALSE, ANSI_CHARSET, kDejaVu, Char(u"A"), &s));
    double s1000 = 0;
    // A second height for the same character, to compare the two scales with a tolerance, as
    // advances are only of float precision.
    ASSERT_EQ(S_OK, dev->GetCharHWScale(1000, 100, VARIANT_FALSE, ANSI_CHARSET, kDejaVu, Char(u"A"), &s1000));
    EXPECT_NEAR(s, s1000, 1e-6 * s); // the ratio does not depend on the height
    // A combining mark has no advance.
    EXPECT_EQ(E_FAIL,
              dev->GetCharHWScale(2048, 100, VARIANT_FALSE, ANSI_CHARSET, kDejaVu, Char(u"\u0301"), &s));
}

TEST(GiDeviceFont, BadArgumentsAreRefused) {
    KvTestDevice<CKvRecordingDevice> dev;
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    BYTE* buffer = nullptr;
    // result starts at 1 to ask for the outline, and the later calls share the variable.
    LONG length = 0, result = 1;
    GLYPHMETRICS gm{};
    // -1 is no possible scale, so it shows at the end whether a refused call wrote to s.
    double s = -1;
    struct Case {
        const char* name;
        HRESULT hr;
        HRESULT got;
    };
    // The calls are made while this list is being built, and a braced list is evaluated from first
    // to last. The order of the cases is therefore the order of the trace, and the loop below only
    // compares the stored results.
    const Case cases[] = {
        {"null buffer", E_POINTER,
         dev->GetGlyphOutline(2048, 100, 0, 0, kDejaVu, Char(u"A"), nullptr, &length, &gm, &result)},
        {"null length", E_POINTER,
         dev->GetGlyphOutline(2048, 100, 0, 0, kDejaVu, Char(u"A"), &buffer, nullptr, &gm, &result)},
        {"null metrics", E_POINTER,
         dev->GetGlyphOutline(2048, 100, 0, 0, kDejaVu, Char(u"A"), &buffer, &length, nullptr, &result)},
        {"null result", E_POINTER,
         dev->GetGlyphOutline(2048, 100, 0, 0, kDejaVu, Char(u"A"), &buffer, &length, &gm, nullptr)},
        {"NaN height", E_INVALIDARG,
         dev->GetGlyphOutline(kNaN, 100, 0, 0, kDejaVu, Char(u"A"), &buffer, &length, &gm, &result)},
        {"height rounding to 0", E_INVALIDARG,
         dev->GetGlyphOutline(0.4, 100, 0, 0, kDejaVu, Char(u"A"), &buffer, &length, &gm, &result)},
        {"empty character", E_INVALIDARG,
         dev->GetGlyphOutline(2048, 100, 0, 0, kDejaVu, Char(u""), &buffer, &length, &gm, &result)},
        {"null character", E_INVALIDARG,
         dev->GetGlyphOutline(2048, 100, 0, 0, kDejaVu, nullptr, &buffer, &length, &gm, &result)},
        {"scale: null out", E_POINTER, dev->GetCharHWScale(2048, 100, 0, 0, kDejaVu, Char(u"A"), nullptr)},
        {"scale: infinite height", E_INVALIDARG,
         dev->GetCharHWScale(std::numeric_limits<double>::infinity(), 100, 0, 0, kDejaVu, Char(u"A"), &s)},
        {"scale: height beyond LONG", E_INVALIDARG,
         dev->GetCharHWScale(1e12, 100, 0, 0, kDejaVu, Char(u"A"), &s)},
        {"scale: null character", E_INVALIDARG, dev->GetCharHWScale(2048, 100, 0, 0, kDejaVu, nullptr, &s)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hr, c.got) << c.name;
    // No refused call has allocated anything, so there is no buffer to free here.
    EXPECT_EQ(nullptr, buffer);
    EXPECT_EQ(-1, s);
    // Entry 4 is the fifth case, the NaN height, so the four calls with null pointers were traced
    // too. The 1 before the arrow shows that they left the wish in result unchanged.
    EXPECT_EQ("GetGlyphOutline nan 100 0 0 \"DejaVu Sans\" \"A\" 1 => E_INVALIDARG", dev.Obj().GetTrace()[4]);
}

} // namespace
