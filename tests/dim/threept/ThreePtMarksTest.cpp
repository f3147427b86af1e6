// The edit marks of the three-point angular and arc-length dimensions: three strokes at each shown end of the
// arc for a typed text or tolerance, in the colour of the first case that holds; none for a locked value.
#include "tests/dim/base/DimEditMarks.h"
#include "tests/dim/threept/ThreePtDimFixture.h"

namespace {

using ThreePtMarksTest = KvThreePtDimTest;

TEST_F(ThreePtMarksTest, MarkColoursByCase) {
    const KvMarkCase cases[] = {
        {"nothing set", false, false, false, false, 0, 0, nullptr, false},
        {"locked value alone", false, false, false, true, 0, 0, nullptr, false},
        {"typed text over a user tolerance", true, true, true, false, 6, 0, "0xFF00FF", false},
        {"user text with user tolerance", false, true, true, false, 6, 0, "0x0000FF", false},
        {"user tolerance alone", false, false, true, false, 6, 0, "0x00FFFF", false},
        {"user text alone", false, true, false, false, 6, 0, "0x00FF00", false},
        {"end side only, typed text", true, false, false, false, 3, 0, "0xFF00FF", true},
    };
    for (SHORT arcStyle : {SHORT(-1), SHORT(0), SHORT(1)}) {
        for (const KvMarkCase& c : cases) {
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
            KvSetMarkCauses(dim, c, KvUserAngTol());
            KvExpectMarks(CComQIPtr<IKvDisplay>(dim), c);
        }
    }
}

} // namespace
