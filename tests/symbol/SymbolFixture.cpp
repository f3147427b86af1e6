/*
 * Gives the symbol tests their common ground: it registers the in-process class server around each
 * test, makes host objects with one property set, and turns objects into plain bytes, strings and
 * points that can be compared. The factories go through m_host and return null when the host gives
 * no object, so callers check the pointer. The byte helpers reach an object through its
 * IKvDbObject interface.
 */
#include "tests/symbol/SymbolFixture.h"

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvIXYZColl.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/DllExports.h"
#include "src/entity/KvEntityRecord.h"

void SymbolTest::SetUp() {
    // The cookie is kept for TearDown. A failed ASSERT leaves only this function, so a derived
    // SetUp carries on after calling it.
    ASSERT_EQ(CoRegisterInprocServer(&DllGetClassObject, &m_dwServer), S_OK);
}

void SymbolTest::TearDown() {
    CoRevokeInprocServer(m_dwServer);
}

CComPtr<IKvDbDimGeoTol> SymbolTest::NewFrame() const {
    CComPtr<IKvDbDimGeoTol> frame = m_host.Db<IKvDbDimGeoTol>(DoDbDimGeoTol);
    EXPECT_NE(frame, nullptr);
    // Also covers a null frame, since the EXPECT above does not stop the function: the query then
    // yields null and Validate is skipped.
    if (CComQIPtr<IKvDbObject> obj{frame})
        obj->Validate(TRUE, nullptr);
    return frame;
}

CComPtr<IKvColor> SymbolTest::NewColor(LONG i_lRgb) const {
    CComPtr<IKvColor> color = m_host.Db<IKvColor>(DoColor);
    if (color != nullptr)
        color->put_Color(i_lRgb);
    return color;
}

CComPtr<IXYZ> SymbolTest::Point(double i_dX, double i_dY) const {
    CComPtr<IXYZ> pt = m_host.Math<IXYZ>(MoXYZ);
    if (pt != nullptr)
        pt->PutXYZ(i_dX, i_dY, 0.0);
    return pt;
}

CComPtr<IKvGeoTolStyle> SymbolTest::NewStyle(double i_dScale) const {
    CComPtr<IKvGeoTolStyle> style = m_host.Db<IKvGeoTolStyle>(DoObj114);
    if (style != nullptr)
        style->put_Scale(i_dScale);
    return style;
}

Bytes SymbolTest::Saved(IUnknown* i_ipObj) {
    CComQIPtr<IKvDbObject> obj(i_ipObj);
    EXPECT_NE(obj, nullptr);
    return obj != nullptr ? SavedRecord(obj) : Bytes();
}

HRESULT SymbolTest::LoadInto(IUnknown* i_ipObj, const Bytes& i_Bytes) {
    CComQIPtr<IKvDbObject> obj(i_ipObj);
    // Tells an object without the interface apart from a failed load, whose own code is passed on.
    if (obj == nullptr)
        return E_NOINTERFACE;
    return obj->Load(nullptr, HostStreamOf(i_Bytes), nullptr);
}

Bytes SymbolTest::OwnData(IKvDbDimGeoTol* i_ipFrame) {
    CComQIPtr<IKvDbEntity> entity(i_ipFrame);
    CComPtr<IKvAttribData> att;
    CComPtr<IKvDispData> disp;
    entity->GetAttData(&att);
    entity->GetDispData(&disp);
    // The order matters: attributes come before display data, as the comparison with the record
    // below expects.
    const Bytes common = Concat({OwnRecord(att.p), OwnRecord(disp.p)});
    const Bytes record = Saved(i_ipFrame);
    const std::size_t at = kKvDbObjectHeaderSize + 1 + 4;
    // The size is tested first so that the comparison cannot run past the end of the record. If
    // the common part is not found at its place, the result is empty; otherwise, with 10 common
    // bytes, the frame's own data starts at offset at + 10.
    if (record.size() < at + common.size() ||
        !std::equal(common.begin(), common.end(), record.begin() + static_cast<long>(at)))
        return {};
    return Bytes(record.begin() + static_cast<long>(at + common.size()), record.end());
}

std::u16string BstrText(BSTR i_bs) {
    // Makes a copy, so the text outlives the BSTR.
    return std::u16string(pravel::com::BstrView(i_bs));
}

std::vector<XYZ> KvPointsOf(IKvIXYZColl* i_ipPts) {
    std::vector<XYZ> out;
    LONG_PTR pos = 0;
    i_ipPts->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IXYZ> pt;
        // Moves the position on as well as handing out the point; it becomes 0 after the last one,
        // which ends the loop.
        i_ipPts->GetNext(&pos, &pt);
        XYZ p;
        pt->GetXYZ(&p.x, &p.y, &p.z);
        out.push_back(p);
    }
    return out;
}

std::vector<XYZ> KvLeaderPointsOf(IKvDbDimGeoTol* i_ipFrame) {
    CComPtr<IKvIXYZColl> pts;
    i_ipFrame->get_LeaderPts(&pts);
    return KvPointsOf(pts);
}
