/*
 * Builds a document tree that tests fill from markup, write back as markup and inspect as plain
 * strings, heights or recorded creator calls. The constructor replaces the chapter's text with a
 * capturing double; the parser is handed that double on reading, so its composite creators land in
 * the overrides here. Each override turns its arguments back into markup through a fresh writer,
 * stores the result, and then lets the base double do the real creation. The double must stay
 * attached while the chapter uses it, and the destructor detaches it before letting it go. The
 * round trip check runs two such texts one after the other to show that written markup is stable.
 */
#include "tests/markup/MarkupTestText.h"

#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/markup/CNyrTxtParser.h"
#include "src/markup/CTxt_Parser.h"

namespace {

// The creators receive BSTR, while the writer calls and the info records are fed CString, so text
// arguments pass through here for recording only. The base creators still get the original BSTR.
CString StringOf(BSTR text) {
    return CString(pravel::com::BstrView(text));
}

} // namespace

// The test text double whose composite creators also record the markup of their arguments.
class MarkupCaptureText : public KvTestText {
public:
    // One entry per composite creator call, in call order. An entry is added before the base
    // creator runs, so it is there even when that creator fails. Nothing here empties the list, so
    // several reads into one text accumulate.
    std::vector<std::u16string> m_Composites;

    // The creator takes the type before the ratio, but the writer takes the ratio before the type.
    // Both are numbers that convert silently, so swapping them would compile and record wrong
    // markup. The attribute handle is not part of the record.
    HRESULT CreatDeviGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt, double i_dHighRatio,
                           LONG_PTR* o_Glyph) override {
        Record([&](CNyrTxtParser& w) {
            w.WriteDeviation(StringOf(i_UpStr), StringOf(i_DownStr), i_dHighRatio, i_Type);
        });
        return KvTestText::CreatDeviGlyph(i_UpStr, i_DownStr, i_Type, i_GlyphAtt, i_dHighRatio, o_Glyph);
    }
    HRESULT CreatFractionGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                               double i_dHighRatio, LONG_PTR* o_Glyph) override {
        Record([&](CNyrTxtParser& w) {
            w.WriteFraction(StringOf(i_UpStr), StringOf(i_DownStr), i_dHighRatio, i_Type);
        });
        return KvTestText::CreatFractionGlyph(i_UpStr, i_DownStr, i_Type, i_GlyphAtt, i_dHighRatio, o_Glyph);
    }
    // Only the two strings reach the writer. Calls that differ just in i_Type therefore record the
    // same markup, although the base creator still receives the type.
    HRESULT CreatSuperGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                            LONG_PTR* o_Glyph) override {
        Record([&](CNyrTxtParser& w) { w.WriteSuper(StringOf(i_UpStr), StringOf(i_DownStr)); });
        return KvTestText::CreatSuperGlyph(i_UpStr, i_DownStr, i_Type, i_GlyphAtt, o_Glyph);
    }
    HRESULT CreatRoughGlyph(SHORT i_iSymbol, BOOL i_bSameRequirement, SHORT i_iVein, BSTR i_sUpVal,
                            BSTR i_sDownVal, BSTR i_sUpCaption, BSTR i_sDownCaption, BSTR i_sExcess,
                            BSTR i_sMinRough, IKvRoughStyle* i_ipRoughStyle, LONG_PTR i_GlyphAtt,
                            double i_dHighRatio, LONG_PTR* o_Glyph) override {
        RoughGlyphInfo info;
        info.iSymbol = i_iSymbol;
        // Any nonzero BOOL becomes 1, so a caller passing -1 and one passing 1 record the same
        // markup. The base creator below gets the value unchanged.
        info.bSameRequirement = i_bSameRequirement != 0 ? 1 : 0;
        info.iVein = i_iVein;
        info.sUpVal = StringOf(i_sUpVal);
        info.sDownVal = StringOf(i_sDownVal);
        info.sUpCaption = StringOf(i_sUpCaption);
        info.sDownCaption = StringOf(i_sDownCaption);
        info.sExcess = StringOf(i_sExcess);
        info.sMinRough = StringOf(i_sMinRough);
        info.dHighRatio = i_dHighRatio;
        Record([&](CNyrTxtParser& w) { w.WriteRough(info); });
        return KvTestText::CreatRoughGlyph(i_iSymbol, i_bSameRequirement, i_iVein, i_sUpVal, i_sDownVal,
                                           i_sUpCaption, i_sDownCaption, i_sExcess, i_sMinRough,
                                           i_ipRoughStyle, i_GlyphAtt, i_dHighRatio, o_Glyph);
    }
    // The dimension style and the attribute handle are passed to the base creator but left out of
    // the record, so a test that cares about them must look elsewhere than in the recorded markup.
    HRESULT CreateTolGryph(double i_dBaseVal, BSTR i_sBaseVal, BOOL i_bUserText, BSTR i_sPrefix,
                           BSTR i_sPostfix, BSTR i_sTolSign, BSTR i_sUpTol, BSTR i_sDownTol, LONG i_lTolInput,
                           LONG i_lTolOutPut, INT i_iFitBase, INT i_iFitMode, BSTR i_sHoleSign,
                           BSTR i_sShaftSign, IKvDimStyle* i_ipDimStyle, LONG_PTR i_GlyphAtt,
                           double i_dHighRatio, LONG_PTR* o_Glyph) override {
        TolGlyphInfo info;
        info.dBaseVal = i_dBaseVal;
        info.sBaseVal = StringOf(i_sBaseVal);
        info.sPrefix = StringOf(i_sPrefix);
        info.sPostfix = StringOf(i_sPostfix);
        info.bUserText = i_bUserText;
        info.sTolSign = StringOf(i_sTolSign);
        info.sUpTol = StringOf(i_sUpTol);
        info.sDownTol = StringOf(i_sDownTol);
        info.lTolInput = i_lTolInput;
        info.lTolOutPut = i_lTolOutPut;
        info.iFitBase = i_iFitBase;
        info.iFitMode = i_iFitMode;
        info.sHoleSign = StringOf(i_sHoleSign);
        info.sShaftSign = StringOf(i_sShaftSign);
        info.dHighRatio = i_dHighRatio;
        Record([&](CNyrTxtParser& w) { w.WriteTol(info); });
        return KvTestText::CreateTolGryph(i_dBaseVal, i_sBaseVal, i_bUserText, i_sPrefix, i_sPostfix,
                                          i_sTolSign, i_sUpTol, i_sDownTol, i_lTolInput, i_lTolOutPut,
                                          i_iFitBase, i_iFitMode, i_sHoleSign, i_sShaftSign, i_ipDimStyle,
                                          i_GlyphAtt, i_dHighRatio, o_Glyph);
    }
    HRESULT CreateWeldGryph(INT i_iUpBasicSymbol, INT i_iDownBasicSymbol, INT i_iUpAuxiliarySymbol,
                            INT i_iDownAuxiliarySymbol, INT i_iSupplementSymbol, INT i_iSpecialSymbol,
                            SHORT i_iDotLine, BSTR i_sUpRightText1, BSTR i_sUpLeftText, BSTR i_sDownLeftText,
                            BSTR i_sUpRightText2, BSTR i_sDownRightText1, BSTR i_sDownRightText2,
                            BSTR i_sUpMiddleText, BSTR i_sDownMiddleText, BSTR i_sCaption, BSTR i_sUpSpace,
                            BSTR i_sDownSpace, BSTR i_sUpTextInSymbol, BSTR i_sDownTextInSymbol,
                            BOOL i_bCaptionFrm, INT i_iLocation, LONG_PTR i_GlyphAtt, double i_dHighRatio,
                            LONG_PTR* o_Glyph) override {
        WeldGlyphInfo info;
        info.iUpBasicSymbol = i_iUpBasicSymbol;
        info.iDownBasicSymbol = i_iDownBasicSymbol;
        info.iUpAuxiliarySymbol = i_iUpAuxiliarySymbol;
        info.iDownAuxiliarySymbol = i_iDownAuxiliarySymbol;
        info.iSupplementSymbol = i_iSupplementSymbol;
        info.iSpecialSymbol = i_iSpecialSymbol;
        info.iDotLine = i_iDotLine;
        // This array and the next are paired by index: entry 3, i_sUpRightText2, goes to
        // info.sUpRightText2. A new text must be added at the same position in both. The loop is
        // bounded by this array alone, and since all entries share a type, the compiler cannot
        // notice a wrong order.
        BSTR texts[] = {i_sUpRightText1,    i_sUpLeftText,     i_sDownLeftText, i_sUpRightText2,
                        i_sDownRightText1,  i_sDownRightText2, i_sUpMiddleText, i_sDownMiddleText,
                        i_sCaption,         i_sUpSpace,        i_sDownSpace,    i_sUpTextInSymbol,
                        i_sDownTextInSymbol};
        CString* fields[] = {&info.sUpRightText1,    &info.sUpLeftText,     &info.sDownLeftText,
                             &info.sUpRightText2,    &info.sDownRightText1, &info.sDownRightText2,
                             &info.sUpMiddleText,    &info.sDownMiddleText, &info.sCaption,
                             &info.sUpSpace,         &info.sDownSpace,      &info.sUpTextInSymbol,
                             &info.sDownTextInSymbol};
        for (std::size_t i = 0; i < std::size(texts); ++i)
            *fields[i] = StringOf(texts[i]);
        info.bCaptionFrm = i_bCaptionFrm;
        info.iLocation = i_iLocation;
        info.dHighRatio = i_dHighRatio;
        Record([&](CNyrTxtParser& w) { w.WriteWeld(info); });
        return KvTestText::CreateWeldGryph(
            i_iUpBasicSymbol, i_iDownBasicSymbol, i_iUpAuxiliarySymbol, i_iDownAuxiliarySymbol,
            i_iSupplementSymbol, i_iSpecialSymbol, i_iDotLine, i_sUpRightText1, i_sUpLeftText,
            i_sDownLeftText, i_sUpRightText2, i_sDownRightText1, i_sDownRightText2, i_sUpMiddleText,
            i_sDownMiddleText, i_sCaption, i_sUpSpace, i_sDownSpace, i_sUpTextInSymbol, i_sDownTextInSymbol,
            i_bCaptionFrm, i_iLocation, i_GlyphAtt, i_dHighRatio, o_Glyph);
    }
    // Everything except the attribute handle and the output pointer is copied into the record, so
    // a difference in any other argument is handed to the writer.
    HRESULT CreateGeoTolGryph(LONG i_lSymbol, BSTR i_sVal1, BSTR i_sVal2, BSTR i_sTolePrefix1,
                              BSTR i_sTolePrefix2, BSTR i_sTolePostfix1, BSTR i_sTolePostfix2,
                              BSTR i_sTopNote, BSTR i_sDownNote, BSTR i_sBase1, BSTR i_sBase2, BSTR i_sBase3,
                              BOOL i_bAllRoundSymbol, INT i_iRank, double i_dBaseVal, BOOL i_bIfSelF,
                              LONG_PTR i_GlyphAtt, double i_dHighRatio, LONG_PTR* o_Glyph) override {
        GeoTolGlyphInfo info;
        info.lSymbol = i_lSymbol;
        info.sVal1 = StringOf(i_sVal1);
        info.sVal2 = StringOf(i_sVal2);
        info.sTolePrefix1 = StringOf(i_sTolePrefix1);
        info.sTolePrefix2 = StringOf(i_sTolePrefix2);
        info.sTolePostfix1 = StringOf(i_sTolePostfix1);
        info.sTolePostfix2 = StringOf(i_sTolePostfix2);
        info.sTopNote = StringOf(i_sTopNote);
        info.sDownNote = StringOf(i_sDownNote);
        info.sBase1 = StringOf(i_sBase1);
        info.sBase2 = StringOf(i_sBase2);
        info.sBase3 = StringOf(i_sBase3);
        info.bAllRoundSymbol = i_bAllRoundSymbol;
        info.iRank = i_iRank;
        info.dBaseVal = i_dBaseVal;
        info.bIfSelF = i_bIfSelF;
        info.dHighRatio = i_dHighRatio;
        Record([&](CNyrTxtParser& w) { w.WriteGeoTol(info); });
        return KvTestText::CreateGeoTolGryph(i_lSymbol, i_sVal1, i_sVal2, i_sTolePrefix1, i_sTolePrefix2,
                                             i_sTolePostfix1, i_sTolePostfix2, i_sTopNote, i_sDownNote,
                                             i_sBase1, i_sBase2, i_sBase3, i_bAllRoundSymbol, i_iRank,
                                             i_dBaseVal, i_bIfSelF, i_GlyphAtt, i_dHighRatio, o_Glyph);
    }
    // The style and the height are not recorded; the markup is made from the content and the type
    // alone.
    HRESULT CreatSpecialGlyph(LONG_PTR i_GlyphAtt, IKvTxtStyle* i_pStyle, BSTR i_sContent, double i_dHeight,
                              INT i_Type, LONG_PTR* o_Glyph) override {
        Record([&](CNyrTxtParser& w) { w.WriteSpecial(StringOf(i_sContent), i_Type); });
        return KvTestText::CreatSpecialGlyph(i_GlyphAtt, i_pStyle, i_sContent, i_dHeight, i_Type, o_Glyph);
    }

private:
    // A new writer for each call keeps the output down to one composite, with nothing left from
    // the one before. The callable runs before this returns, which is why the callers may capture
    // their arguments and local records by reference.
    template <class Write>
    void Record(Write write) {
        CNyrTxtParser writer;
        write(writer);
        m_Composites.push_back(writer.GetOutput());
    }
};

MarkupTestText::MarkupTestText() {
    CComObject<MarkupCaptureText>* text = nullptr;
    if (SUCCEEDED(CComObject<MarkupCaptureText>::CreateInstance(&text))) {
        // CreateInstance hands out an object with a reference count of zero, so this takes the
        // first reference. If creation fails, m_pText stays null and the chapter's text is not
        // replaced.
        text->AddRef();
        m_pText = text;
        // The link is set in both directions: the text knows the chapter as its root, and the
        // chapter knows the text.
        m_pText->m_pRoot = &m_Tree.Chapter();
        m_Tree.Chapter().SetText(m_pText);
    }
    // The doubled backslash is one character in the key, so the font name ends in a single
    // backslash. Markup naming this font must escape it to match.
    m_Fonts.Lib().m_ERatios.emplace(u"Mono|{%}^\\", 1.0);
    m_Tree.Chapter().SetTxtHeight(kHeight);
    m_Tree.Chapter().SetEditState(false);
}

MarkupTestText::~MarkupTestText() {
    // The members are destroyed after this body, so the chapter outlives the release below. Giving
    // it the tree's own text first keeps it from pointing at the released double during its
    // destruction.
    m_Tree.Chapter().SetText(&m_Tree.Text());
    if (m_pText != nullptr)
        m_pText->ReleaseText();
}

// Passing m_pText is what routes the composite creators into the recording overrides. The tree is
// not cleared here first, and the return value is the parser's own result.
bool MarkupTestText::Read(std::u16string_view markup, int* o_piPair) {
    CTxt_Parser parser;
    return parser.GenFromNorvFormatStr(std::u16string(markup), m_pText, 0, o_piPair);
}

// The result of the parser call is not examined; the string starts empty and is returned as the
// parser leaves it.
std::u16string MarkupTestText::Write(int* o_piPair) {
    CTxt_Parser parser;
    std::u16string markup;
    parser.GetNorvFormatStr(&Chapter(), markup, o_piPair);
    return markup;
}

std::u16string MarkupTestText::Plain() {
    return PlainOf(Chapter());
}

// Goes one level below the paragraphs, so a composite counts as a single glyph whatever it
// contains: "a", a fraction and "b" give "a#b". Each child of the chapter must be a CKvGlyphComp,
// since the cast result is used directly.
std::u16string PlainOf(CKvGlyphCompChapter& chapter) {
    std::u16string text;
    for (CKvGlyph* node : chapter.GetChildList()) {
        // Comparing with the front node keeps the separator when the earlier paragraphs are empty.
        // An empty paragraph followed by "ab" gives "/ab", and two empty ones give "/".
        if (!text.empty() || node != chapter.GetChildList().front())
            text += u'/';
        const CKvGlyphComp* paragraph = dynamic_cast<const CKvGlyphComp*>(node);
        for (CKvGlyph* glyph : paragraph->GetChildList()) {
            // The placeholder stays unless the glyph is a character glyph. A real "#" character
            // looks the same in the result.
            WCHAR code = u'#';
            if (const CKvCharGlyph* character = dynamic_cast<const CKvCharGlyph*>(glyph))
                character->GetChar(code);
            text += code;
        }
    }
    return text;
}

// The list is flat: paragraph boundaries are lost, and a composite adds one height of its own, not
// those of its contents.
std::vector<double> MarkupTestText::Heights() {
    std::vector<double> heights;
    for (CKvGlyph* node : Chapter().GetChildList()) {
        for (CKvGlyph* glyph : dynamic_cast<const CKvGlyphComp*>(node)->GetChildList()) {
            GlyphAtt att;
            glyph->GetAllAttribute(att);
            heights.push_back(att.dHeight);
        }
    }
    return heights;
}

const std::vector<std::u16string>& MarkupTestText::Composites() const {
    return m_pText->m_Composites;
}

// The match is case sensitive and anchored at the start. The prefix "Creat" also selects calls
// starting with "Create", an empty prefix selects all calls, and a call shorter than the prefix
// never matches.
std::vector<std::string> MarkupTestText::Calls(std::string_view prefix) const {
    std::vector<std::string> calls;
    for (const std::string& call : m_pText->m_Calls) {
        if (call.compare(0, prefix.size(), prefix) == 0)
            calls.push_back(call);
    }
    return calls;
}

::testing::AssertionResult RoundTrips(std::u16string_view markup, std::u16string_view expected) {
    // The result of Read is ignored, so a failed read shows up only through the markup written
    // afterwards.
    MarkupTestText first;
    first.Read(markup);
    const std::u16string once = first.Write();
    // Checked before the second pass, so a wrong first output is reported as such and not as
    // unstable markup. The expected string may differ from the input when the writer uses another
    // form for the same content.
    if (once != expected)
        return ::testing::AssertionFailure() << "read " << Narrow(markup) << "\n  wrote    " << Narrow(once)
                                             << "\n  expected " << Narrow(expected);
    // A separate text ensures that the second output depends only on the written markup, not on
    // glyphs or attributes left in the first tree.
    MarkupTestText second;
    second.Read(once);
    const std::u16string twice = second.Write();
    if (twice != once)
        return ::testing::AssertionFailure()
               << "read " << Narrow(once) << " again\n  wrote " << Narrow(twice);
    return ::testing::AssertionSuccess();
}
