// A frame generated again takes the texts of its last generation whose inputs did not change: after every
// kind of edit it must give the same record (with its pieces), drawing and find texts as a frame that made
// every text anew, also when the texts it kept were handed out and changed.
#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IMatrix.h"
#include "platform/com/CComVariant.h"
#include "src/idl/IKvDbText.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/RecordBytes.h"
#include "tests/symbol/frame/FrameLayoutFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Works with twins: two frames built and edited alike, one generated again from the texts it kept
// and the other made to build them anew. The helpers build the frames, reach the objects the edits
// change, and turn a frame into things that can be compared: its drawing trace and its find texts.
class FrameRegenerateTest : public KvFrameLayoutTest {
protected:
    // The frame's shapes: one row to the right, one row to the left (its block's width moves its texts),
    // three rows in columns.
    enum Shape { kRight, kLeft, kColumns };

    // Every kind of text a frame makes: the symbol, two tolerances, three datums and both notes, measured
    // with the fonts; a text style of the frame's own.
    CComPtr<IKvDbDimGeoTol> Make(Shape i_Shape) {
        // Every call makes a new text style, so an edit to the style of one twin does not reach
        // the other.
        CComPtr<IKvTxtStyle> txt = m_host.Db<IKvTxtStyle>(DoTxtStyle);
        txt->put_EFontName(CComBSTR(u"DejaVu Sans"));
        CComPtr<IKvGeoTolStyle> style = FrameStyle(3.5);
        style->put_TxtStyle(txt);
        style->put_HasTol2(VARIANT_TRUE);
        if (i_Shape == kColumns) {
            style->put_IsUnitAlign(VARIANT_TRUE);
            style->put_IsMergeSymbol(VARIANT_TRUE);
            style->put_IsMergeDatum(VARIANT_TRUE);
        }
        // The head row fills every cell, and several edits rely on it: they change its first
        // tolerance, its second datum or its symbol, and the replace case searches for its datum
        // B.
        CComPtr<IKvGeoTol> head = Row(9, u"0.05", u"A", u"B", u"C");
        head->put_ToleVal2(CComBSTR(u"0.1"));
        head->put_TolePrefix1(CComBSTR(u"%%c"));
        // The rows below the head in the column shape have fewer cells: the second has two datums
        // and no second tolerance, the third a single datum. The left shape differs from the right
        // one in its leader, whose last leg runs from x 20 back to x 10.
        CComPtr<IKvDbDimGeoTol> frame =
            i_Shape == kColumns
                ? Frame(style, {head, Row(9, u"0.2", u"A", u"B"), Row(3, u"0.3", u"A")},
                        {{0, 0}, {10, 10}, {20, 10}})
                : Frame(style, {head},
                        i_Shape == kLeft
                            ? std::initializer_list<std::pair<double, double>>{{30, 0}, {20, 10}, {10, 10}}
                            : std::initializer_list<std::pair<double, double>>{{0, 0}, {10, 10}, {20, 10}});
        Impl(frame).UseMetrics(nullptr);
        frame->put_TopNote(CComBSTR(u"2x"));
        frame->put_BottomNote(CComBSTR(u"END"));
        return frame;
    }
    // Gives the frame's own first row, so what a caller sets on it changes the frame.
    static CComPtr<IKvGeoTol> HeadRow(IKvDbDimGeoTol* i_ipFrame) {
        CComPtr<IKvGeoTolColl> rows;
        CComPtr<IKvGeoTol> row;
        i_ipFrame->get_GeoTols(&rows);
        rows->GetHead(&row);
        return row;
    }
    // An edit made here goes to the style object and not through a method of the frame, so the
    // next Generate has to find for itself that the kept texts no longer fit.
    static CComPtr<IKvTxtStyle> TextStyle(IKvDbDimGeoTol* i_ipFrame) {
        CComPtr<IKvGeoTolStyle> style;
        CComPtr<IKvTxtStyle> txt;
        i_ipFrame->get_GeoTolStyle(&style);
        style->get_TxtStyle(&txt);
        return txt;
    }
    CComPtr<IKvColor> Colour(LONG i_lIndex) const {
        CComPtr<IKvColor> colour = m_host.Db<IKvColor>(DoColor);
        colour->put_Color(i_lIndex);
        return colour;
    }
    CComPtr<IMatrix> Move(double i_dX, double i_dY) const {
        CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
        mat->Init();
        mat->Move(Pt(i_dX, i_dY));
        return mat;
    }
    // Generates with no text of an earlier generation taken.
    static void GenerateAnew(IKvDbDimGeoTol* i_ipFrame) {
        // Asking for the display data is what brings this about: it hands out the pieces, which a
        // caller may change, so the next Generate does not take them over. The function returns
        // void because ASSERT_EQ needs that; a failure leaves this helper but not the calling
        // test.
        CComPtr<IKvDispData> disp;
        Ent(i_ipFrame)->GetDispData(&disp);
        ASSERT_EQ(Ent(i_ipFrame)->Generate(), S_OK);
    }
    static std::vector<std::string> Drawn(IKvDbDimGeoTol* i_ipFrame) {
        // Each call draws on a new device with the same window, so two traces differ only in what
        // the frames draw.
        KvTestDevice<CKvRecordingDevice> device;
        device.Obj().SetWorldWindow(-100, -100, 100, 100);
        device.Obj().Clear();
        EXPECT_EQ(CComQIPtr<IKvDisplay>(i_ipFrame)->Draw(device.Itf()), S_OK);
        return device.Obj().GetTrace();
    }
    // The markup of every text that find and replace is given, by its index.
    static std::vector<std::u16string> FindTexts(IKvDbDimGeoTol* i_ipFrame) {
        std::vector<std::u16string> out;
        // An index without a text gives "-" instead of being left out, so the list always has 17
        // entries and a text missing from one frame shows at its own index.
        for (int i = 0; i <= 16; ++i) {
            CComPtr<IKvDbObject> obj;
            Ent(i_ipFrame)->GetFindText(i, 0, &obj);
            CComQIPtr<IKvDbText> text(obj);
            CComBSTR markup;
            if (text != nullptr)
                text->GetNorvFormatStr(&markup);
            out.emplace_back(markup.m_str != nullptr ? std::u16string(markup.m_str, markup.Length()) : u"-");
        }
        return out;
    }
};

// Runs every edit on every shape. Record, drawing and find texts must agree between the twins, and
// where a kept text is expected to be taken, the count must show it, since equal results alone
// would also come from never keeping any.
TEST_F(FrameRegenerateTest, AGenerationFromKeptTextsEqualsOneFromNewTexts) {
    using Apply = std::function<void(IKvDbDimGeoTol*)>;
    // As an example of the last kind, changing 0.05 to 0.125 widens the first tolerance cell. To
    // the right of the leader the symbol before it stays in place and can be taken; to the left
    // the block ends at the leader, so even the symbol shifts.
    struct Case {
        const char* name;
        Apply edit;
        // Whether the generation after the edit takes a kept text: always, or unless the frame stands to
        // the left of its leader's end, where the block's new width moves every text.
        enum { kNone, kAlways, kUnlessLeft } takes;
    };
    const Case cases[] = {
        {"nothing changed", [](IKvDbDimGeoTol*) {}, Case::kAlways},
        {"drawn in between", [](IKvDbDimGeoTol* f) { Drawn(f); }, Case::kAlways},
        {"saved in between", [](IKvDbDimGeoTol* f) { SavedRecord(CComQIPtr<IKvDbObject>(f)); },
         Case::kAlways},
        {"the first tolerance", [](IKvDbDimGeoTol* f) { HeadRow(f)->put_ToleVal1(CComBSTR(u"0.125")); },
         Case::kUnlessLeft},
        {"a datum", [](IKvDbDimGeoTol* f) { HeadRow(f)->put_Datum2(CComBSTR(u"D")); }, Case::kUnlessLeft},
        {"the symbol", [](IKvDbDimGeoTol* f) { HeadRow(f)->put_Symbol(3); }, Case::kAlways},
        {"the notes",
         [](IKvDbDimGeoTol* f) {
             // One note gets another text and the other becomes empty, so a kept bottom note must
             // not turn up again. The texts in the cells are untouched.
             f->put_TopNote(CComBSTR(u"4x"));
             f->put_BottomNote(CComBSTR(u""));
         },
         Case::kAlways},
        {"upright", [](IKvDbDimGeoTol* f) { f->put_Direction(1); }, Case::kNone},
        {"the leader",
         [this](IKvDbDimGeoTol* f) {
             // The leader now ends at (30, 7), and the frame stands at that end, so its texts have
             // new places.
             f->put_LeaderPts(Points({{0, 0}, {15, 7}, {30, 7}}));
         },
         Case::kNone},
        {"the text style's font",
         [](IKvDbDimGeoTol* f) { TextStyle(f)->put_EFontName(CComBSTR(u"WenQuanYi Micro Hei")); },
         Case::kNone},
        {"the text style's width", [](IKvDbDimGeoTol* f) { TextStyle(f)->put_EWidFac(0.8); }, Case::kNone},
        {"the text height",
         [](IKvDbDimGeoTol* f) { f->SetOverrideProperty(kGeoTolOvrTxtHeight, CComVariant(5.0)); },
         Case::kNone},
        {"the text colour",
         [this](IKvDbDimGeoTol* f) {
             // Some texts are still taken after a change of colour, and they must come out in the
             // colours a new frame would show. The cast picks the variant's constructor for an
             // object.
             f->SetOverrideProperty(kGeoTolOvrTxtColor, CComVariant(static_cast<IUnknown*>(Colour(3))));
         },
         Case::kAlways},
        {"the symbol colour",
         [this](IKvDbDimGeoTol* f) {
             f->SetOverrideProperty(kGeoTolOvrSymbolColor, CComVariant(static_cast<IUnknown*>(Colour(5))));
         },
         Case::kAlways},
        {"the frame's attributes",
         [this](IKvDbDimGeoTol* f) {
             CComPtr<IKvAttribData> att;
             Ent(f)->GetAttData(&att);
             att->put_Color(Colour(2));
             att->put_ColorFlag(kKvColorFlagRGB);
         },
         Case::kAlways},
        {"the paper scale", [](IKvDbDimGeoTol* f) { f->put_PaperScale(2.0); }, Case::kNone},
        {"moved", [this](IKvDbDimGeoTol* f) { Ent(f)->Trans(Move(5, 3)); }, Case::kNone},
        {"replaced",
         [](IKvDbDimGeoTol* f) {
             // The out values are not looked at; what counts is that the frame changes its own
             // rows here, without a setter being called from outside.
             int strNext = 0, next = 0;
             LONG code = 0;
             CComBSTR before, after;
             Ent(f)->ReplaceText(CComBSTR(u"B"), CComBSTR(u"Q"), FALSE, FALSE, 4, 0, &strNext, &next, &before,
                                 &after, &code);
         },
         Case::kNone},
        {"loaded",
         [this](IKvDbDimGeoTol* f) {
             // The record comes from a right-hand frame whatever the shape of f, so a left or
             // column frame takes on another layout as well as the new datum Z. Texts kept from
             // before belong to content that is gone.
             CComPtr<IKvDbDimGeoTol> other = Make(kRight);
             HeadRow(other)->put_Datum1(CComBSTR(u"Z"));
             const Bytes record = SavedRecord(CComQIPtr<IKvDbObject>(other));
             CComQIPtr<IKvDbObject>(f)->Load(nullptr, HostStreamOf(record), nullptr);
         },
         Case::kNone},
        {"a failed load",
         [this](IKvDbDimGeoTol* f) {
             Bytes record = SavedRecord(CComQIPtr<IKvDbObject>(Make(kLeft)));
             // Half a record cannot be read to its end. The result of Load is ignored on purpose
             // of the case: whatever state is left, both twins must still generate, and alike.
             record.resize(record.size() / 2);
             CComQIPtr<IKvDbObject>(f)->Load(nullptr, HostStreamOf(record), nullptr);
         },
         Case::kNone},
        {"a find text changed",
         [](IKvDbDimGeoTol* f) {
             // The text handed out is made 9 high in a frame of height 3.5 and generated by
             // itself. If the frame took that object again as it stands, the height would show in
             // the record.
             CComPtr<IKvDbObject> obj;
             Ent(f)->GetFindText(3, 0, &obj);
             CComQIPtr<IKvDbText>(obj)->SetTextHeight(9.0);
             CComQIPtr<IKvDbEntity>(obj)->Generate();
         },
         Case::kNone},
        {"a piece moved in the display data",
         [this](IKvDbDimGeoTol* f) {
             CComPtr<IKvDispData> disp;
             Ent(f)->GetDispData(&disp);
             CComPtr<IKvDbEntColl> pieces;
             CComQIPtr<IKvDispDataPieces>(disp)->GetPieceColl(&pieces);
             LONG_PTR pos = 0;
             pieces->GetHeadPosition(&pos);
             // GetNext moves the position on, and zero marks the end of the collection. Only the
             // texts are shifted, so a kept one would stand apart from its cell by (1, 1).
             while (pos != 0) {
                 CComPtr<IKvDbEntity> piece;
                 pieces->GetNext(&pos, &piece);
                 if (CComQIPtr<IKvDbText>(piece) != nullptr)
                     piece->Trans(Move(1, 1));
             }
         },
         Case::kNone},
        {"the frame block placed again", [](IKvDbDimGeoTol* f) { Impl(f).TransFrameBlock(); }, Case::kNone},
    };
    for (Shape shape : {kRight, kLeft, kColumns}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in shape " + std::to_string(shape));
            // Both twins are generated before the edit, so that there are texts to keep, and both
            // get the same edit. From then on they differ only in how they are generated.
            CComPtr<IKvDbDimGeoTol> kept = Make(shape), anew = Make(shape);
            ASSERT_EQ(Ent(kept)->Generate(), S_OK);
            ASSERT_EQ(Ent(anew)->Generate(), S_OK);
            c.edit(kept);
            c.edit(anew);
            ASSERT_EQ(Ent(kept)->Generate(), S_OK);
            GenerateAnew(anew);
            // Read before the next Generate, so the count belongs to the generation right after
            // the edit. At least one text must have been taken; cases marked kNone are not checked
            // for a count of zero.
            if (c.takes == Case::kAlways || (c.takes == Case::kUnlessLeft && shape != kLeft))
                EXPECT_GT(Impl(kept).CellMemo().TakenCount(), 0u);
            EXPECT_TRUE(SameBytes(SavedRecord(CComQIPtr<IKvDbObject>(anew)),
                                  SavedRecord(CComQIPtr<IKvDbObject>(kept))));
            EXPECT_EQ(Drawn(kept), Drawn(anew));
            // Once more from what this generation kept.
            ASSERT_EQ(Ent(kept)->Generate(), S_OK);
            EXPECT_TRUE(SameBytes(SavedRecord(CComQIPtr<IKvDbObject>(anew)),
                                  SavedRecord(CComQIPtr<IKvDbObject>(kept))));
            // The find texts come last because reading them hands texts out, after which the frame
            // could no longer be tested with texts it kept to itself.
            EXPECT_EQ(FindTexts(kept), FindTexts(anew));
        }
    }
}

} // namespace
