// Framed texts keep the ink of their rows inside their frames: a wrapped row is never wider than the width it
// wraps to, measured by the advances it is drawn with, and the framed texts of the demonstration sheet fit
// the frames the host gave them.
#include "tests/entity/TextFixture.h"
#include "tools/KvDemoTextOps.h"
#include "tools/KvDemoTexts.h"

#include "src/entity/KvTextFrame.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/KvParagraphsOf.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool IsBlank(CKvGlyph* i_pGlyph) {
    const auto* ch = KvGlyphCast<CKvCharGlyph>(i_pGlyph);
    WCHAR code = 0;
    if (ch != nullptr)
        ch->GetChar(code);
    return ch != nullptr && (code == u' ' || code == 0x3000);
}

// Whether the laid-out (unmerged) text keeps every row inside its frame: each row, from the black box of its
// first character to the advance of its last that is not a space (spaces hang past the edge unseen), is no
// wider than the frame; its ink, from that black box to the black box of its last such character, lies
// between the frame's sides (a centred row stands by its ink, not by its bearings); and the rows' boxes lie
// from the first top to the last bottom. Across the frame the layout's wrapping slack of 0.01 h is allowed.
testing::AssertionResult RowsInsideFrame(CKvDbText& i_Text) {
    double width = 0.0, height = 0.0, h = 0.0;
    INT align = 0;
    i_Text.GetAreaWidth(&width);
    i_Text.GetAreaHeight(&height);
    i_Text.GetTextAlign(&align);
    i_Text.GetTextHeight(&h);
    double left = 0.0, top = 0.0;
    if (!KvTextFrame::TopLeftOffset(align, width, height, left, top))
        return testing::AssertionFailure() << "alignment " << align;
    const double slack = 0.01 * h + 1e-9;
    const bool acad = i_Text.Root()->GetCompositorFlag() == COMPOSITOR_ACAD;
    int rowNumber = 0;
    for (CKvGlyphCompParagraph* paragraph : KvParagraphsOf(i_Text.Root())) {
        for (int r = 1; r <= paragraph->GetRowCount(); ++r) {
            ++rowNumber;
            std::vector<CKvGlyph*> row;
            paragraph->GetRowItem(r, row);
            while (!row.empty() && IsBlank(row.back()))
                row.pop_back();
            if (row.empty())
                continue;
            std::string text;
            for (CKvGlyph* glyph : row) {
                WCHAR code = u'?';
                if (const auto* ch = KvGlyphCast<CKvCharGlyph>(glyph))
                    ch->GetChar(code);
                text += code < 128 ? static_cast<char>(code) : '?';
            }
            double from = 1e300, reach = -1e300, inkTo = -1e300, rowTop = -1e300, rowBottom = 1e300;
            for (CKvGlyph* glyph : row) {
                double x = 0.0, y = 0.0;
                glyph->GetRootPos(x, y);
                const auto* ch = KvGlyphCast<CKvCharGlyph>(glyph);
                if (!IsBlank(glyph)) {
                    from = std::min(from, x + (ch != nullptr ? ch->GetLeftBearing() : 0.0));
                    // The row reaches as far as it is drawn with: a character's advance under the AutoCAD
                    // rule (its tracking included), else the glyph's width.
                    reach =
                        std::max(reach, x + (ch != nullptr && acad ? ch->GetAdvance() : glyph->GetWidth()));
                    // A character whose ink reaches past its advance (the hook of an f) is taken to its
                    // advance, where a right-aligned row ends.
                    const double bearing = ch != nullptr ? std::max(0.0, ch->GetRightBearing()) : 0.0;
                    inkTo = std::max(inkTo, x + glyph->GetWidth() - bearing);
                }
                rowTop = std::max(rowTop, y);
                rowBottom = std::min(rowBottom, y - glyph->GetHeight());
            }
            if (reach - from > width + slack)
                return testing::AssertionFailure() << "row " << rowNumber << " \"" << text << "\" is "
                                                   << reach - from << " wide in a frame " << width << " wide";
            if (from < left - slack || inkTo > left + width + slack || rowTop > top + 1e-9 ||
                rowBottom < top - height - 1e-9)
                return testing::AssertionFailure()
                       << "row " << rowNumber << " \"" << text << "\" from (" << from << ", " << rowBottom
                       << ") to (" << inkTo << ", " << rowTop << ") leaves the frame from (" << left << ", "
                       << top - height << ") to (" << left + width << ", " << top << ")";
        }
    }
    if (rowNumber == 0)
        return testing::AssertionFailure() << "no rows";
    return testing::AssertionSuccess();
}

class TextFrameTest : public KvTextTest {};

// A row was measured without its last character's right bearing, once when the character joined the row
// and once more when the row was tested, so that the second row of a centred text in a frame of 45 came out
// 45.14 wide. Every row now fits its frame, under either line-breaking rule, with tracking or without.
TEST_F(TextFrameTest, AWrappedRowIsNeverWiderThanItsFrame) {
    const char16_t* markups[] = {
        u"Centred in a frame of 45 by 26, {\\H3.5;larger} words too.\\P\u5C45\u4E2D\u7684\u7B2C\u4E8C\u6BB5",
        u"A framed text wraps its words within the width of its frame, row after row, to the last word.",
        u"{\\T0.2;Tracked rows wrap by the advances they are drawn with, tracking and all.}",
        u"\u6846\u5185\u7684\u4E2D\u6587\u4E5F\u6309\u6846\u7684\u5BBD\u5EA6\u6362\u884C\u3002 and Latin",
    };
    for (const char16_t* markup : markups) {
        for (int flag : {static_cast<int>(COMPOSITOR_ACAD), 0}) {
            for (double width = 22.0; width <= 60.0; width += 3.7) {
                for (INT align : {0, 4, 8}) {
                    SCOPED_TRACE(testing::Message()
                                 << std::string(markup, markup + std::char_traits<char16_t>::length(markup))
                                 << " rule " << flag << " width " << width << " align " << align);
                    CComPtr<IKvDbText> text = NewText();
                    text->SetAreaWidth(width);
                    text->SetAreaHeight(60.0);
                    text->SetTextAlign(align);
                    Impl(text).Root()->SetCompositorFlag(flag);
                    Fill(text, markup, 0);
                    EXPECT_TRUE(RowsInsideFrame(Impl(text)));
                }
            }
        }
    }
}

// The sheet's framed texts, the turned ones among them, keep every row inside the frame the host gave them:
// those of the texts' section and those shown with their grips.
TEST_F(TextFrameTest, TheSheetsFramedTextsKeepTheirRowsInsideTheirFrames) {
    KvDemoTexts demo;
    ASSERT_EQ(S_OK, demo.Make(m_host.Factory(), m_ipStyle));
    std::vector<CComPtr<IKvDbText>> texts = demo.Texts();
    const std::vector<CComPtr<IKvDbText>> withGrips = KvDemoTextOps::FramedTexts(m_host.Factory(), m_ipStyle);
    ASSERT_FALSE(withGrips.empty());
    texts.insert(texts.end(), withGrips.begin(), withGrips.end());
    int framed = 0;
    for (const CComPtr<IKvDbText>& text : texts) {
        double width = 0.0, height = 0.0;
        text->GetAreaWidth(&width);
        text->GetAreaHeight(&height);
        if (width <= 0.0 || height <= 0.0)
            continue;
        ++framed;
        SCOPED_TRACE(testing::Message() << "framed text " << framed);
        // The rows as laid out before the merge.
        CComBSTR contents(static_cast<int>(Contents(text).size()), Contents(text).c_str());
        ASSERT_EQ(S_OK, text->GenFromNorvFormatStr(contents, 0));
        EXPECT_TRUE(RowsInsideFrame(Impl(text)));
    }
    EXPECT_GE(framed, 3);
}

} // namespace
