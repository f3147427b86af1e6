// CTxt_Parser, the front end of every conversion between a text's glyph tree and a markup string: one
// operation per dialect and direction, each running one parser object on the stack. The library markup and
// the search text are converted here; the old product markup and the AutoCAD-style markup join through the
// same front end with their parsers.
//
// The out argument of each operation is an optional pointer to two ints that receives the parser's complete
// flag and non-empty flag.
#pragma once

#include "src/glyph/GlyphInfo.h"

#include <cstddef>
#include <string>
#include <vector>

struct IKvDbText;
struct IKvRoughStyle;
class CKvGlyphCompChapter;
class CKvGlyphCompParagraph;
class KvParagraphMarks;
struct KvReaderBreak;

class CTxt_Parser {
public:
    CTxt_Parser() = default;
    CTxt_Parser(const CTxt_Parser&) = delete;
    CTxt_Parser& operator=(const CTxt_Parser&) = delete;
    virtual ~CTxt_Parser() = default;

    // Fills the text's tree from library markup; true when it was filled. The int is not read.
    bool GenFromNorvFormatStr(const std::u16string& markup, IKvDbText* text, int unused, int* o_piResult);
    // Fills the text's tree from library markup as GenFromNorvFormatStr does; with a break record, only the
    // rest of it from that break on, the paragraphs before it standing in the tree (false, nothing read,
    // when it cannot go on from there). The reader's state at the break whose code starts at the offset
    // goes to the second record, and the state at every break it meets to the list when one is given.
    // Paragraphs that lay out alone are not laid out again when reading goes on.
    bool ReadNorvFormatStrFrom(const std::u16string& markup, IKvDbText* text, const KvReaderBreak* from,
                               bool laidOutAlone, std::size_t saveAt, KvReaderBreak* o_pSave,
                               std::vector<KvReaderBreak>* o_pBreaks = nullptr);
    // The library markup of the tree; a broken tree leaves the output unchanged.
    // The marks, when given, receive where each paragraph's markup lies and the writer's state there.
    void GetNorvFormatStr(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult,
                          KvParagraphMarks* o_pMarks = nullptr);
    // The library markup of the tree with the paragraph's markup written again in place of the old one that
    // the marks describe; false, the markup unchanged, when the rest of it would not stand.
    bool RewriteNorvParagraph(CKvGlyphCompChapter* chapter, CKvGlyphCompParagraph* paragraph,
                              std::size_t index, KvParagraphMarks& io_Marks, std::u16string& io_sMarkup);
    // The search text of the tree.
    void GetStr4Find(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult);
    // The plain content of the tree: its characters and composites without formatting.
    void GetNonFormatGontents(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult);
    // Fills the text's tree from AutoCAD-style markup; true when it was filled. The area flag is 1 for a text
    // box.
    bool GenFromAutoCadFormatStr(const std::u16string& markup, int area, IKvDbText* text, int* o_piResult);
    // The AutoCAD-style markup of the tree; a broken tree leaves the output unchanged.
    void GetAutoCadFormatStr(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult);
    // Fills the text's tree from the old product markup; true when it was filled.
    bool GenFromOyrFormatStr(const std::u16string& markup, IKvDbText* text, int* o_piResult);
    // The old product markup of the tree; a broken tree leaves the output unchanged.
    void GetOyrFormatStr(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult,
                         KvParagraphMarks* o_pMarks = nullptr);
    // As RewriteNorvParagraph for the old product markup.
    bool RewriteOyrParagraph(CKvGlyphCompChapter* chapter, CKvGlyphCompParagraph* paragraph,
                             std::size_t index, KvParagraphMarks& io_Marks, std::u16string& io_sMarkup);

    // The roughness style that the library markup reader gives every roughness glyph it creates.
    void SetRoughStyle(IKvRoughStyle* style) { m_ipRoughStyle = style; }
    IKvRoughStyle* GetRoughStyle() const { return m_ipRoughStyle; }

private:
    GlyphInfoRef<IKvRoughStyle> m_ipRoughStyle;
};
