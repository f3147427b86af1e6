// Attribute resolution through the chapter's memo of its walk: on random trees under random edits, every
// glyph resolves exactly as the plain walk from the text's first glyph gives it, and a cursor kept across the
// edits gives what the glyph's own resolution gives.
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/KvAttributeCursor.h"
#include "tests/support/lib/KvTestGlyphs.h"
#include "tests/support/lib/KvTestTree.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <utility>
#include <vector>

namespace {

// The walk itself, as resolution is defined: the chapter's style, then every override met from the first
// child in reading order (every paragraph node included) up to the glyph, then the glyph's own.
GlyphAtt PlainWalk(CKvGlyphCompChapter& chapter, CKvGlyph* glyph) {
    GlyphAtt att;
    chapter.GetAllAttribute(att);
    att.dRatio = -1.0;
    auto apply = [&att](const CKvGlyph* g) {
        if (const CKvGlyph::AttributeMap* map = g->GetAttributeMap()) {
            for (const auto& [id, value] : *map)
                att.ApplyValue(id, value);
        }
    };
    CKvGlyph* shown = nullptr;
    if (!CKvGlyphTools::GetFirstShowGlyph(&chapter, &shown) || shown == nullptr)
        return att;
    CKvGlyph* first = chapter.GetChildList().front();
    CKvGlyph* g = first;
    for (int steps = 0; g != glyph && steps < 100000; ++steps) {
        apply(g);
        CKvGlyph* next = CKvGlyphTools::NextInAttributeWalk(g);
        if (next == nullptr || next == g || next == first)
            break;
        g = next;
    }
    apply(glyph);
    return att;
}

bool SameAttributes(const GlyphAtt& a, const GlyphAtt& b) {
    for (LONG id = 0; id < kGlyphAttIdCount; ++id) {
        if (a.IsFieldDiffer(b, id, 0.0))
            return false;
    }
    return true;
}

class RandomText {
public:
    explicit RandomText(unsigned seed) : m_Random(seed) {
        for (int p = 0; p < 4; ++p) {
            CKvGlyphCompParagraph* paragraph = m_Tree.AddParagraph();
            const int count = Pick(6);
            for (int i = 0; i < count; ++i)
                m_Tree.AddChar(paragraph, static_cast<char16_t>(u'a' + i));
        }
        m_Tree.Chapter().SetEditState(true);
    }

    // Every glyph of the tree, paragraphs and the parts of composites included.
    std::vector<CKvGlyph*> Glyphs() {
        KvGlyphList all;
        m_Tree.Chapter().GetChildren(all);
        return {all.begin(), all.end()};
    }

    void Edit() {
        std::vector<CKvGlyph*> glyphs = Glyphs();
        CKvGlyph* glyph = glyphs[static_cast<std::size_t>(Pick(static_cast<int>(glyphs.size())))];
        CKvGlyphComp* parent = dynamic_cast<CKvGlyphComp*>(glyph->GetParent());
        switch (Pick(7)) {
        case 0:
        case 1: {
            const LONG id = Pick(2) == 0 ? GAID_HEIGHT : static_cast<LONG>(Pick(kGlyphAttIdCount));
            glyph->SetAttribute(id, RandomValue(id));
            break;
        }
        case 2:
            glyph->DeletAttribute(static_cast<LONG>(Pick(kGlyphAttIdCount)));
            break;
        case 3:
            if (parent != nullptr && !CKvGlyphTools::IsChapter(glyph))
                parent->Insert(Pick(3) == 0 ? nullptr : glyph, KvMakeTestChar(u'x', {}));
            break;
        case 4:
            if (parent != nullptr && !CKvGlyphTools::IsChapter(glyph) && !CKvGlyphTools::IsParagraph(glyph))
                parent->Remove(glyph);
            break;
        case 5:
            if (CKvGlyphTools::IsParagraph(glyph)) {
                CKvGlyphCompParagraph* paragraph = m_Tree.Chapter().CreateParagraph();
                m_Tree.Chapter().Insert(glyph, paragraph);
            } else if (parent != nullptr && CKvGlyphTools::IsParagraph(parent)) {
                auto* composite = new KvTestCompChar();
                composite->Insert(nullptr, KvMakeTestChar(u'1', {}));
                composite->Insert(nullptr, KvMakeTestChar(u'2', {}));
                composite->GetChildList().front()->SetAttribute(GAID_COLOR, CComVariant(7u));
                parent->Insert(glyph, composite);
            }
            break;
        default:
            // A composite opened and closed, as drawing does.
            if (auto* composite = dynamic_cast<CKvCompChar*>(glyph)) {
                composite->SetOpenFlag(1);
                Check(Pick(2) == 0);
                composite->SetOpenFlag(0);
            }
            break;
        }
    }

    // Resolves the glyphs in reading order or at random, comparing each with the plain walk.
    void Check(bool inOrder) {
        std::vector<CKvGlyph*> glyphs = Glyphs();
        for (std::size_t n = 0; n < glyphs.size(); ++n) {
            CKvGlyph* glyph =
                inOrder ? glyphs[n] : glyphs[static_cast<std::size_t>(Pick(static_cast<int>(glyphs.size())))];
            const GlyphAtt expected = PlainWalk(m_Tree.Chapter(), glyph);
            GlyphAtt all;
            glyph->GetAllAttribute(all);
            ASSERT_TRUE(SameAttributes(all, m_Cursor.At(glyph))) << "glyph " << n;
            if (CKvGlyphTools::IsParagraph(glyph))
                continue; // a paragraph answers for its last glyph
            ASSERT_TRUE(SameAttributes(expected, all)) << "glyph " << n;
            CComVariant height;
            glyph->GetAttribute(GAID_HEIGHT, &height);
            ASSERT_EQ(VT_R8, height.vt);
            ASSERT_EQ(expected.dHeight, height.dblVal) << "glyph " << n;
        }
    }

    // A value of the id's stored type: a font name, a flag, a colour or a number.
    CComVariant RandomValue(LONG id) {
        constexpr const char16_t* kFonts[] = {u"simplex.shx", u"DejaVu Sans", u"gbcbig.shx"};
        const int pick = Pick(9);
        switch (GlyphAtt::TypeOfId(id)) {
        case VT_BSTR:
            return CComVariant(kFonts[pick % 3]);
        case VT_I2:
            return CComVariant(static_cast<SHORT>(pick % 2 == 0 ? 700 : pick));
        case VT_BOOL:
            return CComVariant(pick % 2 == 0);
        case VT_UI4:
            return CComVariant(static_cast<ULONG>(pick + 1));
        default:
            return CComVariant(static_cast<double>(pick + 1));
        }
    }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_Random); }

private:
    KvTestTree m_Tree;
    std::mt19937 m_Random;
    KvAttributeCursor m_Cursor{&m_Tree.Chapter()};
};

TEST(AttributeMemo, ResolvesAsThePlainWalkUnderRandomEdits) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        RandomText text(seed);
        for (int round = 0; round < 60; ++round) {
            text.Edit();
            text.Check(round % 2 == 0);
            if (HasFatalFailure())
                return;
        }
    }
}

// A glyph that one chapter's walk met keeps the run of that walk when it moves to another chapter: the other
// chapter resolves it from its own walk, whichever glyphs moved and wherever they went.
TEST(AttributeMemo, GlyphsMovedToAnotherChapterResolveByItsWalk) {
    const struct {
        int first;    // the first of the glyphs moved, to the end of the source paragraph
        int position; // the target glyph they follow; -1 to the front
    } cases[] = {{0, -1}, {2, -1}, {0, 0}, {3, 1}, {4, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.first << " after " << c.position);
        KvTestTree source, target;
        CKvGlyphCompParagraph* from = source.AddParagraph();
        CKvGlyphCompParagraph* to = target.AddParagraph();
        for (int i = 0; i < 5; ++i) {
            CKvGlyph* glyph = source.AddChar(from, static_cast<char16_t>(u'a' + i));
            if (i % 2 == 0)
                glyph->SetAttribute(GAID_XINTFAC, CComVariant(0.125 * (i + 1)));
        }
        for (int i = 0; i < 3; ++i) {
            CKvGlyph* glyph = target.AddChar(to, static_cast<char16_t>(u'x' + i));
            if (i == 1)
                glyph->SetAttribute(GAID_XINTFAC, CComVariant(2.0));
        }
        // Both walks meet every glyph before the move.
        for (const CKvGlyphCompParagraph* paragraph : {from, to}) {
            for (CKvGlyph* glyph : paragraph->GetChildList()) {
                GlyphAtt att;
                glyph->GetAllAttribute(att);
            }
        }
        CKvGlyph* first = *std::next(from->GetChildList().begin(), c.first);
        CKvGlyph* position = c.position < 0 ? nullptr : *std::next(to->GetChildList().begin(), c.position);
        to->TakeChildren(from, first, position);

        const std::pair<KvTestTree*, CKvGlyphCompParagraph*> sides[] = {{&source, from}, {&target, to}};
        for (const auto& [tree, paragraph] : sides) {
            int n = 0;
            for (CKvGlyph* glyph : paragraph->GetChildList()) {
                GlyphAtt all;
                glyph->GetAllAttribute(all);
                EXPECT_TRUE(SameAttributes(PlainWalk(tree->Chapter(), glyph), all))
                    << (tree == &source ? "source" : "target") << " glyph " << n;
                ++n;
            }
        }
    }
}

} // namespace
