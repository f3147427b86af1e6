// The shape-font readers: the tests that tell shapes files, big fonts and Unicode fonts apart, the index each
// layout gives, the metric block of the information shape, and damaged headers, which are refused or indexed
// only as far as they lie inside the file.
#include "src/font/engine/CKvShxFontFile.h"

#include "tests/support/lib/ShxWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

using pravel::test::Bytes;
using pravel::test::PatchLE16;
using pravel::test::PatchLE32;
using pravel::test::ShxFont;
using pravel::test::ShxProgram;
using pravel::test::ShxWriter;
using pravel::test::Truncated;

// The index tests write the offsets of this font out as numbers, so its programs, order and shape
// count are fixed points. A definition is the name "s\0", the program and a closing 0: 7 bytes for
// 'A', 5 for 'B', 4 for each of the others. With the information shape in front a file has five
// entries.
ShxFont SmallEFont() {
    ShxFont font;
    font.Add('A', ShxProgram({2, 0x10, 1, 0x24}));
    font.Add('B', ShxProgram({0x34, 0x30}));
    font.Add(0x2205, ShxProgram({0x10}));
    font.Add(300, ShxProgram({0x20})); // beyond the single-code table
    return font;
}

// One code for each way the index sorts them: 0xB0A1 has a lead byte in range and a high trail
// byte, 0x0041 has no lead byte, and 0x8141 has a lead byte in range but a trail byte below 128.
// Later tests find the entries by position, so the order of the Add calls matters; entry 0 is the
// information shape.
ShxFont SmallBigFont() {
    ShxFont font;
    font.height = 10;
    font.secondByte = 2;
    font.ranges = {{0x81, 0xA0}, {0xB0, 0xF7}};
    font.Add(0xB0A1, ShxProgram({0x14}));
    font.Add(0x0041, ShxProgram({0x24}));
    font.Add(0x8141, ShxProgram({0x24}));
    return font;
}

// Packs the answers of the three layout tests into the bits 1, 2 and 4. Comparing the sum checks
// acceptance and refusal at once: a shapes file that also passed as a big font would give 3
// instead of 1.
int TestAll(const Bytes& bytes) {
    const CKvShxMemorySource src(bytes);
    return (CKvShxFontFile::IsShapesFont(src) ? 1 : 0) | (CKvShxFontFile::IsBigFont(src) ? 2 : 0) |
           (CKvShxFontFile::IsUnicodeFont(src) ? 4 : 0);
}

TEST(CKvShxFontFile, EachLayoutPassesItsOwnTestOnly) {
    EXPECT_EQ(TestAll(ShxWriter::Shapes(SmallEFont())), 1);
    EXPECT_EQ(TestAll(ShxWriter::BigFont(SmallBigFont())), 2);
    EXPECT_EQ(TestAll(ShxWriter::Unicode(SmallEFont())), 4);

    EXPECT_EQ(CKvShxFontFile::TestEFont(CKvShxMemorySource(ShxWriter::Shapes(SmallEFont()))),
              SHAPEFONT_SHAPES);
    EXPECT_EQ(CKvShxFontFile::TestEFont(CKvShxMemorySource(ShxWriter::Unicode(SmallEFont()))),
              SHAPEFONT_UNIFONT);
    EXPECT_EQ(CKvShxFontFile::TestEFont(CKvShxMemorySource(ShxWriter::BigFont(SmallBigFont()))), 0);
}

TEST(CKvShxFontFile, InformationShapeDecidesTheETests) {
    // The usable rows have a nonzero above that is not less than below, and modes of 0 or 2. The
    // others break one rule each: modes 3 is past the limit, 2/8 has below larger than above, and
    // 0/0 shows that equality alone is not enough.
    const struct {
        int above, below, modes;
        bool usable;
    } cases[] = {
        {8, 2, 0, true},  {8, 2, 2, true},  {8, 8, 0, true}, // above may equal below
        {8, 2, 3, false}, {2, 8, 0, false}, {0, 0, 0, false},
    };
    for (const auto& c : cases) {
        ShxFont font = SmallEFont();
        font.above = c.above;
        font.below = c.below;
        font.modes = c.modes;
        SCOPED_TRACE(testing::Message() << c.above << "/" << c.below << "/" << c.modes);
        EXPECT_EQ(CKvShxFontFile::IsShapesFont(CKvShxMemorySource(ShxWriter::Shapes(font))), c.usable);
        EXPECT_EQ(CKvShxFontFile::IsUnicodeFont(CKvShxMemorySource(ShxWriter::Unicode(font))), c.usable);
    }
}

TEST(CKvShxFontFile, BigFontNeedsOneToTwentyEscapeRangesAndModesUpToTwo) {
    // The rows sit on both sides of each limit: 1 and 20 ranges pass, 0 and 21 fail; modes 2
    // passes, 3 fails. A failing row has just one value out of range, so the refusal can be put
    // down to it.
    const struct {
        std::size_t ranges;
        int modes;
        bool big;
    } cases[] = {{0, 0, false}, {1, 0, true}, {20, 2, true}, {21, 0, false}, {1, 3, false}};
    for (const auto& c : cases) {
        ShxFont font = SmallBigFont();
        font.ranges.assign(c.ranges, {0x81, 0xFE});
        font.modes = c.modes;
        SCOPED_TRACE(testing::Message() << c.ranges << " ranges, modes " << c.modes);
        EXPECT_EQ(CKvShxFontFile::IsBigFont(CKvShxMemorySource(ShxWriter::BigFont(font))), c.big);
    }
}

// Each damaged file is refused by the test of its layout and by indexing, and never read beyond its end.
TEST(CKvShxFontFile, DamagedHeadersAreRefused) {
    const Bytes shapes = ShxWriter::Shapes(SmallEFont());
    const Bytes big = ShxWriter::BigFont(SmallBigFont());
    const Bytes uni = ShxWriter::Unicode(SmallEFont());
    // For this font the definitions start at 30 + 4 * 5 = 50. A cut at defsAt - 2 = 48 therefore
    // falls into the last index entry, and one at defsAt + 5 = 55 keeps five letters of the
    // information shape's name without its 0 byte.
    const std::size_t defsAt = ShxWriter::ShapesDefinitionsAt(SmallEFont());
    const std::size_t bigIndexAt = ShxWriter::BigFontIndexAt(SmallBigFont());
    const auto patched16 = [](Bytes b, std::size_t at, std::uint16_t v) {
        PatchLE16(b, at, v);
        return b;
    };
    const auto patched32 = [](Bytes b, std::size_t at, std::uint32_t v) {
        PatchLE32(b, at, v);
        return b;
    };
    // The shapes count is the 16-bit value at 28, so a cut to 29 leaves half of it; the range
    // count of a big font is at 29, and the 32-bit Unicode count at 25. The patched values probe
    // signs and sizes: 0x8000 is -32768 as a signed number, 0x7FFF entries of 4 bytes would need
    // 131068 bytes, and 0x00010005 still reads 5 if its upper half is ignored.
    const struct {
        const char* name;
        Bytes bytes;
        int type;
    } cases[] = {
        {"empty.shx", Bytes(), SHAPEFONT_SHAPES},
        {"truncated-header.shx", Truncated(shapes, 29), SHAPEFONT_SHAPES},
        {"truncated-index.shx", Truncated(shapes, defsAt - 2), SHAPEFONT_SHAPES},
        {"truncated-info-shape.shx", Truncated(shapes, defsAt + 5), SHAPEFONT_SHAPES},
        {"zero-shape-count.shx", patched16(shapes, 28, 0), SHAPEFONT_SHAPES},
        {"negative-shape-count.shx", patched16(shapes, 28, 0x8000), SHAPEFONT_SHAPES},
        {"huge-shape-count.shx", patched16(shapes, 28, 0x7FFF), SHAPEFONT_SHAPES},
        {"big-truncated-header.shx", Truncated(big, 30), SHAPEFONT_BIGFONT},
        {"big-truncated-ranges.shx", Truncated(big, bigIndexAt - 1), SHAPEFONT_BIGFONT},
        {"big-info-offset-beyond-end.shx", patched32(big, bigIndexAt + 4, 0x7FFFFFF0), SHAPEFONT_BIGFONT},
        {"big-info-offset-negative.shx", patched32(big, bigIndexAt + 4, 0xFFFFFFF0), SHAPEFONT_BIGFONT},
        {"big-first-code-not-zero.shx", patched16(big, bigIndexAt, 0x41), SHAPEFONT_BIGFONT},
        {"big-negative-range-count.shx", patched16(big, 29, 0xFFFF), SHAPEFONT_BIGFONT},
        {"uni-truncated-header.shx", Truncated(uni, 28), SHAPEFONT_UNIFONT},
        {"uni-unterminated-name.shx", Truncated(uni, 40), SHAPEFONT_UNIFONT},
        {"uni-count-upper-bits.shx", patched32(uni, 25, 0x00010005), SHAPEFONT_UNIFONT},
        {"uni-zero-count.shx", patched32(uni, 25, 0), SHAPEFONT_UNIFONT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CKvShxMemorySource src(c.bytes);
        if (c.type == SHAPEFONT_BIGFONT) {
            EXPECT_FALSE(CKvShxFontFile::IsBigFont(src));
        } else {
            EXPECT_EQ(CKvShxFontFile::TestEFont(src), 0);
        }
        // Indexing a listed file that has been damaged since: refused unless the header itself is intact.
        ShapeFontState st;
        // A marker that none of the files holds: if Index gave up after filling in part of the
        // state, the 77 would be gone.
        st.m_iAbove = 77;
        const bool indexed = CKvShxFontFile::Index(src, c.type, st);
        if (!indexed) {
            EXPECT_EQ(st.m_iAbove, 77) << "a refused index leaves the state as it was";
        }
        // Checked for refused files as well. The cast turns a negative length into a huge number,
        // so the length must also be at least 0, and for the empty file exactly 0.
        EXPECT_LE(static_cast<std::uint64_t>(st.m_lMaxShapeLength), c.bytes.size());
    }
}

// A shape font cut after its header passed the file test on the header alone, became current and drew
// nothing; so did one cut after its first shape, whose index promised shapes the file no longer held. Every
// cut of each layout now either fails the test of its layout or indexes at least one shape inside the file,
// and a cut shapes or Unicode file indexes every shape of the whole file or is refused; the cut just after
// the information shape is refused by both.
TEST(CKvShxFontFile, CutFilesPassTheTestOnlyWhenTheyIndex) {
    const struct {
        const char* name;
        Bytes bytes;
        int type;
    } layouts[] = {
        {"shapes", ShxWriter::Shapes(SmallEFont()), SHAPEFONT_SHAPES},
        {"big", ShxWriter::BigFont(SmallBigFont()), SHAPEFONT_BIGFONT},
        {"unicode", ShxWriter::Unicode(SmallEFont()), SHAPEFONT_UNIFONT},
    };
    for (const auto& layout : layouts) {
        ShapeFontState whole;
        ASSERT_TRUE(CKvShxFontFile::Index(CKvShxMemorySource(layout.bytes), layout.type, whole));
        for (std::size_t n = 0; n < layout.bytes.size(); ++n) {
            SCOPED_TRACE(testing::Message() << layout.name << " cut to " << n);
            const Bytes cut = Truncated(layout.bytes, n);
            const CKvShxMemorySource src(cut);
            const bool passes = layout.type == SHAPEFONT_BIGFONT
                                    ? CKvShxFontFile::IsBigFont(src)
                                    : CKvShxFontFile::TestEFont(src) == layout.type;
            ShapeFontState st;
            const bool indexed = CKvShxFontFile::Index(src, layout.type, st);
            if (passes) {
                EXPECT_TRUE(indexed);
            }
            if (indexed) {
                EXPECT_GT(st.m_lMaxShapeLength, 0);
            }
            // Big fonts are left out because their entries carry their own offsets: one outside
            // the file is dropped while the others stay, so a cut font may index fewer shapes. In
            // the other two layouts a definition is placed by those before it, and the index has
            // to be complete.
            if (indexed && layout.type != SHAPEFONT_BIGFONT) {
                EXPECT_TRUE(std::equal(std::begin(st.m_lOffsets), std::end(st.m_lOffsets),
                                       std::begin(whole.m_lOffsets)));
                EXPECT_EQ(st.m_lOffset2205, whole.m_lOffset2205);
            }
        }
    }
    // The information shape: its name, the 0 byte, above, below and modes.
    const std::size_t firstShapeAt =
        ShxWriter::ShapesDefinitionsAt(SmallEFont()) + SmallEFont().name.size() + 4;
    const Bytes infoOnly = Truncated(ShxWriter::Shapes(SmallEFont()), firstShapeAt);
    ShapeFontState st;
    EXPECT_EQ(CKvShxFontFile::TestEFont(CKvShxMemorySource(infoOnly)), 0);
    EXPECT_FALSE(CKvShxFontFile::Index(CKvShxMemorySource(infoOnly), SHAPEFONT_SHAPES, st));
}

// The table of a shapes file gives a code and a length for each shape but no position, so Index
// has to add up the lengths in table order. The information shape is at 50, 'A' follows at 50 + 21
// = 71 and 'B' at 71 + 7 = 78.
TEST(CKvShxFontFile, ShapesFileIndexFollowsTheRunningOffset) {
    const ShxFont font = SmallEFont();
    const Bytes bytes = ShxWriter::Shapes(font);
    ShapeFontState st;
    ASSERT_TRUE(CKvShxFontFile::Index(CKvShxMemorySource(bytes), SHAPEFONT_SHAPES, st));
    // Information shape "pravel test font\0" + 8 2 0 0 = 21 bytes at 30 + 4 * 5 = 50.
    const std::int32_t a = 50 + 21;
    const std::int32_t b = a + 2 + 5; // "s\0" and 2 0x10 1 0x24 0
    EXPECT_EQ(st.m_nShapeType, SHAPEFONT_SHAPES);
    EXPECT_EQ(st.m_lOffsets[u'A'], a);
    EXPECT_EQ(st.m_lOffsets[u'B'], b);
    EXPECT_EQ(st.m_lOffsets[0], -1) << "the information shape is not a character";
    EXPECT_EQ(st.m_lOffsets[u'C'], -1);
    EXPECT_EQ(st.m_lOffset2205, -1) << "a shapes file has no U+2205 slot";
    EXPECT_EQ(st.m_lMaxShapeLength, 7);
    EXPECT_EQ(st.m_iAbove, 8);
    EXPECT_EQ(st.m_iBelow, 2);
    EXPECT_TRUE(st.m_DoubleOffsets.empty());
    // An offset points at the name of a definition, not at its program. For 'B' the program begins
    // two bytes on, after "s" and its 0, with 0x34.
    EXPECT_EQ(bytes[static_cast<std::size_t>(a)], 's');
    EXPECT_EQ(bytes[static_cast<std::size_t>(b) + 2], 0x34);
}

TEST(CKvShxFontFile, ShapesFileWhoseDefinitionLeavesTheFileIsRefused) {
    ShxFont font = SmallEFont();
    const Bytes bytes = ShxWriter::Shapes(font);
    // The entry of 'B' claims 60000 bytes: it and every later definition would start or end outside the file.
    Bytes damaged = bytes;
    // Entries are 4 bytes, code then length, from 30 on. Entry 0 is the information shape and
    // entry 1 is 'A', so the length of 'B' is at 30 + 8 + 2 = 40.
    PatchLE16(damaged, 30 + 4 * 2 + 2, 60000);
    ShapeFontState st;
    EXPECT_FALSE(CKvShxFontFile::Index(CKvShxMemorySource(damaged), SHAPEFONT_SHAPES, st));
    EXPECT_EQ(CKvShxFontFile::TestEFont(CKvShxMemorySource(damaged)), 0);
}

// There is no table in front here: the code and length of a shape, 2 bytes each, stand right
// before its definition, hence the + 4 in each step. 'A' is at 58, 'B' at 58 + 7 + 4 = 69 and
// U+2205 at 69 + 5 + 4 = 78. U+2205 has a member of its own because its code lies beyond the
// single-code table.
TEST(CKvShxFontFile, UnicodeFontIndexHasTheU2205Slot) {
    const Bytes bytes = ShxWriter::Unicode(SmallEFont());
    ShapeFontState st;
    ASSERT_TRUE(CKvShxFontFile::Index(CKvShxMemorySource(bytes), SHAPEFONT_UNIFONT, st));
    // Information shape of 23 bytes at 31; then code, length, definition per shape.
    const std::int32_t a = 31 + 23 + 4;
    const std::int32_t b = a + 7 + 4;
    const std::int32_t diameter = b + 5 + 4;
    EXPECT_EQ(st.m_lOffsets[u'A'], a);
    EXPECT_EQ(st.m_lOffsets[u'B'], b);
    EXPECT_EQ(st.m_lOffset2205, diameter);
    EXPECT_EQ(st.m_lMaxShapeLength, 7);
    EXPECT_EQ(st.m_nShapeType, SHAPEFONT_UNIFONT);

    // Cut inside the definition of U+2205: the file is damaged and refused.
    ShapeFontState cut;
    // Keeps 80 bytes: the name of the shape at 78, but not its program, which ends at 82. 'A' and
    // 'B' are complete, yet the file is refused as a whole.
    EXPECT_FALSE(
        CKvShxFontFile::Index(CKvShxMemorySource(Truncated(bytes, static_cast<std::size_t>(diameter) + 2)),
                              SHAPEFONT_UNIFONT, cut));
}

TEST(CKvShxFontFile, BigFontIndexSplitsDoubleByteAndOtherCodes) {
    const ShxFont font = SmallBigFont();
    const Bytes bytes = ShxWriter::BigFont(font);
    ShapeFontState st;
    ASSERT_TRUE(CKvShxFontFile::Index(CKvShxMemorySource(bytes), SHAPEFONT_BIGFONT, st));
    const std::size_t indexAt = ShxWriter::BigFontIndexAt(font);
    // Reads the offset straight from the file, so the expected values do not depend on Index. An
    // entry is 8 bytes with the offset at 4; joining its two low bytes is enough for a file this
    // small.
    const auto offsetOf = [&](int entry) {
        return static_cast<std::int32_t>(bytes[indexAt + 8 * entry + 4] |
                                         (bytes[indexAt + 8 * entry + 5] << 8));
    };
    EXPECT_EQ(st.m_nShapeType, SHAPEFONT_BIGFONT);
    EXPECT_EQ(st.DoubleOffset(0xB0, 0xA1), offsetOf(1));
    EXPECT_EQ(st.m_OtherCodes.at(0x41), offsetOf(2));
    EXPECT_EQ(st.m_OtherCodes.at(0x8141), offsetOf(3)) << "a trail byte below 128 is no double-byte code";
    EXPECT_EQ(st.m_OtherCodes.size(), 2u);
    EXPECT_EQ(st.DoubleOffset(0xB0, 0xA2), -1);
    // Holds the first and last byte of each range in file order, not the bytes between. Two ranges
    // give four values, and GetLeadByteCount counts these values, not the ranges.
    EXPECT_EQ(st.m_LeadBytes, (std::vector<BYTE>{0x81, 0xA0, 0xB0, 0xF7}));
    EXPECT_EQ(st.GetLeadByteCount(), 4);
    EXPECT_EQ(st.m_iHeight, 10);
    EXPECT_EQ(st.m_iSecondByte, 2);
    EXPECT_EQ(st.m_iExtHeight, -1);
    EXPECT_EQ(st.m_iExtWidth, -1);
    EXPECT_EQ(st.m_lMaxShapeLength, 4);
}

TEST(CKvShxFontFile, BigFontInformationShapeVariants) {
    ShxFont extended = SmallBigFont();
    extended.width = 12;
    ShapeFontState st;
    ASSERT_TRUE(
        CKvShxFontFile::Index(CKvShxMemorySource(ShxWriter::BigFont(extended)), SHAPEFONT_BIGFONT, st));
    EXPECT_EQ(st.m_iExtHeight, 10);
    EXPECT_EQ(st.m_iExtWidth, 12);

    // For a height of 0 Index falls back to a height of 8 and a second byte of 0, so the 5 written
    // here must not come through.
    ShxFont zeroHeight = SmallBigFont();
    zeroHeight.height = 0;
    zeroHeight.secondByte = 5;
    ShapeFontState z;
    ASSERT_TRUE(
        CKvShxFontFile::Index(CKvShxMemorySource(ShxWriter::BigFont(zeroHeight)), SHAPEFONT_BIGFONT, z));
    EXPECT_EQ(z.m_iHeight, 8);
    EXPECT_EQ(z.m_iSecondByte, 0);
}

TEST(CKvShxFontFile, BigFontEntriesOutsideTheFileAreLeftOut) {
    const ShxFont font = SmallBigFont();
    Bytes bytes = ShxWriter::BigFont(font);
    const std::size_t indexAt = ShxWriter::BigFontIndexAt(font);
    // Entry 1 is 0xB0A1. Its offset now names the last byte of the file, so the start is inside
    // but the 4-byte definition is not; checking the offset alone would let it in.
    PatchLE32(bytes, indexAt + 8 + 4,
              static_cast<std::uint32_t>(bytes.size() - 1)); // offset: length runs out
    PatchLE16(bytes, indexAt + 16 + 2, 0xFFFF);              // huge length
    ShapeFontState st;
    ASSERT_TRUE(CKvShxFontFile::Index(CKvShxMemorySource(bytes), SHAPEFONT_BIGFONT, st));
    EXPECT_EQ(st.DoubleOffset(0xB0, 0xA1), -1);
    EXPECT_EQ(st.m_OtherCodes.count(0x41), 0u);
    EXPECT_EQ(st.m_OtherCodes.count(0x8141), 1u);
    // A dropped entry must not raise the maximum: the 4 comes from 0x8141, not 65535 from the
    // entry for 0x41.
    EXPECT_EQ(st.m_lMaxShapeLength, 4);
}

TEST(CKvShxFontFile, MetricBlocksOfShapeFonts) {
    // BuildMetric works from the state alone, without a file. Above and below are scaled so that
    // together they make up the height, which equals above: for 21 and 7 the factor is 21 / 28,
    // giving 15.75 and 5.25.
    ShapeFontState e;
    e.m_nShapeType = SHAPEFONT_SHAPES;
    e.m_iAbove = 21;
    e.m_iBelow = 7;
    const FontMetric me = CKvShxFontFile::BuildMetric(e);
    EXPECT_DOUBLE_EQ(me.m_dHeight, 21);
    EXPECT_DOUBLE_EQ(me.m_dAscent, 21.0 * 21 / 28);
    EXPECT_DOUBLE_EQ(me.m_dDescent, 7.0 * 21 / 28);
    EXPECT_DOUBLE_EQ(me.m_dAveCharWidth, 21);
    EXPECT_EQ(me.m_lSubscriptSizeX, 10);
    EXPECT_EQ(me.m_lSubscriptSizeY, 10);
    EXPECT_EQ(me.m_lSubscriptOffsetX, 0);
    EXPECT_EQ(me.m_lSubscriptOffsetY, 2);
    EXPECT_EQ(me.m_lSuperscriptSizeX, 10);
    EXPECT_EQ(me.m_lSuperscriptSizeY, 10);
    EXPECT_EQ(me.m_lSuperscriptOffsetX, 0);
    EXPECT_EQ(me.m_lSuperscriptOffsetY, 10);
    EXPECT_DOUBLE_EQ(me.m_dStrikeoutPosition, 5);
    EXPECT_DOUBLE_EQ(me.m_dUnderscorePosition, -(21.0 * 21 / 28) / 10);
    EXPECT_DOUBLE_EQ(me.m_dHeightRatio, 1.0);

    ShapeFontState c;
    // Height and second byte take the place of above and below: 10 and 2 give 10 * 10 / 12 and 2 *
    // 10 / 12. The underscore position is 0 here, while the E font gets a tenth of its ascent,
    // negated.
    c.m_nShapeType = SHAPEFONT_BIGFONT;
    c.m_iHeight = 10;
    c.m_iSecondByte = 2;
    const FontMetric mc = CKvShxFontFile::BuildMetric(c);
    EXPECT_DOUBLE_EQ(mc.m_dHeight, 10);
    EXPECT_DOUBLE_EQ(mc.m_dAscent, 100.0 / 12);
    EXPECT_DOUBLE_EQ(mc.m_dDescent, 20.0 / 12);
    EXPECT_EQ(mc.m_lSubscriptOffsetY, 1);
    EXPECT_EQ(mc.m_lSuperscriptOffsetY, 5);
    EXPECT_DOUBLE_EQ(mc.m_dStrikeoutPosition, 2);
    EXPECT_DOUBLE_EQ(mc.m_dUnderscorePosition, 0.0);
}

} // namespace
