#include "tests/layout/LayoutFixture.h"

#include "host/db/DbObjects.h"
#include "platform/com/CComBSTR.h"
#include "src/glyph/CKvGlyphTools.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

std::string Utf8(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        if (c < 0x80) {
            out += c == u'\t' ? std::string("\\t") : std::string(1, static_cast<char>(c));
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Format(const std::vector<LayoutRow>& rows) {
    std::ostringstream out;
    for (const LayoutRow& row : rows)
        out << "  \"" << Utf8(row.text) << "\" width " << row.width << " x " << row.x << " baseline "
            << row.baseline << "\n";
    return out.str();
}

bool Near(double a, double b) {
    return std::fabs(a - b) < 1e-9;
}

} // namespace

RootPos RootOf(const CKvGlyph* glyph) {
    RootPos pos{0.0, 0.0};
    glyph->GetRootPos(pos.x, pos.y);
    return pos;
}

CKvCompositor* LayoutText::ChapterCompositorOf(LayoutPair pair) {
    if (pair == LayoutPair::Vertical)
        return &m_ChapterCompositorVer;
    if (pair == LayoutPair::ProcessPlanning)
        return &m_CappChapterCompositor;
    return &m_ChapterCompositor;
}

CKvCompositor* LayoutText::ParagraphCompositorOf(LayoutPair pair) {
    if (pair == LayoutPair::Vertical)
        return &m_ParagraphCompositorVer;
    if (pair == LayoutPair::ProcessPlanning)
        return &m_CappParagraphCompositor;
    return &m_ParagraphCompositor;
}

void LayoutText::Configure(const LayoutSettings& settings) {
    m_Settings = settings;
    CKvGlyphCompChapter& chapter = tree.Chapter();
    KvTestText& text = tree.Text();
    CComPtr<IUnknown> unknown;
    ASSERT_EQ(S_OK, KvCreateTxtStyle(nullptr, &unknown));
    m_ipStyle.Release();
    ASSERT_EQ(S_OK, unknown->QueryInterface(&m_ipStyle));
    m_ipStyle->put_XIntFac(settings.charSpace);
    m_ipStyle->put_YIntFac(settings.lineSpace);
    text.m_ipStyle = m_ipStyle;
    text.m_iYIntStyle = settings.yIntStyle;
    text.m_iFitMode = settings.fitMode;
    text.m_iAlign = settings.align;
    text.m_dAreaWidth = settings.areaWidth;
    text.m_dAreaHeight = settings.areaHeight;
    chapter.SetTxtHeight(kH);
    chapter.SetPaperScale(1.0);
    chapter.UpdateStyle();
    chapter.SetCompositorFlag(settings.compositorFlag);
    chapter.SetAreaWidth(settings.areaWidth);
    chapter.SetEditState(settings.editState);
    text.m_dRowHeight = settings.rowHeight;
    text.m_dIndent = settings.indent;
    text.m_dTextHeight = settings.textHeight;
    if (m_Pair != LayoutPair::Horizontal) {
        chapter.SetEditorHeight(settings.areaHeight);
        chapter.SetLineWidth(settings.areaWidth);
    }
}

KvTestCharMetrics LayoutText::MetricsOf(char16_t code) const {
    KvTestCharMetrics m;
    m.width = code <= 256 ? kH / 2.0 : kH;
    m.height = kH;
    m.baseRatio = kBaseRatio;
    m.spacing = kH * m_Settings.charSpace;
    return m;
}

void LayoutText::Append(CKvGlyphCompParagraph* paragraph, CKvGlyph* glyph) {
    paragraph->Insert(paragraph->GetChildList().empty() ? nullptr : paragraph->GetChildList().back(), glyph);
}

void LayoutText::AppendText(CKvGlyphCompParagraph* paragraph, std::u16string_view text,
                            const Adjust& adjust) const {
    for (std::size_t k = 0; k < text.size(); ++k) {
        KvTestCharMetrics m = MetricsOf(text[k]);
        if (adjust)
            adjust(k, m);
        Append(paragraph, KvMakeTestChar(text[k], m));
    }
}

CKvGlyphCompParagraph* LayoutText::AddText(std::u16string_view text, const Adjust& adjust) {
    CKvGlyphCompParagraph* paragraph = tree.AddParagraph();
    AppendText(paragraph, text, adjust);
    return paragraph;
}

std::vector<LayoutRow> LayoutText::Rows(const CKvGlyphCompParagraph* paragraph) {
    std::vector<LayoutRow> rows;
    for (int r = 1; r <= paragraph->GetRowCount(); ++r) {
        std::vector<CKvGlyph*> items;
        paragraph->GetRowItem(r, items);
        LayoutRow row;
        if (!items.empty()) {
            for (CKvGlyph* g : items) {
                std::u16string part;
                g->GetText(part);
                row.text += part;
            }
            const RootPos first = RootOf(items.front());
            const RootPos last = RootOf(items.back());
            row.x = first.x;
            const double press =
                paragraph->GetXPressRatio() * CKvGlyphTools::GetChapter(paragraph)->GetYPressRatio();
            row.width = last.x + items.back()->GetWidth() * press - first.x;
            row.baseline = first.y - items.front()->GetHeight() * items.front()->GetBaseRatio();
        }
        rows.push_back(row);
    }
    return rows;
}

::testing::AssertionResult LayoutText::RowsAre(const CKvGlyphCompParagraph* paragraph,
                                               const std::vector<LayoutRow>& expected) {
    const std::vector<LayoutRow> actual = Rows(paragraph);
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i) {
        same = actual[i].text == expected[i].text && Near(actual[i].width, expected[i].width) &&
               Near(actual[i].x, expected[i].x) && Near(actual[i].baseline, expected[i].baseline);
    }
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected rows\n"
                                         << Format(expected) << "actual rows\n"
                                         << Format(actual);
}

std::u16string LayoutText::RowTexts(const CKvGlyphCompParagraph* paragraph) {
    std::u16string out;
    for (const LayoutRow& row : Rows(paragraph)) {
        if (!out.empty())
            out += u'|';
        out += row.text;
    }
    return out;
}
