// The edit marks of the two-line angular dimension: strokes for a typed text or tolerance and circles for a
// locked value at the arc ends of the shown sides, in the colour of the first case that holds.
#include "tests/dim/angular/Dim2LnsAngFixture.h"
#include "tests/dim/base/DimEditMarks.h"
#include "tests/support/DeviceTrace.h"

#include <cmath>
#include <sstream>
#include <string>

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

// With a negative paper scale the host refuses the circles' radius; they once fell back to the origin
// instead of staying at the arc ends.
TEST_F(Dim2LnsAngDrawTest, LockCirclesStayAtTheArcEndsWhenTheRadiusIsRefused) {
    CComPtr<IKvDbDim2LnsAng> dim =
        NewDim(XYZ(0, 0, 0), XYZ(50, 0, 0), XYZ(0, 0, 0), XYZ(25, 43.30127, 0), XYZ(26, 15, 0));
    ASSERT_NE(dim, nullptr);
    dim->put_IsLockValue(VARIANT_TRUE);
    dim->put_PaperScale(-1.0);
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().SetWorldWindow(-100, -100, 100, 100);
    device->SetShowMarkFlag(TRUE);
    device.Obj().Clear();
    ASSERT_EQ(CComQIPtr<IKvDisplay>(dim)->Draw(device.Itf()), S_OK);
    const double arcRadius = std::hypot(26.0, 15.0);
    int circles = 0;
    bool mark = false;
    for (const std::string& line : device.Obj().GetTrace()) {
        if (line.rfind("SetLineWidth", 0) == 0)
            mark = line == "SetLineWidth 0.5";
        if (!mark || line.rfind("DrawVertexs", 0) != 0)
            continue;
        ++circles;
        // "DrawVertexs n (x y z) ... => ...": every vertex of the shrunk circle is its centre.
        std::istringstream in(line.substr(line.find('(')));
        char open = 0, close = 0;
        double x = 0, y = 0, z = 0;
        while (in >> open && open == '(' && in >> x >> y >> z >> close)
            EXPECT_NEAR(std::hypot(x, y), arcRadius, 1e-3) << line;
    }
    EXPECT_EQ(circles, 2);
}

} // namespace
