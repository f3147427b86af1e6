// The library markup reader's short ways of typing (a run of plain units put after the batch's tail at once,
// characters and composites typed after the tail with the attributes it holds, the kind of the last font
// asked for kept by the chapter) against the editor's full typing path: the same markup read into two texts,
// one of them with its attribute memo held open, so that no typing tail holds and every glyph is typed
// after a caret resolved by walking the text. Both trees must match glyph by glyph (kind, code, own
// overrides, effective attributes, geometry), write the same markup and leave the same selection.
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvShapeCharGlyph.h"
#include "src/glyph/KvAttributeMemo.h"
#include "src/layout/CKvGlyphSelection.h"
#include "src/markup/CTxt_Parser.h"
#include "tests/support/lib/KvTestFontLib.h"
#include "tests/support/lib/KvTestKindText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Every attribute of a record, one "id=value" after another.
std::string AttributesOf(const GlyphAtt& att) {
    std::ostringstream out;
    out.precision(17);
    for (LONG id = 0; id < kGlyphAttIdCount; ++id) {
        CComVariant value;
        att.GetValue(id, &value);
        out << id << '=';
        switch (value.vt) {
        case VT_R8:
            out << value.dblVal;
            break;
        case VT_BSTR:
            out << ::testing::PrintToString(std::u16string(pravel::com::BstrView(value.bstrVal)));
            break;
        case VT_EMPTY:
            out << '-';
            break;
        default: {
            CComVariant text;
            text.ChangeType(VT_I4, &value);
            out << value.vt << ':' << text.lVal;
            break;
        }
        }
        out << ' ';
    }
    return out.str();
}

// One line per glyph in tree order, composites' own children too: kind, code, own overrides (on a default
// record), effective attributes and geometry.
void Dump(CKvGlyph* glyph, int depth, std::vector<std::string>& lines) {
    std::ostringstream line;
    line.precision(17);
    line << depth << ' ' << typeid(*glyph).name() << " kinds=" << glyph->GetGlyphKinds();
    if (const auto* ch = KvGlyphCast<CKvCharGlyph>(glyph)) {
        WCHAR code = 0;
        ch->GetChar(code);
        line << " code=" << static_cast<unsigned>(code);
    }
    if (const CKvGlyph::AttributeMap* own = glyph->GetAttributeMap()) {
        GlyphAtt overrides;
        own->ApplyTo(overrides);
        line << " own[" << own->GetMask() << "]{" << AttributesOf(overrides) << '}';
    }
    GlyphAtt effective;
    glyph->GetAllAttribute(effective);
    double x = 0.0;
    double y = 0.0;
    double rootX = 0.0;
    double rootY = 0.0;
    glyph->GetRelativePos(x, y);
    glyph->GetRootPos(rootX, rootY);
    line << " att{" << AttributesOf(effective) << "} at " << x << ',' << y << " root " << rootX << ','
         << rootY << " size " << glyph->GetWidth() << 'x' << glyph->GetHeight() << " advance "
         << glyph->GetAdvance() << " base " << glyph->GetBaseRatio();
    lines.push_back(line.str());
    if (const auto* comp = KvGlyphCast<CKvGlyphComp>(glyph)) {
        for (CKvGlyph* child : comp->GetChildList())
            Dump(child, depth + 1, lines);
    }
}

// The position of a glyph in tree order, -1 for none, -2 for one outside the tree.
int IndexOf(CKvGlyphCompChapter& chapter, const CKvGlyph* wanted) {
    if (wanted == nullptr)
        return -1;
    if (wanted == &chapter)
        return 0;
    int index = 0;
    int found = -2;
    const auto walk = [&](const auto& self, CKvGlyph* glyph) -> void {
        ++index;
        if (glyph == wanted)
            found = index;
        if (const auto* comp = KvGlyphCast<CKvGlyphComp>(glyph)) {
            for (CKvGlyph* child : comp->GetChildList())
                self(self, child);
        }
    };
    for (CKvGlyph* child : chapter.GetChildList())
        walk(walk, child);
    return found;
}

// What a read left: the tree, the markup written back, the selection and its current attribute.
struct Snapshot {
    std::vector<std::string> lines;
    std::u16string markup;
    std::string selection;
};

Snapshot SnapshotOf(CKvGlyphCompChapter& chapter) {
    Snapshot snapshot;
    for (CKvGlyph* child : chapter.GetChildList())
        Dump(child, 0, snapshot.lines);
    CTxt_Parser writer;
    writer.GetNorvFormatStr(&chapter, snapshot.markup, nullptr);
    CKvGlyphSelection* selection = chapter.GetSelection();
    GlyphAttExt current;
    selection->GetCurAttExt(current);
    std::ostringstream out;
    out << "type " << selection->GetSelType() << " start " << IndexOf(chapter, selection->GetStart())
        << " end " << IndexOf(chapter, selection->GetEnd()) << " caret "
        << IndexOf(chapter, selection->GetCaret().GetGlyph()) << " current{" << AttributesOf(current)
        << "} flags";
    for (int flag = 0; flag < kGlyphAttFlagCount; ++flag)
        out << ' ' << static_cast<int>(current.bChangeFlag[flag]);
    snapshot.selection = out.str();
    return snapshot;
}

// One step of a session: markup read at the caret, after the caret went left the given number of times.
struct Step {
    std::u16string markup;
    int left = 0;
};

// Reads the steps into a new text; with the memo held open during each read, the full typing path.
std::vector<Snapshot> Session(const std::vector<Step>& steps, bool fullPath) {
    KvTestKindTree tree;
    tree.Text().m_bLogCalls = false;
    std::vector<Snapshot> snapshots;
    for (const Step& step : steps) {
        CKvGlyphSelection* selection = tree.Chapter().GetSelection();
        for (int i = 0; i < step.left; ++i)
            selection->MoveLeft(0, SELTYPE_IP);
        KvAttributeMemo& memo = tree.Chapter().AttributeMemo();
        if (fullPath)
            memo.OpenComposite(true);
        CTxt_Parser reader;
        reader.GenFromNorvFormatStr(step.markup, &tree.Text(), 0, nullptr);
        if (fullPath)
            memo.OpenComposite(false);
        snapshots.push_back(SnapshotOf(tree.Chapter()));
    }
    return snapshots;
}

::testing::AssertionResult SameBothWays(const std::vector<Step>& steps) {
    const std::vector<Snapshot> fast = Session(steps, false);
    const std::vector<Snapshot> full = Session(steps, true);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const Snapshot& a = fast[s];
        const Snapshot& b = full[s];
        const std::string where = "step " + std::to_string(s) + " (" +
                                  ::testing::PrintToString(steps[s].markup) + ", " +
                                  std::to_string(steps[s].left) + " left)";
        if (a.markup != b.markup)
            return ::testing::AssertionFailure()
                   << where << ": written " << ::testing::PrintToString(a.markup) << " against "
                   << ::testing::PrintToString(b.markup);
        for (std::size_t i = 0; i < std::min(a.lines.size(), b.lines.size()); ++i) {
            if (a.lines[i] != b.lines[i])
                return ::testing::AssertionFailure()
                       << where << ": glyph " << i << "\n  short way: " << a.lines[i]
                       << "\n  full path: " << b.lines[i];
        }
        if (a.lines.size() != b.lines.size())
            return ::testing::AssertionFailure()
                   << where << ": " << a.lines.size() << " glyphs against " << b.lines.size();
        if (a.selection != b.selection)
            return ::testing::AssertionFailure() << where << ": selection\n  short way: " << a.selection
                                                 << "\n  full path: " << b.selection;
    }
    return ::testing::AssertionSuccess();
}

// The markup of the fuzz corpus of the library reader, as the fuzz target reads it (UTF-16, little-endian).
std::vector<std::u16string> CorpusMarkups() {
    std::vector<std::u16string> markups;
    const char* data = std::getenv("PRAVEL_TEST_DATA");
    if (data == nullptr)
        return markups;
    const std::filesystem::path folder =
        std::filesystem::path(data) / ".." / ".." / "fuzz" / "corpus" / "library_markup";
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::u16string markup;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            markup += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            static_cast<unsigned char>(bytes[i + 1]) << 8);
        markups.push_back(markup);
    }
    return markups;
}

// Markup that reaches each short way and each place where it must give way to the full path: runs after
// attribute codes and group ends that restore the same or another attribute, a run after a composite (whose
// next glyph takes the height), special characters and signs after runs and at a paragraph's start, font
// kinds changing within a run's neighbourhood, unknown fonts, empty paragraphs, CR LF and malformed codes.
const char16_t* const kMarkups[] = {
    u"plain text of one run",
    u"ab{\\H2x;cd}ef{\\H2x;gh}ij",
    u"{\\C1;red}{\\C1;red again} and {\\C2;other}",
    u"a{\\H0.5x;b{\\T0.5;c}d}e\\Pf{\\Q15;g}h",
    u"%%c25 %%d%%p0.05 %%x2 and %%%%%\\%{%}",
    u"x%%c%%c%%cy\\P%%dz",
    u"\\S1^2;after\\S1^2;\\S3^4;tail",
    u"\\D\\H0.7x;+0.021^-0.008|a;next \\V1^2|b;x",
    u"%@A%1%b%@B%%C%2%bend",
    u"\u6280\u672F{\\Ftxt.shx;ab\\F^gbcbig.shx;\u4E2D}c\u6587d",
    u"\\Fnone.shx;a\\fArial|b0|i0;b\\fMissing|b1|i1;c",
    u"\\P\\P\\Pa\\P\\Pb\\P",
    u"a\r\nb\rc\r\n\r\nd",
    u"{\\W0.8;a\\W^1.5;b\\W1.2^0.9;c}d{\\O\\M\\Lx\\o\\m\\ly}z",
    u"{{{{a}b}c}d}e}}}f{{g",
    u"\\H;\\Q;\\T;\\W;\\C;\\c;a\\Hx;b\\H2;c\\zd\\",
    u"{\\c1193046;rgb}{\\C0;block}{\\C256;layer}x",
    u"\\S1^2;{\\H3x;big}\\S5^6;%%d",
    u"Shaft %c25{\\H0.7x;\\C1;(ground)} to drawing \\D\\H0.7x;+0.021^-0.008|a; and fit H7/g6.\\P"
    u"{\\Ftxt.shx;\\W0.8;NOTE:} surface {\\L\\Q15;finished} after heat treatment, 58%%-62%% HRC.\\P"
    u"\u6280\u672F\u8981\u6C42{\\H1.5x;\\c1193046;\u672A\u6CE8\u5706\u89D2R2} %d %p0.05 \\S2^1; "
    u"{\\fArial|b1|i0;\\T0.2;Bold spaced} %@A%1%b end.",
};

TEST(LibraryMarkupTypingPaths, ReadTheSameAsTypedTheFullWay) {
    KvTestFontLibScope fonts;
    std::vector<std::u16string> markups(std::begin(kMarkups), std::end(kMarkups));
    const std::vector<std::u16string> corpus = CorpusMarkups();
    ASSERT_FALSE(corpus.empty()) << "the fuzz corpus of the library markup is not found";
    markups.insert(markups.end(), corpus.begin(), corpus.end());
    for (const std::u16string& markup : markups)
        EXPECT_TRUE(SameBothWays({{markup, 0}})) << ::testing::PrintToString(markup);
}

// A text read into again: at its end, where the tail of the first read no longer holds, and inside it, where
// a glyph follows the caret and keeps its look.
TEST(LibraryMarkupTypingPaths, ReadIntoATextTheSameAsTypedTheFullWay) {
    KvTestFontLibScope fonts;
    const std::vector<Step> sessions[] = {
        {{u"abc{\\H2x;def}", 0}, {u"ghi%%d{\\C1;jk}", 0}},
        {{u"abc{\\H2x;def}ghi", 0}, {u"XY{\\C3;Z}%%c\\S1^2;w", 4}},
        {{u"line one\\Pline two", 0}, {u"\\P{\\Q15;mid}dle", 5}, {u"end", 0}},
        {{u"\\S1^2;", 0}, {u"after", 0}, {u"{\\H3x;big}", 2}},
        {{u"%%c%%c", 0}, {u"xx", 1}, {u"\\Pyy", 0}},
    };
    for (const std::vector<Step>& steps : sessions)
        EXPECT_TRUE(SameBothWays(steps)) << ::testing::PrintToString(steps.front().markup);
}

// The chapter keeps the kind of the font it made a character for last: each character must still be made
// by the creator of its own font's kind, whichever font came before it (both paths share that maker).
TEST(LibraryMarkupTypingPaths, EachCharacterMadeForItsOwnFontKind) {
    KvTestFontLibScope fonts;
    struct Case {
        const char16_t* markup;
        const char* kinds;
    };
    // "S" a shape-font character, "T" a TrueType one, in reading order.
    const Case cases[] = {
        {u"ab", "TT"},
        {u"{\\Ftxt.shx;a}b{\\Ftxt.shx;c}d", "STST"},
        {u"a\\Ftxt.shx;b\\fArial|b0|i0;c\\Ftxt.shx;d", "TSTS"},
        {u"{\\Ftxt.shx;%dx}%dy", "SSTT"},
    };
    for (const Case& c : cases) {
        KvTestKindTree tree;
        tree.Text().m_bLogCalls = false;
        CTxt_Parser reader;
        reader.GenFromNorvFormatStr(c.markup, &tree.Text(), 0, nullptr);
        std::string kinds;
        for (CKvGlyph* paragraph : tree.Chapter().GetChildList()) {
            for (CKvGlyph* glyph : KvGlyphCast<CKvGlyphComp>(paragraph)->GetChildList())
                kinds += KvGlyphCast<CKvShapeCharGlyph>(glyph) != nullptr ? 'S' : 'T';
        }
        EXPECT_EQ(c.kinds, kinds) << ::testing::PrintToString(std::u16string(c.markup));
    }
}

} // namespace
