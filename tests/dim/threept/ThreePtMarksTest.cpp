// The edit marks of the three-point angular and arc-length dimensions: three strokes at each shown end of the
// arc for a typed text or tolerance, in the colour of the first case that holds; none for a locked value.
#include "tests/dim/base/DimEditMarks.h"
#include "tests/dim/threept/ThreePtDimFixture.h"

namespace {

using ThreePtMarksTest = KvThreePtDimTest;

TEST_F(ThreePtMarksTest, MarkColoursByCase) {
    struct Case {
        const char* name;
        bool text, userText, userTol, locked, firstSideOff;
        int lines;
        const char* color;
    } const cases[] = {
        {"nothing set", false, false, false, false, false, 0, nullptr},
        {"locked value alone", false, false, false, true, false, 0, nullptr},
        {"typed text over a user tolerance", true, true, true, false, false, 6, "0xFF00FF"},
        {"user text with user tolerance", false, true, true, false, false, 6, "0x0000FF"},
        {"user tolerance alone", false, false, true, false, false, 6, "0x00FFFF"},
        {"user text alone", false, true, false, false, false, 6, "0x00FF00"},
        {"end side only, typed text", true, false, false, false, true, 3, "0xFF00FF"},
    };
    for (SHORT arcStyle : {SHORT(-1), SHORT(0), SHORT(1)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (arcStyle < 0 ? ", angle" : ", arc length style ") +
                         (arcStyle < 0 ? "" : std::to_string(arcStyle)));
            const VARIANT_BOOL first = c.firstSideOff ? VARIANT_FALSE : VARIANT_TRUE;
            m_ipDim->SetLBLOn(first);
            m_ipDim->SetLDLOn(first);
            m_ipDim->SetArcLenStyle(arcStyle < 0 ? 0 : arcStyle);
            CComPtr<IKvDbDimension> dim;
            if (arcStyle < 0)
                dim = NewAng(XYZ(0, 0, 0), Dir(0, 10), Dir(60, 10), Dir(30, 25));
            else
                dim = NewArc(XYZ(0, 0, 0), Dir(0, 10), Dir(90, 10), Dir(45, 25));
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
            EXPECT_EQ(m.circles, 0);
            if (c.color != nullptr) {
                EXPECT_EQ(m.colors, std::vector<std::string>{c.color});
            } else {
                EXPECT_TRUE(m.colors.empty());
            }
        }
    }
}

} // namespace
