/*
 * Draws a dimension on a recording device and reads its edit marks back out of the text trace,
 * telling them from other output by the line width in force. A test first sets the causes of a
 * case on the dimension, then draws it and compares the counted lines, circles and colours with
 * that case. The tolerance builders supply the object for the causes step and return null when the
 * class cannot be created.
 */
#include "tests/dim/base/DimEditMarks.h"

#include "host/gi/CKvRecordingDevice.h"
#include "platform/com/CComBSTR.h"
#include "src/tolerance/CKvDbDimAngTol.h"
#include "src/tolerance/CKvDbDimDevTol.h"
#include "tests/support/DeviceTrace.h"

#include <gtest/gtest.h>

#include <algorithm>

KvDimEditMarks KvDrawEditMarks(IKvDisplay* i_ipDim, bool i_bShowMarks, HRESULT* o_phr) {
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().SetWorldWindow(-100, -100, 100, 100);
    device->SetShowMarkFlag(i_bShowMarks ? TRUE : FALSE);
    device.Obj().Clear();
    const HRESULT hr = i_ipDim->Draw(device.Itf());
    if (o_phr != nullptr)
        *o_phr = hr;
    KvDimEditMarks m;
    bool mark = false;
    for (const std::string& l : device.Obj().GetTrace()) {
        // The width is a running state: a SetLineWidth entry switches counting on or off for what
        // follows it. The text has to match exactly, and a colour set before the width is not
        // collected.
        if (l.rfind("SetLineWidth", 0) == 0)
            mark = l == "SetLineWidth 0.5";
        // "SetPenColor " is 12 characters long, so "SetPenColor 0xFF00FF" leaves "0xFF00FF".
        if (l.rfind("SetPenColor", 0) == 0 && mark)
            m.colors.push_back(l.substr(12));
        if (mark && l.rfind("DrawLine", 0) == 0)
            ++m.lines;
        if (mark && l.rfind("DrawVertexs", 0) == 0)
            ++m.circles;
    }
    // std::unique drops only neighbouring duplicates, so the colours have to be sorted first.
    std::sort(m.colors.begin(), m.colors.end());
    m.colors.erase(std::unique(m.colors.begin(), m.colors.end()), m.colors.end());
    return m;
}

void KvSetMarkCauses(IKvDbDimension* i_ipDim, const KvMarkCase& i_Case, IKvDbDimTol* i_ipUserTol) {
    if (i_Case.text)
        i_ipDim->put_Text(CComBSTR(u"X"));
    if (i_Case.userText)
        i_ipDim->put_IsUserText(VARIANT_TRUE);
    if (i_Case.userTol)
        i_ipDim->put_Tolerance(i_ipUserTol);
    if (i_Case.locked)
        i_ipDim->put_IsLockValue(VARIANT_TRUE);
}

void KvExpectMarks(IKvDisplay* i_ipDim, const KvMarkCase& i_Case) {
    const KvDimEditMarks m = KvDrawEditMarks(i_ipDim);
    EXPECT_EQ(m.lines, i_Case.lines);
    EXPECT_EQ(m.circles, i_Case.circles);
    if (i_Case.color != nullptr) {
        EXPECT_EQ(m.colors, std::vector<std::string>{i_Case.color});
    } else {
        EXPECT_TRUE(m.colors.empty());
    }
}

namespace {

CComPtr<IKvDbDimTol> AsUserTol(IKvDbDimTol* i_ipTol) {
    if (i_ipTol == nullptr)
        return nullptr;
    i_ipTol->put_IsUserTol(VARIANT_TRUE);
    return CComPtr<IKvDbDimTol>(i_ipTol);
}

} // namespace

CComPtr<IKvDbDimTol> KvUserAngTol() {
    CComPtr<IKvDbDimAngTol> tol;
    if (FAILED(KvCreateByClsid(CLSID_KvDbDimAngTol, &tol)) || tol == nullptr)
        return nullptr;
    tol->SetPara(0, 30, 0, 0, -15, 0);
    return AsUserTol(CComQIPtr<IKvDbDimTol>(tol));
}

CComPtr<IKvDbDimTol> KvUserDevTol() {
    CComPtr<IKvDbDimDevTol> tol;
    if (FAILED(KvCreateByClsid(CLSID_KvDbDimDevTol, &tol)) || tol == nullptr)
        return nullptr;
    tol->SetPara(0.0, 0.1, -0.1, 1);
    return AsUserTol(CComQIPtr<IKvDbDimTol>(tol));
}
