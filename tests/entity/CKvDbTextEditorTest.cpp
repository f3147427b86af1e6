// The in-place editor on real texts: scripted sessions of keys and mouse events (markup and caret out),
// composite insertion and editing, the clipboard in and out of a text, range changes of attributes, style and
// layout modes, undo and redo through whole sessions, and random sessions that must leave a writable text.
#include "src/entity/CKvDbText.h"

#include "host/idl/IKvDbEntity.h"
#include "platform/com/CComVariant.h"
#include "platform/win/Clipboard.h"
#include "src/glyph/CKvFractionGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvSpecialGlyph.h"
#include "src/glyph/CKvTolGlyph.h"
#include "src/layout/CKvGlyphSelection.h"
#include "src/layout/CKvTxtUndo.h"
#include "tests/entity/TextFixture.h"
#include "tests/support/ClipboardText.h"
#include "tests/support/lib/KvEditSession.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <type_traits>

namespace {

class KvTextEditor : public KvTextTest {
protected:
    void SetUp() override {
        KvTextTest::SetUp();
        ClipboardResetForTests();
    }
    void TearDown() override {
        ClipboardResetForTests();
        KvTextTest::TearDown();
    }

    // A text in edit state filled from markup (nothing for empty markup).
    CComPtr<IKvDbText> EditText(const char16_t* markup) {
        CComPtr<IKvDbText> text = NewText();
        if (markup[0] != 0)
            Fill(text, markup, 0);
        text->SetEditState(1);
        return text;
    }
    static CKvGlyphCompChapter* Root(IKvDbText* text) { return Impl(text).Root(); }
    static CKvGlyphSelection& Sel(IKvDbText* text) { return *Root(text)->GetSelection(); }
    static std::u16string Markup(IKvDbText* text) {
        CComBSTR markup;
        text->GetNorvFormatStr(&markup);
        return markup.m_str != nullptr ? std::u16string(markup.m_str, markup.Length()) : std::u16string();
    }
    // Where a glyph stands: "p.i" (paragraph and glyph from 0), "p.-" for a paragraph node, "-" for the
    // chapter.
    static std::string PlaceOf(IKvDbText* text, CKvGlyph* glyph) {
        CKvGlyphCompChapter* root = Root(text);
        if (glyph == root)
            return "-";
        int p = 0;
        for (CKvGlyph* child : root->GetChildList()) {
            auto* paragraph = dynamic_cast<CKvGlyphCompParagraph*>(child);
            if (paragraph == nullptr)
                continue;
            if (paragraph == glyph)
                return std::to_string(p) + ".-";
            int i = 0;
            for (CKvGlyph* g : paragraph->GetChildList()) {
                if (g == glyph)
                    return std::to_string(p) + "." + std::to_string(i);
                ++i;
            }
            ++p;
        }
        return "?";
    }
    // The caret: the start glyph's place, and the end glyph's after ":" for a range.
    static std::string Caret(IKvDbText* text) {
        CKvGlyphSelection& sel = Sel(text);
        std::string caret = PlaceOf(text, sel.GetStart());
        if (sel.GetSelType() == SELTYPE_EXT)
            caret += ":" + PlaceOf(text, sel.GetEnd());
        return caret;
    }
    static CKvGlyph* Glyph(IKvDbText* text, std::size_t paragraph, std::size_t index) {
        auto it = Root(text)->GetChildList().begin();
        std::advance(it, paragraph);
        auto* p = static_cast<CKvGlyphCompParagraph*>(*it);
        auto g = p->GetChildList().begin();
        std::advance(g, index);
        return *g;
    }
    static void SelectRange(IKvDbText* text, CKvGlyph* start, CKvGlyph* end) {
        CKvGlyphSelection& sel = Sel(text);
        sel.SetStart(start);
        sel.SetEnd(end);
        sel.SetSelType(SELTYPE_EXT);
    }
    // Writes the text's markup, reads it into a new text and writes that: both writings must agree.
    ::testing::AssertionResult Writable(IKvDbText* text) {
        const std::u16string markup = Markup(text);
        if (markup.empty())
            return ::testing::AssertionSuccess();
        CComPtr<IKvDbText> copy = NewText();
        copy->GenFromNorvFormatStr(CComBSTR(markup.c_str()), 0);
        if (Markup(copy) != markup)
            return ::testing::AssertionFailure() << "written anew differently";
        return ::testing::AssertionSuccess();
    }
    static void PutClipboard(std::u16string_view textUnits) { ASSERT_TRUE(KvPutClipboardText(textUnits)); }
    CComPtr<IKvTxtStyle> NewStyle() {
        CComPtr<IKvTxtStyle> style = m_host.Db<IKvTxtStyle>(DoTxtStyle);
        style->put_EFontName(CComBSTR(u"DejaVu Sans"));
        style->put_CFontName(CComBSTR(u"WenQuanYi Micro Hei"));
        return style;
    }
    static std::u16string ClipboardText() {
        CString text;
        CKvGlyphSelection().GetCtlEditorClipboardData(text);
        return std::u16string(text.GetString(), static_cast<std::size_t>(text.GetLength()));
    }
};

struct SessionCase {
    const char16_t* markup;
    const char16_t* script;
    const char16_t* after;
    const char* caret;
};

} // namespace

TEST_F(KvTextEditor, ScriptedSessionsGiveTheirMarkupAndCaret) {
    const SessionCase cases[] = {
        {u"", u"ab", u"ab", "0.1"},
        {u"", u"ab|c", u"ab\\Pc", "1.0"},
        {u"abc", u"H]<", u"bc", "0.-"},
        {u"abc", u"H]>", u"ac", "0.0"},
        {u"abc", u"A", u"abc", "0.0:0.2"},
        {u"abc", u"Ax", u"x", "0.0"},
        {u"", u"aF", u"a\\V\\H0.5x;1^2|a;", "0.1"},
        {u"", u"aSb", u"a\\S2^;b", "0.2"},
        // Cut and paste moves text; a paste replaces the range.
        {u"abc", u"H]}XEP", u"acb", "0.2"},
        {u"abc", u"ACAP", u"abc", "0.2"},
        {u"ab", u"ACEP", u"abab", "0.3"},
        // A composite selected and edited.
        {u"", u"F{G", u"\\V\\H0.5x;3^4|a;", "0.0"},
    };
    for (const SessionCase& c : cases) {
        CComPtr<IKvDbText> text = EditText(c.markup);
        KvRunEditSession(Sel(text), c.script, true);
        EXPECT_EQ(std::u16string(c.after), Markup(text))
            << ::testing::PrintToString(std::u16string(c.script));
        EXPECT_EQ(c.caret, Caret(text)) << ::testing::PrintToString(std::u16string(c.script));
        EXPECT_TRUE(Writable(text));
    }
}

// A merged text's selection stood at the glyphs that the merge had destroyed. A held merged text now stands
// at its chapter, answers its width factor and display-data flag as before, without making its parked
// selection again for a host that only reads them, sets the flag or merges it again, and, read again for
// editing, is edited as the text that was never merged.
TEST_F(KvTextEditor, AHeldMergedTextIsEditedAsTheTextNeverMerged) {
    struct Case {
        const char16_t* markup;
        const char16_t* script;
        double eWidFac; // 0: not set
        INT generate;
    };
    const Case cases[] = {
        {u"abc", u"xE|y", 0.0, 1},
        {u"a{\\H2x;b}c\\Pd", u"E<zH]q", 0.8, 1},
        {u"\\S1^2;ab", u"EFa", 1.25, 1},
        {u"ab", u"Eyz", 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(c.markup)));
        auto make = [&](LONG unite) {
            CComPtr<IKvDbText> text = NewText();
            if (c.eWidFac != 0.0)
                EXPECT_EQ(S_OK, text->SetTextEWidFac(c.eWidFac));
            Fill(text, c.markup, unite);
            // Generated again as a host regenerates what it holds.
            if (unite != 0)
                EXPECT_EQ(S_OK, CComQIPtr<IKvDbEntity>(text)->Generate());
            text->SetIfGenerateDisplayData(c.generate);
            return text;
        };
        CComPtr<IKvDbText> never = make(0);
        CComPtr<IKvDbText> held = make(1);
        ASSERT_TRUE(Impl(held).IsUnited());
        double heldFactor = 0.0, neverFactor = 0.0;
        EXPECT_EQ(S_OK, held->GetTextEWidFac(&heldFactor));
        EXPECT_EQ(S_OK, never->GetTextEWidFac(&neverFactor));
        EXPECT_EQ(neverFactor, heldFactor);
        INT generate = -1;
        EXPECT_EQ(S_OK, held->GetIfGenerateDisplayData(&generate));
        EXPECT_EQ(c.generate, generate);
        double heldCFactor = 0.0, neverCFactor = 0.0;
        EXPECT_EQ(S_OK, held->GetTextCWidFac(&heldCFactor));
        EXPECT_EQ(S_OK, never->GetTextCWidFac(&neverCFactor));
        EXPECT_EQ(neverCFactor, heldCFactor);
        held->UniteGlyph();
        EXPECT_TRUE(Root(held)->IsSelectionParked());
        EXPECT_EQ("-", Caret(held));

        held->SetIfGenerateDisplayData(1);
        never->SetIfGenerateDisplayData(1);
        Fill(held, Contents(held).c_str(), 0);
        for (IKvDbText* text : {held.p, never.p}) {
            text->SetEditState(1);
            KvRunEditSession(Sel(text), c.script, true);
        }
        EXPECT_EQ(Markup(never), Markup(held));
        EXPECT_EQ(Caret(never), Caret(held));
        EXPECT_TRUE(Writable(held));
    }
}

// A held text's parked selection keeps its current attribute as it was when the text was merged: a change
// of the chapter's style made while it is parked reaches the selection made again exactly as it reaches a
// selection that was never parked.
TEST_F(KvTextEditor, AParkedCurrentAttributeOutlivesAStyleChangeAsALiveOneDoes) {
    struct Change {
        const char* name;
        void (*apply)(CKvGlyphCompChapter& root, IKvTxtStyle* style);
        // Reloading the style makes the selection again, to carry the style into its current attribute.
        bool asksSelection = false;
    };
    const Change changes[] = {
        {"height", [](CKvGlyphCompChapter& root, IKvTxtStyle*) { root.SetTxtHeight(7.0); }},
        {"colour", [](CKvGlyphCompChapter& root, IKvTxtStyle*) { root.SetTxtColor(0x00123456u); }},
        {"tab width", [](CKvGlyphCompChapter& root, IKvTxtStyle*) { root.SetTableWide(3.0); }},
        {"E font",
         [](CKvGlyphCompChapter& root, IKvTxtStyle*) { root.SetTxtFontEName(CString(u"Other E")); }},
        {"C font",
         [](CKvGlyphCompChapter& root, IKvTxtStyle*) { root.SetTxtFontCName(CString(u"Other C")); }},
        {"style reloaded",
         [](CKvGlyphCompChapter& root, IKvTxtStyle* style) {
             style->put_EWidFac(0.7);
             style->put_XIntFac(0.25);
             root.UpdateStyle();
         },
         true},
    };
    // Plain text leaves the style's attributes current; a width factor set on the text and an attribute group
    // left open leave others.
    struct Text {
        const char16_t* markup;
        double eWidFac;
    };
    const Text texts[] = {{u"abc", 1.0}, {u"a{\\H2x;b}c\\Pd", 0.8}, {u"ab{\\C3;\\W1.5;cd", 1.0}};
    double styleWidFac = 0.0, styleSpace = 0.0;
    m_ipStyle->get_EWidFac(&styleWidFac);
    m_ipStyle->get_XIntFac(&styleSpace);
    for (const Text& t : texts) {
        for (const Change& change : changes) {
            SCOPED_TRACE(::testing::PrintToString(std::u16string(t.markup)) + " " + change.name);
            m_ipStyle->put_EWidFac(styleWidFac);
            m_ipStyle->put_XIntFac(styleSpace);
            CComPtr<IKvDbText> live = NewText();
            CComPtr<IKvDbText> parked = NewText();
            for (IKvDbText* text : {live.p, parked.p}) {
                EXPECT_EQ(S_OK, text->SetTextEWidFac(t.eWidFac));
                Fill(text, t.markup, 1);
                ASSERT_TRUE(Root(text)->IsSelectionParked());
            }
            ASSERT_NE(nullptr, Root(live)->GetSelection());
            change.apply(*Root(live), m_ipStyle);
            change.apply(*Root(parked), m_ipStyle);
            EXPECT_EQ(!change.asksSelection, Root(parked)->IsSelectionParked());
            GlyphAttExt want, got;
            Sel(live).GetCurAttExt(want);
            Sel(parked).GetCurAttExt(got);
            EXPECT_TRUE(want.IsSame(got));
            EXPECT_EQ(std::vector<BYTE>(std::begin(want.bChangeFlag), std::end(want.bChangeFlag)),
                      std::vector<BYTE>(std::begin(got.bChangeFlag), std::end(got.bChangeFlag)));
            EXPECT_EQ(want.sEFontName.View(), got.sEFontName.View());
            EXPECT_EQ(want.dHeight, got.dHeight);
            int wantFlag = -1, gotFlag = -2;
            Sel(live).GetIsAttChange(&wantFlag);
            Sel(parked).GetIsAttChange(&gotFlag);
            EXPECT_EQ(wantFlag, gotFlag);
            EXPECT_EQ(Caret(live), Caret(parked));
        }
    }
    m_ipStyle->put_EWidFac(styleWidFac);
    m_ipStyle->put_XIntFac(styleSpace);
}

TEST_F(KvTextEditor, CompositesAreOpenedWithTheirValuesAndEditedAgain) {
    CComPtr<IKvDbText> text = EditText(u"");
    CKvGlyphSelection& sel = Sel(text);
    sel.KeyInsertFraction(CString(u"1"), CString(u"2"), 0.5, 3);
    ASSERT_EQ(1u, Root(text)->GetChildCount()) << "an empty text gets one paragraph";
    CKvGlyph* fraction = Glyph(text, 0, 0);
    EXPECT_EQ(fraction, sel.GetStart()) << "the caret after the fraction";
    CString up;
    CString down;
    sel.InitEditFractionDlg(fraction, &up, &down);
    EXPECT_EQ(CString(u"1"), up);
    EXPECT_EQ(CString(u"2"), down);

    // A tolerance replaces a selected range; the glyph after it keeps its look.
    Fill(text, u"a{\\H5x;bc}d", 0);
    text->SetEditState(1);
    SelectRange(text, Glyph(text, 0, 1), Glyph(text, 0, 2));
    TolGlyphInfo tol;
    tol.dBaseVal = 20.0;
    tol.sBaseVal = CString(u"20");
    tol.sUpTol = CString(u"+0.1");
    tol.sDownTol = CString(u"-0.1");
    tol.iFitMode = 2;
    sel.KeyInsertTol(tol);
    const std::u16string withTol = Markup(text);
    EXPECT_EQ(u"a{\\H5x;\\$\\H1x;20^20^^^0^^+0.1^-0.1^0^0^0^2^^^;}d", withTol);
    EXPECT_EQ("0.1", Caret(text));

    // Opened and edited with the unchanged record, the tolerance comes back equal.
    TolGlyphInfo read;
    sel.InitEditTolDlg(Glyph(text, 0, 1), &read);
    EXPECT_EQ(CString(u"+0.1"), read.sUpTol);
    EXPECT_EQ(2, read.iFitMode);
    SelectRange(text, Glyph(text, 0, 1), Glyph(text, 0, 1));
    sel.EditTol(read, nullptr);
    EXPECT_EQ(withTol, Markup(text));
    EXPECT_EQ(SELTYPE_IP, sel.GetSelType());

    // A frame is opened with its values and replaced by the edited record.
    GeoTolGlyphInfo inserted;
    inserted.lSymbol = 9;
    inserted.sVal1 = CString(u"0.1");
    sel.KeyInsertGeoTol(inserted);
    GeoTolGlyphInfo frame;
    sel.InitEditGeoTolDlg(Glyph(text, 0, 2), &frame);
    EXPECT_EQ(9, frame.lSymbol);
    EXPECT_EQ(CString(u"0.1"), frame.sVal1);
    frame.sBase1 = CString(u"B");
    SelectRange(text, Glyph(text, 0, 2), Glyph(text, 0, 2));
    sel.EditGeoTol(frame, nullptr);
    EXPECT_EQ(u"a{\\H5x;\\$\\H1x;20^20^^^0^^+0.1^-0.1^0^0^0^2^^^;}\\#\\H1x;9^0.1^^^^$$$$B$$$0^0^0^0^;d",
              Markup(text));

    // A weld of the record's defaults (no special symbol) replaces the selected character.
    SelectRange(text, Glyph(text, 0, 0), Glyph(text, 0, 0));
    sel.EditWeld(WeldGlyphInfo(), nullptr);
    EXPECT_EQ(u"\\~\\H1x;0^0^0^0^0^-1^0^^^^^^^^^^^^^^0^0^;{\\H5x;\\$\\H1x;20^20^^^0^^+0.1^-0.1^0^0^0^2^^^;}"
              u"\\#\\H1x;9^0.1^^^^$$$$B$$$0^0^0^0^;d",
              Markup(text));
    EXPECT_EQ(SELTYPE_IP, sel.GetSelType());
}

// A tolerance opened in its dialogue and edited with the record unchanged once came back at the full height:
// the record lost the height ratio. Every composite kind comes back with the same markup.
TEST_F(KvTextEditor, EveryCompositeComesBackEqualFromItsDialogue) {
    using Edit = void (*)(CKvGlyphSelection&, CKvGlyph*);
    struct Case {
        const char* name;
        const char16_t* markup; // library markup; old-product markup when it starts with "%TOLERANCE"
        std::size_t index;      // the composite's place in the first paragraph
        Edit edit;
    };
    const Case cases[] = {
        {"tolerance", u"%TOLERANCE20%&H7%/g6%b%TOL%%PRE%POST%", 0,
         [](CKvGlyphSelection& sel, CKvGlyph* glyph) {
             TolGlyphInfo info;
             sel.InitEditTolDlg(glyph, &info);
             sel.EditTol(info, nullptr);
         }},
        {"tolerance with deviations", u"a\\$\\H0.7x;20^20^^^0^^+0.1^-0.1^0^0^0^2^^^;b", 1,
         [](CKvGlyphSelection& sel, CKvGlyph* glyph) {
             TolGlyphInfo info;
             sel.InitEditTolDlg(glyph, &info);
             sel.EditTol(info, nullptr);
         }},
        {"fraction", u"a\\V\\H0.5x;3^4|a;b", 1,
         [](CKvGlyphSelection& sel, CKvGlyph* glyph) {
             CString up, down;
             sel.InitEditFractionDlg(glyph, &up, &down);
             const auto* fraction = static_cast<CKvFractionGlyph*>(glyph);
             sel.EditFraction(up, down, fraction->GetHeightRatio(), fraction->GetType(), nullptr);
         }},
        {"super", u"a\\S2^3;b", 1,
         [](CKvGlyphSelection& sel, CKvGlyph* glyph) {
             CString up, down;
             sel.InitEditSuperDlg(glyph, &up, &down);
             sel.EditSuper(up, down, static_cast<CKvFractionGlyph*>(glyph)->GetType(), nullptr);
         }},
        {"special sign", u"a%@A%1%bc", 1,
         [](CKvGlyphSelection& sel, CKvGlyph* glyph) {
             CString content;
             sel.InitEditSpecialDlg(glyph, &content);
             SpecialGlyphInfo info;
             static_cast<CKvSpecialGlyph*>(glyph)->GetStyleType(&info.iType);
             SysFreeString(info.bsContent);
             info.bsContent = SysAllocStringLen(content.GetString(), static_cast<UINT>(content.GetLength()));
             sel.EditSpecial(info, nullptr);
         }},
        {"geometric tolerance with a second value", u"a\\#\\H0.55x;9^0.05^0.02^%c^^$$NOTE$$A$$$1^2^3.5^1^;b",
         1,
         [](CKvGlyphSelection& sel, CKvGlyph* glyph) {
             GeoTolGlyphInfo info;
             sel.InitEditGeoTolDlg(glyph, &info);
             sel.EditGeoTol(info, nullptr);
         }},
        {"roughness", u"a\\R\\H0.7x;1^1^3^Ra 3.2^Ra 0.8^ground^lapped^0.3^Rz 25;b", 1,
         [](CKvGlyphSelection& sel, CKvGlyph* glyph) {
             RoughGlyphInfo2 info;
             sel.InitEditRoughDlg(glyph, &info);
             sel.EditRough(info, nullptr);
         }},
        {"weld with a framed caption", u"a\\~\\H0.7x;1^2^3^4^5^17^1^a^b^c^d^e^f^g^h^cap^s1^s2^i1^i2^1^1^;b",
         1,
         [](CKvGlyphSelection& sel, CKvGlyph* glyph) {
             WeldGlyphInfo info;
             sel.InitEditWeldDlg(glyph, &info);
             sel.EditWeld(info, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbText> text = NewText();
        const std::u16string_view markup(c.markup);
        if (markup.starts_with(u"%TOLERANCE"))
            ASSERT_EQ(text->GenFromOyrFormatStr(CComBSTR(c.markup), 0), S_OK);
        else
            Fill(text, c.markup, 0);
        text->SetEditState(1);
        const std::u16string before = Markup(text);
        CKvGlyph* glyph = Glyph(text, 0, c.index);
        SelectRange(text, glyph, glyph);
        c.edit(Sel(text), glyph);
        EXPECT_EQ(before, Markup(text));
        EXPECT_EQ(SELTYPE_IP, Sel(text).GetSelType());
    }
}

TEST_F(KvTextEditor, CopyGivesCharactersBreaksAndCompositeCodes) {
    CComPtr<IKvDbText> text = EditText(u"ab\\P\\V\\H0.5x;1^2|a;x");
    CKvGlyphSelection& sel = Sel(text);
    EXPECT_EQ(u"", sel.GetText()) << "an insertion point has no text";
    SelectRange(text, Glyph(text, 0, 0), Glyph(text, 1, 0));
    EXPECT_FALSE(sel.Copy());
    const std::u16string copied = ClipboardText();
    EXPECT_EQ(u"ab\r\n\\V\\H0.5x;1^2|a;", copied);

    // Pasted into another text, it reads back as the same glyphs.
    CComPtr<IKvDbText> other = EditText(u"");
    EXPECT_TRUE(Sel(other).Paste());
    EXPECT_EQ(u"ab\\P\\V\\H0.5x;1^2|a;", Markup(other));

    // Cut on an insertion point changes nothing; on a range it copies and deletes.
    Glyph(text, 0, 0)->Select(CARETPOS_AUTO);
    EXPECT_TRUE(sel.Cut());
    EXPECT_EQ(u"ab\\P\\V\\H0.5x;1^2|a;x", Markup(text));
    SelectRange(text, Glyph(text, 1, 1), Glyph(text, 1, 1));
    EXPECT_TRUE(sel.Cut());
    EXPECT_EQ(u"x", ClipboardText());
    EXPECT_EQ(u"ab\\P\\V\\H0.5x;1^2|a;", Markup(text));
}

// A paste read its markup with a default record as the base attributes where a read of the whole text takes
// the text's own: a group opened at depth 0 and an unmatched closing brace gave the pasted glyphs overrides
// that reading the same markup does not.
TEST_F(KvTextEditor, APasteReadsGroupsAsReadingTheTextDoes) {
    for (const char16_t* markup : {u"a}b", u"{\\H2x;a}b", u"x{\\C1;y}}z{w"}) {
        PutClipboard(markup);
        CComPtr<IKvDbText> pasted = EditText(u"");
        ASSERT_TRUE(Sel(pasted).Paste());
        CComPtr<IKvDbText> read = EditText(markup);
        EXPECT_EQ(Markup(read), Markup(pasted)) << testing::PrintToString(std::u16string(markup));
    }
}

TEST_F(KvTextEditor, PasteTakesPlainTextOfAnyLength) {
    // Text another program put on the clipboard; a backslash starts a markup code.
    PutClipboard(u"x\\H5x;y");
    CComPtr<IKvDbText> text = EditText(u"ab");
    Glyph(text, 0, 0)->Select(CARETPOS_AUTO);
    Sel(text).Paste();
    EXPECT_EQ(u"ax{\\H5x;y}b", Markup(text)) << "the text after the paste keeps its look";

    // Out of edit state typing lays nothing out; in it the paste is laid out once, at its end.
    for (int edit : {0, 1}) {
        for (std::size_t length : {999u, 1000u, 2500u}) {
            PutClipboard(std::u16string(length, u'q'));
            CComPtr<IKvDbText> long_text = EditText(u"");
            long_text->SetEditState(edit);
            Sel(long_text).Paste();
            long_text->SetEditState(0);
            EXPECT_EQ(std::u16string(length, u'q'), Markup(long_text))
                << length << (edit ? " in edit state" : "");
        }
    }
}

// A paste is typed as one batch and laid out once: the text, its layout and the caret come out as typing
// the same keys one by one gives them, in wrapped rows, at a caret inside the text and over a range.
TEST_F(KvTextEditor, APasteLaysOutAndPlacesTheCaretAsTypingDoes) {
    // Where every glyph stands, paragraph by paragraph, and where the caret is.
    auto layout = [](IKvDbText* text) {
        std::vector<double> places;
        for (CKvGlyph* child : Root(text)->GetChildList()) {
            if (auto* paragraph = dynamic_cast<CKvGlyphCompParagraph*>(child)) {
                for (CKvGlyph* glyph : paragraph->GetChildList()) {
                    double x = 0.0, y = 0.0;
                    glyph->GetRootPos(x, y);
                    places.insert(places.end(), {x, y});
                }
            }
        }
        double x = 0.0, y = 0.0;
        Sel(text).GetCaret().GetLogCaretPos(x, y);
        places.insert(places.end(), {x, y});
        return places;
    };
    const std::u16string_view lines[] = {u"wrapped words in rows", u"and a second paragraph of them"};
    const std::u16string clipboard = std::u16string(lines[0]) + u"\\P" + std::u16string(lines[1]);
    struct Case {
        const char* name;
        bool range;
    };
    for (const Case& c : {Case{"at a caret", false}, Case{"over a range", true}}) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbText> pasted = EditText(u"head tail"), typed = EditText(u"head tail");
        for (IKvDbText* text : {pasted.p, typed.p}) {
            text->SetAreaWidth(30.0);
            Root(text)->Update();
            if (c.range)
                SelectRange(text, Glyph(text, 0, 2), Glyph(text, 0, 5));
            else
                Glyph(text, 0, 4)->Select(CARETPOS_AUTO);
        }
        PutClipboard(clipboard);
        ASSERT_TRUE(Sel(pasted).Paste());
        for (char16_t key : lines[0])
            Sel(typed).KeyInsert(key, -1);
        Sel(typed).KeyEnter();
        for (char16_t key : lines[1])
            Sel(typed).KeyInsert(key, -1);
        EXPECT_EQ(Markup(typed), Markup(pasted));
        EXPECT_EQ(Caret(typed), Caret(pasted));
        EXPECT_EQ(layout(typed), layout(pasted));
        EXPECT_GT(static_cast<CKvGlyphCompParagraph*>(Root(pasted)->GetChildList().front())->GetRowCount(), 1)
            << "the rows wrap";
    }
}

TEST_F(KvTextEditor, InternalClipboardCopiesAreOwnedUntilPasted) {
    CComPtr<IKvDbText> text = EditText(u"a{\\H5x;b}c");
    CKvGlyphSelection& sel = Sel(text);
    SelectRange(text, Glyph(text, 0, 0), Glyph(text, 0, 1));
    sel.GenClipBoardInfo();
    ASSERT_EQ(2u, sel.GetClipBoardGlyphs().size());
    // Filling it again destroys the copies it held (the sanitizer's leak check sees any left).
    sel.GenClipBoardInfo();
    ASSERT_EQ(2u, sel.GetClipBoardGlyphs().size());
    CKvGlyph* copy = sel.GetClipBoardGlyphs().back();
    Glyph(text, 0, 2)->Select(CARETPOS_AUTO);
    sel.AddClipBoardGlyphToChapter(copy);
    EXPECT_EQ(1u, sel.GetClipBoardGlyphs().size()) << "the pasted copy belongs to the text";
    EXPECT_EQ(copy, sel.GetStart());
    Root(text)->Update();
    EXPECT_EQ(u"a{\\H5x;b}c{\\H5x;b}", Markup(text));
}

TEST_F(KvTextEditor, MouseClicksAndDragsSelect) {
    CComPtr<IKvDbText> text = EditText(u"abcd");
    CKvGlyphSelection& sel = Sel(text);
    // The editor's window, as the host sizes it, spans the text.
    Root(text)->SetEditorHeight(Root(text)->GetHeight());
    Root(text)->SetLineWidth(Root(text)->GetWidth());
    const auto point = [&](CKvGlyph* glyph, double fraction, double& x, double& y) {
        glyph->GetRootPos(x, y);
        x += glyph->GetWidth() * fraction;
        y -= glyph->GetHeight() * 0.5;
    };
    double x = 0.0;
    double y = 0.0;
    point(Glyph(text, 0, 2), 0.25, x, y);
    sel.LBtnDown(x, y, true);
    EXPECT_EQ("0.1", Caret(text)) << "the left half of c: the caret before it";
    EXPECT_EQ(Glyph(text, 0, 2), sel.GetAnchor());
    point(Glyph(text, 0, 2), 0.75, x, y);
    sel.LBtnDown(x, y, true);
    EXPECT_EQ("0.2", Caret(text)) << "the right half: after it";
    point(Glyph(text, 0, 0), 0.75, x, y);
    sel.LBtnDown(x, y, true);
    EXPECT_EQ("0.0", Caret(text));
    point(Glyph(text, 0, 0), 0.25, x, y);
    sel.LBtnDown(x, y, true);
    EXPECT_EQ("0.-", Caret(text)) << "the left half of the first glyph: the paragraph's start";

    // From d back to b: the range runs from b to the anchor.
    point(Glyph(text, 0, 3), 0.75, x, y);
    sel.LBtnDown(x, y, true);
    double bx = 0.0;
    double by = 0.0;
    point(Glyph(text, 0, 1), 0.5, bx, by);
    sel.LMouseMove(bx, by, x, 0.0);
    EXPECT_EQ("0.1:0.3", Caret(text));
    EXPECT_EQ(u"bcd", sel.GetText());
}

TEST_F(KvTextEditor, RangeChangesTouchExactlyTheRange) {
    CComPtr<IKvDbText> text = EditText(u"abcde");
    CKvGlyphSelection& sel = Sel(text);
    SelectRange(text, Glyph(text, 0, 1), Glyph(text, 0, 3));
    sel.SetAttribute(GAID_COLOR, CComVariant(static_cast<ULONG>(0x0000FF)));
    EXPECT_EQ(u"a{\\C1;bcd}e", Markup(text));
    EXPECT_EQ(2, Glyph(text, 0, 2)->GetAttributeInMap(GAID_COLOR, nullptr)) << "only the first carries it";
    // The same value as the text shows removes the overrides again.
    SelectRange(text, Glyph(text, 0, 0), Glyph(text, 0, 4));
    CComVariant shown;
    Glyph(text, 0, 0)->GetAttribute(GAID_COLOR, &shown);
    sel.SetAttribute(GAID_COLOR, shown);
    EXPECT_EQ(u"abcde", Markup(text));

    // A value of the wrong type is converted, or refused when it does not convert.
    SelectRange(text, Glyph(text, 0, 0), Glyph(text, 0, 0));
    sel.SetAttribute(GAID_HEIGHT, CComVariant(u"not a number"));
    EXPECT_EQ(u"abcde", Markup(text));
    sel.SetAttribute(GAID_HEIGHT, CComVariant(u"5"));
    EXPECT_EQ(u"{\\H2x;a}bcde", Markup(text));
    sel.SetAttribute(GAID_EFONTNAME, CComVariant(static_cast<LONG>(12345)));
    CComVariant name;
    ASSERT_EQ(0, Glyph(text, 0, 0)->GetAttributeInMap(GAID_EFONTNAME, &name));
    ASSERT_EQ(VT_BSTR, name.vt) << "a number given for a font name becomes its text, never a pointer";
    EXPECT_EQ(u"12345", std::u16string(name.bstrVal));

    // The height over two paragraphs: the second paragraph's first glyph is told as well, the rest keeps.
    CComPtr<IKvDbText> two = EditText(u"ab\\Pcd");
    SelectRange(two, Glyph(two, 0, 1), Glyph(two, 1, 0));
    Sel(two).UpdateforChange(GAID_HEIGHT, CComVariant(4.0));
    EXPECT_EQ(u"a{\\H1.6x;b\\Pc}d", Markup(two));
    CComVariant own;
    EXPECT_EQ(0, Glyph(two, 1, 0)->GetAttributeInMap(GAID_HEIGHT, &own))
        << "the paragraph's first glyph is told";
    EXPECT_EQ("0.1:1.0", Caret(two));
    EXPECT_TRUE(Writable(two));
}

// A change over a range builds every glyph anew with what it reads where it stands: the overrides of the
// glyphs before it, its own, and the change. Several paragraphs, composites and a stored compression ratio.
TEST_F(KvTextEditor, ARangeChangeBuildsEachGlyphWithItsOwnAttributes) {
    const char16_t* const source = u"a{\\C1;b}{\\H2x;c}d\\V\\H0.5x;1^2|a;e\\P{\\fDejaVu Serif|b1|i0;f}g\\Phi";
    struct Case {
        const char* name;
        LONG id;
        CComVariant value;
        std::size_t fromParagraph, fromGlyph, toParagraph, toGlyph;
        const char16_t* after;
    };
    const Case cases[] = {
        {"colour, all", GAID_COLOR, CComVariant(static_cast<ULONG>(0x0000FF)), 0, 0, 2, 1,
         u"{\\C1;ab\\H2x;c\\H0.5x;d\\V\\H0.5x;1^2|a;e\\P\\fDejaVu Serif|b1|i0;f\\fDejaVu Sans|b0|i0;g\\Phi}"},
        {"height, from inside the first paragraph", GAID_HEIGHT, CComVariant(7.0), 0, 2, 1, 1,
         u"a{\\C1;b\\H2.8x;\\c536870912;cd\\V\\H0.5x;1^2|a;e\\P\\fDejaVu Serif|b1|i0;f\\fDejaVu "
         u"Sans|b0|i0;g\\P}hi"},
        // The weight goes back to normal with the other font code, as the Western font stays.
        {"Western font, the last two paragraphs", GAID_EFONTNAME, CComVariant(u"DejaVu Serif"), 1, 0, 2, 1,
         u"a{\\C1;b\\H2x;\\c536870912;c}d\\V\\H0.5x;1^2|a;e\\P{\\fDejaVu Serif|b1|i0;f\\f^WenQuanYi "
         u"Micro Hei|b0|i0;g\\Phi}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbText> text = EditText(source);
        // A compression ratio stored on glyphs of the range, as a compositor stores it on a row's first.
        Glyph(text, 0, 1)->SetAttribute(GAID_RATIO, CComVariant(0.5));
        Glyph(text, 1, 0)->SetAttribute(GAID_RATIO, CComVariant(0.75));
        SelectRange(text, Glyph(text, c.fromParagraph, c.fromGlyph), Glyph(text, c.toParagraph, c.toGlyph));
        Sel(text).UpdateforChange(c.id, c.value);
        EXPECT_EQ(std::u16string(c.after), Markup(text));
        EXPECT_TRUE(Writable(text));
        // Every glyph as the text's own markup gives it, read anew.
        CComPtr<IKvDbText> read = NewText();
        Fill(read, Markup(text).c_str(), 0);
        read->SetEditState(1);
        for (std::size_t p = 0; p < 3; ++p) {
            const auto& got = static_cast<CKvGlyphComp*>(Glyph(text, p, 0)->GetParent())->GetChildList();
            const auto& want = static_cast<CKvGlyphComp*>(Glyph(read, p, 0)->GetParent())->GetChildList();
            ASSERT_EQ(got.size(), want.size()) << p;
            auto w = want.begin();
            for (CKvGlyph* g : got) {
                SCOPED_TRACE(PlaceOf(text, g));
                GlyphAtt a, b;
                g->GetAllAttribute(a);
                (*w)->GetAllAttribute(b);
                EXPECT_EQ(a.sEFontName, b.sEFontName);
                EXPECT_EQ(a.dHeight, b.dHeight);
                EXPECT_EQ(a.ulColor, b.ulColor);
                // The markup tells bold from not bold only.
                EXPECT_EQ(a.iIfThick >= FW_SEMIBOLD, b.iIfThick >= FW_SEMIBOLD);
                EXPECT_DOUBLE_EQ(g->GetWidth(), (*w)->GetWidth());
                EXPECT_DOUBLE_EQ(g->GetHeight(), (*w)->GetHeight());
                ++w;
            }
        }
    }
}

TEST_F(KvTextEditor, StyleAlignmentAndFitModeChanges) {
    CComPtr<IKvDbText> text = EditText(u"a{\\H5x;b}");
    CKvGlyphSelection& sel = Sel(text);
    sel.ChangeStyle(m_ipStyle);
    EXPECT_EQ(u"a{\\H5x;b}", Markup(text)) << "the text's own style changes nothing";
    CComPtr<IKvTxtStyle> other = NewStyle();
    sel.ChangeStyle(other);
    EXPECT_EQ(u"ab", Markup(text)) << "every character built anew without overrides";
    CComPtr<IKvTxtStyle> now;
    text->GetTxtStyle(&now);
    EXPECT_EQ(other.p, now.p);

    sel.ChangeAlignMode(2);
    INT align = 0;
    text->GetTextAlign(&align);
    EXPECT_EQ(2, align);
    Root(text)->SetYPressRatio(0.5);
    sel.ChangeFitMode(1);
    EXPECT_EQ(0.5, Root(text)->GetYPressRatio());
    sel.ChangeFitMode(0);
    INT fit = -1;
    text->GetFitMode(&fit);
    EXPECT_EQ(0, fit);
    EXPECT_EQ(1.0, Root(text)->GetYPressRatio());
}

// A session of typing, deleting, pasting, a composite and a range change, recorded after each step: undo
// walks back through every state, markup and caret, and redo forward again.
TEST_F(KvTextEditor, UndoAndRedoWalkThroughASession) {
    CComPtr<IKvDbText> text = EditText(u"");
    CKvGlyphSelection& sel = Sel(text);
    EXPECT_EQ(1, sel.IsUndoStackEmpty());
    EXPECT_EQ(0, sel.Undo());
    std::vector<std::u16string> markups;
    std::vector<std::string> carets;
    const auto record = [&] {
        EXPECT_EQ(1, sel.AddModify());
        markups.push_back(Markup(text));
        carets.push_back(Caret(text));
    };
    record();
    for (const char16_t* step : {u"abc", u"<", u"{C]P", u"F", u"HA}Z", u"]"}) {
        KvRunEditSession(sel, step, false);
        record();
    }
    EXPECT_EQ(0, sel.AddModify()) << "no edit since the last snapshot";
    EXPECT_EQ(u"", markups.front());
    ASSERT_EQ(7u, markups.size());
    for (std::size_t k = markups.size() - 1; k-- > 0;) {
        ASSERT_EQ(1, sel.Undo());
        ASSERT_EQ(1, sel.RefreshTextandCtl());
        EXPECT_EQ(markups[k], Markup(text)) << k;
        EXPECT_EQ(carets[k], Caret(text)) << k;
    }
    EXPECT_EQ(1, sel.Undo()) << "the oldest snapshot stays";
    EXPECT_EQ(1, sel.RefreshTextandCtl());
    EXPECT_EQ(u"", Markup(text));
    for (std::size_t k = 1; k < markups.size(); ++k) {
        ASSERT_EQ(1, sel.Redo());
        ASSERT_EQ(1, sel.RefreshTextandCtl());
        EXPECT_EQ(markups[k], Markup(text)) << k;
        EXPECT_EQ(carets[k], Caret(text)) << k;
    }
    EXPECT_EQ(0, sel.Redo());
    EXPECT_EQ(1, sel.IsRedoStackEmpty());

    std::list<CString> listed;
    LONG_PTR address = reinterpret_cast<LONG_PTR>(&listed);
    EXPECT_TRUE(sel.GetCtlEditorUndoInfo(&address));
    ASSERT_EQ(markups.size(), listed.size());
    EXPECT_EQ(CString(markups[1].c_str()), *std::next(listed.begin()));
}

TEST_F(KvTextEditor, UndoRestoresTheTextSettingsAndKeepsTheStyleAlive) {
    CComPtr<IKvDbText> text = EditText(u"ab");
    CKvGlyphSelection& sel = Sel(text);
    {
        CComPtr<IKvTxtStyle> style = NewStyle();
        text->SetTxtStyle(style);
        text->SetTextAlign(2);
        text->SetRotation(0.5);
        sel.AddModify();
    }
    // The snapshot holds the style: the text moves on to another and the first has no other owner.
    text->SetTxtStyle(m_ipStyle);
    text->SetTextAlign(0);
    text->SetRotation(0.0);
    KvRunEditSession(sel, u"cd", false);
    sel.AddModify();
    ASSERT_EQ(1, sel.Undo());
    ASSERT_EQ(1, sel.RefreshTextandCtl());
    EXPECT_EQ(u"ab", Markup(text));
    INT align = 0;
    text->GetTextAlign(&align);
    EXPECT_EQ(2, align);
    double rotation = 0.0;
    text->GetRotation(&rotation);
    EXPECT_NEAR(0.5, rotation, 1e-12);
    CComPtr<IKvTxtStyle> restored;
    text->GetTxtStyle(&restored);
    ASSERT_NE(restored, nullptr);
    EXPECT_NE(m_ipStyle.p, restored.p);
    CComBSTR font;
    restored->get_EFontName(&font);
    EXPECT_EQ(u"DejaVu Sans", std::u16string(font.m_str, font.Length()));
}

// The merged glyphs of a text that carry overrides, in drawing order.
std::vector<CKvGlyph*> MergedWithOverrides(IKvDbText* text) {
    std::vector<CKvGlyph*> glyphs;
    for (CKvGlyph* glyph : static_cast<CKvDbText*>(text)->Root()->GetTextList())
        if (glyph->GetAttributeMap() != nullptr)
            glyphs.push_back(glyph);
    return glyphs;
}

std::vector<ULONG> ColoursOf(const std::vector<CKvGlyph*>& glyphs) {
    std::vector<ULONG> colours;
    for (CKvGlyph* glyph : glyphs) {
        CComVariant colour;
        glyph->GetAttribute(GAID_COLOR, &colour);
        colours.push_back(colour.ulVal);
    }
    return colours;
}

// A merged text whose look comes back holds it once: a copy of the text and the text change apart, and a
// change of one run undone gives the text and its merge as they were.
TEST_F(KvTextEditor, AMergedTextsRepeatedLookChangesForOneRunAlone) {
    const char16_t* const markup = u"ab{\\C1;cd}ef{\\C1;gh}ij";
    CComPtr<IKvDbText> text = NewText();
    Fill(text, markup);
    const std::vector<CKvGlyph*> merged = MergedWithOverrides(text);
    ASSERT_EQ(4u, merged.size()) << "cd, the colour back at ef, gh, and back at ij";
    EXPECT_EQ(merged[0]->GetAttributeMap(), merged[2]->GetAttributeMap());
    EXPECT_EQ(merged[1]->GetAttributeMap(), merged[3]->GetAttributeMap());
    const std::vector<ULONG> colours = ColoursOf(merged);
    EXPECT_EQ(colours[0], colours[2]);
    EXPECT_NE(colours[0], colours[1]);

    CComPtr<IKvDbText> copy = NewText();
    ASSERT_EQ(S_OK, CComQIPtr<IKvDbObject>(copy)->CopyFrom(CComQIPtr<IKvDbObject>(text)));
    const std::vector<CKvGlyph*> copied = MergedWithOverrides(copy);
    ASSERT_EQ(colours, ColoursOf(copied));
    copied[2]->SetAttribute(GAID_COLOR, CComVariant(ULONG(0xFF0000)));
    merged[0]->SetAttribute(GAID_COLOR, CComVariant(ULONG(0x00FF00)));
    EXPECT_EQ((std::vector<ULONG>{0x00FF00, colours[1], colours[2], colours[3]}), ColoursOf(merged));
    EXPECT_EQ((std::vector<ULONG>{colours[0], colours[1], 0xFF0000, colours[3]}), ColoursOf(copied));

    CComPtr<IKvDbText> edited = EditText(markup);
    CKvGlyphSelection& sel = Sel(edited);
    EXPECT_EQ(1, sel.AddModify());
    SelectRange(edited, Glyph(edited, 0, 6), Glyph(edited, 0, 7));
    sel.SetAttribute(GAID_COLOR, CComVariant(ULONG(0x00FF00)));
    EXPECT_EQ(u"ab{\\C1;cd}ef{\\C3;gh}ij", Markup(edited));
    EXPECT_EQ(1, sel.AddModify());
    ASSERT_EQ(1, sel.Undo());
    ASSERT_EQ(1, sel.RefreshTextandCtl());
    EXPECT_EQ(markup, Markup(edited));
    edited->SetEditState(0);
    Fill(edited, Markup(edited).c_str());
    EXPECT_EQ(colours, ColoursOf(MergedWithOverrides(edited)));
}

TEST(KvTxtUndo, SnapshotsCompareByTheSelectionType) {
    static_assert(!std::is_copy_constructible_v<CKvTxtUndo> && !std::is_copy_assignable_v<CKvTxtUndo>,
                  "two undo objects never own the same snapshots");
    CKvTxtUndo undo;
    const auto snapshot = [](double height) {
        auto info = std::make_unique<CKvTxtUndoInfo>();
        info->sMarkup = CString(u"ab");
        info->Sel.Att.dHeight = height;
        return info;
    };
    EXPECT_EQ(1, undo.AddModify(snapshot(2.5), 2));
    EXPECT_EQ(0, undo.AddModify(snapshot(2.5 + 1e-6), 2)) << "nearly equal attributes";
    EXPECT_EQ(1, undo.AddModify(snapshot(2.5 + 1e-3), 2));
    EXPECT_EQ(0, undo.AddModify(snapshot(7.0), 1)) << "an insertion point ignores the attribute";
    EXPECT_EQ(1, undo.AddModify(snapshot(7.0), 3)) << "other modes never count as equal";
    CKvTxtUndoInfo* current = nullptr;
    EXPECT_EQ(1, undo.GetCurTxtUndoInfo(&current));
    EXPECT_EQ(CString(), current->sMarkup) << "the initial snapshot";
    ASSERT_EQ(1, undo.Undo());
    undo.GetCurTxtUndoInfo(&current);
    EXPECT_EQ(2.5 + 1e-3, current->Sel.Att.dHeight);
    // A snapshot recorded after an undo keeps the redo stack.
    EXPECT_EQ(1, undo.AddModify(snapshot(9.0), 2));
    ASSERT_EQ(1, undo.Redo());
    undo.GetCurTxtUndoInfo(&current);
    EXPECT_EQ(7.0, current->Sel.Att.dHeight);
}

// Random sessions of every key, command and mouse event never crash and leave a text the writer can write and
// the reader read back the same.
TEST_F(KvTextEditor, RandomSessionsLeaveAWritableText) {
    const std::u16string alphabet = u"ab1 <>|[]^_{}HEACXPBIFSDTRGKZQYJ@~M-+";
    std::mt19937 random(27);
    for (int session = 0; session < 12; ++session) {
        CComPtr<IKvDbText> text = EditText(session % 2 == 0 ? u"" : u"ab\\Pc{\\H5x;de}\\S2^;f");
        Root(text)->SetEditorHeight(20.0);
        Root(text)->SetLineWidth(20.0);
        std::u16string script;
        for (int k = 0; k < 40; ++k) {
            script += alphabet[random() % alphabet.size()];
            if (script.back() == u'@' || script.back() == u'~') {
                script += static_cast<char16_t>(random() % 20);
                script += static_cast<char16_t>(random() % 6);
            }
        }
        KvRunEditSession(Sel(text), script, true);
        EXPECT_TRUE(Writable(text)) << ::testing::PrintToString(script);
    }
}
