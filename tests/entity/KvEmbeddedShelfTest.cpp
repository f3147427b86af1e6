// A text that builds its glyph tree again from unchanged contents lets its new glyphs take the drafting
// symbols the old ones generated; a change of any input, or a pressed symbol, makes a new one.
#include "src/glyph/KvEmbeddedShelf.h"

#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IKvDbEntity.h"
#include "platform/com/Bstr.h"
#include "platform/com/CComBSTR.h"
#include "src/glyph/CKvGeoTolGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvRoughGlyph.h"
#include "src/glyph/CKvWeldGlyph.h"
#include "tests/entity/TextFixture.h"
#include "tests/support/DeviceTrace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class KvEmbeddedShelfTest : public KvTextTest {
protected:
    // The symbol of the first glyph that embeds one, in the tree or in the draw lists of a generated text.
    static IUnknown* SymbolOf(const CKvGlyph* i_pGlyph) {
        if (const auto* frame = KvGlyphCast<CKvGeoTolGlyph>(i_pGlyph))
            return frame->GetFrame();
        if (const auto* rough = KvGlyphCast<CKvRoughGlyph>(i_pGlyph))
            return rough->GetDimRough().p;
        if (const auto* weld = KvGlyphCast<CKvWeldGlyph>(i_pGlyph))
            return weld->GetDimWeld().p;
        if (const auto* comp = KvGlyphCast<CKvGlyphComp>(i_pGlyph))
            for (const CKvGlyph* child : comp->GetChildList())
                if (IUnknown* found = SymbolOf(child))
                    return found;
        return nullptr;
    }
    static CComPtr<IUnknown> SymbolOf(IKvDbText* i_ipText) {
        CKvGlyphCompChapter* root = Impl(i_ipText).Root();
        if (IUnknown* found = SymbolOf(root))
            return found;
        for (KvDrawList* list : {&root->GetTextList(), &root->GetShapeList()})
            for (const CKvGlyph* glyph : *list)
                if (IUnknown* found = SymbolOf(glyph))
                    return found;
        return nullptr;
    }
    static const CKvGeoTolGlyph* FrameGlyphOf(const CKvGlyph* i_pGlyph) {
        if (const auto* frame = KvGlyphCast<CKvGeoTolGlyph>(i_pGlyph))
            return frame;
        if (const auto* comp = KvGlyphCast<CKvGlyphComp>(i_pGlyph))
            for (const CKvGlyph* child : comp->GetChildList())
                if (const CKvGeoTolGlyph* found = FrameGlyphOf(child))
                    return found;
        return nullptr;
    }
    static std::vector<std::string> Drawn(IKvDbText* i_ipText) {
        KvTestDevice<CKvRecordingDevice> dev;
        dev.Obj().SetWorldWindow(-500, -500, 500, 500);
        CComQIPtr<IKvDisplay>(i_ipText)->Draw(dev.Itf());
        return dev.Obj().GetTrace();
    }
    // Generates the text, and gives the symbol it shows and what it draws.
    static std::pair<CComPtr<IUnknown>, std::vector<std::string>> Generated(IKvDbText* i_ipText) {
        EXPECT_EQ(CComQIPtr<IKvDbEntity>(i_ipText)->Generate(), S_OK);
        return {SymbolOf(i_ipText), Drawn(i_ipText)};
    }
    CComPtr<IKvDbText> Note(const char16_t* i_sMarkup, double i_dWidth) {
        CComPtr<IKvDbText> text = NewText();
        if (i_dWidth > 0.0) {
            text->SetAreaWidth(i_dWidth);
            text->SetAreaHeight(5.0);
            text->SetFitMode(1);
        }
        text->GenFromNorvFormatStr(CComBSTR(i_sMarkup), 1);
        return text;
    }
};

constexpr const char16_t* kNotes[] = {
    u"Bore \\#\\H1x;9^0.05^^^^$$$$A$$$0^0^0^0^; on both ends",
    u"Bore \\R\\H1x;0^0^7^Ra 3.2^^ground^^^; after honing",
    u"Weld \\~\\H1x;9^9^7^7^0^-1^2^300^a5^a5^^300^^^^^^^^^0^0^; both sides",
};

TEST_F(KvEmbeddedShelfTest, ATextBuiltAgainTakesTheSymbolsItGenerated) {
    for (const char16_t* markup : kNotes) {
        SCOPED_TRACE(std::string(markup, markup + std::char_traits<char16_t>::length(markup)));
        CComPtr<IKvDbText> text = Note(markup, 0.0);
        const auto [first, drawn] = Generated(text);
        ASSERT_NE(first, nullptr);
        const auto [again, drawnAgain] = Generated(text);
        EXPECT_EQ(again.p, first.p);
        EXPECT_EQ(drawnAgain, drawn);
        // A text of its own generates its own symbol, drawn alike.
        const auto [other, drawnOther] = Generated(Note(markup, 0.0));
        EXPECT_NE(other.p, first.p);
        EXPECT_EQ(drawnOther, drawn);
        // A change of the text style's properties reaches the symbol.
        m_ipStyle->put_ObliqueAng(0.2);
        const auto [slanted, drawnSlanted] = Generated(text);
        EXPECT_NE(slanted.p, first.p);
        EXPECT_NE(drawnSlanted, drawn);
        m_ipStyle->put_ObliqueAng(0.0);
    }
}

TEST_F(KvEmbeddedShelfTest, APressedSymbolIsGeneratedAgain) {
    for (const char16_t* markup : kNotes) {
        SCOPED_TRACE(std::string(markup, markup + std::char_traits<char16_t>::length(markup)));
        CComPtr<IKvDbText> text = Note(markup, 20.0);
        const auto [first, drawn] = Generated(text);
        ASSERT_NE(first, nullptr);
        const auto [again, drawnAgain] = Generated(text);
        EXPECT_NE(again.p, first.p);
        EXPECT_EQ(drawnAgain, drawn);
    }
}

// The glyphs of a rebuilt text take their symbols before making objects of their own, keyed among the rest by
// the shown flag that their creator hands them: after every edit the rebuilt text draws and writes what a
// text built afresh in the same state does, and it keeps its symbol exactly when the edit left the inputs
// alone.
TEST_F(KvEmbeddedShelfTest, ARebuiltTextDrawsWhatAFreshTextInTheSameStateDraws) {
    struct State {
        INT shown = 1;
        double height = 0.0;
    };
    struct Edit {
        const char* name;
        void (*apply)(State&);
        bool keeps;
    };
    static const Edit edits[] = {
        {"nothing", [](State&) {}, true},
        {"shown flag turned", [](State& s) { s.shown = s.shown != 0 ? 0 : 1; }, false},
        {"turned still", [](State&) {}, true},
        {"taller", [](State& s) { s.height *= 1.5; }, false},
        {"shown flag turned back", [](State& s) { s.shown = s.shown != 0 ? 0 : 1; }, false},
        {"back to the first height", [](State& s) { s.height /= 1.5; }, false},
        {"nothing again", [](State&) {}, true},
    };
    auto markupOf = [](IKvDbText* i_ipText) {
        CComBSTR markup;
        i_ipText->GetNorvFormatStr(&markup);
        return std::u16string(pravel::com::BstrView(markup));
    };
    // The roughness and weld notes: their creators hand the glyph the shown flag.
    for (const char16_t* markup : {kNotes[1], kNotes[2]}) {
        SCOPED_TRACE(std::string(markup, markup + std::char_traits<char16_t>::length(markup)));
        CComPtr<IKvDbText> text = Note(markup, 0.0);
        State state;
        text->GetHideFlag(&state.shown);
        text->GetTextHeight(&state.height);
        CComPtr<IUnknown> symbol = Generated(text).first;
        ASSERT_NE(symbol, nullptr);
        for (const Edit& edit : edits) {
            SCOPED_TRACE(edit.name);
            edit.apply(state);
            text->SetHideFlag(state.shown);
            text->SetTextHeight(state.height);
            const auto [now, drawnNow] = Generated(text);
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(now.p == symbol.p, edit.keeps);
            CComPtr<IKvDbText> fresh = NewText();
            fresh->SetHideFlag(state.shown);
            fresh->SetTextHeight(state.height);
            fresh->GenFromNorvFormatStr(CComBSTR(markup), 1);
            EXPECT_EQ(drawnNow, Generated(fresh).second);
            EXPECT_EQ(markupOf(text), markupOf(fresh));
            symbol = now;
        }
    }
}

// A frame glyph makes its row, collection and frame only when it does not take a kept frame: after every edit
// the rebuilt note draws and writes what a note built afresh does, keeps its frame exactly when the edit left
// the inputs alone, and a copy of its glyph draws the same frame with objects of its own.
TEST_F(KvEmbeddedShelfTest, ARebuiltFrameNoteDrawsWhatAFreshNoteDraws) {
    struct Edit {
        const char* name;
        double factor;
        bool keeps;
    };
    static const Edit edits[] = {
        {"nothing", 1.0, true},     {"taller", 1.5, false},       {"nothing after taller", 1.0, true},
        {"back", 1.0 / 1.5, false}, {"nothing again", 1.0, true},
    };
    auto markupOf = [](IKvDbText* i_ipText) {
        CComBSTR markup;
        i_ipText->GetNorvFormatStr(&markup);
        return std::u16string(pravel::com::BstrView(markup));
    };
    CComPtr<IKvDbText> text = Note(kNotes[0], 0.0);
    double height = 0.0;
    text->GetTextHeight(&height);
    CComPtr<IUnknown> frame = Generated(text).first;
    ASSERT_NE(frame, nullptr);
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        height *= edit.factor;
        text->SetTextHeight(height);
        const auto [now, drawnNow] = Generated(text);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now.p == frame.p, edit.keeps);
        CComPtr<IKvDbText> fresh = NewText();
        fresh->SetTextHeight(height);
        fresh->GenFromNorvFormatStr(CComBSTR(kNotes[0]), 1);
        EXPECT_EQ(drawnNow, Generated(fresh).second);
        EXPECT_EQ(markupOf(text), markupOf(fresh));
        frame = now;
    }
    // The glyph that took the kept frame copies it into a glyph of its own.
    const CKvGeoTolGlyph* glyph = FrameGlyphOf(Impl(text).Root());
    for (const CKvGlyph* drawn : Impl(text).Root()->GetTextList())
        if (glyph == nullptr)
            glyph = FrameGlyphOf(drawn);
    ASSERT_NE(glyph, nullptr);
    std::unique_ptr<CKvGlyph> copy(const_cast<CKvGeoTolGlyph*>(glyph)->Copy());
    const auto* copied = KvGlyphCast<CKvGeoTolGlyph>(copy.get());
    ASSERT_NE(copied, nullptr);
    ASSERT_TRUE(copied->IsComplete());
    EXPECT_NE(static_cast<IUnknown*>(copied->GetFrame()), static_cast<IUnknown*>(glyph->GetFrame()));
    auto drawnFrame = [](IKvDbDimGeoTol* i_ipFrame) {
        KvTestDevice<CKvRecordingDevice> dev;
        dev.Obj().SetWorldWindow(-500, -500, 500, 500);
        CComQIPtr<IKvDisplay>(i_ipFrame)->Draw(dev.Itf());
        return dev.Obj().GetTrace();
    };
    EXPECT_EQ(drawnFrame(copied->GetFrame()), drawnFrame(glyph->GetFrame()));
}

} // namespace
