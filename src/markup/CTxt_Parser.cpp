/*
 * Each call makes a parser of its own on the stack, so no position, stack or result flag passes
 * from one conversion to the next. The one thing kept between calls is the roughness style, and
 * only the two library readers hand it on, so it has to be set before they are called. Writers
 * fill the caller's string and optional result pair, and the two rewrites change the caller's
 * marks and markup in place.
 */
#include "src/markup/CTxt_Parser.h"

#include "src/markup/CKvAutoCadTxtParser.h"
#include "src/markup/CNyrTxtParser.h"
#include "src/markup/COyrTxtParser.h"

bool CTxt_Parser::GenFromNorvFormatStr(const std::u16string& markup, IKvDbText* text, int, int* o_piResult) {
    CNyrTxtParser parser;
    // With no style set the parser is left as constructed; the call is made only for a real style.
    if (m_ipRoughStyle != nullptr)
        parser.SetRoughStyle(m_ipRoughStyle);
    return parser.ReadFormatStr(markup, text, o_piResult);
}

bool CTxt_Parser::ReadNorvFormatStrFrom(const std::u16string& markup, IKvDbText* text,
                                        const KvReaderBreak* from, bool laidOutAlone, std::size_t saveAt,
                                        KvReaderBreak* o_pSave, std::vector<KvReaderBreak>* o_pBreaks) {
    CNyrTxtParser parser;
    if (m_ipRoughStyle != nullptr)
        parser.SetRoughStyle(m_ipRoughStyle);
    // Both save requests go in before either read starts, because the breaks are met while the
    // markup is being read.
    parser.SaveBreakAt(saveAt, o_pSave);
    parser.SaveEveryBreak(o_pBreaks);
    // Resuming can be refused, and that answer goes back unchanged so that the caller can fall
    // back to a full read.
    if (from != nullptr)
        return parser.ResumeFormatStr(markup, text, *from, laidOutAlone);
    // A read from the start has no break to refuse, so the answer is true whatever the parser
    // returns. Here true does not tell whether the tree was filled.
    parser.ReadFormatStr(markup, text, nullptr);
    return true;
}

void CTxt_Parser::GetNorvFormatStr(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult,
                                   KvParagraphMarks* o_pMarks) {
    CNyrTxtParser parser;
    parser.WriteFormatStr(chapter, output, o_piResult, o_pMarks);
}

bool CTxt_Parser::RewriteNorvParagraph(CKvGlyphCompChapter* chapter, CKvGlyphCompParagraph* paragraph,
                                       std::size_t index, KvParagraphMarks& io_Marks,
                                       std::u16string& io_sMarkup) {
    // The temporary parser lives until the end of the return statement, which is long enough for
    // the call.
    return CNyrTxtParser().RewriteParagraph(chapter, paragraph, index, io_Marks, io_sMarkup);
}

void CTxt_Parser::GetStr4Find(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult) {
    CNyrTxtParser parser;
    parser.WriteStr4Find(chapter, output, o_piResult);
}

void CTxt_Parser::GetNonFormatGontents(CKvGlyphCompChapter* chapter, std::u16string& output,
                                       int* o_piResult) {
    COyrTxtParser parser;
    parser.WriteNonFormatStr(chapter, output, o_piResult);
}

bool CTxt_Parser::GenFromAutoCadFormatStr(const std::u16string& markup, int area, IKvDbText* text,
                                          int* o_piResult) {
    CKvAutoCadTxtParser parser;
    return parser.ReadFormatStr(markup, area, text, o_piResult);
}

void CTxt_Parser::GetAutoCadFormatStr(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult) {
    CKvAutoCadTxtParser parser;
    parser.WriteFormatStr(chapter, output, o_piResult);
}

bool CTxt_Parser::GenFromOyrFormatStr(const std::u16string& markup, IKvDbText* text, int* o_piResult) {
    COyrTxtParser parser;
    return parser.ReadFormatStr(markup, text, o_piResult);
}

void CTxt_Parser::GetOyrFormatStr(CKvGlyphCompChapter* chapter, std::u16string& output, int* o_piResult,
                                  KvParagraphMarks* o_pMarks) {
    COyrTxtParser parser;
    parser.WriteFormatStr(chapter, output, o_piResult, o_pMarks);
}

bool CTxt_Parser::RewriteOyrParagraph(CKvGlyphCompChapter* chapter, CKvGlyphCompParagraph* paragraph,
                                      std::size_t index, KvParagraphMarks& io_Marks,
                                      std::u16string& io_sMarkup) {
    return COyrTxtParser().RewriteParagraph(chapter, paragraph, index, io_Marks, io_sMarkup);
}
