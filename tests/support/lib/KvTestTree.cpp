#include "tests/support/lib/KvTestTree.h"

#include <iterator>

KvTestTree::KvTestTree() : KvTestTree(&m_ChapterCompositor, &m_ParagraphCompositor) {}

KvTestTree::KvTestTree(CKvCompositor* chapterCompositor, CKvCompositor* paragraphCompositor)
    : m_pText(KvTestText::Create()),
      m_pChapter(new CKvGlyphCompChapter(chapterCompositor, paragraphCompositor)) {
    m_pText->m_pRoot = m_pChapter;
    m_pChapter->SetText(m_pText);
    m_pChapter->SetTxtHeight(kTextHeight);
    m_pChapter->SetTxtFontEName(u"Arial");
    m_pChapter->SetTxtFontCName(u"SimSun");
    m_pChapter->SetEditState(true);
}

KvTestTree::~KvTestTree() {
    // The chapter must not destroy the compositors it was given: they belong to this tree.
    delete m_pChapter;
    m_pText->ReleaseText();
}

CKvGlyphCompParagraph* KvTestTree::AddParagraph() {
    CKvGlyphCompParagraph* paragraph = m_pChapter->CreateParagraph();
    m_pChapter->Insert(m_pChapter->GetChildList().empty() ? nullptr : m_pChapter->GetChildList().back(),
                       paragraph);
    return paragraph;
}

namespace {

// A character of fixed metrics for the tree tests: it draws only what every glyph draws (its highlight), so
// the traces show the containers' own calls; its copies stay of this kind.
class KvFixedCharGlyph : public CKvCharGlyph {
public:
    void Draw(IKvGiDevice* device) override { CKvGlyph::Draw(device); }
    CKvGlyph* Copy() override {
        auto* copy = new KvFixedCharGlyph();
        CopyCharStateTo(*copy);
        return copy;
    }
};

} // namespace

CKvCharGlyph* KvTestTree::AddChar(CKvGlyphCompParagraph* paragraph, char16_t code, double height) {
    CKvCharGlyph* glyph = new KvFixedCharGlyph();
    glyph->SetChar(code);
    glyph->SetHeight(height);
    glyph->SetWidth(height * KvTestText::kAdvanceRatio);
    glyph->SetAdvance(height * KvTestText::kAdvanceRatio);
    glyph->SetBaseRatio(KvTestText::kBaseRatio);
    paragraph->Insert(paragraph->GetChildList().empty() ? nullptr : paragraph->GetChildList().back(), glyph);
    return glyph;
}

CKvGlyphCompParagraph* KvTestTree::AddLine(std::u16string_view text) {
    CKvGlyphCompParagraph* paragraph = AddParagraph();
    for (char16_t c : text)
        AddChar(paragraph, c);
    return paragraph;
}

CKvGlyphCompParagraph* KvTestTree::Paragraph(std::size_t index) {
    return dynamic_cast<CKvGlyphCompParagraph*>(*std::next(m_pChapter->GetChildList().begin(), index));
}

CKvGlyph* KvTestTree::Glyph(std::size_t paragraph, std::size_t index) {
    return *std::next(Paragraph(paragraph)->GetChildList().begin(), index);
}

void KvTestTree::Layout() {
    m_pChapter->Update();
}
