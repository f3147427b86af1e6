// Vertical and process-planning texts through the host factory: filled from markup, laid out by their own
// compositor pair, merged, drawn on the recording device, saved and loaded, and typed into.
#include "tests/entity/TextFixture.h"

#include "host/gi/CKvRecordingPrintDevice.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/layout/CKvCappCompositorChapter.h"
#include "src/layout/CKvCappCompositorParagraph.h"
#include "src/layout/CKvCompositorChapterVer.h"
#include "src/layout/CKvCompositorParagraphVer.h"
#include "src/layout/CKvGlyphSelection.h"
#include "tests/support/DeviceTrace.h"

#include <algorithm>
#include <iterator>

namespace {

CKvGlyphCompParagraph* ParagraphAt(CKvGlyphCompChapter* root, std::size_t index) {
    return dynamic_cast<CKvGlyphCompParagraph*>(*std::next(root->GetChildList().begin(), index));
}

struct Pos {
    double x = 0.0;
    double y = 0.0;
};

Pos RootPosOf(const CKvGlyph* glyph) {
    Pos p;
    glyph->GetRootPos(p.x, p.y);
    return p;
}

class TextLayoutsTest : public KvTextTest {
protected:
    // A text in a frame of 40 x 12 (two glyphs of 2.5 and a little per column or row).
    CComPtr<IKvDbText> FramedText() {
        CComPtr<IKvDbText> text = NewText();
        text->SetAreaWidth(40.0);
        text->SetAreaHeight(6.0);
        return text;
    }
    // Draws the text and counts the device's string, character and stroke calls.
    int DrawnPieces(IKvDbText* text) {
        m_device.Obj().Clear();
        EXPECT_EQ(S_OK, CComQIPtr<IKvDisplay>(text)->Draw(m_device.Itf()));
        const auto& trace = m_device.Obj().GetTrace();
        return static_cast<int>(std::count_if(trace.begin(), trace.end(), [](const std::string& line) {
            return line.rfind("DrawString", 0) == 0 || line.rfind("DrawChar", 0) == 0 ||
                   line.rfind("DrawPolyline", 0) == 0;
        }));
    }
    // Saving, loading and saving again gives the same bytes; the loaded text is returned.
    CComPtr<IKvDbText> RoundTrip(IKvDbText* text) {
        const std::vector<BYTE> bytes = Saved(text);
        CComPtr<IKvDbText> loaded = Loaded(bytes);
        EXPECT_NE(loaded, nullptr);
        if (loaded != nullptr) {
            EXPECT_EQ(bytes, Saved(loaded));
        }
        return loaded;
    }
    KvTestDevice<CKvRecordingDevice> m_device;
};

} // namespace

TEST_F(TextLayoutsTest, AVerticalTextRunsInColumnsFromRightToLeft) {
    CComPtr<IKvDbText> text = FramedText();
    ASSERT_EQ(S_OK, text->SetTextDirection(1));
    Fill(text, u"\u4E2D\u6587\u7AD6\u6392\\P\u7B2C\u4E8C", 0);
    CKvGlyphCompChapter* root = Impl(text).Root();
    ASSERT_NE(dynamic_cast<CKvCompositorChapterVer*>(root->GetCompositor()), nullptr);
    ASSERT_NE(dynamic_cast<CKvCompositorParagraphVer*>(root->GetCompsitorPara()), nullptr);
    CKvGlyphCompParagraph* first = ParagraphAt(root, 0);
    CKvGlyphCompParagraph* second = ParagraphAt(root, 1);
    const CKvGlyph* head = first->GetChildList().front();
    ASSERT_GT(head->GetHeight(), 0.0);
    const double step = head->GetHeight() + root->GetTxtHeight() * root->GetTxtCharSpace();
    text->SetAreaHeight(2.0 * step + 0.01);
    Fill(text, u"\u4E2D\u6587\u7AD6\u6392\\P\u7B2C\u4E8C", 0);
    first = ParagraphAt(root, 0);
    second = ParagraphAt(root, 1);
    ASSERT_EQ(2, first->GetRowCount()) << "four glyphs in a frame two glyphs high";
    std::vector<Pos> glyphs;
    for (const CKvGlyph* g : first->GetChildList())
        glyphs.push_back(RootPosOf(g));
    EXPECT_DOUBLE_EQ(glyphs[0].x, glyphs[1].x);
    EXPECT_GT(glyphs[0].y, glyphs[1].y) << "down the column";
    EXPECT_GT(glyphs[0].x, glyphs[2].x) << "the next column to the left";
    EXPECT_GT(RootPosOf(first).x, RootPosOf(second).x) << "the next paragraph to the left";

    // Typing at the end of the first paragraph lays the text out again in columns.
    text->SetEditState(1);
    CKvGlyphSelection* selection = root->GetSelection();
    ASSERT_NE(selection, nullptr);
    first->GetChildList().back()->Select(CARETPOS_AUTO);
    selection->KeyInsert(0x5B57, 0);
    EXPECT_EQ(5u, first->GetChildList().size());
    EXPECT_EQ(3, first->GetRowCount());
    CComBSTR markup;
    text->GetNorvFormatStr(&markup);
    EXPECT_EQ(u"\u4E2D\u6587\u7AD6\u6392\u5B57\\P\u7B2C\u4E8C", std::u16string(markup.m_str, markup.Length()));

    ASSERT_EQ(S_OK, text->UniteGlyph());
    EXPECT_EQ(7, DrawnPieces(text)) << "a vertical text draws character by character";
    EXPECT_FALSE(Impl(text).Border().empty());
    CComPtr<IKvDbText> loaded = RoundTrip(text);
    ASSERT_NE(loaded, nullptr);
    INT direction = 0;
    loaded->GetTextDirection(&direction);
    EXPECT_EQ(1, direction);
}

TEST_F(TextLayoutsTest, AProcessPlanningTextLiesOnItsRowGrid) {
    CComPtr<IKvDbText> text = FramedText();
    text->SetAreaHeight(30.0);
    text->SetRowHeight(5.0);
    text->SetIndent(1.0);
    ASSERT_EQ(S_OK, text->SetCompositor(3));
    Fill(text, u"Ra3.2\\Pabc\\Pde", 0);
    CKvGlyphCompChapter* root = Impl(text).Root();
    ASSERT_NE(dynamic_cast<CKvCappCompositorChapter*>(root->GetCompositor()), nullptr);
    ASSERT_NE(dynamic_cast<CKvCappCompositorParagraph*>(root->GetCompsitorPara()), nullptr);
    for (std::size_t k = 0; k < 3; ++k) {
        double x = 0.0;
        double y = 0.0;
        ParagraphAt(root, k)->GetRelativePos(x, y);
        double firstY = 0.0;
        ParagraphAt(root, 0)->GetRelativePos(x, firstY);
        EXPECT_NEAR(firstY - 5.0 * static_cast<double>(k), y, 1e-9) << k;
    }
    EXPECT_NEAR(15.0, root->GetHeight(), 1e-9);

    // Typing a character keeps the grid.
    CKvGlyphCompParagraph* second = ParagraphAt(root, 1);
    text->SetEditState(1);
    second->GetChildList().back()->Select(CARETPOS_AUTO);
    root->GetSelection()->KeyInsert(u'x', 0);
    EXPECT_EQ(4u, second->GetChildList().size());
    EXPECT_NEAR(15.0, root->GetHeight(), 1e-9);

    ASSERT_EQ(S_OK, text->UniteGlyph());
    EXPECT_GT(DrawnPieces(text), 0);
    CComPtr<IKvDbText> loaded = RoundTrip(text);
    ASSERT_NE(loaded, nullptr);
    INT flag = 0;
    loaded->GetCompositorFlag(&flag);
    EXPECT_EQ(3, flag);
}
