// The edit marks of the two-line angular dimension: strokes for a typed text or tolerance and circles for a
// locked value at the arc ends of the shown sides, in the colour of the first case that holds.
#include "tests/dim/angular/Dim2LnsAngFixture.h"
#include "tests/dim/base/DimEditMarks.h"

namespace {

using Dim2LnsAngDrawTest = KvDim2LnsAngTest;

// The marks once came out in the layer's colour whatever the case: their colour was set without the flag
// that makes an attribute data use it.
TEST_F(Dim2LnsAngDrawTest, MarkColoursByCase) {
    const KvMarkCase cases[] = {
        {"nothing set", false, false, false, false, 0, 0, nullptr, false},
        {"typed text and locked value", true, false, false, true, 6, 2, "0xFF00FF", false},
        {"typed text over a user tolerance", true, true, true, false, 6, 0, "0xFF00FF", false},
        {"user text with user tolerance", false, true, true, false, 6, 0, "0x0000FF", false},
        {"user tolerance alone", false, false, true, false, 6, 0, "0x00FFFF", false},
        {"user text alone", false, true, false, false, 6, 0, "0x00FF00", false},
        {"locked value alone", false, false, false, true, 0, 2, "0x00FF00", false},
        {"second side only, user tolerance", false, false, true, true, 3, 1, "0x00FFFF", true},
    };
    for (const KvMarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const VARIANT_BOOL first = c.firstSideOff ? VARIANT_FALSE : VARIANT_TRUE;
        m_ipDim->SetLBLOn(first);
        m_ipDim->SetLDLOn(first);
        CComPtr<IKvDbDim2LnsAng> dim =
            NewDim(XYZ(0, 0, 0), XYZ(50, 0, 0), XYZ(0, 0, 0), XYZ(25, 43.30127, 0), XYZ(26, 15, 0));
        ASSERT_NE(dim, nullptr);
        KvSetMarkCauses(dim, c, KvUserAngTol());
        KvExpectMarks(CComQIPtr<IKvDisplay>(dim), c);
    }
}

} // namespace
