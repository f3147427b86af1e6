// The markup readers' typing at the end of the text (runs of plain units put after the batch's tail at once,
// characters, composites and paragraph breaks typed after the tail with the attributes it holds, the kind of
// the last font asked for kept by the chapter) against the editor's full typing path: the same markup read
// into two texts, one of them with its attribute memo held open, so that no typing tail holds and every
// glyph is typed after a caret resolved by walking the text. Both trees must match glyph by glyph (kind,
// code, own overrides, effective attributes, geometry), write the same markup and leave the same selection,
// for each dialect's reader, in and out of the edit state.
#include "platform/com/CComBSTR.h"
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

#include <cctype>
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

// The readers, the AutoCAD-style one for a single-line text and for a text box.
enum class Dialect { Library, Old, AutoCadLine, AutoCadBox };

const Dialect kDialects[] = {Dialect::Library, Dialect::Old, Dialect::AutoCadLine, Dialect::AutoCadBox};

const char* NameOf(Dialect dialect) {
    switch (dialect) {
    case Dialect::Library:
        return "library";
    case Dialect::Old:
        return "old";
    case Dialect::AutoCadLine:
        return "AutoCAD line";
    default:
        return "AutoCAD box";
    }
}

// One step of a session: markup read at the caret, after the caret went left the given number of times.
struct Step {
    std::u16string markup;
    int left = 0;
    Dialect dialect = Dialect::Library;
};

// The text a session reads into: in the edit state or not, and with contents of its own before the first
// read (so that the reader keeps the current attribute it finds).
struct TextSetup {
    bool editState = false;
    bool contents = false;
};

void ReadStep(const Step& step, IKvDbText* text) {
    CTxt_Parser reader;
    switch (step.dialect) {
    case Dialect::Library:
        reader.GenFromNorvFormatStr(step.markup, text, 0, nullptr);
        break;
    case Dialect::Old:
        reader.GenFromOyrFormatStr(step.markup, text, nullptr);
        break;
    case Dialect::AutoCadLine:
    case Dialect::AutoCadBox:
        reader.GenFromAutoCadFormatStr(step.markup, step.dialect == Dialect::AutoCadBox ? 1 : 0, text,
                                       nullptr);
        break;
    }
}

// Reads the steps into a new text; with the memo held open during each read, the full typing path.
std::vector<Snapshot> Session(const std::vector<Step>& steps, const TextSetup& setup, bool fullPath) {
    KvTestKindTree tree;
    tree.Text().m_bLogCalls = false;
    tree.Chapter().SetEditState(setup.editState);
    if (setup.contents) {
        CComBSTR contents(u"kept");
        tree.Text().SetContents(contents);
    }
    std::vector<Snapshot> snapshots;
    for (const Step& step : steps) {
        CKvGlyphSelection* selection = tree.Chapter().GetSelection();
        for (int i = 0; i < step.left; ++i)
            selection->MoveLeft(0, SELTYPE_IP);
        KvAttributeMemo& memo = tree.Chapter().AttributeMemo();
        if (fullPath)
            memo.OpenComposite(true);
        ReadStep(step, &tree.Text());
        if (fullPath)
            memo.OpenComposite(false);
        snapshots.push_back(SnapshotOf(tree.Chapter()));
    }
    return snapshots;
}

::testing::AssertionResult SameBothWays(const std::vector<Step>& steps, const TextSetup& setup = {}) {
    const std::vector<Snapshot> fast = Session(steps, setup, false);
    const std::vector<Snapshot> full = Session(steps, setup, true);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const Snapshot& a = fast[s];
        const Snapshot& b = full[s];
        const std::string where =
            std::string(NameOf(steps[s].dialect)) + " step " + std::to_string(s) + " (" +
            ::testing::PrintToString(steps[s].markup) + ", " + std::to_string(steps[s].left) + " left" +
            (setup.editState ? ", edit state" : "") + (setup.contents ? ", with contents" : "") + ")";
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

// The folder of the tests' sources and data; empty when the test runs outside ctest.
std::filesystem::path SourceRoot() {
    const char* data = std::getenv("PRAVEL_TEST_DATA");
    return data != nullptr ? std::filesystem::path(data) / ".." / ".." : std::filesystem::path();
}

std::string BytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The markup of a fuzz corpus, as its fuzz target reads it (UTF-16, little-endian, after the given number of
// leading bytes).
std::vector<std::u16string> CorpusMarkups(const char* corpus, std::size_t skip) {
    std::vector<std::u16string> markups;
    if (SourceRoot().empty())
        return markups;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(SourceRoot() / "fuzz" / "corpus" / corpus, error))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const std::string bytes = BytesOf(file);
        std::u16string markup;
        for (std::size_t i = skip; i + 1 < bytes.size(); i += 2)
            markup += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            static_cast<unsigned char>(bytes[i + 1]) << 8);
        markups.push_back(markup);
    }
    return markups;
}

// The UTF-16 string literals of a test source of the markup readers, their escapes decoded; a literal with
// an escape this does not know is left out.
std::vector<std::u16string> SourceLiterals(const char* source) {
    std::vector<std::u16string> literals;
    if (SourceRoot().empty())
        return literals;
    const std::string text = BytesOf(SourceRoot() / "tests" / "markup" / source);
    const auto hex = [&](std::size_t at, std::size_t digits, char32_t& value) {
        value = 0;
        for (std::size_t k = 0; k < digits; ++k) {
            if (at + k >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[at + k])))
                return false;
            value = value * 16 + static_cast<char32_t>(std::stoi(text.substr(at + k, 1), nullptr, 16));
        }
        return true;
    };
    for (std::size_t at = text.find("u\""); at != std::string::npos; at = text.find("u\"", at + 1)) {
        // The prefix of a literal, not the end of a word inside one.
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_'))
            continue;
        std::u16string literal;
        bool known = true;
        std::size_t i = at + 2;
        for (; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] != '\\') {
                // UTF-8 of the source: continuation bytes join their lead byte.
                const auto lead = static_cast<unsigned char>(text[i]);
                std::size_t more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
                char32_t code = more == 0 ? lead : lead & (0x3F >> more);
                for (; more > 0 && i + 1 < text.size(); --more)
                    code = code << 6 | (static_cast<unsigned char>(text[++i]) & 0x3F);
                if (code > 0xFFFF)
                    known = false;
                literal += static_cast<char16_t>(code);
                continue;
            }
            const char escaped = i + 1 < text.size() ? text[++i] : 0;
            char32_t code = 0;
            switch (escaped) {
            case 'n':
                literal += u'\n';
                break;
            case 'r':
                literal += u'\r';
                break;
            case 't':
                literal += u'\t';
                break;
            case '0':
                literal += u'\0';
                break;
            case '\\':
            case '"':
            case '\'':
            case '?':
                literal += static_cast<char16_t>(escaped);
                break;
            case 'u':
                known = known && hex(i + 1, 4, code);
                literal += static_cast<char16_t>(code);
                i += 4;
                break;
            default:
                known = false;
                break;
            }
        }
        if (known)
            literals.push_back(literal);
        at = i + 1;
    }
    return literals;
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

// Each reader over its fuzz corpus, the markups above and the strings of the markup readers' own tests, every
// string read by every reader (what is no markup of a dialect is still read as it reads), in and out of the
// edit state.
TEST(LibraryMarkupTypingPaths, ReadTheSameAsTypedTheFullWay) {
    KvTestFontLibScope fonts;
    std::vector<std::u16string> markups(std::begin(kMarkups), std::end(kMarkups));
    const std::pair<const char*, std::size_t> corpora[] = {
        {"library_markup", 0}, {"old_markup", 0}, {"autocad_markup", 1}};
    for (const auto& [corpus, skip] : corpora) {
        const std::vector<std::u16string> read = CorpusMarkups(corpus, skip);
        ASSERT_FALSE(read.empty()) << "the fuzz corpus " << corpus << " is not found";
        markups.insert(markups.end(), read.begin(), read.end());
    }
    for (const char* source :
         {"CNyrTxtParserTest.cpp", "COyrTxtParserTest.cpp", "CKvAutoCadTxtParserTest.cpp"}) {
        const std::vector<std::u16string> literals = SourceLiterals(source);
        ASSERT_FALSE(literals.empty()) << "the strings of " << source << " are not found";
        markups.insert(markups.end(), literals.begin(), literals.end());
    }
    for (const std::u16string& markup : markups) {
        for (const Dialect dialect : kDialects) {
            for (const bool editState : {false, true})
                EXPECT_TRUE(SameBothWays({{markup, 0, dialect}}, {editState, false}));
        }
    }
}

// A text read into again: at its end, where the tail of the first read no longer holds, and inside it, where
// a glyph follows the caret and keeps its look; and a text with contents of its own, whose glyphs answer the
// text's attributes until the current attribute changes.
TEST(LibraryMarkupTypingPaths, ReadIntoATextTheSameAsTypedTheFullWay) {
    KvTestFontLibScope fonts;
    const std::vector<Step> sessions[] = {
        {{u"abc{\\H2x;def}", 0}, {u"ghi%%d{\\C1;jk}", 0}},
        {{u"abc{\\H2x;def}ghi", 0}, {u"XY{\\C3;Z}%%c\\S1^2;w", 4}},
        {{u"line one\\Pline two", 0}, {u"\\P{\\Q15;mid}dle", 5}, {u"end", 0}},
        {{u"\\S1^2;", 0}, {u"after", 0}, {u"{\\H3x;big}", 2}},
        {{u"%%c%%c", 0}, {u"xx", 1}, {u"\\Pyy", 0}},
        {{u"a\\P\\P", 0}, {u"b{\\H2x;c\\Pd}", 2}, {u"e", 0}},
        {{u"one\\P", 0}, {u"%%uTwo%%d\\P\\fArial|b1;x", 0, Dialect::Old}},
        {{u"{\\H2x;a}", 0}, {u"\\C1;b\\Pc\\S1/2;d", 0, Dialect::AutoCadBox}, {u"e\\Pf", 3}},
    };
    for (const TextSetup setup :
         {TextSetup{false, false}, TextSetup{true, false}, TextSetup{false, true}, TextSetup{true, true}}) {
        for (const std::vector<Step>& steps : sessions)
            EXPECT_TRUE(SameBothWays(steps, setup));
        for (const char16_t* markup : kMarkups)
            EXPECT_TRUE(SameBothWays({{markup, 0}}, setup));
    }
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
