// A held text's draw list kept packed: it draws, copies, explodes and is replaced in exactly as the glyphs it
// was made from, and the glyphs made from it again are those glyphs, field for field.
#include "tests/entity/TextFixture.h"

#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDbObject.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvStringGlyph.h"
#include "src/glyph/KvHeldRuns.h"
#include "tests/support/DeviceTrace.h"

#include <bit>
#include <functional>
#include <sstream>

namespace {

std::string Units(std::u16string_view i_Text) {
    std::ostringstream out;
    for (char16_t unit : i_Text)
        out << std::hex << static_cast<unsigned>(unit) << std::dec << '.';
    return out.str();
}

// Every field of a draw list's glyphs a reader can see, one line per glyph, doubles bit for bit.
std::vector<std::string> Fields(const CKvGlyphCompChapter& i_Chapter, const KvDrawList& i_List) {
    std::vector<std::string> lines;
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (const CKvGlyph* glyph : i_List) {
        std::ostringstream out;
        double x = 0, y = 0;
        glyph->GetRelativePos(x, y);
        out << glyph->GetGlyphKinds() << " rel " << bits(x) << ' ' << bits(y);
        glyph->GetRootCache(x, y);
        out << " root " << bits(x) << ' ' << bits(y) << " w " << bits(glyph->GetWidth()) << " h "
            << bits(glyph->GetHeight()) << " base " << bits(glyph->GetBaseRatio()) << " box "
            << bits(glyph->GetHighlightTop()) << ' ' << bits(glyph->GetHighlightHeight()) << " hl "
            << glyph->GetHighlight() << " parent " << (glyph->GetParent() == &i_Chapter);
        if (const CKvGlyph::AttributeMap* map = glyph->GetAttributeMap()) {
            out << " map";
            for (const auto& [id, value] : *map) {
                out << ' ' << id << ':' << value.vt << ':';
                if (value.vt == VT_BSTR)
                    out << (value.bstrVal == nullptr
                                ? std::string("null")
                                : Units(std::u16string_view(value.bstrVal, SysStringLen(value.bstrVal))));
                else if (value.vt == VT_R8)
                    out << bits(value.dblVal);
                else
                    out << value.lVal;
            }
        }
        if (const auto* run = KvGlyphCast<CKvStringGlyph>(glyph)) {
            const CString text = run->GetString();
            out << " run " << Units(std::u16string_view(text.GetString(), text.GetLength())) << " len "
                << run->GetLength() << " rw " << bits(run->GetRunWidth()) << " lb "
                << bits(run->GetLeftBearing()) << " rb " << bits(run->GetRightBearing()) << " shares";
            for (float share : run->GetCharWidths())
                out << ' ' << std::bit_cast<std::uint32_t>(share);
            out << " lines";
            for (double v : run->GetDecorationLines())
                out << ' ' << bits(v);
        }
        if (const auto* ch = KvGlyphCast<CKvCharGlyph>(glyph)) {
            WCHAR code = 0;
            ch->GetChar(code);
            out << " char " << static_cast<unsigned>(code) << " token " << ch->GetSpecificGlyphType()
                << " lb " << bits(ch->GetLeftBearing()) << " rb " << bits(ch->GetRightBearing()) << " adv "
                << bits(ch->GetAdvance()) << " lead " << bits(ch->GetExtLeading()) << " gen "
                << bits(ch->GetGenHeight()) << " strokes " << ch->GetStrokeCount() << " lines";
            for (double v : ch->GetDecorationLines())
                out << ' ' << bits(v);
        }
        lines.push_back(out.str());
    }
    return lines;
}

// The first line where two traces differ, with both lines.
::testing::AssertionResult SameTrace(const std::vector<std::string>& i_Expected,
                                     const std::vector<std::string>& i_Actual) {
    for (std::size_t i = 0; i < std::max(i_Expected.size(), i_Actual.size()); ++i) {
        const std::string expected = i < i_Expected.size() ? i_Expected[i] : "<end>";
        const std::string actual = i < i_Actual.size() ? i_Actual[i] : "<end>";
        if (expected != actual)
            return ::testing::AssertionFailure()
                   << "line " << i + 1 << ": expected " << expected << ", got " << actual;
    }
    return ::testing::AssertionSuccess();
}

// The recording device that also keeps the doubles of the calls a text's glyphs make, bit for bit (the trace
// rounds them).
class KvExactDevice : public CKvRecordingDevice {
public:
    const std::vector<std::string>& Exact() const { return m_Exact; }
    void ClearAll() {
        Clear();
        m_Exact.clear();
    }
    HRESULT SetFontHeight(double i_dHeight) override {
        Keep("height", {i_dHeight});
        return CKvRecordingDevice::SetFontHeight(i_dHeight);
    }
    HRESULT SetFontWidthRatio(double i_dRatio) override {
        Keep("ratio", {i_dRatio});
        return CKvRecordingDevice::SetFontWidthRatio(i_dRatio);
    }
    HRESULT MoveTo(double i_dX, double i_dY) override {
        Keep("move", {i_dX, i_dY});
        return CKvRecordingDevice::MoveTo(i_dX, i_dY);
    }
    HRESULT LineTo(double i_dX, double i_dY) override {
        Keep("line", {i_dX, i_dY});
        return CKvRecordingDevice::LineTo(i_dX, i_dY);
    }
    HRESULT DrawChar(BSTR i_bsChar, double i_dX, double i_dY, double i_dZ, double i_dBaseRatio) override {
        Keep("char", {i_dX, i_dY, i_dZ, i_dBaseRatio});
        return CKvRecordingDevice::DrawChar(i_bsChar, i_dX, i_dY, i_dZ, i_dBaseRatio);
    }
    HRESULT DrawString(BSTR i_bsText, double i_dX, double i_dY, double i_dLength, double i_dBaseRatio,
                       const float* i_pfWidths, LONG i_lCount) override {
        std::vector<double> values{i_dX, i_dY, i_dLength, i_dBaseRatio};
        for (LONG i = 0; i_pfWidths != nullptr && i < i_lCount; ++i)
            values.push_back(static_cast<double>(i_pfWidths[i]));
        Keep("string", values);
        return CKvRecordingDevice::DrawString(i_bsText, i_dX, i_dY, i_dLength, i_dBaseRatio, i_pfWidths,
                                              i_lCount);
    }

private:
    void Keep(const char* i_sCall, const std::vector<double>& i_Values) {
        std::ostringstream out;
        out << i_sCall;
        for (double v : i_Values)
            out << ' ' << std::hex << std::bit_cast<std::uint64_t>(v);
        m_Exact.push_back(out.str());
    }
    std::vector<std::string> m_Exact;
};

class TextHeldTest : public KvTextTest {
protected:
    void SetUp() override {
        KvTextTest::SetUp();
        m_device.Obj().SetWorldWindow(-50, -50, 50, 50);
    }
    static CKvGlyphCompChapter& Root(IKvDbText* i_ipText) { return *Impl(i_ipText).Root(); }
    // The trace of drawing the text, followed by the calls' doubles bit for bit.
    std::vector<std::string> Drawn(IKvDbText* i_ipText) {
        m_device.Obj().ClearAll();
        EXPECT_TRUE(SUCCEEDED(CComQIPtr<IKvDisplay>(i_ipText)->Draw(m_device.Itf())));
        std::vector<std::string> trace = m_device.Obj().GetTrace();
        trace.insert(trace.end(), m_device.Obj().Exact().begin(), m_device.Obj().Exact().end());
        return trace;
    }
    KvTestDevice<KvExactDevice> m_device;
};

struct HeldCase {
    const char16_t* markup;
    INT direction;
    // Whether every glyph of its draw list is a run or a plain TrueType character.
    bool packed;
};

const HeldCase kHeldCases[] = {
    {u"Deburr all edges, bores reamed to H7 fit", 0, true},
    {u"Note: all edges\\Pbroken 0.5 x 45\\U+00B0, {\\C1;red} and {\\C3;green}\\Pthird\trow\twith tabs", 0,
     true},
    {u"\\Lunder\\l \\Oover\\o \\Kstruck\\k plain", 0, true},
    {u"plain {\\W0.8;narrow} {\\W1.5;wide} plain", 0, true},
    {u"{\\H2x;tall} and {\\H0.5x;small} \u4E2D\u6587 text", 0, true},
    {u"ab{\\fDejaVu Serif|b1|i1;cd}ef", 0, true},
    {u"TrueType {\\Fsimplex.fnt;shape} TrueType", 0, false},
    {u"t = 20\\S2^3; 20 and 20%d", 0, true},
    {u"Tol 20\\D\\H0.5x;+0.02^-0.01|a; 20", 0, false},
    {u"\u7AD6\u6392\\Pvertical", 1, true},
    // Spacing and a wide run set a glyph's width apart from its run's width or its character's advance.
    {u"{\\T1.5;spaced out} {\\W2;\u4E2D\u6587 wide} end", 0, true},
    {u"\\pxqc;centred row\\P\\pxqr;right row\\P\\pxqj;justified row of words that runs past the frame", 0,
     true},
};

TEST_F(TextHeldTest, APackedListDrawsAsTheGlyphsItWasMadeFrom) {
    for (const HeldCase& c : kHeldCases) {
        SCOPED_TRACE(Units(c.markup));
        CComPtr<IKvDbText> text = NewText();
        text->SetTextDirection(c.direction);
        Fill(text, c.markup);
        CKvGlyphCompChapter& root = Root(text);
        EXPECT_EQ(c.packed, root.GetHeldRuns() != nullptr);
        const std::vector<std::string> held = Drawn(text);
        EXPECT_FALSE(held.empty());
        // The reader that is not drawing has the glyphs made again; they draw the same.
        EXPECT_FALSE(root.GetTextList().empty() && c.packed);
        EXPECT_EQ(nullptr, root.GetHeldRuns());
        const std::vector<std::string> glyphs = Drawn(text);
        EXPECT_TRUE(SameTrace(glyphs, held));
    }
}

TEST_F(TextHeldTest, GlyphsMadeAgainEqualTheGlyphsPackedFieldForField) {
    for (const HeldCase& c : kHeldCases) {
        if (!c.packed)
            continue;
        SCOPED_TRACE(Units(c.markup));
        CComPtr<IKvDbText> text = NewText();
        text->SetTextDirection(c.direction);
        Fill(text, c.markup);
        CKvGlyphCompChapter& root = Root(text);
        const std::vector<std::string> before = Fields(root, root.GetTextList());
        const std::vector<CKvGlyph*> starts = root.GetRowStartItems();
        std::vector<std::ptrdiff_t> startPlaces;
        for (CKvGlyph* glyph : starts) {
            const auto it = std::find(root.GetTextList().begin(), root.GetTextList().end(), glyph);
            startPlaces.push_back(it == root.GetTextList().end() ? -1 : it - root.GetTextList().begin());
        }
        root.PackTextList();
        ASSERT_NE(nullptr, root.GetHeldRuns());
        EXPECT_EQ(starts.size(), root.GetRowStartItems().size());
        EXPECT_TRUE(SameTrace(before, Fields(root, root.GetTextList())));
        // The row entries are bound to the glyphs at their places again.
        ASSERT_EQ(startPlaces.size(), root.GetRowStartItems().size());
        for (std::size_t i = 0; i < startPlaces.size(); ++i) {
            if (startPlaces[i] >= 0)
                EXPECT_EQ(root.GetTextList()[static_cast<std::size_t>(startPlaces[i])],
                          root.GetRowStartItems()[i]);
        }
    }
}

TEST_F(TextHeldTest, APackedTextCopiesExplodesAndReplacesAsItsGlyphs) {
    const char16_t* markup = kHeldCases[1].markup;
    auto make = [&] {
        CComPtr<IKvDbText> text = NewText();
        Fill(text, markup);
        return text;
    };
    // The reference: the same text with its draw list made into glyphs first.
    CComPtr<IKvDbText> packed = make();
    CComPtr<IKvDbText> glyphs = make();
    Root(glyphs).GetTextList();
    ASSERT_NE(nullptr, Root(packed).GetHeldRuns());
    ASSERT_EQ(nullptr, Root(glyphs).GetHeldRuns());

    // The first glyph's bearing is read in place.
    double packedSpace = -1.0, glyphsSpace = -2.0;
    EXPECT_EQ(S_OK, packed->GetLeftSpace(&packedSpace));
    EXPECT_EQ(S_OK, glyphs->GetLeftSpace(&glyphsSpace));
    EXPECT_EQ(glyphsSpace, packedSpace);
    EXPECT_NE(nullptr, Root(packed).GetHeldRuns());

    CComPtr<IKvDbText> copy = NewText();
    ASSERT_EQ(S_OK, CComQIPtr<IKvDbObject>(copy)->CopyFrom(CComQIPtr<IKvDbObject>(packed)));
    EXPECT_TRUE(SameTrace(Drawn(glyphs), Drawn(copy)));
    EXPECT_TRUE(SameTrace(Drawn(glyphs), Drawn(packed)));

    // The entities an explosion gives, drawn one after the other.
    auto exploded = [this](IKvDbText* i_ipText) {
        CComPtr<IKvDbEntColl> coll;
        EXPECT_EQ(S_OK, CComQIPtr<IKvDbEntity>(i_ipText)->Explode(&coll));
        m_device.Obj().ClearAll();
        CComPtr<IKvDbEntity> item;
        while (coll != nullptr && SUCCEEDED(coll->RemoveHead(&item)) && item != nullptr) {
            CComQIPtr<IKvDisplay>(item)->Draw(m_device.Itf());
            item.Release();
        }
        std::vector<std::string> trace = m_device.Obj().GetTrace();
        trace.insert(trace.end(), m_device.Obj().Exact().begin(), m_device.Obj().Exact().end());
        return trace;
    };
    CComPtr<IKvDbText> reference = make();
    Root(reference).GetTextList();
    const std::vector<std::string> fromGlyphs = exploded(reference);
    EXPECT_FALSE(fromGlyphs.empty());
    CComPtr<IKvDbText> explodedPacked = make();
    EXPECT_TRUE(SameTrace(fromGlyphs, exploded(explodedPacked)));
    EXPECT_NE(nullptr, Root(explodedPacked).GetHeldRuns()) << "where it draws is read in place";

    // Every "row" replaced, call after call, as a replace-all goes on; it ends where no match is left.
    for (IKvDbText* text : {packed.p, glyphs.p}) {
        int begin = 0;
        for (int call = 0; call < 8; ++call) {
            int strNext = 0, next = 0;
            LONG val = 0;
            BSTR found = nullptr, replaced = nullptr;
            EXPECT_EQ(S_OK, CComQIPtr<IKvDbEntity>(text)->ReplaceText(CComBSTR(u"row"), CComBSTR(u"line"), 1,
                                                                      0, 0, begin, &strNext, &next, &found,
                                                                      &replaced, &val));
            SysFreeString(found);
            SysFreeString(replaced);
            if (val == -99)
                break;
            begin = next;
        }
    }
    EXPECT_EQ(Contents(glyphs), Contents(packed));
    EXPECT_TRUE(SameTrace(Drawn(glyphs), Drawn(packed)));
}

// Glyphs given every field by hand, each different from its default, and maps of every stored type, two of
// them equal (kept once), one glyph without any, in the chapter's text list.
void FillByHand(CKvGlyphCompChapter& chapter) {
    KvDrawList& list = chapter.GetTextList();
    double v = 0.5;
    auto place = [&v](CKvGlyph* glyph) {
        glyph->SetRelativePos(v, v + 1.0);
        glyph->SetRootCache(v + 2.0, v + 3.0);
        glyph->SetWidth(v + 4.0);
        glyph->SetHeight(v + 5.0);
        glyph->SetBaseRatio(v / 8.0);
        v += 0.25;
    };
    auto* run = new CKvStringGlyph();
    place(run);
    run->SetString(CString(u"Ab\u4E2D"));
    run->SetRunWidth(7.25);
    run->SetLeftBearing(0.125);
    run->SetRightBearing(-0.0);
    run->SetAttribute(GAID_COLOR, CComVariant(ULONG(0x80000001u)));
    run->SetAttribute(GAID_EFONTNAME, CComVariant(CComBSTR(u"DejaVu Serif")));
    run->SetAttribute(GAID_IFDOWNLINE, CComVariant(true));
    auto* ch = new CKvCharGlyph();
    place(ch);
    ch->SetChar(u'%');
    ch->SetSpecificGlyphType(3);
    ch->SetLeftBearing(0.375);
    ch->SetRightBearing(0.625);
    ch->SetAdvance(2.5);
    ch->SetExtLeading(0.0625);
    ch->SetGenHeight(2.5);
    ch->SetAttribute(GAID_HEIGHT, CComVariant(3.5));
    ch->SetAttribute(GAID_IFTHICK, CComVariant(SHORT(1)));
    auto* same = new CKvCharGlyph();
    place(same);
    same->SetChar(u' ');
    same->SetAttribute(GAID_HEIGHT, CComVariant(3.5));
    same->SetAttribute(GAID_IFTHICK, CComVariant(SHORT(1)));
    auto* bare = new CKvStringGlyph();
    place(bare);
    for (CKvGlyph* glyph : {static_cast<CKvGlyph*>(run), static_cast<CKvGlyph*>(ch),
                            static_cast<CKvGlyph*>(same), static_cast<CKvGlyph*>(bare)}) {
        glyph->SetParent(&chapter);
        list.push_back(glyph);
    }
}

TEST(HeldRuns, PackingKeepsEveryFieldOfTheGlyphs) {
    CKvGlyphCompChapter chapter;
    FillByHand(chapter);
    const KvDrawList& list = chapter.GetTextList();
    const std::vector<std::string> before = Fields(chapter, list);
    chapter.PackTextList();
    ASSERT_NE(nullptr, chapter.GetHeldRuns());
    EXPECT_FALSE(chapter.IsTextListEmpty());
    EXPECT_EQ(4u, chapter.GetHeldRuns()->size());
    EXPECT_EQ(chapter.GetHeldRuns()->Overrides(1), chapter.GetHeldRuns()->Overrides(2));
    EXPECT_EQ(nullptr, chapter.GetHeldRuns()->Overrides(3));
    EXPECT_TRUE(SameTrace(before, Fields(chapter, chapter.GetTextList())));
    EXPECT_EQ(nullptr, chapter.GetHeldRuns());
}

// The packed list draws as its glyphs where they read their attributes along the list (selector 0) and
// where each reads its own (a selector that names neither side list).
TEST_F(TextHeldTest, APackedChapterDrawsAsItsGlyphsForEitherAttributeWalk) {
    for (int selector : {0, 2}) {
        SCOPED_TRACE(selector);
        CKvGlyphCompChapter chapter;
        FillByHand(chapter);
        chapter.SetDrawDataState(true);
        chapter.SetUseShapeList(selector);
        chapter.PackTextList();
        ASSERT_NE(nullptr, chapter.GetHeldRuns());
        m_device.Obj().ClearAll();
        chapter.Draw(m_device.Itf());
        std::vector<std::string> held = m_device.Obj().GetTrace();
        held.insert(held.end(), m_device.Obj().Exact().begin(), m_device.Obj().Exact().end());
        EXPECT_NE(nullptr, chapter.GetHeldRuns()) << "drawing leaves the list packed";
        chapter.GetTextList();
        m_device.Obj().ClearAll();
        chapter.Draw(m_device.Itf());
        std::vector<std::string> glyphs = m_device.Obj().GetTrace();
        glyphs.insert(glyphs.end(), m_device.Obj().Exact().begin(), m_device.Obj().Exact().end());
        EXPECT_FALSE(held.empty());
        EXPECT_TRUE(SameTrace(glyphs, held));
    }
}

// A list with one glyph that only an object can stand for is left as it is, every glyph where it was.
TEST(HeldRuns, AListWithAnotherKindOfGlyphStaysGlyphs) {
    struct Case {
        const char* what;
        std::function<CKvGlyph*()> make;
    };
    const Case cases[] = {
        {"plain glyph", [] { return new CKvGlyph(); }},
        {"highlighted run",
         [] {
             auto* run = new CKvStringGlyph();
             run->SetHighlight(true);
             return run;
         }},
        {"character without its root position",
         [] {
             auto* ch = new CKvCharGlyph();
             ch->SetChar(u'a');
             return ch;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKvGlyphCompChapter chapter;
        auto* run = new CKvStringGlyph();
        run->SetParent(&chapter);
        CKvGlyph* other = c.make();
        other->SetParent(&chapter);
        chapter.GetTextList() = {run, other};
        chapter.PackTextList();
        EXPECT_EQ(nullptr, chapter.GetHeldRuns());
        EXPECT_EQ((KvDrawList{run, other}), chapter.GetTextList());
    }
}

} // namespace
