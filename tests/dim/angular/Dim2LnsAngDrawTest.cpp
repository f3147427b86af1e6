// The edit marks of the two-line angular dimension: strokes for a typed text or tolerance and circles for a
// locked value at the arc ends of the shown sides, in the colour of the first case that holds.
#include "tests/dim/angular/Dim2LnsAngFixture.h"
#include "tests/dim/base/DimEditMarks.h"

namespace {

using Dim2LnsAngDrawTest = KvDim2LnsAngTest;

// The marks once came out in the layer's colour whatever the case: their colour was set without the flag
// that makes an attribute data use it.
TEST_F(Dim2LnsAngDrawTest, MarkColoursByCase) {
    struct Case {
        const char* name;
        bool text, userText, userTol, locked, firstSideOff;
        int lines, circles;
        const char* color;
    } cases[] = {
        {"nothing set", false, false, false, false, false, 0, 0, nullptr},
        {"typed text and locked value", true, false, false, true, false, 6, 2, "0xFF00FF"},
        {"typed text over a user tolerance", true, true, true, false, false, 6, 0, "0xFF00FF"},
        {"user text with user tolerance", false, true, true, false, false, 6, 0, "0x0000FF"},
        {"user tolerance alone", false, false, true, false, false, 6, 0, "0x00FFFF"},
        {"user text alone", false, true, false, false, false, 6, 0, "0x00FF00"},
        {"locked value alone", false, false, false, true, false, 0, 2, "0x00FF00"},
        {"second side only, user tolerance", false, false, true, true, true, 3, 1, "0x00FFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VARIANT_BOOL first = c.firstSideOff ? VARIANT_FALSE : VARIANT_TRUE;
        m_ipDim->SetLBLOn(first);
        m_ipDim->SetLDLOn(first);
        CComPtr<IKvDbDim2LnsAng> dim =
            NewDim(XYZ(0, 0, 0), XYZ(50, 0, 0), XYZ(0, 0, 0), XYZ(25, 43.30127, 0), XYZ(26, 15, 0));
        ASSERT_NE(dim, nullptr);
        if (c.text)
            dim->put_Text(CComBSTR(u"X"));
        if (c.userText)
            dim->put_IsUserText(VARIANT_TRUE);
        if (c.userTol)
            dim->put_Tolerance(KvUserAngTol());
        if (c.locked)
            dim->put_IsLockValue(VARIANT_TRUE);
        const KvDimEditMarks m = KvDrawEditMarks(CComQIPtr<IKvDisplay>(dim));
        EXPECT_EQ(m.lines, c.lines);
        EXPECT_EQ(m.circles, c.circles);
        if (c.color != nullptr) {
            EXPECT_EQ(m.colors, std::vector<std::string>{c.color});
        } else {
            EXPECT_TRUE(m.colors.empty());
        }
    }
}

} // namespace
