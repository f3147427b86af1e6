// Drawing of the linear dimension: the display data, then the edit marks at the shown ends on a device that
// shows marks: stars for a user text or tolerance, circles for a locked value, coloured by the case.
#include "host/gi/CKvRecordingDevice.h"
#include "tests/dim/base/DimEditMarks.h"
#include "tests/dim/linear/LinearDimFixture.h"
#include "tests/support/DeviceTrace.h"

#include <algorithm>

namespace {

class LinearDimDrawTest : public KvLinearDimTest {
protected:
    using Marks = KvDimEditMarks;
    static Marks DrawMarks(IKvDbDimLinear* i_ipDim, HRESULT* o_phr = nullptr) {
        return KvDrawEditMarks(CComQIPtr<IKvDisplay>(i_ipDim), true, o_phr);
    }
};

TEST_F(LinearDimDrawTest, MarksByCase) {
    const KvMarkCase cases[] = {
        {"nothing set", false, false, false, false, 0, 0, nullptr},
        {"explicit text and locked value", true, false, false, true, 6, 2, "0xFF00FF"},
        {"user text with user tolerance", false, true, true, false, 6, 0, "0x0000FF"},
        {"user tolerance alone", false, false, true, false, 6, 0, "0x00FFFF"},
        {"user text alone", false, true, false, false, 6, 0, "0x00FF00"},
        {"locked value alone", false, false, false, true, 0, 2, "0x00FF00"},
    };
    for (const KvMarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 40, 0, 20, 10);
        dim->ReCalVal();
        KvSetMarkCauses(dim, c, KvUserDevTol());
        KvExpectMarks(CComQIPtr<IKvDisplay>(dim), c);
    }
}

TEST_F(LinearDimDrawTest, HiddenSidesAndDevicesWithoutMarks) {
    m_ipDim->SetLBLOn(VARIANT_FALSE);
    m_ipDim->SetLDLOn(VARIANT_FALSE);
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 40, 0, 20, 10);
    dim->put_Text(CComBSTR(u"X"));
    dim->put_IsLockValue(VARIANT_TRUE);
    Marks m = DrawMarks(dim);
    EXPECT_EQ(m.lines, 3);
    EXPECT_EQ(m.circles, 1);
    // A device that shows no marks.
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().SetWorldWindow(-100, -100, 100, 100);
    device->SetShowMarkFlag(FALSE);
    device.Obj().Clear();
    EXPECT_EQ(CComQIPtr<IKvDisplay>(dim)->Draw(device.Itf()), S_OK);
    const auto& trace = device.Obj().GetTrace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), std::string("SetLineWidth 0.5")), 0);
    // Parallel lines: no marks and nothing to draw.
    dim->put_BorderLnAngle(0.0);
    Ent(dim)->ClearDispData();
    HRESULT hr = E_FAIL;
    m = DrawMarks(dim, &hr);
    EXPECT_EQ(m.lines + m.circles, 0);
    EXPECT_TRUE(SUCCEEDED(hr));
}

// Draw once answered S_OK even when the entity base's drawing failed.
TEST_F(LinearDimDrawTest, ADrawingFailureIsPassedOn) {
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 40, 0, 20, 10);
    EXPECT_TRUE(FAILED(CComQIPtr<IKvDisplay>(dim)->Draw(nullptr)));
}

} // namespace
