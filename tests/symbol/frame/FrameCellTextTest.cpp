// The texts of a frame's cells: symbol letters, unit suffixes, zero suppression, the tolerance cell text and
// the rewrite of the symbol-font commands.
#include "host/idl/IKvTxtStyle.h"
#include "src/symbol/frame/KvFrameCellText.h"
#include "tests/symbol/SymbolFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace pravel::symbol;

// The tests call the free functions for cell texts directly and compare the returned strings. Only
// the styles and rows those functions read come from the host's object factory, and nothing is
// drawn.
class FrameCellTextTest : public SymbolTest {
protected:
    // Gives a text style whose font name is the one passed in. When the host cannot create the
    // object the result is null and the font is not touched, so a caller that needs the style has
    // to check it.
    CComPtr<IKvTxtStyle> TxtStyle(const char16_t* i_sFont) const {
        CComPtr<IKvTxtStyle> style = m_host.Db<IKvTxtStyle>(DoTxtStyle);
        if (style != nullptr)
            style->put_EFontName(CComBSTR(i_sFont));
        return style;
    }
};

TEST_F(FrameCellTextTest, LettersOfTheFourteenCharacteristicsAndTheUnitSuffixes) {
    const char16_t* const letters[] = {u"u", u"c", u"e", u"g", u"k", u"d", u"f",
                                       u"b", u"a", u"j", u"r", u"i", u"h", u"t"};
    std::u16string out = u"x";
    for (LONG code = 0; code < 14; ++code) {
        EXPECT_TRUE(GetSymbolLetter(code, out));
        EXPECT_EQ(out, letters[code]);
    }
    // Code 14 is accepted although its letter is empty. An empty text alone therefore does not
    // mean that the code was refused; the return value tells the two apart.
    EXPECT_TRUE(GetSymbolLetter(14, out));
    EXPECT_EQ(out, u"");
    // The text is filled again so that the empty result below must come from the refused call and
    // cannot be left over from code 14.
    out = u"x";
    EXPECT_FALSE(GetSymbolLetter(15, out));
    EXPECT_EQ(out, u"");
    EXPECT_FALSE(GetSymbolLetter(-1, out));

    // The place in the list is the unit code. The tolerance cases further down rely on it: unit 1
    // gives "mm", alternate unit 0 gives "in" and 7 gives "micro".
    const char16_t* const units[] = {u"in", u"mm", u"cm", u"m", u"ft", u"yard", u"mi", u"micro"};
    for (SHORT code = 0; code < 8; ++code) {
        EXPECT_TRUE(GetUnitSuffix(code, out));
        EXPECT_EQ(out, units[code]);
    }
    out = u"x";
    EXPECT_FALSE(GetUnitSuffix(8, out));
    EXPECT_EQ(out, u"");
}

TEST_F(FrameCellTextTest, ZeroSuppression) {
    // Trailing zeros go only behind a decimal point, and the point goes with them when no digit is
    // left after it: "2.000" becomes "2" while "100" stays. Leading zeros go even when nothing
    // remains, so "000" becomes empty.
    struct {
        const char16_t* in;
        bool head, tail;
        const char16_t* out;
    } const cases[] = {
        {u"0.50", true, false, u".50"},  {u"007", true, false, u"7"},   {u"000", true, false, u""},
        {u"1.500", false, true, u"1.5"}, {u"2.000", false, true, u"2"}, {u".000", false, true, u""},
        {u"100", false, true, u"100"},   {u"0.0", true, true, u""},     {u"0.50", false, false, u"0.50"},
    };
    for (const auto& c : cases) {
        // Each char16_t is narrowed to a char for the trace message, which keeps the text readable
        // because the inputs are plain ASCII.
        SCOPED_TRACE(std::string(c.in, c.in + std::char_traits<char16_t>::length(c.in)).c_str());
        EXPECT_EQ(SuppressZeros(c.in, c.head, c.tail), c.out);
    }
}

TEST_F(FrameCellTextTest, ToleranceCellTexts) {
    // Precision 3, "." and every flag clear unless a case says otherwise.
    struct Case {
        const char16_t* prefix;
        const char16_t* value;
        const char16_t* postfix;
        const char16_t* expected;
        // Cases are filled by position, so one that needs a late member spells out all those
        // before it: 3, u'.', false, false, true reaches showUnit. A member inserted in between
        // would shift the meaning of the rows below.
        SHORT prec = 3;
        char16_t decimal = u'.';
        bool headZS = false, tailZS = false, showUnit = false, alt = false, showAltUnit = false;
        SHORT unit = 1, altUnit = 0;
    };
    // Only the number inside the value is reformatted: "A0.05B" keeps its letters, and a comma or
    // a blank between digits is read as the decimal mark. In "12." the point is not part of the
    // number and stays behind it, giving "12.000.". A lone point, as in "A . B", is no number. A
    // zero gets no alternate value, and no unit once suppression has emptied it. With precision 0,
    // 0.5 becomes "0", which leading suppression then removes.
    const Case cases[] = {
        {u"", u"0.05", u"", u"0.050"},
        {u"", u"0,05", u"", u"0.050"},
        {u"", u"0,05", u"", u"0,050", 3, u','},
        {u"", u"0 05", u"", u"0.050"},
        {u"P", u"0.05", u"", u"P0.050"},
        {u"", u"A0.05B", u"", u"A0.050B"},
        {u"", u"0.05 M", u"", u"0.050 M"},
        {u"", u"ABC", u"Z", u"ABCZ"},
        {u"X", u"", u"Y", u"XY"},
        {u"", u"0.5", u"", u".500", 3, u'.', true},
        {u"", u"2", u"", u"2", 3, u'.', false, true},
        {u"", u"0", u"", u"", 3, u'.', true, true, true},
        {u"", u"0.05", u"", u"0.050mm", 3, u'.', false, false, true},
        {u"", u"0.05", u"", u"0.050 [0.002]", 3, u'.', false, false, false, true},
        {u"", u"0.05", u"", u"0.050 [0.002in]", 3, u'.', false, false, false, true, true},
        {u"", u"0.05", u"", u"0.050 [0.002micro]", 3, u'.', false, false, false, true, true, 1, 7},
        {u"", u"0", u"", u"0.000", 3, u'.', false, false, false, true},
        {u"", u"0.5", u"", u"0", 0},
        {u"", u"0.5", u"", u"", 0, u'.', true},
        {u"", u"  0.05", u"", u"  0.050"},
        {u"", u".05", u"", u"0.050"},
        {u"", u"12.", u"", u"12.000."},
        {u"", u"A . B", u"", u"A . B"},
        {u"%%c", u"0.05", u"\\FKVGDT.shx;m", u"%%c0.050\\fRIROR|b0|i0;m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::string(c.expected, c.expected + std::char_traits<char16_t>::length(c.expected)).c_str());
        CComPtr<IKvGeoTolStyle> style = NewStyle(1.0);
        ASSERT_NE(style, nullptr);
        // A TrueType font is needed for the last case, where the postfix's \F command has to come
        // out in the \f form.
        style->put_TxtStyle(TxtStyle(u"Arial"));
        style->put_Prec(c.prec);
        style->put_Decimal(static_cast<SHORT>(c.decimal));
        style->put_IsHeadZS(c.headZS ? VARIANT_TRUE : VARIANT_FALSE);
        style->put_IsTailZS(c.tailZS ? VARIANT_TRUE : VARIANT_FALSE);
        style->put_IsShowUnit(c.showUnit ? VARIANT_TRUE : VARIANT_FALSE);
        style->put_IsDispAltUnit(c.alt ? VARIANT_TRUE : VARIANT_FALSE);
        style->put_IsShowAltUnit(c.showAltUnit ? VARIANT_TRUE : VARIANT_FALSE);
        style->put_Unit(c.unit);
        style->put_AltUnit(c.altUnit);
        // The alternate value has its own precision: 0.05 mm is 0.00197 in, shown with three
        // places as 0.002.
        style->put_AltPrec(3);
        CComPtr<IKvGeoTol> row = NewRow();
        // Only the second tolerance is filled, so asking for number 1 also shows that the texts of
        // the two are not mixed up.
        row->put_TolePrefix2(CComBSTR(c.prefix));
        row->put_ToleVal2(CComBSTR(c.value));
        row->put_TolePostfix2(CComBSTR(c.postfix));
        EXPECT_EQ(GetTolCellText(row, style, 2), c.expected);
        EXPECT_EQ(GetTolCellText(row, style, 1), u"") << "tolerance 1 is empty";
        // The row keeps what was put.
        CComBSTR postfix;
        row->get_TolePostfix2(&postfix);
        // This matters most in the last case: the font command is rewritten for the cell, and the
        // rewrite must not reach the stored postfix.
        EXPECT_EQ(BstrText(postfix), c.postfix);
    }
    CComPtr<IKvGeoTol> row = NewRow();
    // Tolerance 1 has a text here, so the empty result on the next line comes from the null style
    // and not from an empty row.
    row->put_ToleVal1(CComBSTR(u"1"));
    EXPECT_EQ(GetTolCellText(row, nullptr, 1), u"");
    EXPECT_EQ(GetTolCellText(nullptr, NewStyle(1.0), 1), u"");
    EXPECT_EQ(GetTolCellText(row, NewStyle(1.0), 3), u"");
}

TEST_F(FrameCellTextTest, SymbolFontCommandsFollowTheTextFont) {
    CComPtr<IKvTxtStyle> trueType = TxtStyle(u"Arial"), shape = TxtStyle(u"simplex.shx");
    struct {
        // These are raw pointers. The smart pointers above own the styles and must outlive the
        // table.
        IKvTxtStyle* style;
        const char16_t* in;
        // A command is rewritten only when a semicolon ends it; an unfinished one stays as it is,
        // as does one already in the form the font needs. Going to the shape form drops the flags,
        // so "|b1" is lost as well as "|b0|i0". Without a style the text is returned unchanged.
        const char16_t* out;
    } const cases[] = {
        {trueType, u"A\\FKVGDT.shx;B", u"A\\fRIROR|b0|i0;B"},
        {trueType, u"\\FKVGDTSHP.shx;n\\FKVGDT.shx;m", u"\\fKVGDTSHP|b0|i0;n\\fRIROR|b0|i0;m"},
        {shape, u"\\fKVGDTSHP|b0|i0;n\\fRIROR|b0|i0;m", u"\\FKVGDTSHP.shx;n\\FKVGDT.shx;m"},
        {shape, u"\\fRIROR|b0|i0;m\\fRIROR|b1;n", u"\\FKVGDT.shx;m\\FKVGDT.shx;n"},
        {shape, u"A\\fRIROR|b0|i0", u"A\\fRIROR|b0|i0"},
        {trueType, u"A\\FKVGDT.shx", u"A\\FKVGDT.shx"},
        {shape, u"A\\FKVGDT.shx;B", u"A\\FKVGDT.shx;B"},
        {nullptr, u"\\fRIROR|b0|i0;m", u"\\fRIROR|b0|i0;m"},
        {shape, u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SwitchGdtFontForm(c.style, c.in), c.out);
    EXPECT_TRUE(IsTrueTypeTextStyle(trueType));
    // The font's name decides: one with the extension of a shape font, here in upper case, is not
    // TrueType, while a bare name such as RIROR is.
    EXPECT_FALSE(IsTrueTypeTextStyle(TxtStyle(u"iso9.FNT")));
    EXPECT_TRUE(IsTrueTypeTextStyle(TxtStyle(u"RIROR")));
}

} // namespace
